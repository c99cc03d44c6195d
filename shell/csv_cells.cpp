/*
 * Turns the text of a single table cell into a flag, a number, a rectangle or a list. splitText()
 * does all the cutting, first at bars and, for vectors and nested lists, again at colons. The
 * pieces are views into the caller's text, so the readers parse or copy them before they return.
 * Errors from the number parsers are not caught here and reach the caller.
 */
#include "shell/csv_cells.h"

#include "core/exception.h"
#include "shell/invariant_number.h"
#include "shell/messages.h"

namespace zoka {
namespace {

constexpr char16_t kPartSeparator = u'|';
constexpr char16_t kNumberSeparator = u':';

template <class T, class Read>
std::vector<T> partsOf(std::u16string_view cell, Read read) {
    std::vector<T> out;
    // Splitting an empty text gives one empty part, not none, so without this line an empty cell
    // would fail as a number or give a list with one empty string.
    if (cell.empty()) return out;
    for (std::u16string_view part : splitText(cell, kPartSeparator)) out.push_back(read(part));
    return out;
}

// The numbers of a colon-separated part, at least `needed` of them.
std::vector<float> numbersOf(std::u16string_view part, std::size_t needed) {
    const std::vector<std::u16string_view> texts = splitText(part, kNumberSeparator);
    if (texts.size() < needed) throwError(ErrorKind::IndexOutOfRange, shell::msg::kIndexOutOfRange);
    std::vector<float> numbers;
    // Stops after `needed` numbers, so later texts are not even parsed: 1:2:abc read as two
    // numbers gives 1 and 2.
    for (std::size_t i = 0; i < needed; ++i) numbers.push_back(parseSingle(texts[i]));
    return numbers;
}

}  // namespace

// Gives one part more than there are separators: 1||2 becomes 1, an empty part and 2. The parts
// point into `text`, whose storage must outlive them.
std::vector<std::u16string_view> splitText(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::u16string_view::npos) {
            // After a separator at the very end `start` equals the length, which substr allows;
            // that is how the last empty part arises.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool cellBool(std::u16string_view cell) {
    return !cell.empty() && parseInt32(cell) > 0;
}

float cellFloat(std::u16string_view cell) {
    return cell.empty() ? 0.0f : parseSingle(cell);
}

engine::Rect cellRect(std::u16string_view cell) {
    const std::vector<std::u16string_view> parts = splitText(cell, kPartSeparator);
    // Another number of parts, such as the single one of an empty cell, is no error and gives the
    // unit rectangle. Four parts must all read as numbers.
    if (parts.size() != 4) return engine::Rect(0, 0, 1, 1);
    return {parseSingle(parts[0]), parseSingle(parts[1]), parseSingle(parts[2]),
            parseSingle(parts[3])};
}

std::vector<std::int32_t> cellIntList(std::u16string_view cell) {
    return partsOf<std::int32_t>(cell, parseInt32);
}

std::vector<float> cellFloatList(std::u16string_view cell) {
    return partsOf<float>(cell, parseSingle);
}

std::vector<std::u16string> cellStringList(std::u16string_view cell) {
    // Copies each part, so the list can outlive the cell it came from.
    return partsOf<std::u16string>(cell, [](std::u16string_view p) { return std::u16string(p); });
}

std::vector<engine::Vector2> cellVector2List(std::u16string_view cell) {
    return partsOf<engine::Vector2>(cell, [](std::u16string_view p) {
        const std::vector<float> n = numbersOf(p, 2);
        return engine::Vector2(n[0], n[1]);
    });
}

std::vector<engine::Vector3> cellVector3List(std::u16string_view cell) {
    return partsOf<engine::Vector3>(cell, [](std::u16string_view p) {
        const std::vector<float> n = numbersOf(p, 3);
        return engine::Vector3(n[0], n[1], n[2]);
    });
}

// Parts may differ in length, as no minimum is asked: 1:2:3|4 gives {1, 2, 3} and {4}.
std::vector<std::vector<std::int32_t>> cellDictionaryList(std::u16string_view cell) {
    return partsOf<std::vector<std::int32_t>>(cell, [](std::u16string_view p) {
        std::vector<std::int32_t> numbers;
        for (std::u16string_view t : splitText(p, kNumberSeparator))
            numbers.push_back(parseInt32(t));
        return numbers;
    });
}

std::vector<std::vector<float>> cellDictionaryListFloat(std::u16string_view cell) {
    return partsOf<std::vector<float>>(cell, [](std::u16string_view p) {
        std::vector<float> numbers;
        for (std::u16string_view t : splitText(p, kNumberSeparator))
            numbers.push_back(parseSingle(t));
        return numbers;
    });
}

}  // namespace zoka
