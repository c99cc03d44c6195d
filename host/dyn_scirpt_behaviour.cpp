/*
 * Ties a scene object to a script instance: engine and toolkit events arrive here and go on
 * through toHelper, which does nothing while there is no helper. onWake and onStart make the
 * helper before they forward, and onDestroy gives it up, so script functions are reached between
 * those points. Delayed calls on an active object are listed in mDelayInfos, where a waiting
 * routine learns whether its call is still wanted. The value store is separate from this, in maps
 * made on first use.
 */
#include "host/dyn_scirpt_behaviour.h"

#include <array>
#include <utility>

#include "core/binder.h"
#include "core/exception.h"
#include "core/string.h"
#include "engine/clock.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "host/messages.h"
#include "shell/logger.h"
#include "shell/main.h"

namespace zoka {
namespace {

// From this rate up onStart stores an interval of -1, which a frame time of 0 or more exceeds.
constexpr float kEveryFrameFrom = 100.0f;

template <class M, class V>
V readOr(const M& map, std::u16string_view key, V fallback) {
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// The reference a copied list element should hold: its copy when it is a
// node or attachment of the copied tree.
Var remapped(const engine::CloneMap& map, const Var& v) {
    if (auto* node = v.as<engine::Node>()) return Var(Ref<engine::Node>(map.node(node)));
    if (auto* a = v.as<engine::Attachment>())
        return Var(Ref<engine::Attachment>(map.attachment(a)));
    return v;
}

}  // namespace

// The five lists are still the original's own List objects after this; remapRefs has to run before
// the copy can change them without changing the original too.
DynScirptBehaviour::DynScirptBehaviour(const DynScirptBehaviour& other)
    : ScriptBehaviourLink(other),
      sprites(other.sprites),
      labels(other.labels),
      texs(other.texs),
      grids(other.grids),
      gameObjects(other.gameObjects),
      scriptFileName(other.scriptFileName),
      keepInMemory(other.keepInMemory),
      scriptUpdateFPS(other.scriptUpdateFPS),
      enableOnDrag(other.enableOnDrag) {}

void DynScirptBehaviour::remapRefs(const engine::CloneMap& map) {
    for (Ref<List>* list : {&sprites, &labels, &texs, &grids, &gameObjects}) {
        if (!*list) continue;
        // Elements are replaced in a fresh list, so the original keeps pointing at its own nodes.
        auto copy = make<List>(*list->get());
        for (std::size_t i = 0; i < copy->size(); ++i) copy->set(i, remapped(map, copy->at(i)));
        *list = std::move(copy);
    }
}

// ---- Events ------------------------------------------------------------------------

void DynScirptBehaviour::makeHelper() {
    // Called on wake and again on start: the second call makes a helper only if the first got
    // none.
    if (!instanceHelper) instanceHelper = ScriptInstanceHelper::create(scriptFileName, *this);
}

void DynScirptBehaviour::onWake() {
    makeHelper();
    toHelper([](ScriptInstanceHelper& h) { h.ScriptAwake(); });
}

void DynScirptBehaviour::onStart() {
    makeHelper();
    // A rate of 20 gives 0.05 seconds. The interval is worked out once here, so a later change of
    // scriptUpdateFPS affects just the on/off test in onFrame. A rate of 0 gives infinity, but
    // onFrame returns before using it.
    mFrameTime = scriptUpdateFPS < kEveryFrameFrom ? 1.0f / scriptUpdateFPS : -1.0f;
    toHelper([](ScriptInstanceHelper& h) { h.ScriptStart(); });
}

void DynScirptBehaviour::onFrame() {
    if (!(scriptUpdateFPS > 0.0f)) return;
    deltaTime += static_cast<float>(engine::Engine::running().clock().deltaTime());
    if (deltaTime > mFrameTime) {
        const float gathered = deltaTime;
        // Reset before the call, so a script that throws does not get the same time twice. Nothing
        // is carried over: at an interval of 0.05 and frames of 0.02, the third frame passes 0.06
        // and counting restarts from 0.
        deltaTime = 0.0f;
        toHelper([gathered](ScriptInstanceHelper& h) { h.ScriptUpdate(gathered); });
    }
}

void DynScirptBehaviour::onEnable() {
    toHelper([](ScriptInstanceHelper& h) { h.ScriptEnable(); });
}

void DynScirptBehaviour::onDisable() {
    // The pending calls are dropped after ScriptDisable, even when it throws, so entries the
    // script adds while being disabled go too.
    try {
        toHelper([](ScriptInstanceHelper& h) { h.ScriptDisable(); });
    } catch (...) {
        mDelayInfos.clear();
        throw;
    }
    mDelayInfos.clear();
}

void DynScirptBehaviour::onDestroy() {
    // The instance's "dsb" member holds this behaviour: letting the helper
    // go breaks that cycle.
    const Ref<ScriptInstanceHelper> helper = std::move(instanceHelper);
    // The local reference keeps the helper alive through ScriptDestroy, while events arriving
    // meanwhile find no helper and are ignored.
    if (helper) helper->ScriptDestroy();
}

void DynScirptBehaviour::OnClick() {
    toHelper([](ScriptInstanceHelper& h) { h.ScriptClick(); });
}

void DynScirptBehaviour::OnPress(bool pressed) {
    toHelper([pressed](ScriptInstanceHelper& h) { h.ScriptPress(pressed); });
}

void DynScirptBehaviour::OnDrag(const Var& delta) {
    if (enableOnDrag) toHelper([&delta](ScriptInstanceHelper& h) { h.ScriptDrag(delta); });
}

void DynScirptBehaviour::OnClickMessage(std::u16string_view funName) {
    toHelper([funName](ScriptInstanceHelper& h) { h.OnClickMessage(funName); });
}

void DynScirptBehaviour::pressMessage(const Var& pressed) {
    OnPress(pressed.asBool());
}

void DynScirptBehaviour::clickMessage(const Var& funName) {
    // A value that is not text is dropped without an error.
    if (const String* name = funName.as<String>()) OnClickMessage(name->text());
}

const engine::BehaviourTable& DynScirptBehaviour::table() const {
    using Self = DynScirptBehaviour;
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<Self>()
                                                .message("OnClick", &Self::OnClick)
                                                .message("OnPress", &Self::pressMessage)
                                                .message("OnDrag", &Self::OnDrag)
                                                .message("OnClickMessage", &Self::clickMessage)
                                                .build();
    return t;
}

// ---- Calls by name -----------------------------------------------------------------

Var DynScirptBehaviour::MemberCall(std::u16string_view funName, std::span<const Var> values) {
    // Before the wake a missing helper is the caller's mistake and throws; after it, when none
    // could be made or the object is destroyed, the call quietly gives an empty value.
    if (!instanceHelper) {
        if (!hasWoken()) throwError(ErrorKind::InvalidOperation, host::msg::kNoInstanceYet);
        return {};
    }
    return instanceHelper->MemberCall(funName, values);
}

bool DynScirptBehaviour::ColliderEnabled() const {
    const auto* box = node() ? node()->attachment<engine::BoxCollider3>() : nullptr;
    return box && box->enabled();
}

void DynScirptBehaviour::setColliderEnabled(bool enabled) {
    if (auto* box = node() ? node()->attachment<engine::BoxCollider3>() : nullptr)
        box->setEnabled(enabled);
}

Var DynScirptBehaviour::MemberCallEx(std::u16string_view text) {
    Logger::LogWarning(std::u16string(host::msg::kMemberCallEx) + std::u16string(text));
    std::vector<Var> pieces;
    // "Open+3+x" becomes "Open", "3" and "x", and the values stay text, so the script gets "3" and
    // not a number. Text without "+" is a call with no values, and a trailing "+" adds one empty
    // text. In the last round `at` is npos and substr cuts the length down to the end of the text.
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(u'+', from);
        pieces.emplace_back(String::make(std::u16string(text.substr(from, at - from))));
        if (at == std::u16string_view::npos) break;
        from = at + 1;
    }
    // The extra 1 is the function name. With too many values the function is not called at all.
    if (pieces.size() > kMaxListedValues + 1) return {};
    const std::u16string name(pieces.front().as<String>()->text());
    return MemberCall(name, std::span<const Var>(pieces).subspan(1));
}

void DynScirptBehaviour::ProcessNetMessage(const Var& table) {
    toHelper([&table](ScriptInstanceHelper& h) { h.ProcessNetMessage(table); });
}

// ---- Delayed calls -----------------------------------------------------------------

std::int32_t DynScirptBehaviour::AddDelayInfo(std::u16string funName) {
    // The platform's unchecked int: int.MaxValue + 1 is int.MinValue.
    iKey = static_cast<std::int32_t>(static_cast<std::uint32_t>(iKey) + 1u);
    mDelayInfos[iKey] = std::move(funName);
    return iKey;
}

void DynScirptBehaviour::DelayMemberCall(std::u16string funName, std::span<const Var> values,
                                         float delay) {
    // The routine outlives this call, so it gets its own copy of the values, not the caller's
    // span. Without a Main, a call on an inactive object is lost.
    if (node() && node()->activeInTree()) {
        startRoutine(CorDelayMemberCall(std::move(funName),
                                        std::vector<Var>(values.begin(), values.end()), delay));
        return;
    }
    if (Main* main = Main::instance())
        main->DelayMemberCall(this, std::move(funName), values, delay);
}

// Parameters are taken by value because they must live in the coroutine across the wait.
engine::Routine DynScirptBehaviour::CorDelayMemberCall(std::u16string funName,
                                                       std::vector<Var> values, float delay) {
    const std::int32_t key = AddDelayInfo(funName);
    co_await engine::wait::seconds(delay);
    // A missing key means the call was cancelled or the object disabled during the wait. The entry
    // goes before the call, so the script can queue the same name again from inside it.
    if (mDelayInfos.erase(key) == 0) co_return;
    toHelper([&](ScriptInstanceHelper& h) { h.MemberCall(funName, values); });
}

void DynScirptBehaviour::ReplaceDelayMemberCall(std::u16string funName, std::span<const Var> values,
                                                float delay) {
    // Cancelling comes first, or the new call could be erased along with the old ones, and funName
    // would already be moved away.
    CancelDelayMemberCall(funName);
    DelayMemberCall(std::move(funName), values, delay);
}

void DynScirptBehaviour::CancelDelayMemberCall(std::u16string_view funName) {
    // Matches by name alone, whatever the values. The routines are not stopped; they wake on time
    // and find their keys gone.
    std::erase_if(mDelayInfos, [funName](const auto& entry) { return entry.second == funName; });
}

// ---- Value store -------------------------------------------------------------------

std::map<std::u16string, Var, std::less<>>& DynScirptBehaviour::objects() {
    // Reads come through here as well, so even a Get makes the empty map. A reference returned by
    // these five accessors is dead after Clear.
    return mObjectDatas ? *mObjectDatas : mObjectDatas.emplace();
}
std::map<std::u16string, std::int32_t, std::less<>>& DynScirptBehaviour::ints() {
    return mIntDatas ? *mIntDatas : mIntDatas.emplace();
}
std::map<std::u16string, std::u16string, std::less<>>& DynScirptBehaviour::strings() {
    return mStringDatas ? *mStringDatas : mStringDatas.emplace();
}
std::map<std::u16string, float, std::less<>>& DynScirptBehaviour::floats() {
    return mFloatDatas ? *mFloatDatas : mFloatDatas.emplace();
}
std::map<std::u16string, bool, std::less<>>& DynScirptBehaviour::bools() {
    return mBoolDatas ? *mBoolDatas : mBoolDatas.emplace();
}

Var DynScirptBehaviour::GetObject(std::u16string_view key, Var oDefault) {
    return readOr(objects(), key, std::move(oDefault));
}
std::int32_t DynScirptBehaviour::GetInt(std::u16string_view key, std::int32_t iDefault) {
    return readOr(ints(), key, iDefault);
}
std::u16string DynScirptBehaviour::GetString(std::u16string_view key, std::u16string strDefault) {
    return readOr(strings(), key, std::move(strDefault));
}
float DynScirptBehaviour::GetFloat(std::u16string_view key, float fDefault) {
    return readOr(floats(), key, fDefault);
}
bool DynScirptBehaviour::GetBool(std::u16string_view key, bool bDefault) {
    return readOr(bools(), key, bDefault);
}

void DynScirptBehaviour::Clear() {
    mObjectDatas.reset();
    mIntDatas.reset();
    mStringDatas.reset();
    mFloatDatas.reset();
    mBoolDatas.reset();
}

// Reports what this behaviour holds: the lists, the helper and the objects in the object store.
// The other stores hold plain values and have nothing to report.
void DynScirptBehaviour::visitRefs(RefVisitor& v) const {
    for (const Ref<List>* list : {&sprites, &labels, &texs, &grids, &gameObjects})
        if (*list) v.visit(Ref<Object>(*list));
    if (instanceHelper) v.visit(Ref<Object>(instanceHelper));
    if (mObjectDatas)
        for (const auto& [key, value] : *mObjectDatas)
            if (Object* o = value.object()) v.visit(Ref<Object>(o));
}

}  // namespace zoka
