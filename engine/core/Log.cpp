/*
 * Sends each log message to stderr, if enabled, and to every registered sink. One logger, created
 * on first use, holds the sink list and the stderr switch, and its mutex guards both. File and
 * capture sinks receive their messages through that path; the capture sink registers itself and
 * silences stderr for its lifetime.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct Logger {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    bool toStderr = true;
};

Logger& TheLogger() {
    static Logger logger;
    return logger;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    case LogLevel::Info:
        break;
    }
    return "";
}

} // namespace

// The mutex is not recursive and stays locked while sinks write, so a sink's Write must not log or
// add or remove sinks.
void LogAt(LogLevel level, std::string_view message) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    if (logger.toStderr)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    for (LogSink* sink : logger.sinks)
        sink->Write(level, message);
}

void Log(std::string_view message) { LogAt(LogLevel::Info, message); }
void LogWarning(std::string_view message) { LogAt(LogLevel::Warning, message); }
void LogError(std::string_view message) { LogAt(LogLevel::Error, message); }

// The logger stores the bare pointer and does not own it: a sink must be removed before it is
// destroyed.
void AddLogSink(LogSink* sink) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    logger.sinks.push_back(sink);
}

// Waits for a message being delivered to finish, so LogAt no longer uses the sink once this
// returns.
void RemoveLogSink(LogSink* sink) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    std::erase(logger.sinks, sink);
}

void SetStderrLogging(bool enabled) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    logger.toStderr = enabled;
}

static bool StderrLogging() {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    return logger.toStderr;
}

// If the file cannot be opened, the sink stays usable and Write drops its messages.
FileLogSink::FileLogSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (_file)
        std::fclose(_file);
}

void FileLogSink::Write(LogLevel level, std::string_view message) {
    if (!_file)
        return;
    std::fprintf(_file, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    // Flushed per message so that the last lines are not left in the buffer if the process
    // crashes.
    std::fflush(_file);
}

LogCapture::LogCapture() {
    _stderrWas = StderrLogging();
    SetStderrLogging(false);
    AddLogSink(this);
}

// Unregisters first, while the entries and their mutex still exist. Restoring the saved setting
// lets captures nest, provided they end in reverse order.
LogCapture::~LogCapture() {
    RemoveLogSink(this);
    SetStderrLogging(_stderrWas);
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(_mutex);
    _entries.push_back({level, std::string(message)});
}

// Returns a copy, since other threads may append once the lock is released.
std::vector<LogCapture::Entry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

// An empty `contains` matches every message, which counts all entries of that level.
int LogCapture::Count(LogLevel level, std::string_view contains) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(contains) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.message.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace engine
