// What scripts see of the registry and the loaders: the statics of
// "ResourceManager" and its nested kind enumeration. Texts cross as UTF-16
// and are used as UTF-8 inside.

#include <optional>

#include "assets/background_downloads.h"
#include "assets/images.h"
#include "assets/resource_manager.h"
#include "assets/service.h"
#include "assets/texture_widget_view.h"
#include "core/binder.h"
#include "core/collections.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/rect.h"
#include "engine/texture.h"
#include "engine/ui/widget.h"
#include "engine/vectors.h"
#include "shell/host_values.h"
#include "shell/script_host_links.h"

namespace zoka {
namespace {

using engine::Node;

std::string utf8(const std::u16string& s) {
    return utf16ToUtf8(s);
}

// Null gives the same `Float3{}` that the loaders take as their default `pos`, so a script passing
// null for the position gets what the two-argument overloads give.
engine::Float3 float3(const engine::Vector3* v) {
    return v ? engine::Float3{v->x, v->y, v->z} : engine::Float3{};
}

// Registers the bundle registry on the shared builder. The lambdas only convert between script and
// C++ types, and the rules on nulls and unknown kinds stay in ResourceManager. The list getter
// `GetAssetBundles`, `Decrypt` with its explicit key and `SetKeySource` get no entry here.
void bindRegistry(TypeBuilder<assets::ResourceService>& b) {
    using RM = ResourceManager;
    using Kind = RM::AssetKind;
    b.staticMethod(u"Init", [] { RM::Init(); })
        .staticMethod(u"AddAssetBundle",
                      [](engine::Bundle* bundle, Kind kind, bool bNormal) {
                          // Scripts hand over a raw pointer while the registry takes a Ref. A null
                          // bundle is passed on as a null Ref, which `AddAssetBundle` ignores.
                          RM::AddAssetBundle(Ref<engine::Bundle>(bundle), kind, bNormal);
                      })
        .staticMethod(u"GetAssetBundle", [](Kind kind) { return RM::GetAssetBundle(kind); })
        .staticMethod(u"ClearCsAB", [](bool all) { RM::ClearCsAB(all); })
        .staticMethod(u"ClearCsvAB", [](bool all) { RM::ClearCsvAB(all); })
        .staticMethod(u"ClearActorAB",
                      [](bool all, bool bNormal) { RM::ClearActorAB(all, bNormal); })
        .staticMethod(u"ClearImageAB",
                      [](bool all, bool bNormal) { RM::ClearImageAB(all, bNormal); })
        .staticMethod(u"ClearInterfaceEffectSoundAB",
                      [](bool all, bool bNormal) { RM::ClearInterfaceEffectSoundAB(all, bNormal); })
        .staticMethod(u"DecryptBytes",
                      [](const Array* a) {
                          // A null array must be caught before `bytesOf` dereferences it, and it
                          // gives a null array back. Otherwise the result is built from the
                          // returned vector: 108 bytes that begin with the file head come back as
                          // 100, other input at its own length.
                          return a ? byteArray(RM::DecryptBytes(bytesOf(*a))) : Ref<Array>();
                      })
        .staticProperty(
            u"url", [] { return String::fromUtf8(RM::ContentURL()); },
            [](std::u16string url) { RM::SetContentURL(utf8(url)); });
}

// Registers the loaders that answer at once. C++ default arguments do not carry over to a lambda,
// so `LoadFuBen` and `LoadEffect` are each registered twice, with two parameters and with six. The
// short form leaves position, scale, destroy time and flip to the defaults in the header; a change
// of those defaults therefore changes what scripts get.
void bindLoaders(TypeBuilder<assets::ResourceService>& b) {
    using RM = ResourceManager;
    using Kind = RM::AssetKind;
    // The `type` argument is not offered to scripts, so this searches for `types::object()`.
    // Callers that need a template of a certain make use the typed loaders below.
    b.staticMethod(u"Load",
                   [](std::u16string name, Kind kind) { return Var(RM::Load(utf8(name), kind)); })
        .staticMethod(u"LoadInterface",
                      [](std::u16string name) { return RM::LoadInterface(utf8(name)); })
        .staticMethod(u"LoadSound",
                      [](std::u16string name) { return Var(RM::LoadSound(utf8(name))); })
        .staticMethod(u"LoadActor", [](std::u16string name) { return RM::LoadActor(utf8(name)); })
        .staticMethod(u"LoadFuBen",
                      [](std::u16string name, Node* parent) {
                          // The loader returns a plain pointer to the placed instance, or null
                          // when it fails; the Ref is what crosses to the script, so failure
                          // reaches it as a null Ref.
                          return Ref<Node>(RM::LoadFuBen(utf8(name), parent));
                      })
        .staticMethod(u"LoadFuBen",
                      [](std::u16string name, Node* parent, engine::Vector3* pos, float scale,
                         float fDestroyTime, bool bFlip) {
                          return Ref<Node>(RM::LoadFuBen(utf8(name), parent, float3(pos), scale,
                                                         fDestroyTime, bFlip));
                      })
        .staticMethod(u"LoadEffect",
                      [](std::u16string name, Node* parent) {
                          return Ref<Node>(RM::LoadEffect(utf8(name), parent));
                      })
        .staticMethod(u"LoadEffect",
                      [](std::u16string name, Node* parent, engine::Vector3* pos, float scale,
                         float fDestroyTime, bool bFlip) {
                          return Ref<Node>(RM::LoadEffect(utf8(name), parent, float3(pos), scale,
                                                          fDestroyTime, bFlip));
                      })
        .staticMethod(u"IsTransformDestoryed", [](Node* t) { return RM::IsTransformDestoryed(t); });
}

// Registers the loaders that return nothing. Their result arrives later through `dsb` and the list
// objects the script passed in. Those lists are handed on as the same objects, not as copies,
// which is how a script finds the instance appended to `canShus` or placed in `gos`.
void bindAsync(TypeBuilder<assets::ResourceService>& b) {
    using RM = ResourceManager;
    b.staticMethod(u"LoadActorAsyncById",
                   [](std::int32_t id, Node* parent, engine::Vector3* pos, bool isSkin, float scale,
                      float fDestroyTime, bool bFlip, std::int32_t order, ScriptBehaviourLink* dsb,
                      List* canShus) {
                       // No overload fills in `order`, so a script that wants the layering
                       // component's own order must pass 65535 (`kKeepOrder`). As an example of
                       // the id rule, partner 10023 asks for drawing 23, the same as partner 23.
                       RM::LoadActorAsyncById(id, parent, float3(pos), isSkin, scale, fDestroyTime,
                                              bFlip, order, dsb, canShus);
                   })
        .staticMethod(u"LoadActorAsync",
                      [](std::u16string name, Node* parent, engine::Vector3* pos, float scale,
                         float fDestroyTime, bool bFlip, std::int32_t order,
                         ScriptBehaviourLink* dsb, List* canShus) {
                          RM::LoadActorAsync(utf8(name), parent, float3(pos), scale, fDestroyTime,
                                             bFlip, order, dsb, canShus);
                      })
        .staticMethod(u"LoadEffectAsync", [](List* gos, std::u16string name, Node* parent,
                                             engine::Vector3* pos, float scale, float fDestroyTime,
                                             bool bFlip, ScriptBehaviourLink* dsb, List* canShus) {
            // Unlike the actor loads, a failure here brings no callback. A script that must notice
            // it has to look at `gos`: one null means the load is still running, an empty list
            // means it failed.
            RM::LoadEffectAsync(gos, utf8(name), parent, float3(pos), scale, fDestroyTime, bFlip,
                                dsb, canShus);
        });
}

// Null means the default `UVRect`. The four values are copied in the order x, y, width, height,
// which the brace initialiser relies on.
assets::UVRect uvOf(const engine::Rect* r) {
    return r ? assets::UVRect{r->x, r->y, r->width, r->height} : assets::UVRect{};
}

// Offset and scale are optional: scripts pass a vector or null (as an
// object, since a vector parameter would read null as zero).
std::optional<assets::Float2> float2(const Var& value) {
    // A value holding no Vector2 yields no pointer and so nullopt. A real vector of (0, 0) stays
    // distinct from an argument left out, and the image code can tell the two apart.
    const auto* v = value.as<engine::Vector2>();
    if (!v) return std::nullopt;
    return assets::Float2{v->x, v->y};
}

// How a picture is shown, as scripts give it.
assets::ImageRequest settingsOf(bool bHeibai, const engine::Rect* rcUV,
                                const std::u16string& strMat, const std::u16string& strMask,
                                const Var& offset, const Var& scale) {
    // Fills only the display settings. `path`, `fileName` and `ignoreLocal` keep their defaults:
    // the long `LoadImage` sets them afterwards, while `setImage` passes the names as arguments of
    // their own.
    assets::ImageRequest r;
    r.bHeibai = bHeibai;
    r.rcUV = uvOf(rcUV);
    r.strMat = utf8(strMat);
    r.strMask = utf8(strMask);
    r.offset = float2(offset);
    r.scale = float2(scale);
    return r;
}

// Every picture call needs the widget; none does nothing.
using Widget = engine::ui::TextureWidget*;

// Registers the calls that put a picture on a widget. Arguments are matched by position and the
// order differs between them: the long `LoadImage` takes `rcUV` before `bHeibai`, `setImage` and
// `setImageWithMask` take `bHeibai` first. Changing a lambda's parameter order breaks the scripts
// that call it.
void bindImageViews(TypeBuilder<assets::ResourceService>& b) {
    using engine::Rect;
    using Dsb = ScriptBehaviourLink*;
    b.staticMethod(u"LoadImage",
                   [](std::u16string path, std::u16string fileName, Widget tex) {
                       // The view is made from `*tex`, so the null check has to come first. The
                       // same holds for the other picture calls.
                       if (!tex) return;
                       // Only the names are set; everything else keeps the defaults of
                       // `ImageRequest`, and no callback is passed.
                       assets::ImageRequest request;
                       request.path = utf8(path);
                       request.fileName = utf8(fileName);
                       assets::LoadImage(assets::TextureWidgetView::of(*tex), request);
                   })
        .staticMethod(
            u"LoadImage",
            [](std::u16string path, std::u16string fileName, Widget tex, Rect* rcUV, bool bHeibai,
               bool ignoreLocal, std::u16string strMat, std::u16string strMask, Dsb dsb,
               List* canShus, const Var& offset, const Var& scale) {
                if (!tex) return;
                assets::ImageRequest request =
                    settingsOf(bHeibai, rcUV, strMat, strMask, offset, scale);
                request.path = utf8(path);
                request.fileName = utf8(fileName);
                request.ignoreLocal = ignoreLocal;
                // The callback function and its argument list are wrapped in Refs, as the load may
                // finish after this call has returned.
                assets::LoadImage(assets::TextureWidgetView::of(*tex), request,
                                  {Ref<ScriptBehaviourLink>(dsb), Ref<List>(canShus)});
            })
        .staticMethod(u"setImage",
                      [](std::u16string path, std::u16string fileName, Widget tex, bool bHeibai,
                         Rect* rcUV, engine::TextureBase* img2D, std::u16string strMat,
                         std::u16string strMask, const Var& offset, const Var& scale, Dsb, List*) {
                          if (!tex) return;
                          // The texture comes from the caller as `img2D`, so the names go along as
                          // separate arguments and not inside the request. The view is
                          // dereferenced here, whereas `LoadImage` takes what `of` returns.
                          assets::setImage(
                              *assets::TextureWidgetView::of(*tex), utf8(path), utf8(fileName),
                              settingsOf(bHeibai, rcUV, strMat, strMask, offset, scale),
                              Ref<Object>(img2D));
                      })
        .staticMethod(u"setImageWithMask", [](std::u16string path, std::u16string fileName,
                                              Widget tex, bool bHeibai, Rect* rcUV,
                                              engine::TextureBase* img2D, std::u16string strMat,
                                              std::u16string path2, std::u16string strMask) {
            if (!tex) return;
            // Two pairs of names travel here: `path` with `fileName` for the picture, `path2` with
            // `strMask` for the mask.
            assets::setImageWithMask(*assets::TextureWidgetView::of(*tex), utf8(path),
                                     utf8(fileName), bHeibai, uvOf(rcUV), Ref<Object>(img2D),
                                     utf8(strMat), utf8(path2), utf8(strMask));
        });
}

void bindImages(TypeBuilder<assets::ResourceService>& b) {
    bindImageViews(b);
    // One lambda serves both `byte2Texture2D` and `LoadTextureFromBytes`, so the two names cannot
    // drift apart. A null array gives a null value without reaching the decoder.
    const auto fromBytes = [](const Array* a) {
        return a ? Var(assets::byte2Texture2D(bytesOf(*a), "")) : Var();
    };
    b.staticMethod(u"LoadTexture2D",
                   [](std::u16string path, std::u16string fileName) {
                       return Var(assets::LoadTexture2D(utf8(path), utf8(fileName)));
                   })
        .staticMethod(u"byte2Texture2D", fromBytes)
        .staticMethod(u"LoadTextureFromBytes", fromBytes)
        .staticMethod(u"GetStreamingAssetsImagePath", [](std::u16string path) { return path; });
}

void bindBackground(TypeBuilder<assets::ResourceService>& b) {
    using BD = assets::BackgroundDownloads;
    // The two fields are bound by address, so a script reads the state as it is at that moment,
    // not as it was when the type was described.
    b.staticField(u"downloadAssetBundleState", &BD::downloadAssetBundleState)
        .staticField(u"loadedAssetBundle", &BD::loadedAssetBundle)
        .staticMethod(u"ClearAssetBundleInBackground", [] { BD::ClearAssetBundleInBackground(); })
        .staticMethod(u"DownloadAssetBundleInBackground",
                      [] { BD::DownloadAssetBundleInBackground(); })
        .staticMethod(u"DownloadPictureInBackground", [] { BD::DownloadPictureInBackground(); });
}

}  // namespace

// The parameter has no name because its value does not matter: its type alone selects this
// overload.
const HostType& hostEnumType(ResourceManager::AssetKind) {
    using Kind = ResourceManager::AssetKind;
    static const HostType type =
        describe<Kind>(u"", u"ResourceManager+AssetKind", [](TypeBuilder<Kind>& b) {
            // The bound is inclusive so that `MAX` is registered too: values 0 (`Cs`) to 6
            // (`Effect`), then 7. A kind added before `MAX` is picked up by itself, provided
            // `KindName` knows it.
            for (std::int32_t i = 0; i <= static_cast<std::int32_t>(Kind::MAX); ++i) {
                const auto k = static_cast<Kind>(i);
                // `KindName` has no name for a kind out of range, and `MAX` is one, so its text is
                // given here.
                b.value(k == Kind::MAX ? u"MAX" : utf8ToUtf16(ResourceManager::KindName(k)), k);
            }
        });
    return type;
}

// Scripts know this type as "ResourceManager", although the C++ class behind it is
// `ResourceService`. The description is built once, on the first call, and the returned reference
// stays valid because the object is static. The five bind functions add to the same builder, so a
// new group of statics needs a call here.
const HostType& assets::ResourceService::staticType() {
    static const HostType type =
        describe<ResourceService>(u"", u"ResourceManager", [](TypeBuilder<ResourceService>& b) {
            b.base<engine::Behaviour>();
            bindRegistry(b);
            bindLoaders(b);
            bindAsync(b);
            bindImages(b);
            bindBackground(b);
        });
    return type;
}

// Both types are described at program start. The `AssetKind{}` in the second line is just a value
// to pick the overload.
ZOKA_DESCRIBE_AT_START(assets::ResourceService::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(ResourceManager::AssetKind{}))

}  // namespace zoka
