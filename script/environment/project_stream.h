#pragma once
// Projects: file names mapped to their token lists, in the order the files
// were added (a name added again keeps its place), and the project stream
// "VEXO-DLL" that carries one token list per file. All integers are
// little-endian:
//
//   8      the ASCII text "VEXO-DLL"
//   2      the file count, unsigned
//   per file, in the map's order:
//   1      the byte length of the file name, unsigned
//   ...    the file name, UTF-8
//   ...    the file's token list in the token-list stream format
//
// The writer refuses, before writing anything, a project the format cannot
// carry exactly (too many files, a name too long or not valid text, a token
// list the token-list stream refuses). The reader trusts no count or length:
// a stream that ends early or holds a name that is not UTF-8 fails with a
// script error, and one whose first 8 bytes are not the tag reads as none.

#include <optional>

#include "core/memory_stream.h"
#include "script/runtime/interfaces.h"
#include "script/runtime/ordered_map.h"
#include "script/runtime/token.h"

namespace zoka {

using ProjectMap = OrderedMap<TokenList>;

void writeProjectStream(const ProjectMap& project, MemoryStream& out);
std::optional<ProjectMap> readProjectStream(MemoryStream& in);

}  // namespace zoka
