/*
 * Turns log calls from engine code and scripts into entries for one process-wide sink. Both
 * writeLog() forms and the script methods end in writeValid(), which hands over UTF-8 text under
 * the mutex in LogState. ScopedLogSink swaps the sink under that same mutex, so a swap waits for a
 * write in progress.
 */
#include "engine/log.h"

#include <array>
#include <cstdio>

#include "core/binder.h"
#include "core/reflection.h"
#include "core/utf.h"

namespace zoka::engine {
namespace {

constexpr std::array<std::string_view, 3> kSeverityTags = {"[info] ", "[warning] ", "[error] "};
// The severity's number indexes the tags, so their order must follow the enum.
static_assert(kSeverityTags.size() == static_cast<std::size_t>(LogSeverity::Error) + 1);

constexpr std::string_view kContinuation = "\n    ";

// One mutex for the current sink and for every write through it.
struct LogState {
    std::mutex mutex;
    StderrLogSink stderrSink;
    LogSink* current = &stderrSink;
};

LogState& state() {
    // Built on first use, so logging works even while other files' statics are being set up.
    static LogState s;
    return s;
}

LogSink* exchangeSink(LogSink* sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    LogSink* previous = s.current;
    s.current = sink;
    return previous;
}

void writeValid(LogSeverity severity, std::string_view utf8) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.current->write(severity, utf8);
}

template <LogSeverity S>
void bindSeverity(TypeBuilder<Object>& b, std::u16string name) {
    b.staticMethod(std::move(name), [](const Var& message) {
         // The result of textOf() lives until writeLog() has returned, so the view into it stays
         // valid.
         writeLog(
             S, message.isNone() ? std::u16string_view(u"Null") : reflect::textOf(message)->view());
     }).arg(u"message");
}

void bindEngineLog(TypeBuilder<Object>& b) {
    bindSeverity<LogSeverity::Information>(b, u"Log");
    bindSeverity<LogSeverity::Warning>(b, u"LogWarning");
    bindSeverity<LogSeverity::Error>(b, u"LogError");
}

}  // namespace

const HostType& engineLogType() {
    static const HostType type =
        describe<Object>(u"Engine", u"EngineLog", &bindEngineLog, TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(engineLogType())

std::string stderrLine(LogSeverity severity, std::string_view text) {
    std::string line(kSeverityTags[static_cast<std::size_t>(severity)]);
    line.reserve(line.size() + text.size() + 1);
    // For Information, the text a, CR, LF, b gives "[info] a" and then an indented b on the next
    // line: the CR is skipped and the LF writes the break.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // CR LF, a lone CR and a lone LF each count as one line break.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\r' || c == '\n') {
            line += kContinuation;
        } else {
            line += c;
        }
    }
    line += '\n';
    return line;
}

void StderrLogSink::write(LogSeverity severity, std::string_view text) {
    const std::string line = stderrLine(severity, text);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void CaptureLogSink::write(LogSeverity severity, std::string_view text) {
    // The log's mutex does not cover the readers below, which may run on another thread, so the
    // entries have a lock of their own.
    std::lock_guard lock(mutex_);
    entries_.push_back({severity, std::string(text)});
}

std::vector<CaptureLogSink::Entry> CaptureLogSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::size_t CaptureLogSink::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void CaptureLogSink::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

ScopedLogSink::ScopedLogSink(LogSink& sink) : previous_(exchangeSink(&sink)) {}

// Guards must end in the reverse order of their making: one that ends early puts back its own
// previous sink while a later guard is still in force.
ScopedLogSink::~ScopedLogSink() {
    exchangeSink(previous_);
}

void writeLog(LogSeverity severity, std::string_view utf8) {
    if (isValidUtf8(utf8)) {
        writeValid(severity, utf8);
    } else {
        writeValid(severity, utf16ToUtf8(utf8ToUtf16(utf8)));
    }
}

void writeLog(LogSeverity severity, std::u16string_view utf16) {
    writeValid(severity, utf16ToUtf8(utf16));
}

}  // namespace zoka::engine
