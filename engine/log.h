#pragma once
// The engine's log: information, warning and error lines, accepted from any
// thread. Lines go to the process-wide current sink (stderr unless a test has
// installed a capture). Writing and swapping the sink take one mutex, so a
// line is never split and a sink is never used after a guard has removed it.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zoka::engine {

enum class LogSeverity { Information, Warning, Error };

// Receives whole entries, always valid UTF-8. Called under the log's mutex,
// so a sink needs no lock of its own for writing and must not log itself.
class LogSink {
public:
    virtual void write(LogSeverity severity, std::string_view text) = 0;

protected:
    ~LogSink() = default;
};

// What the programs use: one line per entry on stderr.
class StderrLogSink final : public LogSink {
public:
    void write(LogSeverity severity, std::string_view text) override;
};

// Records every entry for tests; safe to read while other threads log.
class CaptureLogSink final : public LogSink {
public:
    struct Entry {
        LogSeverity severity;
        std::string text;
        bool operator==(const Entry&) const = default;
    };

    void write(LogSeverity severity, std::string_view text) override;
    std::vector<Entry> entries() const;
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Installs a sink for its lifetime and restores the previous one after.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink& sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink* previous_;
};

// Writes one entry. Malformed UTF-8 is repaired (U+FFFD) before it reaches a sink.
void writeLog(LogSeverity severity, std::string_view utf8);
void writeLog(LogSeverity severity, std::u16string_view utf16);

// The stderr form of an entry: a severity tag, the text, a line feed. Line
// breaks inside the text start indented continuation lines, so that no text
// can pass itself off as a separate entry.
std::string stderrLine(LogSeverity severity, std::string_view text);

}  // namespace zoka::engine

namespace zoka {
class HostType;
}

namespace zoka::engine {

// The script face, the static type Engine.EngineLog: Log, LogWarning and
// LogError write the text of any value (the null text "Null") as one entry.
const HostType& engineLogType();

}  // namespace zoka::engine
