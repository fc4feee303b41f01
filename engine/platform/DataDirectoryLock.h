#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// The data folder held by one running game: an exclusive advisory lock on "tumblewick.lock" in it, kept
// until this object goes (or the process ends, however it ends). A second copy on the same folder cannot
// take it, so two games never write the same save file, last writer winning.
class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "tumblewick.lock";

    // The lock, or null with `error` saying why (another copy holds it, or the file cannot be made).
    [[nodiscard]] static std::unique_ptr<DataDirectoryLock> Acquire(const std::filesystem::path& dir,
                                                                   std::string& error);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    explicit DataDirectoryLock(int fd) : _fd(fd) {}
    int _fd;
};

} // namespace engine
