// The bundle reader over any bytes. It opens the bytes or refuses them with
// a bundle error. The assets of a bundle it opens never hold more bytes, all
// together, than the file.

#include "engine/bundle.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Ref<engine::Bundle> bundle;
    try {
        bundle = engine::Bundle::openBytes(std::vector<std::uint8_t>(data, data + size));
    } catch (const engine::BundleError&) {
        return 0;
    }
    std::size_t held = 0;
    for (const Ref<engine::TextAsset>& asset : bundle->allTextAssets()) {
        (void)asset->text();
        ZOKA_FUZZ_CHECK(bundle->contains(asset->name()));
        ZOKA_FUZZ_CHECK(bundle->load(asset->name()) == asset);
        held += asset->bytes().size();
    }
    ZOKA_FUZZ_CHECK(held <= size);
    bundle->unload(true);
    ZOKA_FUZZ_CHECK(bundle->allTextAssets().empty());
    return 0;
}
