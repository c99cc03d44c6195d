/*
 * Keeps the loaded bundles by kind and descrambles asset bytes. AddAssetBundle replaces the single
 * script or table bundle in LoadedBundles, or appends a content bundle to the normal or extra
 * list; GetAssetBundles hands out copies of those lists, and the Clear methods empty them and
 * unload the bundles. The lists and the key source share one mutex, which is held only to copy or
 * change them, not while bundles unload or the key source runs. DecryptBytes chooses the key
 * number and leaves the byte work to Decrypt, which uses no shared state.
 */
#include "assets/resource_manager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "assets/messages.h"
#include "engine/log.h"
#include "shell/global_data.h"
#include "shell/loaded_bundles.h"
#include "shell/main.h"

namespace zoka {
namespace {

using AssetKind = ResourceManager::AssetKind;
constexpr std::size_t kListKinds = static_cast<std::size_t>(AssetKind::MAX);
// These 7 bytes mark scrambled input; Decrypt reads the start offset from the byte right after
// them, so the length matters.
constexpr std::string_view kFileHead = "Kestrav";
constexpr std::int32_t kBuiltInKeyNumber = 271828182;

// The script and table bundles are the shell's loaded bundles
// (shell/loaded_bundles.h); the registry keeps the content lists.
struct Registry {
    // Guards both sets of lists and `keySource`.
    std::mutex mutex;
    // Indexed by kind; the Cs and Csv slots stay empty.
    std::array<std::vector<Ref<engine::Bundle>>, kListKinds> normal;
    std::array<std::vector<Ref<engine::Bundle>>, kListKinds> extra;
    ResourceManager::KeySource keySource;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The order must match the enum, since KindName and KindOf convert by position. The names also
// serve as built-in folder names in Load.
constexpr std::array<std::string_view, kListKinds> kKindNames = {
    "Cs", "Csv", "Interface", "Image", "Sound", "Actor", "Effect"};

bool isContentKind(AssetKind kind) {
    return kind >= AssetKind::Interface && kind < AssetKind::MAX;
}

std::int32_t defaultKeyNumber() {
    // Evaluated once, so a later change of the variable has no effect and the warning appears at
    // most once.
    static const std::int32_t number = [] {
        const char* text = std::getenv("ZOKA_DESCRAMBLE_KEY");
        if (text == nullptr || *text == '\0') return kBuiltInKeyNumber;
        std::int32_t value = 0;
        const std::string_view s(text);
        const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
        // Both tests are needed: "12ab" parses as 12 but stops before the end, and a number too
        // large for 32 bits sets the error code.
        if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return value;
        engine::writeLog(engine::LogSeverity::Warning, assets::msg::kBadDescrambleKey);
        return kBuiltInKeyNumber;
    }();
    return number;
}

// Takes the bundles of one list out under the lock and unloads them after.
void clearList(AssetKind kind, bool bNormal, bool unloadAllLoadedObjects) {
    std::vector<Ref<engine::Bundle>> taken;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // The swap empties the registry list in one step; a bundle added while the old ones unload
        // goes into the new list and is not touched.
        taken.swap((bNormal ? r.normal : r.extra)[static_cast<std::size_t>(kind)]);
    }
    for (const Ref<engine::Bundle>& b : taken) b->unload(unloadAllLoadedObjects);
}

}  // namespace

std::string_view ResourceManager::KindName(AssetKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kKindNames.size() ? kKindNames[i] : std::string_view();
}

std::optional<ResourceManager::AssetKind> ResourceManager::KindOf(std::string_view name) {
    // The match is exact, so "Effect" is found and "effect" is not.
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<AssetKind>(i);
    return std::nullopt;
}

void ResourceManager::ClearActorAB(bool unloadAllLoadedObjects, bool bNormal) {
    clearList(AssetKind::Actor, bNormal, unloadAllLoadedObjects);
}

void ResourceManager::ClearImageAB(bool unloadAllLoadedObjects, bool bNormal) {
    clearList(AssetKind::Image, bNormal, unloadAllLoadedObjects);
}

void ResourceManager::ClearInterfaceEffectSoundAB(bool unloadAllLoadedObjects, bool bNormal) {
    for (AssetKind kind : {AssetKind::Interface, AssetKind::Effect, AssetKind::Sound})
        clearList(kind, bNormal, unloadAllLoadedObjects);
}

void ResourceManager::AddAssetBundle(Ref<engine::Bundle> bundle, AssetKind kind, bool bNormal) {
    // A null bundle is ignored, so it cannot be used to clear the script or table slot; ClearCsAB
    // and ClearCsvAB do that.
    if (!bundle) return;
    if (kind == AssetKind::Cs) {
        // Unloading a script bundle takes its objects with it; done outside
        // any lock, since it may take a while.
        if (Ref<engine::Bundle> replaced = LoadedBundles::exchangeScript(std::move(bundle)))
            replaced->unload(true);
    } else if (kind == AssetKind::Csv) {
        LoadedBundles::exchangeTable(std::move(bundle));
    } else if (isContentKind(kind)) {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto& lists = bNormal ? r.normal : r.extra;
        // Appended without a check for duplicates; Load searches the bundles of a list in the
        // order they were added.
        lists[static_cast<std::size_t>(kind)].push_back(std::move(bundle));
    }
}

// Only the two single-bundle kinds answer here; content kinds give an empty reference and are read
// through GetAssetBundles.
Ref<engine::Bundle> ResourceManager::GetAssetBundle(AssetKind kind) {
    if (kind == AssetKind::Cs) return LoadedBundles::script();
    if (kind == AssetKind::Csv) return LoadedBundles::table();
    return {};
}

std::vector<Ref<engine::Bundle>> ResourceManager::GetAssetBundles(AssetKind kind, bool bNormal) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!isContentKind(kind)) return {};
    return (bNormal ? r.normal : r.extra)[static_cast<std::size_t>(kind)];
}

