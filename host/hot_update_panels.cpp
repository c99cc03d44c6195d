// The registry of shown panels by file name and the one "ProcessNetwork"
// behaviour. A panel whose behaviour or object was destroyed counts as
// absent everywhere. Main thread only.

#include <map>
#include <vector>

#include "core/utf.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/tween.h"
#include "host/dyn_net_object.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/messages.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka {
namespace {

constexpr std::string_view kBuiltInFolder = "Interface/Prefab/";
// The toolkit tweens of this group open and close a panel.
constexpr std::int32_t kPanelTweens = 1;
constexpr double kHidePoll = 0.05;
constexpr std::u16string_view kProcessNetwork = u"ProcessNetwork";
const engine::Float3 kPanelPosition{0.0f, 0.0f, -5.0f};
const engine::Float3 kUnitScale{1.0f, 1.0f, 1.0f};

std::map<std::u16string, Ref<DynScirptBehaviour>, std::less<>>& allHotUpdatePanels() {
    static std::map<std::u16string, Ref<DynScirptBehaviour>, std::less<>> panels;
    return panels;
}

Ref<DynScirptBehaviour> mDsbProcessNetwork;
// Set while the "ProcessNetwork" copy is made: its own wake may ask for it.
bool makingProcessNetwork = false;

bool live(const DynScirptBehaviour* b) {
    return b && b->alive() && b->node()->alive();
}

DynScirptBehaviour* registered(std::u16string_view fileName) {
    auto& panels = allHotUpdatePanels();
    const auto it = panels.find(fileName);
    return it != panels.end() && live(it->second.get()) ? it->second.get() : nullptr;
}

// A show stops a hide still waiting for its closing tweens.
void showAgain(DynScirptBehaviour& panel) {
    panel.stopRoutines("CorHide");
    Main::PlayTweens(panel.node(), kPanelTweens, true, true, false);
}

// A copy of the template, placed; none (and a warning) without template.
engine::Node* copyOf(std::u16string_view fileName, const engine::Float3& pos) {
    engine::Node* original = DynScirptBehaviour::LoadHotUpdateTemplate(fileName);
    if (!original) {
        Logger::LogWarning(std::u16string(host::msg::kCantLoad) + std::u16string(fileName));
        return nullptr;
    }
    return &engine::Engine::running().world().instantiate(*original, pos);
}

void place(engine::Node& copy, engine::Node* parent, const engine::Float3& pos,
           const engine::Float3& scale) {
    copy.setParent(parent);
    copy.setLocalPosition(pos);
    copy.setLocalScale(scale);
}

}  // namespace

engine::Node* DynScirptBehaviour::LoadHotUpdateTemplate(std::u16string_view fileName) {
    if (interfaceTemplateLoader)
        if (engine::Node* found = interfaceTemplateLoader(fileName)) return found;
    return engine::Engine::running().templates().get(std::string(kBuiltInFolder) +
                                                     utf16ToUtf8(fileName));
}

DynScirptBehaviour* DynScirptBehaviour::GetHotUpdatePanel(std::u16string_view fileName) {
    return registered(fileName);
}

void DynScirptBehaviour::ShowHotUpdatePanel(std::u16string_view fileName) {
    if (DynScirptBehaviour* panel = registered(fileName)) showAgain(*panel);
}

DynScirptBehaviour* DynScirptBehaviour::ShowHotUpdatePanel(std::u16string_view fileName,
                                                           engine::Node* tParent) {
    return ShowHotUpdatePanel(fileName, tParent, kPanelPosition);
}

DynScirptBehaviour* DynScirptBehaviour::ShowHotUpdatePanel(std::u16string_view fileName,
                                                           engine::Node* tParent,
                                                           const engine::Float3& pos) {
    if (DynScirptBehaviour* panel = registered(fileName)) {
        showAgain(*panel);
        panel->node()->setLocalPosition(pos);
        return panel;
    }
    engine::Node* copy = copyOf(fileName, pos);
    if (!copy) return nullptr;
    place(*copy, tParent, pos, kUnitScale);
    auto* panel = copy->attachment<DynScirptBehaviour>();
    if (panel) allHotUpdatePanels()[std::u16string(fileName)] = Ref<DynScirptBehaviour>(panel);
    return panel;
}

