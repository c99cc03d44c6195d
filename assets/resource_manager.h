#pragma once
// The registry of loaded bundles by asset kind, and the descrambler of files
// that arrive scrambled (pictures from the content server, the boot image).
//
// The registry keeps one script bundle, one table bundle and, for every
// content kind, a "normal" list (patch and loading-screen bundles) and an
// "extra" list (background downloads), each in order of registration.
//
// Settings (environment variables, read once on first use):
//   ZOKA_DESCRAMBLE_KEY  the default descrambling number, used while no key
//                        source gives one; default 271828182. It must equal
//                        the number the content producer scrambles with.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/bundle.h"

namespace zoka {

class ResourceManager {
public:
    enum class AssetKind : std::int32_t {
        Cs = 0,
        Csv,
        Interface,
        Image,
        Sound,
        Actor,
        Effect,
        MAX
    };

    // Registers a loaded bundle; a null bundle and an unknown kind are
    // ignored. A new script bundle unloads the old one with every object
    // loaded from it; a new table bundle only replaces the reference.
    static void AddAssetBundle(Ref<engine::Bundle> bundle, AssetKind kind, bool bNormal);
    // The script bundle for Cs, the table bundle for Csv, none otherwise.
    static Ref<engine::Bundle> GetAssetBundle(AssetKind kind);
    // The registered bundles of a content kind, in order (empty for Cs, Csv).
    static std::vector<Ref<engine::Bundle>> GetAssetBundles(AssetKind kind, bool bNormal);
    // Unload the script or table bundle (with its objects when asked) and
    // forget it.
    static void ClearCsAB(bool unloadAllLoadedObjects);
    static void ClearCsvAB(bool unloadAllLoadedObjects);

    // The 7-byte head that marks scrambled files: the UTF-8 bytes of "Kestrav".
    static std::span<const std::uint8_t> FileHead();
    // Undoes the scrambling when `bytes` begin with the head (the output is
    // 8 bytes shorter); other input comes back unchanged. The key is the
    // decimal text of the key source's number, else of the default number.
    static std::vector<std::uint8_t> DecryptBytes(std::span<const std::uint8_t> bytes);
    // The same with the key text given: ASCII digits, "-" first when negative.
    // An empty key text undoes nothing: the input comes back unchanged.
    static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> bytes,
                                             std::string_view keyText);

    // Where the descrambling number comes from: the store's named integer
    // "Num" once the client has one. No value means the default number.
    using KeySource = std::function<std::optional<std::int32_t>()>;
    static void SetKeySource(KeySource source);
};

}  // namespace zoka
