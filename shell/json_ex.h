#pragma once
// JsonEx: the JSON reader and writer of the client. The server's command
// results, chat records and the data objects filled from server JSON are
// read through it; the writer is offered to scripts.
//
// The reader is lenient in some places and strict in others, and the shapes
// it produces are what the scripts expect:
//
//   JSON                            value
//   object                          Hashtable, text key -> value (a repeated key keeps the last)
//   array of numbers only, or []    List<int>, each number rounded half to even
//   any other array                 ArrayList of the elements that are not numbers
//   string                          String (UTF-16)
//   number                          double
//   true, false                     bool
//   null                            none
//
// - Only TAB, LF and CR separate tokens: a blank between tokens is not a
//   token, and the value it stands in fails.
// - Commas between members may be missing or repeated; a trailing comma is
//   accepted; an object key's first character is stepped over whatever it is.
// - Text after the first complete value is ignored.
// - "\u" escapes give one UTF-16 unit each, a surrogate half included, so
//   a pair stays a pair and a lone half stays that unit: every text the
//   writer makes reads back as the same units. An unknown escape drops both
//   characters.
//
// A decode that fails anywhere, at the top or inside a nested value, gives
// nothing and records the index where the failure was found (the index at
// which a value, a member or the closing quote was looked for). Nesting
// deeper than kMaxDepth fails the same way, so no input can exhaust the
// stack. A number that does not parse or a "\u" escape whose digits are not
// hexadecimal raises a format error, and an array number outside the 32-bit
// range an overflow error; the index is recorded before the error leaves.
//
// The writer makes compact text: no blanks; strings escape the units below
// 32 and above 126 as "\u" + four lower-case hexadecimal digits; numbers
// print as doubles with 15 significant digits and a point. A value that
// cannot be written (a decimal, a List<int>, a non-finite number, a tree
// nested deeper than kMaxDepth, any other object) makes the whole encode
// give nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/string.h"
#include "core/var.h"

namespace zoka {

class JsonEx {
public:
    static constexpr std::int32_t TOKEN_NONE = 0;
    static constexpr std::int32_t TOKEN_CURLY_OPEN = 1;
    static constexpr std::int32_t TOKEN_CURLY_CLOSE = 2;
    static constexpr std::int32_t TOKEN_SQUARED_OPEN = 3;
    static constexpr std::int32_t TOKEN_SQUARED_CLOSE = 4;
    static constexpr std::int32_t TOKEN_COLON = 5;
    static constexpr std::int32_t TOKEN_COMMA = 6;
    static constexpr std::int32_t TOKEN_STRING = 7;
    static constexpr std::int32_t TOKEN_NUMBER = 8;
    static constexpr std::int32_t TOKEN_TRUE = 9;
    static constexpr std::int32_t TOKEN_FALSE = 10;
    static constexpr std::int32_t TOKEN_NULL = 11;
    static constexpr std::int32_t BUILDER_CAPACITY = 2000;
    static constexpr std::int32_t kMaxDepth = 512;

    struct Result {
        Var value;
        std::int32_t errorIndex = -1;  // -1 when the text was read
        bool ok() const noexcept { return errorIndex < 0; }
    };

    // Reads without touching the process-wide record of the last decode.
    // `errorIndex` receives the index of a raised error before it leaves.
    static Result read(std::u16string_view json, std::int32_t* errorIndex = nullptr);
    // The text of `value`, or nothing when some value cannot be written.
    static std::optional<std::u16string> write(const Var& value);

    // read() recorded as the last decode (lastDecode, lastErrorIndex). A
    // null text gives nothing, forgets the last text and keeps the last
    // error index.
    static Var decode(const Ref<String>& json);
    static Ref<String> encode(const Var& value);

    // The record of the latest decode on any thread.
    static bool lastDecodeSuccessful();
    static std::int32_t getLastErrorIndex();
    // "" after a successful decode; otherwise the last decode's text from 5
    // units before the error index to 15 after it, both ends included and
    // cut to the text.
    static std::u16string getLastErrorContext();

    static const HostType& staticType();
};

}  // namespace zoka