void DynScirptBehaviour::HideHotUpdatePanel(std::u16string_view fileName, bool bDel) {
    DynScirptBehaviour* panel = registered(fileName);
    if (!panel) return;
    engine::Node& object = *panel->node();
    if (bDel) {
        const Ref<DynScirptBehaviour> keep(panel);
        allHotUpdatePanels().erase(allHotUpdatePanels().find(fileName));
        Main::DestoryDelay(&object, 0.0f);
        return;
    }
    if (!object.activeInTree()) {
        object.setActive(false);
        return;
    }
    for (engine::ui::Tween* tween :
         engine::ui::Tween::inGroup(object, kPanelTweens, engine::Search::ActiveDescendants))
        tween->playReverse();
    panel->startRoutine("CorHide", panel->CorHide());
}

engine::Routine DynScirptBehaviour::CorHide() {
    // The tweens of the objects active when the hide began, taken once.
    std::vector<Ref<engine::ui::Tween>> closing;
    for (engine::ui::Tween* tween :
         engine::ui::Tween::inGroup(*node(), kPanelTweens, engine::Search::ActiveDescendants))
        closing.emplace_back(tween);
    auto playing = [&closing] {
        for (const Ref<engine::ui::Tween>& t : closing)
            if (t->alive() && t->enabled()) return true;
        return false;
    };
    while (playing()) co_await engine::wait::Seconds{kHidePoll};
    if (keepInMemory) {
        if (node()->activeOwn()) node()->setActive(false);
        co_return;
    }
    auto& panels = allHotUpdatePanels();
    const auto it = panels.find(scriptFileName);
    // Only an entry of this panel: another panel may be shown under the name.
    if (it != panels.end() && it->second.get() == this) panels.erase(it);
    Main::DestoryDelay(node(), 0.0f);
}

bool DynScirptBehaviour::isShown(std::u16string_view fileName) {
    const DynScirptBehaviour* panel = registered(fileName);
    return panel && panel->node()->activeOwn();
}

bool DynScirptBehaviour::isExist(std::u16string_view fileName) {
    return registered(fileName) != nullptr;
}

DynScirptBehaviour* DynScirptBehaviour::NewInstance(std::u16string_view fileName,
                                                    engine::Node* tParent,
                                                    const engine::Float3& tPos,
                                                    const engine::Float3& tScale) {
    engine::Node* copy = copyOf(fileName, tPos);
    if (!copy) return nullptr;
    place(*copy, tParent, tPos, tScale);
    auto* behaviour = copy->attachment<DynScirptBehaviour>();
    if (!behaviour) {
        Logger::LogWarning(std::u16string(fileName) + std::u16string(host::msg::kNewInstanceNull));
        Main::DestoryDelay(copy, 0.0f);
    }
    return behaviour;
}

void DynScirptBehaviour::Init() {
    for (const auto& [name, panel] : allHotUpdatePanels())
        if (live(panel.get())) Main::DestoryDelay(panel->node(), 0.0f);
    allHotUpdatePanels().clear();
    DynNetObject::ClearAll();
}

DynScirptBehaviour* DynScirptBehaviour::DsbProcessNetwork() {
    if (live(mDsbProcessNetwork.get())) return mDsbProcessNetwork.get();
    if (makingProcessNetwork) {
        Logger::LogError(host::msg::kProcessNetworkRecursion);
        return nullptr;
    }
    engine::Node* original = LoadHotUpdateTemplate(kProcessNetwork);
    if (!original) {
        Logger::LogWarning(host::msg::kCantLoadProcessNetwork);
        return nullptr;
    }
    makingProcessNetwork = true;
    engine::World& world = engine::Engine::running().world();
    engine::Node* copy = nullptr;
    try {
        copy = &world.instantiate(*original, engine::Float3{});
    } catch (...) {
        makingProcessNetwork = false;
        throw;
    }
    makingProcessNetwork = false;
    copy->setLocalScale(kUnitScale);
    world.keepAcrossScenes(*copy);
    mDsbProcessNetwork = Ref<DynScirptBehaviour>(copy->attachment<DynScirptBehaviour>());
    return mDsbProcessNetwork.get();
}

bool DynScirptBehaviour::HasProcessNetwork() {
    return live(mDsbProcessNetwork.get());
}

}  // namespace zoka
