// What scripts see of the registry and the loaders: the statics of
// "ResourceManager" and its nested kind enumeration. Texts cross as UTF-16
// and are used as UTF-8 inside.

#include "assets/background_downloads.h"
#include "assets/images.h"
#include "assets/resource_manager.h"
#include "assets/service.h"
#include "core/binder.h"
#include "core/collections.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/vectors.h"
#include "shell/host_values.h"
#include "shell/script_host_links.h"

namespace zoka {
namespace {

using engine::Node;

std::string utf8(const std::u16string& s) {
    return utf16ToUtf8(s);
}

engine::Float3 float3(const engine::Vector3* v) {
    return v ? engine::Float3{v->x, v->y, v->z} : engine::Float3{};
}

void bindRegistry(TypeBuilder<assets::ResourceService>& b) {
    using RM = ResourceManager;
    using Kind = RM::AssetKind;
    b.staticMethod(u"Init", [] { RM::Init(); })
        .staticMethod(u"AddAssetBundle",
                      [](engine::Bundle* bundle, Kind kind, bool bNormal) {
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
                          return a ? byteArray(RM::DecryptBytes(bytesOf(*a))) : Ref<Array>();
                      })
        .staticProperty(
            u"url", [] { return String::fromUtf8(RM::ContentURL()); },
            [](std::u16string url) { RM::SetContentURL(utf8(url)); });
}

void bindLoaders(TypeBuilder<assets::ResourceService>& b) {
    using RM = ResourceManager;
    using Kind = RM::AssetKind;
    b.staticMethod(u"Load",
                   [](std::u16string name, Kind kind) { return Var(RM::Load(utf8(name), kind)); })
        .staticMethod(u"LoadInterface",
                      [](std::u16string name) { return RM::LoadInterface(utf8(name)); })
        .staticMethod(u"LoadSound",
                      [](std::u16string name) { return Var(RM::LoadSound(utf8(name))); })
        .staticMethod(u"LoadActor", [](std::u16string name) { return RM::LoadActor(utf8(name)); })
        .staticMethod(u"LoadFuBen",
                      [](std::u16string name, Node* parent) {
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

void bindAsync(TypeBuilder<assets::ResourceService>& b) {
    using RM = ResourceManager;
    b.staticMethod(u"LoadActorAsyncById",
                   [](std::int32_t id, Node* parent, engine::Vector3* pos, bool isSkin, float scale,
                      float fDestroyTime, bool bFlip, std::int32_t order, ScriptBehaviourLink* dsb,
                      List* canShus) {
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
            RM::LoadEffectAsync(gos, utf8(name), parent, float3(pos), scale, fDestroyTime, bFlip,
                                dsb, canShus);
        });
}

void bindImages(TypeBuilder<assets::ResourceService>& b) {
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
    b.staticField(u"downloadAssetBundleState", &BD::downloadAssetBundleState)
        .staticField(u"loadedAssetBundle", &BD::loadedAssetBundle)
        .staticMethod(u"ClearAssetBundleInBackground", [] { BD::ClearAssetBundleInBackground(); })
        .staticMethod(u"DownloadAssetBundleInBackground",
                      [] { BD::DownloadAssetBundleInBackground(); })
        .staticMethod(u"DownloadPictureInBackground", [] { BD::DownloadPictureInBackground(); });
}

}  // namespace

const HostType& hostEnumType(ResourceManager::AssetKind) {
    using Kind = ResourceManager::AssetKind;
    static const HostType type =
        describe<Kind>(u"", u"ResourceManager+AssetKind", [](TypeBuilder<Kind>& b) {
            for (std::int32_t i = 0; i <= static_cast<std::int32_t>(Kind::MAX); ++i) {
                const auto k = static_cast<Kind>(i);
                b.value(k == Kind::MAX ? u"MAX" : utf8ToUtf16(ResourceManager::KindName(k)), k);
            }
        });
    return type;
}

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

ZOKA_DESCRIBE_AT_START(assets::ResourceService::staticType())
ZOKA_DESCRIBE_AT_START(hostEnumType(ResourceManager::AssetKind{}))

}  // namespace zoka
