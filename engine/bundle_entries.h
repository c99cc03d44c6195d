#pragma once
// The data of the bundle entries that are neither text nor bytes (the format
// is in engine/bundle.h): a template entry holds the path of a template
// registered in code, a clip entry the clip's length. Writers of bundles
// (tools, test fixtures) pass these to BundleWriter::add with the type.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zoka::engine {

// A clip's length, in whole milliseconds (u32, little-endian); a negative or
// non-finite length is written as 0, a longer one than fits as the largest.
std::vector<std::uint8_t> clipEntry(double lengthSeconds);
// The length in seconds; none unless the data is exactly four bytes.
std::optional<double> readClipEntry(std::span<const std::uint8_t> data);

// A template's path, as UTF-8.
std::vector<std::uint8_t> templateEntry(std::string_view path);
// The path; none when the data is empty.
std::optional<std::string> readTemplateEntry(std::span<const std::uint8_t> data);

}  // namespace zoka::engine
