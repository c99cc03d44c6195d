#pragma once
// Readers of structured table cells: lists of parts separated by vertical
// bars, each part possibly numbers separated by colons. Splitting keeps
// empty parts, so "1|2|" has an empty third part, which does not read as a
// number (a format error). Numbers follow invariant_number.h. Rectangles
// and vectors are the engine's value types.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rect.h"

namespace zoka {

// `text` split at every `separator`, empty parts kept.
std::vector<std::u16string_view> splitText(std::u16string_view text, char16_t separator);

// True when the cell is not empty and reads as an integer above 0.
bool cellBool(std::u16string_view cell);
// 0 for an empty cell, else the cell as a float.
float cellFloat(std::u16string_view cell);
// x|y|width|height when the cell has exactly four parts; else (0, 0, 1, 1).
engine::Rect cellRect(std::u16string_view cell);

// Each of these gives an empty list for an empty cell.
std::vector<std::int32_t> cellIntList(std::u16string_view cell);
std::vector<float> cellFloatList(std::u16string_view cell);
std::vector<std::u16string> cellStringList(std::u16string_view cell);
// Parts of x:y (x:y:z); a part with fewer numbers is an index-out-of-range
// error, further numbers are ignored.
std::vector<engine::Vector2> cellVector2List(std::u16string_view cell);
std::vector<engine::Vector3> cellVector3List(std::u16string_view cell);
// a:b|c:d gives {{a, b}, {c, d}}: the position of each part is its key.
std::vector<std::vector<std::int32_t>> cellDictionaryList(std::u16string_view cell);
std::vector<std::vector<float>> cellDictionaryListFloat(std::u16string_view cell);

}  // namespace zoka
