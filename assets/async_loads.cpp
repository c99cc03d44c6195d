// Asynchronous actor and effect loads: each request is a routine on the
// service object that waits for every engine load and resumes on a later
// frame, then places its instance and calls the script back.

#include <array>
#include <string>
#include <vector>

#include "assets/messages.h"
#include "assets/names.h"
#include "assets/presentation_hooks.h"
#include "assets/resource_manager.h"
#include "assets/script_callback.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/routine.h"
#include "shell/global_data.h"
#include "shell/main.h"

namespace zoka {
namespace {

using AssetKind = ResourceManager::AssetKind;

// The built-in folders the effect routine searches (fewer than the
// synchronous loader's).
constexpr std::array<std::string_view, 5> kAsyncEffectFolders = {
    "Effect/", "Effect/skill-eff/", "Effect/UI-eff/", "Effect/Other-eff/", "Effect/wuqi-eff/"};

struct Placing {
    Ref<engine::Node> parent;
    engine::Float3 pos;
    float scale;
    float destroyTime;
    bool flip;

    bool parentGone() const noexcept { return ResourceManager::IsTransformDestoryed(parent.get()); }
    engine::Node* place(const engine::Node& templ) const {
        return ResourceManager::Place(templ, parent.get(), pos, scale, destroyTime, flip);
    }
};

// The bundles of a kind in lookup order, extra first.
std::vector<Ref<engine::Bundle>> lookupOrder(AssetKind kind) {
    std::vector<Ref<engine::Bundle>> all = ResourceManager::GetAssetBundles(kind, false);
    for (Ref<engine::Bundle>& b : ResourceManager::GetAssetBundles(kind, true))
        all.push_back(std::move(b));
    return all;
}

// The routines below share this search: bundles of the kind by the
// lower-cased name, then the built-in folders by the name as written, each
// load awaited before the next. Done once `found` is set or nothing is left.
class TemplateSearch {
public:
    TemplateSearch(AssetKind kind, std::string name, std::vector<std::string> builtInPaths)
        : bundles_(lookupOrder(kind)),
          lower_(assets::lowerName(name)),
          paths_(std::move(builtInPaths)) {}

