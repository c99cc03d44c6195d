/*
 * Finds a picture in a fixed order of sources and shows it on a UI texture widget. LoadImage drops
 * requests that need no work, numbers the rest and starts corLoadImage on the service; that
 * routine tries the sources in turn and hands the first texture to setImage. The node's name is
 * the shared state: markShown writes it once a picture is shown, and LoadImage compares it with
 * the key of the next request. After each wait the routine checks again that the widget still
 * exists and that its own number is the latest.
 */
#include "assets/images.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "assets/checked_path.h"
#include "assets/messages.h"
#include "assets/names.h"
#include "assets/resource_manager.h"
#include "assets/texture_decoder.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/routine.h"
#include "engine/web_request.h"

namespace zoka::assets {

// The latest request of each widget, which alone may show and call back.
struct ImageRequests {
    // One counter serves all widgets and its first number is 1, so the 0 of a fresh view matches
    // no request. Taking a number is enough to overtake older routines, even if no new routine
    // starts.
    static std::uint64_t begin(ImageView& view) {
        static std::uint64_t last = 0;
        return view.latestRequest_ = ++last;
    }
    static bool isLatest(const ImageView& view, std::uint64_t id) {
        return view.latestRequest_ == id;
    }
};

namespace {

using AssetKind = ResourceManager::AssetKind;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Set on the server request only; the streaming request keeps the default.
constexpr auto kServerTimeout = 120s;

// Built on first use, and returned by reference so that installImageDecoder can replace it in
// place.
std::shared_ptr<ImageDecoder>& installedDecoder() {
    static std::shared_ptr<ImageDecoder> decoder = std::make_shared<TextureDecoder>();
    return decoder;
}

enum class Source { Bundles, BuiltIn, Local, Streaming, Server };
constexpr std::array<Source, 5> kPlainOrder = {Source::Bundles, Source::BuiltIn, Source::Local,
                                               Source::Streaming, Source::Server};
// The local file is still tried here, ahead of the server. What changes is that the built-in and
// streaming copies come last, so a server picture wins over them.
constexpr std::array<Source, 5> kIgnoreLocalOrder = {Source::Bundles, Source::Local, Source::Server,
                                                     Source::BuiltIn, Source::Streaming};

// The order of this list decides which bundle wins when several contain the same name.
std::vector<Ref<engine::Bundle>> imageBundles() {
    std::vector<Ref<engine::Bundle>> all =
        ResourceManager::GetAssetBundles(AssetKind::Image, false);
    for (Ref<engine::Bundle>& b : ResourceManager::GetAssetBundles(AssetKind::Image, true))
        all.push_back(std::move(b));
    return all;
}

Ref<Object> builtInTexture(std::string_view path) {
    ImageDecoder* d = imageDecoder();
    return d ? engine::Engine::running().content().load(path, d->textureType()) : Ref<Object>();
}

// Blocks until loaded, unlike the bundle step of corLoadImage. A bundle that contains the name but
// yields no texture does not end the search; the next one is tried.
Ref<Object> bundleTexture(std::string_view name) {
    ImageDecoder* d = imageDecoder();
    if (!d) return {};
    engine::Content& content = engine::Engine::running().content();
    const std::string lower = lowerName(name);
    for (const Ref<engine::Bundle>& b : imageBundles())
        if (b->contains(lower))
            if (Ref<Object> t = content.loadFromBundle(*b, lower, d->textureType())) return t;
    return {};
}

// The mask of a custom shader and the name it takes.
std::pair<Ref<Object>, std::string> maskFor(std::string_view strMask) {
    // The name goes with the default mask even if its texture fails to load.
    const auto byDefault = [] {
        return std::pair(builtInTexture(kDefaultMask), std::string(kDefaultMask));
    };
    if (strMask.empty()) return byDefault();
    // For "star" this tries "Image/Mask/star", then "star", then the bundles. Only a bundle hit
    // gets the prefix, as "ab_star".
    if (Ref<Object> t = builtInTexture(joined("Image/Mask/", strMask)))
        return {t, std::string(strMask)};
    if (Ref<Object> t = builtInTexture(strMask)) return {t, std::string(strMask)};
    if (Ref<Object> t = bundleTexture(strMask)) return {t, joined("ab_", strMask)};
    return byDefault();
}

// The texture of a local file; a file that does not decode is deleted.
Ref<Object> fromLocalFile(const fs::path& file, const std::string& textureName) {
    // The overloads with an error code keep a missing or unreachable file from throwing; it just
    // counts as no picture.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::readFile(file);
    } catch (const engine::FileError&) {
        // A file that cannot be read stays on disk; only one that was read and gave no texture is
        // deleted below.
        return {};
    }
    // Bytes over kMaxPictureBytes give no texture either, so an oversized file is deleted too.
    if (Ref<Object> t = byte2Texture2D(bytes, textureName)) return t;
    logWarning(joined(msg::kUndecodable, file.string()));
    fs::remove(file, ec);
    return {};
}

// Keeps the bytes as received, unless a file is there already.
void saveOnce(const fs::path& file, std::span<const std::uint8_t> bytes) {
    // Both source orders try the local file before the server, so one that did not decode has
    // already been removed and does not block the new copy.
    std::error_code ec;
    if (fs::exists(file, ec)) return;
    try {
        engine::writeFileAtomically(file, bytes);
    } catch (const std::exception& e) {
        // A failed save costs only the local copy; the caller still shows the picture.
        logWarning(joined(msg::kNotSaved, e.what()));
    }
}

// The widget's object carries the shown-image key and is active.
void markShown(engine::Node& node, std::string_view path, std::string_view fileName, bool bHeibai) {
    // Must give the same text as shownImageKey. The name arrives already shortened, and shortening
    // it again would cut real characters: "hero01.png" becomes "hero01", then "he".
    node.setName(joined(path, fileName, bHeibai ? "True" : "False"));
    if (!node.activeOwn()) node.setActive(true);
}

// Ends a request still running when the routine is dropped.
struct RequestGuard {
    // Lives in the routine's frame, so its destructor also runs when the routine is destroyed
    // while waiting for an answer.
    Ref<engine::WebRequest> request;
    ~RequestGuard() {
        if (request && !request->isDone()) request->dispose();
    }
};

// The view and the request are taken by value because the routine outlives the call that started
// it. Holding the view does not keep its scene object, which is why node() is asked again after
// each wait.
engine::Routine corLoadImage(std::shared_ptr<ImageView> view, ImageRequest req,
                             ScriptCallback callback, std::uint64_t id) {
    const auto live = [&] { return view->node() && ImageRequests::isLatest(*view, id); };
    // Bundles and built-in resources are looked up by the short name; disk, streaming assets and
    // server use the full name through `rel`.
    const std::string shortN = shortName(req.fileName);
    const std::string key = shownImageKey(req.path, req.fileName, req.bHeibai);
    const std::string textureName = joined("__", key);
    // Paths on disk and on the server are checked once; a refused one is a
    // missing source.
    const std::optional<std::string> rel = checkedRelative({req.path, req.fileName});
    ImageDecoder* decoder = imageDecoder();
    RequestGuard guard;
    for (Source source : req.ignoreLocal ? kIgnoreLocalOrder : kPlainOrder) {
        Ref<Object> tex;
        switch (source) {
            case Source::Bundles: {
                if (!decoder) break;
                const std::string lower = lowerName(shortN);
                for (const Ref<engine::Bundle>& b : imageBundles()) {
                    if (!b->contains(lower)) continue;
                    Ref<engine::LoadRequest> load =
                        engine::Engine::running().content().loadFromBundleAsync(
                            b, lower, decoder->textureType());
                    co_await Ref<engine::AsyncOperation>(load);
                    // An overtaken or orphaned routine leaves here without showing anything or
                    // delivering the callback.
                    if (!live()) co_return;
                    // Leaves only the bundle loop; a bundle without a usable asset lets the next
                    // one try.
                    if ((tex = load->asset())) break;
                }
                break;
            }
            case Source::BuiltIn: {
                if (!decoder) break;
                Ref<engine::LoadRequest> load = engine::Engine::running().content().loadAsync(
                    joined("Image/", req.path, "/", shortN), decoder->textureType());
                co_await Ref<engine::AsyncOperation>(load);
                if (!live()) co_return;
                tex = load->asset();
                break;
            }
            case Source::Local:
                if (rel)
                    tex = fromLocalFile(engine::folders().inside(engine::Folder::LocalData, *rel),
                                        textureName);
                break;
            case Source::Streaming: {
                // Without a checked path the local, streaming and server steps are all skipped,
                // while bundles and built-in resources are still tried.
                if (!rel) break;
                const std::string address = joined(
                    "file://", engine::folders().path(engine::Folder::StreamingAssets).string(),
                    "/", *rel);
                logInfo(joined(msg::kImageStart, address));
                guard.request = engine::WebRequest::get(address);
                co_await guard.request->send();
                if (!live()) co_return;
                if (!guard.request->error().empty())
                    logInfo(joined(msg::kLoad, address, msg::kFailedDueTo, guard.request->error()));
                else
                    tex = byte2Texture2D(guard.request->bytes(), textureName);
                break;
            }
            case Source::Server: {
                if (!rel) break;
                const std::string base = ResourceManager::ContentURL();
                logInfo(joined(msg::kImageStart, base, *rel));
                guard.request = engine::WebRequest::get(joined(base, *rel));
                guard.request->setTimeout(kServerTimeout);
                co_await guard.request->send();
                if (!live()) co_return;
                if (!guard.request->error().empty()) {
                    logError(joined(msg::kLoad, base, req.path, "/", shortN, msg::kFailedDueTo,
                                    guard.request->error()));
                } else if ((tex = byte2Texture2D(guard.request->bytes(), textureName))) {
                    // The raw bytes are stored, not the descrambled ones, because fromLocalFile
                    // sends them through byte2Texture2D, which descrambles again.
                    saveOnce(engine::folders().inside(engine::Folder::LocalData, *rel),
                             guard.request->bytes());
                }
                break;
            }
        }
        if (tex) {
            setImage(*view, req.path, shortN, req, std::move(tex));
            co_return;
        }
    }
    logWarning(msg::kImageNotFound);
    // Reached only when all five sources gave nothing; a shown picture returns above without
    // calling back.
    callback.deliver();
}

}  // namespace

