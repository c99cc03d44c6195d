#pragma once
// The registry of loaded bundles by asset kind, loading by name, and the
// descrambler of files that arrive scrambled (pictures from the content
// server, the boot image).
//
// The registry keeps one script bundle, one table bundle and, for every
// content kind, a "normal" list (patch and loading-screen bundles) and an
// "extra" list (background downloads), each in order of registration.
//
// Lookup by name: the extra list of the kind, then the normal list (the
// name lower-cased, the first bundle holding an asset of the wanted type),
// else the built-in resource kind name + "/" + the name as written. Loaders
// never throw: empty names, names found nowhere and failed copies give none
// and a log line that names the operation. The asynchronous loaders, images
// and background downloads (assets/async_loads.h, assets/images.h,
// assets/background_downloads.h) run as routines on the service object that
// Init makes.
//
// Settings (environment variables, read once on first use):
//   ZOKA_DESCRAMBLE_KEY  the default descrambling number, used while no key
//                        source gives one; default 271828182. It must equal
//                        the number the content producer scrambles with.
//   ZOKA_CONTENT_URL     the content server's base address for images and
//                        pictures; default "https://localhost/PZW/"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/host_type.h"
#include "engine/bundle.h"
#include "engine/float3.h"
#include "engine/node.h"

namespace zoka {

class List;
class ScriptBehaviourLink;
namespace engine {
class Behaviour;
class Routine;
}  // namespace engine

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
    // The kind's name, which is also its built-in folder ("Actor"); none
    // for a kind out of range.
    static std::string_view KindName(AssetKind kind);
    // The kind of that exact name ("Image"), none for another text.
    static std::optional<AssetKind> KindOf(std::string_view name);

    // Makes the service object "ResourceManager" (kept across scene loads)
    // on the running engine; a second call only warns. The asynchronous
    // loaders need it.
    static void Init();
    // The service behaviour, none before Init or after its object is gone.
    static engine::Behaviour* Service();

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
    // Unload every bundle of the normal or extra list of the kind(s), then
    // empty the list(s): interface, effect and sound in that order.
    static void ClearActorAB(bool unloadAllLoadedObjects, bool bNormal);
    static void ClearImageAB(bool unloadAllLoadedObjects, bool bNormal);
    static void ClearInterfaceEffectSoundAB(bool unloadAllLoadedObjects, bool bNormal);

    // ---- Loading by name on the running engine. ----
    // The asset of that name and kind as an object of `type` (see above).
    static Ref<Object> Load(std::string_view fileName, AssetKind kind,
                            const HostType& type = types::object());
    // An interface template, or none.
    static Ref<engine::Node> LoadInterface(std::string_view fileName);
    // A sound clip, or none (a warning for an empty name).
    static Ref<Object> LoadSound(std::string_view fileName);
    // A character template with a layering component on it, or none.
    static Ref<engine::Node> LoadActor(std::string_view fileName);
    // An instance of an interface template (fall-back folder
    // "Interface/Atlas/FuBenPrefabs/") placed under `tParent`.
    static engine::Node* LoadFuBen(std::string_view fileName, engine::Node* tParent,
                                   const engine::Float3& pos = {}, float scale = 1.0f,
                                   float fDestroyTime = 0.0f, bool bFlip = false);
    // An instance of an effect template (the effect folders in turn) placed
    // under `tParent`, with a layering component.
    static engine::Node* LoadEffect(std::string_view fileName, engine::Node* tParent,
                                    const engine::Float3& pos = {}, float scale = 1.0f,
                                    float fDestroyTime = 0.0f, bool bFlip = false);
    // True for none and for a destroyed object.
    static bool IsTransformDestoryed(const engine::Node* t) noexcept;
    // Copies `templ` at world (0, 0, -5) under `tParent`: local scale
    // (+-scale, scale, 1), local position the template's prefab offset when
    // it has one, else `pos`; a positive destroy time queues its
    // destruction. None when the copy fails.
    static engine::Node* Place(const engine::Node& templ, engine::Node* tParent,
                               const engine::Float3& pos, float scale, float fDestroyTime,
                               bool bFlip);

    // The content server's base address (it ends with "/"); the gateway
    // reply replaces it. A plain-HTTP address is used with a warning.
    static std::string ContentURL();
    static void SetContentURL(std::string_view url);

    // ---- Asynchronous actor and effect loads, each a routine on the
    // service (made on first need). The callback is `dsb` with the list
    // `canShus` ([function name, arguments...]); both must be given. ----
    // The render order that leaves the layering component's own.
    static constexpr std::int32_t kKeepOrder = 65535;
    // The drawing of partner `partnerId` in "ST_Char" (ids 10001..19999 taken
    // modulo 10000; with `isSkin` every ".P" becomes "_1.P").
    static void LoadActorAsyncById(std::int32_t partnerId, engine::Node* tParent,
                                   const engine::Float3& pos, bool isSkin, float scale,
                                   float fDestroyTime, bool bFlip, std::int32_t order,
                                   ScriptBehaviourLink* dsb, List* canShus);
    // Calls back with the placed instance appended to `canShus`, or with null
    // appended when the name is empty or "0", when no template is found or
    // the copy fails. A parent destroyed meanwhile ends it silently.
    static void LoadActorAsync(std::string_view fileName, engine::Node* tParent,
                               const engine::Float3& pos, float scale, float fDestroyTime,
                               bool bFlip, std::int32_t order, ScriptBehaviourLink* dsb,
                               List* canShus);
    // `gos` holds one null while the load runs and the instance alone after
    // success, when the callback comes with `canShus` unchanged; on any
    // failure it is emptied and nothing calls back.
    static void LoadEffectAsync(List* gos, std::string_view fileName, engine::Node* tParent,
                                const engine::Float3& pos, float scale, float fDestroyTime,
                                bool bFlip, ScriptBehaviourLink* dsb, List* canShus);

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

    // Where the descrambling number comes from; without a source set, the
    // store's named integer "Num". No value means the default number.
    using KeySource = std::function<std::optional<std::int32_t>()>;
    static void SetKeySource(KeySource source);
};

// The script-facing enumeration "ResourceManager+AssetKind".
const HostType& hostEnumType(ResourceManager::AssetKind);

}  // namespace zoka