    // The next load to wait for, none when the search is over.
    Ref<engine::LoadRequest> next() {
        engine::Content& content = engine::Engine::running().content();
        const HostType& type = engine::Node::staticType();
        while (bundle_ < bundles_.size()) {
            const Ref<engine::Bundle>& b = bundles_[bundle_++];
            if (b->contains(lower_)) return content.loadFromBundleAsync(b, lower_, type);
        }
        if (path_ < paths_.size()) return content.loadAsync(paths_[path_++], type);
        return {};
    }

private:
    std::vector<Ref<engine::Bundle>> bundles_;
    std::string lower_;
    std::vector<std::string> paths_;
    std::size_t bundle_ = 0;
    std::size_t path_ = 0;
};

engine::Routine corLoadActorAsync(std::string fileName, Placing at, std::int32_t order,
                                  assets::ScriptCallback callback) {
    // 1.-4. Bundles of the extra, then the normal actor list, then the built-in folder.
    TemplateSearch search(AssetKind::Actor, fileName, {assets::joined("Actor/", fileName)});
    Ref<engine::Node> templ;
    while (!templ) {
        Ref<engine::LoadRequest> load = search.next();
        if (!load) break;
        co_await Ref<engine::AsyncOperation>(load);
        templ = refCast<engine::Node>(load->asset());
    }
    // 5. A late result is never placed under a destroyed parent.
    if (at.parentGone()) co_return;
    engine::Node* go = nullptr;
    if (!templ) {
        assets::logError(assets::joined(assets::msg::kCannotLoadActor, fileName));
    } else if ((go = at.place(*templ)) == nullptr) {
        assets::logError(
            assets::joined(assets::msg::kEffectInstantiate, fileName, assets::msg::kFailed));
    } else if (order != ResourceManager::kKeepOrder) {
        // 7.
        if (auto setOrder = assets::presentationHooks().setSkeletonOrder) setOrder(*go, order);
    }
    // 8.-9. The instance, or null, goes to the script.
    if (callback.given()) {
        callback.canShus->add(go ? Var(Ref<engine::Node>(go)) : Var());
        callback.deliver();
    }
}

engine::Routine corLoadEffectAsync(Ref<List> gos, std::string fileName, Placing at,
                                   assets::ScriptCallback callback) {
    std::vector<std::string> paths;
    for (std::string_view folder : kAsyncEffectFolders)
        paths.push_back(assets::joined(folder, fileName));
    TemplateSearch search(AssetKind::Effect, fileName, std::move(paths));
    Ref<engine::Node> templ;
    while (!templ) {
        Ref<engine::LoadRequest> load = search.next();
        if (!load) break;
        co_await Ref<engine::AsyncOperation>(load);
        templ = refCast<engine::Node>(load->asset());
    }
    engine::Node* go = nullptr;
    if (templ && !at.parentGone()) {
        go = at.place(*templ);
        if (!go)
            assets::logError(
                assets::joined(assets::msg::kEffectInstantiate, fileName, assets::msg::kFailed));
    }
    if (gos) gos->clear();
    if (!go) co_return;
    if (gos) gos->add(Var(Ref<engine::Node>(go)));
    assets::ensureSkeletonLayer(*go);
    callback.deliver();
}

void startOnService(engine::Routine routine) {
    if (!ResourceManager::Service()) ResourceManager::Init();
    ResourceManager::Service()->startRoutine(std::move(routine));
}

bool isMissingName(std::string_view name) {
    return name.empty() || name == "0";
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

void ResourceManager::LoadActorAsyncById(std::int32_t partnerId, engine::Node* tParent,
                                         const engine::Float3& pos, bool isSkin, float scale,
                                         float fDestroyTime, bool bFlip, std::int32_t order,
                                         ScriptBehaviourLink* dsb, List* canShus) {
    if (partnerId >= 10001 && partnerId <= 19999) partnerId %= 10000;
    std::string fileName;
    if (const Ref<GlobalData>& data = Main::globalData())
        fileName = utf16ToUtf8(
            data->GetCsvString(u"ST_Char", utf8ToUtf16(std::to_string(partnerId)), u"drawing"));
    if (isSkin) replaceAll(fileName, ".P", "_1.P");
    LoadActorAsync(fileName, tParent, pos, scale, fDestroyTime, bFlip, order, dsb, canShus);
}

void ResourceManager::LoadActorAsync(std::string_view fileName, engine::Node* tParent,
                                     const engine::Float3& pos, float scale, float fDestroyTime,
                                     bool bFlip, std::int32_t order, ScriptBehaviourLink* dsb,
                                     List* canShus) {
    assets::ScriptCallback callback{Ref<ScriptBehaviourLink>(dsb), Ref<List>(canShus)};
    if (isMissingName(fileName)) {
        assets::logWarning(assets::msg::kEffectNameMissing);
        if (callback.given()) {
            callback.canShus->add(Var());
            callback.deliver();
        }
        return;
    }
    startOnService(corLoadActorAsync(std::string(fileName),
                                     {Ref<engine::Node>(tParent), pos, scale, fDestroyTime, bFlip},
                                     order, std::move(callback)));
}

void ResourceManager::LoadEffectAsync(List* gos, std::string_view fileName, engine::Node* tParent,
                                      const engine::Float3& pos, float scale, float fDestroyTime,
                                      bool bFlip, ScriptBehaviourLink* dsb, List* canShus) {
    if (isMissingName(fileName)) {
        assets::logWarning(assets::msg::kEffectNameMissing);
        return;
    }
    // A null placeholder tells the caller that a load is under way.
    if (gos) gos->add(Var());
    startOnService(corLoadEffectAsync(Ref<List>(gos), std::string(fileName),
                                      {Ref<engine::Node>(tParent), pos, scale, fDestroyTime, bFlip},
                                      {Ref<ScriptBehaviourLink>(dsb), Ref<List>(canShus)}));
}

}  // namespace zoka
