#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace storage_test {

// A fresh folder per test, removed afterwards (with whatever was moved aside in it).
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// Straight SQLite access, to set up and inspect files behind the engine's back.
void SqlExec(const std::filesystem::path& file, const std::string& sql);
// First column of the first row, or "<none>".
[[nodiscard]] std::string SqlScalar(const std::filesystem::path& file, const std::string& sql);

void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
[[nodiscard]] std::string ReadBytes(const std::filesystem::path& file);
// Files in the folder whose name starts with the prefix.
[[nodiscard]] std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                                   const std::string& prefix);

} // namespace storage_test