void ResourceManager::ClearCsAB(bool unloadAllLoadedObjects) {
    // The slot is emptied before the unload, so LoadedBundles no longer holds the bundle while it
    // is being unloaded.
    if (Ref<engine::Bundle> b = LoadedBundles::exchangeScript(nullptr))
        b->unload(unloadAllLoadedObjects);
}

void ResourceManager::ClearCsvAB(bool unloadAllLoadedObjects) {
    if (Ref<engine::Bundle> b = LoadedBundles::exchangeTable(nullptr))
        b->unload(unloadAllLoadedObjects);
}

std::span<const std::uint8_t> ResourceManager::FileHead() {
    return {reinterpret_cast<const std::uint8_t*>(kFileHead.data()), kFileHead.size()};
}

void ResourceManager::SetKeySource(KeySource source) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.keySource = std::move(source);
}

std::vector<std::uint8_t> ResourceManager::DecryptBytes(std::span<const std::uint8_t> bytes) {
    KeySource source;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // Copied so that it is called without the lock; a source that called back into the
        // registry would otherwise deadlock on the mutex.
        source = r.keySource;
    }
    std::optional<std::int32_t> number;
    // An installed source takes precedence even when it returns no number: the global data is then
    // not asked and the default is used.
    if (source)
        number = source();
    else if (const Ref<GlobalData>& data = Main::globalData())
        number = data->TryGetInt(u"Num");
    // The key is the number's decimal text: 42 gives the two key bytes '4' and '2', and a negative
    // number includes its minus sign.
    return Decrypt(bytes, std::to_string(number.value_or(defaultKeyNumber())));
}

std::vector<std::uint8_t> ResourceManager::Decrypt(std::span<const std::uint8_t> bytes,
                                                   std::string_view keyText) {
    // 1. Only input that is longer than the head and begins with it is scrambled.
    const auto head = FileHead();
    // Other input comes back as an unchanged copy. The strict length test ensures that byte 7
    // exists, and the empty key is excluded because the offsets are taken modulo its length.
    if (bytes.size() <= head.size() || !std::equal(head.begin(), head.end(), bytes.begin()) ||
        keyText.empty())
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    // 2.-3. Byte 7 is the start offset; the payload follows it.
    const std::size_t keyLength = keyText.size();
    // Input of exactly 8 bytes has no payload and gives an empty result.
    const std::size_t n = bytes.size() - (head.size() + 1);
    std::vector<std::uint8_t> out(n);
    // 4. The running offset is kept modulo the key length, which gives the
    // same key bytes and cannot overflow whatever the input size.
    std::size_t offset = bytes[head.size()] % keyLength;
    for (std::size_t i = 0; i < n; ++i) {
        // With key "123" and start byte 4 the offset begins at 1. The first three bytes use key
        // positions 1, 0 and 0, as the offset goes from 1 to 2 and back to 1 while `i` is added on
        // top.
        const auto k = static_cast<std::uint8_t>(keyText[(offset + i % keyLength) % keyLength]);
        // The sum wraps at 256: key byte 49 plus input byte 250 gives 43.
        out[i] = static_cast<std::uint8_t>(k + bytes[head.size() + 1 + i]);
        offset = (offset + (i + 1) % 100) % keyLength;
    }
    return out;
}

}  // namespace zoka
