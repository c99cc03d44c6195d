/*
 * The constructor empties one static list and installs the sink that fills it, and the destructor
 * removes the sink. Captures share that list, so only one should live at a time.
 */
#pragma once
// Keeps the lines the codec logs while a test runs.

#include <mutex>
#include <string>
#include <vector>

#include "codec/codec_log.h"
#include "core/utf.h"

namespace zoka::test {

class CodecLogCapture {
public:
    struct Line {
        CodecLogLevel level;
        std::u16string text;
        friend bool operator==(const Line&, const Line&) = default;
    };

    CodecLogCapture() {
        std::lock_guard guard(state().lock);
        // Clearing comes before the sink is set, so lines kept from an earlier capture do not show
        // up in this one.
        state().lines.clear();
        setCodecLogSink(&keep);
    }
    ~CodecLogCapture() { setCodecLogSink(nullptr); }
    CodecLogCapture(const CodecLogCapture&) = delete;
    CodecLogCapture& operator=(const CodecLogCapture&) = delete;

    // Returns a copy made under the lock, so a test can read it while other threads still log.
    std::vector<Line> lines() const {
        std::lock_guard guard(state().lock);
        return state().lines;
    }
    // The texts logged, in order, as UTF-8.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Line& l : lines()) out.push_back(utf16ToUtf8(l.text));
        return out;
    }

private:
    struct State {
        std::mutex lock;
        std::vector<Line> lines;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void keep(CodecLogLevel level, std::u16string_view text) {
        std::lock_guard guard(state().lock);
        state().lines.push_back({level, std::u16string(text)});
    }
};

}  // namespace zoka::test