void installImageDecoder(std::shared_ptr<ImageDecoder> decoder) {
    installedDecoder() = decoder ? std::move(decoder) : std::make_shared<TextureDecoder>();
}

ImageDecoder* imageDecoder() {
    return installedDecoder().get();
}

// The ending is cut by length, not by looking for a dot: "a.png" gives "a", ".png" has only 4
// characters and stays whole.
std::string shortName(std::string_view fileName) {
    return std::string(fileName.size() >= 5 ? fileName.substr(0, fileName.size() - 4) : fileName);
}

// No separator is put between the parts: "icon", "sword.png" and false give "iconswordFalse".
std::string shownImageKey(std::string_view path, std::string_view fileName, bool bHeibai) {
    return joined(path, shortName(fileName), bHeibai ? "True" : "False");
}

void LoadImage(const std::shared_ptr<ImageView>& tex, const ImageRequest& request,
               ScriptCallback callback) {
    if (request.fileName.empty()) {
        logWarning(msg::kImageNameMissing);
        return;
    }
    engine::Node* node = tex ? tex->node() : nullptr;
    if (!node) return;
    // The key holds only path, short name and grey flag, so a request that differs just in
    // material, mask or UV counts as already shown. The callback is not delivered here.
    if (node->name() == shownImageKey(request.path, request.fileName, request.bHeibai)) {
        // A newer request for the picture it shows wins over older ones.
        ImageRequests::begin(*tex);
        if (!node->activeOwn()) node->setActive(true);
        return;
    }
    if (!ResourceManager::Service()) ResourceManager::Init();
    // Taken before the routine starts, so older routines of this widget end at their next check.
    const std::uint64_t id = ImageRequests::begin(*tex);
    ResourceManager::Service()->startRoutine(corLoadImage(tex, request, std::move(callback), id));
}

