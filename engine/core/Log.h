#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Receives every log line. Write may be called from any thread; the logger serialises calls.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void LogAt(LogLevel level, std::string_view message);

// Sinks are not owned; remove one before it dies. The stderr sink is installed by default.
void AddLogSink(LogSink* sink);
void RemoveLogSink(LogSink* sink);
void SetStderrLogging(bool enabled);

// Appends lines to a file, flushed per line so a crash keeps what came before it.
class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    [[nodiscard]] bool IsOpen() const { return _file != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
    std::FILE* _file = nullptr;
};

// Test helper: while alive, records every line and keeps stderr quiet, so expected errors are asserted,
// not printed.
class LogCapture final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;
    [[nodiscard]] std::vector<Entry> Entries() const;
    // Lines of that level containing the text.
    [[nodiscard]] int Count(LogLevel level, std::string_view contains = {}) const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    bool _stderrWas = true;
};

} // namespace engine
