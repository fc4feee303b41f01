/*
 * Picks the folder for saved data and makes sure it exists. Choose tries the command-line flag,
 * TUMBLEWICK_DATA_DIR, XDG_DATA_HOME and HOME in that order, and Resolve creates the winner. If
 * that fails, no later candidate is tried: the error is logged and the result is empty.
 * UseCommandLineFlag must run before ResolveForProcess for the flag to count.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace engine {
namespace {

constexpr const char* kAppFolder = "tumblewick";

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

bool Given(const std::optional<std::string>& value) {
    // The flag does not pass through Variable, so emptiness is tested here as well.
    return value && !value->empty();
}

std::optional<std::string>& CommandLineFlag() {
    static std::optional<std::string> flag;
    return flag;
}

std::filesystem::path FromWorkingFolder(const std::string& path) {
    std::error_code error;
    // The error-code form does not throw; on failure the path is used as given. From /work,
    // "a/../b" becomes /work/b.
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::filesystem::path(path) : absolute.lexically_normal();
}

} // namespace

DataDirectory::Environment DataDirectory::Environment::FromProcess() {
    return Environment{Variable("TUMBLEWICK_DATA_DIR"), Variable("XDG_DATA_HOME"), Variable("HOME")};
}

std::optional<std::filesystem::path> DataDirectory::Choose(const std::optional<std::string>& flag,
                                                           const Environment& environment) {
    if (Given(flag))
        return FromWorkingFolder(*flag);
    if (Given(environment.dataDir))
        return FromWorkingFolder(*environment.dataDir);
    if (Given(environment.xdgDataHome)) {
        // A relative path here only draws a warning, and the choice falls through to HOME.
        std::filesystem::path xdg(*environment.xdgDataHome);
        if (xdg.is_absolute())
            return xdg / kAppFolder;
        LogWarning("[DataDirectory] XDG_DATA_HOME is not an absolute path (\"" + *environment.xdgDataHome +
                   "\"); ignored");
    }
    if (Given(environment.home))
        return std::filesystem::path(*environment.home) / ".local" / "share" / kAppFolder;
    LogError(
        "[DataDirectory] no data folder: neither --data-dir, TUMBLEWICK_DATA_DIR, XDG_DATA_HOME nor HOME "
        "is set; nothing will be saved");
    return std::nullopt;
}

std::optional<std::filesystem::path> DataDirectory::Resolve(const std::optional<std::string>& flag,
                                                            const Environment& environment) {
    std::optional<std::filesystem::path> dir = Choose(flag, environment);
    if (!dir)
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(*dir, error);
    // Creating a folder that already exists is no error, so this confirms that the path really is
    // a folder and not, say, a plain file.
    if (!error && !std::filesystem::is_directory(*dir, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        LogError("[DataDirectory] cannot use " + dir->string() + " as the data folder: " + error.message() +
                 "; nothing will be saved");
        return std::nullopt;
    }
    return dir;
}

void DataDirectory::UseCommandLineFlag(std::optional<std::string> flag) {
    CommandLineFlag() = std::move(flag);
}

std::optional<std::filesystem::path> DataDirectory::ResolveForProcess() {
    return Resolve(CommandLineFlag());
}

} // namespace engine
