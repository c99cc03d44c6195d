#pragma once
// Content: what the engine loads by path or by name, and by type. Two
// sources:
//
//   built-in resources  templates registered in code (engine/templates.h),
//                       sound clips and textures registered here, and the text and byte
//                       files of the package (engine/resources.h), by path
//                       such as "Prefab/UI/MessageBox" or "CSV/ST_Char"
//   bundles             the entries of a bundle (engine/bundle.h), by name
//
// A typed load asks for a host type and gets an object of that class or of
// one derived from it, or none: a wrong type gives none. The kinds of content
// and their order are the rows of engine/asset_kinds.h.
//
// The built-in text assets and clips it makes, and the clips made from
// bundle entries, are kept, so that a path or entry loads as the same object
// each time, until an unload of unused assets or a garbage collection lets
// go of those that nothing else holds (nothing is collected otherwise in a
// counted object model, so both come to this one sweep, at different
// times). Templates stay with the engine's templates, raw bundle entries
// with their bundle.
//
// Requests (loadAsync, loadFromBundleAsync, openBundleAsync,
// unloadUnusedAssets) are served in the frame's last phase (FramePhase::End),
// in the order made, and a request made while they are served waits for the
// next frame. Its operation is at progress 0 until then, and done after. A
// file that is no bundle gives a done request without bundle and a warning.
// Bundles are not tied to scenes: no scene load unloads one.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/host_type.h"
#include "engine/bundle.h"
#include "engine/load_request.h"
#include "engine/texture.h"

namespace zoka::engine {

class Engine;

class Content {
public:
    explicit Content(Engine& engine);
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    Engine& engine() noexcept { return engine_; }

    // Registers a sound clip of that length at a built-in path such as
    // "audio/click"; the clip is named after the path's last part. A clip
    // already made for the path is let go, so the next load makes the new one.
    void addClip(std::string path, double lengthSeconds);
    std::optional<double> clipLength(std::string_view path) const;
    // Registers a texture at a built-in path such as "Image/Bg/sky"; the
    // content holds it, so each load of the path gives this object.
    void addTexture(std::string path, Ref<Texture2> texture);
    Ref<Texture2> texture(std::string_view path) const;

    // ---- Built-in resources. ----
    Ref<Object> load(std::string_view path, const HostType& type);
    template <class T>
    Ref<T> load(std::string_view path) {
        return refCast<T>(load(path, T::staticType()));
    }
    Ref<LoadRequest> loadAsync(std::string_view path, const HostType& type);

    // ---- Bundles. ----
    // The entry of that name as an object of `type`; none when the bundle has
    // no such entry, is unloaded, or the entry is of another kind.
    Ref<Object> loadFromBundle(Bundle& bundle, std::string_view name, const HostType& type);
    template <class T>
    Ref<T> loadFromBundle(Bundle& bundle, std::string_view name) {
        return refCast<T>(loadFromBundle(bundle, name, T::staticType()));
    }
    Ref<LoadRequest> loadFromBundleAsync(Ref<Bundle> bundle, std::string_view name,
                                         const HostType& type);
    Ref<BundleRequest> openBundleAsync(std::filesystem::path file);

    // ---- Letting go. ----
    Ref<AsyncOperation> unloadUnusedAssets();
    // At once; the number of kept assets let go.
    std::size_t collectGarbage();
    // Kept assets, built-in and from bundles.
    std::size_t keptCount() const noexcept { return builtIn_.size() + fromEntries_.size(); }

private:
    struct Request {
        Ref<AsyncOperation> operation;
        std::function<void()> work;
    };

    template <class Op>
    Ref<Op> request(std::function<void(Op&)> work);
    void serveRequests();
    std::size_t releaseUnused();

    Engine& engine_;
    std::map<std::string, double, std::less<>> clips_;
    std::map<std::string, Ref<Texture2>, std::less<>> textures_;
    // Keyed by row of assetKinds() and path, or row and the raw entry (which
    // the kept object holds, so the key stays valid).
    std::map<std::pair<std::size_t, std::string>, Ref<Object>> builtIn_;
    std::map<std::pair<std::size_t, const TextAsset*>, Ref<Object>> fromEntries_;
    std::vector<Request> requests_;
};

// What scripts see of the content ("BuiltInResources"): loads by path and
// type, at once or by request, and the unload of unused assets, as static
// members on the running engine's content. Bundles load their own entries
// (engine/bundle.h).
const HostType& resourcesType();

}  // namespace zoka::engine
