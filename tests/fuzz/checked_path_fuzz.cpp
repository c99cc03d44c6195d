// The check of relative paths from outside input (picture rows, script
// names, address segments) over any text. An accepted path has only plain
// segments and joins inside its folder; the check never throws.

#include <filesystem>
#include <string_view>

#include "assets/checked_path.h"
#include "engine/folders.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::dropEngineLog(), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first "|" splits the input into a folder and a name.
    const std::size_t bar = text.find('|');
    const std::optional<std::string> rel =
        bar == std::string_view::npos
            ? assets::checkedRelative({text})
            : assets::checkedRelative({text.substr(0, bar), text.substr(bar + 1)});
    if (!rel) return 0;
    std::string_view rest = *rel;
    for (;;) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        ZOKA_FUZZ_CHECK(!segment.empty() && segment != "." && segment != "..");
        ZOKA_FUZZ_CHECK(segment.find('\\') == std::string_view::npos);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    const std::filesystem::path root = "/nonexistent-fuzz-root";
    const std::filesystem::path joined = engine::joinInside(root, *rel);
    ZOKA_FUZZ_CHECK(joined.string().starts_with(root.string() + "/"));
    return 0;
}
