/*
 * Expands composite format strings and writes single values under an optional format.
 * formatComposite copies literal text and, at each opening brace, hands the position to an
 * ItemReader, which returns the parsed item and where it stopped. The chosen argument then goes
 * through formatValue and appendAligned into the output. Any malformed input throws, so no partial
 * text is returned.
 */
#include "core/composite_format.h"

#include "core/detail/number_errors.h"
#include "core/exception.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/reflection.h"

namespace zoka {
namespace {

// Indexes and widths beyond this are malformed, as on the platform.
constexpr int kLimit = 1000000;

// One "{...}" item, read from just after its "{".
struct Item {
    int index = 0;
    // Positive aligns right, negative aligns left, zero adds no padding.
    int width = 0;
    std::u16string format;
};

class ItemReader {
public:
    ItemReader(std::u16string_view text, std::size_t pos) : text_(text), pos_(pos) {}
    std::size_t pos() const noexcept { return pos_; }

    // Blanks are accepted after the index and around the width, but not before the index: "{0 , -5
    // :x}" parses, "{ 0}" fails.
    Item read() {
        Item item;
        item.index = number();
        blanks();
        if (peek() == u',') {
            ++pos_;
            blanks();
            const bool left = peek() == u'-';
            if (left) ++pos_;
            item.width = left ? -number() : number();
            blanks();
        }
        if (peek() == u':') {
            ++pos_;
            item.format = formatPart();
        }
        if (peek() != u'}') throwNumberFormat();
        ++pos_;
        return item;
    }

private:
    char16_t peek() const noexcept { return pos_ < text_.size() ? text_[pos_] : 0; }
    void blanks() {
        while (peek() == u' ') ++pos_;
    }
    int number() {
        if (peek() < u'0' || peek() > u'9') throwNumberFormat();
        int n = 0;
        while (peek() >= u'0' && peek() <= u'9') {
            n = n * 10 + (text_[pos_++] - u'0');
            // Checked after each digit, so n stays below 1000000 before the next step and the
            // multiplication cannot overflow an int.
            if (n >= kLimit) throwNumberFormat();
        }
        return n;
    }
    // The item's format runs to its "}"; doubled braces inside stand for one.
    std::u16string formatPart() {
        std::u16string f;
        for (;;) {
            const char16_t c = peek();
            if (c == 0) throwNumberFormat();
            if (c == u'}' || c == u'{') {
                // Doubled braces are tested before a closing one, so "{0:a}}b}" yields the format
                // "a}b".
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
                    f += c;
                    pos_ += 2;
                    continue;
                }
                if (c == u'{') throwNumberFormat();
                // The closing brace is left for read() to check and consume.
                return f;
            }
            f += c;
            ++pos_;
        }
    }

    std::u16string_view text_;
    std::size_t pos_;
};

// Width 5 turns "ab" into three blanks and "ab", width -5 into "ab" and three blanks. Longer text
// is never cut.
void appendAligned(std::u16string& out, const std::u16string& text, int width) {
    const std::size_t w = static_cast<std::size_t>(width < 0 ? -width : width);
    const std::size_t pad = text.size() < w ? w - text.size() : 0;
    if (width > 0) out.append(pad, u' ');
    out += text;
    if (width < 0) out.append(pad, u' ');
}

}  // namespace

std::u16string formatValue(const Var& value, std::u16string_view format) {
    if (!format.empty()) {
        if (isNumericKind(value.kind())) return formatNumber(value, format);
        // Formattable is not derived from Object, so this casts across to a sibling base. Objects
        // without it fall through to their plain text and the format is ignored.
        if (const auto* f = dynamic_cast<const Formattable*>(value.object()))
            return f->formatted(format);
    }
    return std::u16string(reflect::textOf(value)->view());
}

std::u16string formatComposite(std::u16string_view format, std::span<const Var> args) {
    std::u16string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c != u'{' && c != u'}') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == u'}') throwNumberFormat();
        ItemReader reader(format, i + 1);
        const Item item = reader.read();
        if (static_cast<std::size_t>(item.index) >= args.size())
            throwError(ErrorKind::Format, core::msg::kFormatIndexOutOfRange);
        appendAligned(out, formatValue(args[static_cast<std::size_t>(item.index)], item.format),
                      item.width);
        // One short of the reader's position, because the loop adds one: for "{0}x" the reader
        // stops at 3, i becomes 2, and "x" comes next.
        i = reader.pos() - 1;
    }
    return out;
}

}  // namespace zoka
