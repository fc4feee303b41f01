#pragma once

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

// What an SDK stand-in "sent": one JSON object per line in a file of the data directory, flushed per line so
// a crash keeps what came before, and the same records kept in memory for tests. Any thread.
class JsonLinesRecorder {
public:
    // Opens (appends to) `file`, creating its directory. A file that cannot be opened is reported with its
    // path; records are then kept in memory only.
    JsonLinesRecorder(std::string tag, std::filesystem::path file);
    ~JsonLinesRecorder();
    JsonLinesRecorder(const JsonLinesRecorder&) = delete;
    JsonLinesRecorder& operator=(const JsonLinesRecorder&) = delete;

    void Append(nlohmann::ordered_json record);

    [[nodiscard]] std::vector<nlohmann::ordered_json> Records() const;
    [[nodiscard]] const std::filesystem::path& File() const { return _path; }
    [[nodiscard]] bool IsFileOpen() const;

private:
    std::string _tag;
    std::filesystem::path _path;
    mutable std::mutex _mutex;
    std::FILE* _file = nullptr;
    std::vector<nlohmann::ordered_json> _records;
};

} // namespace sdk
