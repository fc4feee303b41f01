/*
 * Writes each JSON record as one line of a file and mirrors it in memory. A null `_file` marks
 * memory-only mode from construction on, and Append and IsFileOpen test it under the mutex that
 * also guards the list.
 */
#include "sdk/common/JsonLinesRecorder.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <system_error>

namespace sdk {

JsonLinesRecorder::JsonLinesRecorder(std::string tag, std::filesystem::path file)
    : _tag(std::move(tag)), _path(std::move(file)) {
    std::error_code error;
    if (_path.has_parent_path())
        std::filesystem::create_directories(_path.parent_path(), error);
    // Opening with "ab" keeps the lines of earlier runs. The directory error above goes unread
    // because a missing directory makes this open fail, which is logged.
    _file = std::fopen(_path.string().c_str(), "ab");
    if (!_file)
        engine::LogError(fmt::format("{} {}: cannot open the record file; keeping records in memory only", _tag,
                                     _path.string()));
}

JsonLinesRecorder::~JsonLinesRecorder() {
    if (_file)
        std::fclose(_file);
}

void JsonLinesRecorder::Append(nlohmann::ordered_json record) {
    // Text from the game is not trusted to be UTF-8; a bad byte must not throw or break the line.
    std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(_mutex);
    if (_file) {
        std::fprintf(_file, "%s\n", line.c_str());
        std::fflush(_file);
    }
    // Still under the lock, so file and memory hold the records in the same order.
    _records.push_back(std::move(record));
}

std::vector<nlohmann::ordered_json> JsonLinesRecorder::Records() const {
    std::lock_guard lock(_mutex);
    return _records;
}

bool JsonLinesRecorder::IsFileOpen() const {
    std::lock_guard lock(_mutex);
    return _file != nullptr;
}

} // namespace sdk
