// The boot image's trailer over any bytes: the text behind the image never
// reads outside the input, is empty when the trailer is short or its offset
// points past the text, and packing the same text again gives it back.

#include <string>

#include "core/utf.h"
#include "shell/boot_image.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::dropEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::bytes(data, size);
    const std::u16string text = ExtractImageText(input);
    if (size < 16) {
        ZOKA_FUZZ_CHECK(text.empty());
        return 0;
    }
    const std::size_t at = size - 16;
    const std::uint64_t p = (std::uint64_t{data[at]} << 24) | (std::uint64_t{data[at + 1]} << 16) |
                            (std::uint64_t{data[at + 2]} << 8) | data[at + 3];
    if (p >= at) {
        ZOKA_FUZZ_CHECK(text.empty());
        return 0;
    }
    // Each byte gives at least one character, and at most one.
    ZOKA_FUZZ_CHECK(!text.empty() && text.size() <= at - p);
    const std::string utf8 = utf16ToUtf8(text);
    const auto packed =
        PackImageText(input.first(static_cast<std::size_t>(p)), utf8, data[at + 4], data[at + 5]);
    ZOKA_FUZZ_CHECK(ExtractImageText(packed) == text);
    return 0;
}
