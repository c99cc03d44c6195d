// Patch entry texts and stored patch-cache lists over any text. An entry is
// refused or usable; the cache reads what it can of a stored list, and what
// it saves reads back as the same records.

#include <limits>

#include "login/ab_cache.h"
#include "tests/fuzz/login_fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::dropEngineLog();
    fuzz::useTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::inputText(fuzz::bytes(data, size));
    if (Ref<login::AssetContent> e = login::CreateAssetContent(text, login::AssetKind::Sound))
        fuzz::checkEntry(*e);

    engine::storedSettings().setString(login::ABCache::kSettingKey, text);
    login::ABCache::Reset();
    const std::vector<login::ABCache::Record> first = login::ABCache::Records();
    for (const auto& [path, day] : first) ZOKA_FUZZ_CHECK(!path.empty());
    if (!first.empty()) {
        // A day far in the past deletes nothing, and saves the records.
        login::ABCache::Clear(std::numeric_limits<std::int32_t>::min());
        login::ABCache::Reset();
        ZOKA_FUZZ_CHECK(login::ABCache::Records() == first);
    }
    login::ABCache::Reset();
    return 0;
}
