#pragma once
// The rename tables: the compiled client and the downloaded scripts agree on
// message keys and on the names of named values through eight tables, one per
// kind of name, filled from a text asset of the script bundle.
//
// The asset:
//
//   offset        size    content
//   0             4 x 8   section lengths L0 .. L7, little-endian signed 32-bit
//   32            L0      section 0, present only when L0 >= 1
//   32 + L0       L1      section 1, present only when L1 >= 1; and so on
//
// Each section is enciphered with the data cipher under the rename mask.
// Deciphered it is UTF-8 lines separated by LF; a line a=b (exactly one
// equals sign) maps b to a unless b is mapped already, so the first line for
// a name wins. A CR before the LF stays part of the line.
//
// Every length is checked against the asset's size before any section is
// read: an asset shorter than its header or with a section that runs past
// its end is refused whole, and every table stays empty.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "shell/text_map.h"

namespace zoka {

enum class RenameSection : std::size_t {
    Msgs,      // message keys
    Ints,      // names of integers
    Objects,   // names of objects
    Strings,   // names of texts
    Bools,     // names of booleans
    Floats,    // names of floats
    MapInts,   // names of integer maps
    MapTimes,  // names of time maps
};
inline constexpr std::size_t kRenameSectionCount = 8;
inline constexpr std::size_t kRenameHeaderSize = 4 * kRenameSectionCount;

using RenameTable = TextMap<std::u16string>;
using RenameTables = std::array<RenameTable, kRenameSectionCount>;

struct RenameAssetResult {
    RenameTables tables;
    std::string error;  // empty when the asset was read
    bool ok() const noexcept { return error.empty(); }
};

// The little-endian signed 32-bit integer at `offset`; the caller has
// checked that four bytes are there.
std::int32_t byte2int(std::span<const std::uint8_t> bytes, std::size_t offset);

[[nodiscard]] RenameAssetResult readRenameAsset(std::span<const std::uint8_t> bytes,
                                                std::uint32_t mask);

// Adds the a=b lines of a deciphered section to `table`.
void addRenameLines(std::u16string_view text, RenameTable& table);

}  // namespace zoka
