#pragma once
// The one check for relative paths made from outside input (picture table
// rows, folders and file names from scripts, the last segment of an
// address) before they are joined to a client folder.

#include <optional>
#include <string>
#include <string_view>

namespace zoka::assets {

// The parts joined with "/" when every segment of every part is a plain
// name: none for an absolute part, an empty segment (so no doubled or
// trailing "/"), ".", "..", a backslash or a control character. A refusal
// logs the warning "refused path: " + the joined text.
std::optional<std::string> checkedRelative(std::initializer_list<std::string_view> parts);

}  // namespace zoka::assets