void setImage(ImageView& tex, std::string_view path, std::string_view fileName,
              const ImageRequest& settings, Ref<Object> img2D) {
    engine::Node* node = tex.node();
    if (!node) return;
    ImageLook look;
    look.texture = std::move(img2D);
    // Without a custom shader the mask setting is ignored. With one, bHeibai no longer picks the
    // shader and only enters the node's name.
    if (settings.strMat.empty()) {
        look.shader = settings.bHeibai ? kGreyShader : kPlainShader;
    } else {
        look.shader = joined("Unlit/", settings.strMat);
        look.fallbackShader = settings.strMat;
        std::tie(look.mask, look.maskName) = maskFor(settings.strMask);
    }
    look.offset = settings.offset;
    look.scale = settings.scale;
    look.uv = settings.rcUV;
    tex.show(std::move(look));
    // Comes after show, so the name never announces a picture that was not yet handed to the
    // widget.
    markShown(*node, path, fileName, settings.bHeibai);
}

void setImageWithMask(ImageView& tex, std::string_view path, std::string_view fileName,
                      bool bHeibai, const UVRect& rcUV, Ref<Object> img2D, std::string_view strMat,
                      std::string_view path2, std::string_view strMask) {
    engine::Node* node = tex.node();
    if (!node) return;
    ImageLook look;
    look.texture = std::move(img2D);
    look.destroyPrevious = false;
    if (strMat.empty()) {
        look.shader = bHeibai ? kGreyShader : kPlainShader;
    } else {
        look.shader = joined("Unlit/", strMat);
        // Looks only in the built-in resources, not in the bundles as maskFor does, and the mask's
        // name gets no prefix.
        if (!strMask.empty()) look.mask = builtInTexture(joined("Image/", path2, "/", strMask));
        if (look.mask) {
            look.maskName = std::string(strMask);
        } else {
            look.mask = builtInTexture(kDefaultMask);
            look.maskName = kDefaultMask;
        }
    }
    look.uv = rcUV;
    tex.show(std::move(look));
    markShown(*node, path, fileName, bHeibai);
}

Ref<Object> LoadTexture2D(std::string_view path, std::string_view fileName) {
    // Bundles are searched by file name alone; the path matters only for the built-in fallback.
    // The name is used as given, not shortened.
    if (Ref<Object> t = bundleTexture(fileName)) return t;
    return builtInTexture(joined("Image/", path, "/", fileName));
}

Ref<Object> byte2Texture2D(std::span<const std::uint8_t> bytes, std::string_view name) {
    ImageDecoder* d = imageDecoder();
    // The size is checked before descrambling, so oversized data costs no further work; exactly
    // 16777216 bytes still pass.
    if (!d || bytes.size() > kMaxPictureBytes) return {};
    return d->decode(ResourceManager::DecryptBytes(bytes), name);
}

}  // namespace zoka::assets
