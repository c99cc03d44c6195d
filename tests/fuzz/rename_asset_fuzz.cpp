// The rename-table asset reader over any bytes, under the default mask. It
// reads the tables or refuses the whole asset, leaving every table empty.

#include "shell/client_settings.h"
#include "shell/rename_tables.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RenameAssetResult r =
        readRenameAsset(fuzz::bytes(data, size), ClientSettings{}.renameTableMask);
    if (!r.ok()) {
        for (const RenameTable& t : r.tables) ZOKA_FUZZ_CHECK(t.empty());
    }
    return 0;
}
