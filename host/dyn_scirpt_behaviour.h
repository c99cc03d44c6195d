#pragma once
// DynScirptBehaviour: the behaviour that puts a script on a scene object.
//
// Templates carry it with the keyword of a script class (`scriptFileName`)
// and lists of widgets and objects. On wake (or start, when the wake made
// none) it makes its ScriptInstanceHelper; it forwards the engine's and the
// toolkit's events to the script functions of the instance, runs the
// script's ScriptUpdate at a rate of its own, keeps a typed value store for
// scripts, and is the target of calls by name, delayed calls and the panel
// registry (host/hot_update_panels.cpp).
//
// Script update rate, fixed when the object starts: every frame from 100
// updates a second up, otherwise when more than 1 / rate scaled seconds
// have gathered (the whole gathered time is passed); none at a rate of 0 or
// less. Single-precision, as scripts see it.
//
// Delayed calls: on an active object the behaviour's own routine waits and
// keeps a key per call, so calls can be cancelled by name; disabling drops
// them all. On an inactive object the call goes to Main's delayed calls,
// which nothing cancels. Keys count up across all behaviours, wrapping from
// int.MaxValue to int.MinValue.
//
// Main thread only, except the calls by name, which hold the script lock.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/collections.h"
#include "engine/float3.h"
#include "host/script_instance_helper.h"
#include "shell/script_host_links.h"

namespace zoka {

class DynScirptBehaviour final : public ScriptBehaviourLink {
    ZOKA_HOST_CLASS(DynScirptBehaviour)

public:
    DynScirptBehaviour() = default;
    // A copy takes what the editor sets, nothing of the run.
    DynScirptBehaviour(const DynScirptBehaviour& other);

    // ---- Set in the editor.
    Ref<List> sprites, labels, texs, grids, gameObjects;
    std::u16string scriptFileName;
    bool keepInMemory = false;
    float scriptUpdateFPS = -1.0f;
    bool enableOnDrag = false;

    // ---- Run-time.
    Ref<ScriptInstanceHelper> instanceHelper;
    float deltaTime = 0.0f;
    float mFrameTime = -1.0f;

    // ---- Engine and toolkit events.
    void onWake() override;
    void onStart() override;
    void onFrame() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void OnClick();
    void OnPress(bool pressed);
    void OnDrag(const Var& delta);
    void OnClickMessage(std::u16string_view funName);
    const engine::BehaviourTable& table() const override;

    // The enabled state of the box collider on this object; false, and
    // writes are dropped, without one.
    bool ColliderEnabled() const;
    void setColliderEnabled(bool enabled);

    // ---- Calls by name.
    Var MemberCall(std::u16string_view funName, std::span<const Var> values) override;
    // The function name and up to eight text values joined by "+".
    Var MemberCallEx(std::u16string_view text);
    void ProcessNetMessage(const Var& table);

    // ---- Delayed calls.
    static inline std::int32_t iKey = 0;
    std::map<std::int32_t, std::u16string> mDelayInfos;
    void DelayMemberCall(std::u16string funName, std::span<const Var> values, float delay);
    void ReplaceDelayMemberCall(std::u16string funName, std::span<const Var> values, float delay);
    void CancelDelayMemberCall(std::u16string_view funName);
    void CancelAllDelayMemberCalls() { mDelayInfos.clear(); }

    // ---- Typed value store; each kind a store of its own.
    void SetObject(std::u16string key, Var obj) { objects()[std::move(key)] = std::move(obj); }
    Var GetObject(std::u16string_view key, Var oDefault);
    void SetInt(std::u16string key, std::int32_t i) { ints()[std::move(key)] = i; }
    std::int32_t GetInt(std::u16string_view key, std::int32_t iDefault);
    void SetString(std::u16string key, std::u16string s) {
        strings()[std::move(key)] = std::move(s);
    }
    std::u16string GetString(std::u16string_view key, std::u16string strDefault);
    void SetFloat(std::u16string key, float f) { floats()[std::move(key)] = f; }
    float GetFloat(std::u16string_view key, float fDefault);
    void SetBool(std::u16string key, bool b) { bools()[std::move(key)] = b; }
    bool GetBool(std::u16string_view key, bool bDefault);
    void Clear();

    // ---- Panels by file name and the "ProcessNetwork" behaviour
    // (host/hot_update_panels.cpp).
    // Where interface templates come from before the built-in ones; the
    // bundle registry installs it.
    static inline engine::Node* (*interfaceTemplateLoader)(std::u16string_view fileName) = nullptr;
    static engine::Node* LoadHotUpdateTemplate(std::u16string_view fileName);
    static DynScirptBehaviour* GetHotUpdatePanel(std::u16string_view fileName);
    static void ShowHotUpdatePanel(std::u16string_view fileName);
    static DynScirptBehaviour* ShowHotUpdatePanel(std::u16string_view fileName,
                                                  engine::Node* tParent);
    static DynScirptBehaviour* ShowHotUpdatePanel(std::u16string_view fileName,
                                                  engine::Node* tParent, const engine::Float3& pos);
    static void HideHotUpdatePanel(std::u16string_view fileName, bool bDel);
    static bool isShown(std::u16string_view fileName);
    static bool isExist(std::u16string_view fileName);
    static bool isHidden(std::u16string_view fileName) { return !isShown(fileName); }
    static bool isNotExist(std::u16string_view fileName) { return !isExist(fileName); }
    static DynScirptBehaviour* NewInstance(std::u16string_view fileName, engine::Node* tParent,
                                           const engine::Float3& tPos = {0.0f, 0.0f, -5.0f},
                                           const engine::Float3& tScale = {1.0f, 1.0f, 1.0f});
    static void Init();
    static DynScirptBehaviour* DsbProcessNetwork();
    static bool HasProcessNetwork();

    Ref<engine::Attachment> clone() const override { return make<DynScirptBehaviour>(*this); }
    void remapRefs(const engine::CloneMap& map) override;
    void visitRefs(RefVisitor& v) const override;

private:
    void makeHelper();
    void pressMessage(const Var& pressed);
    void clickMessage(const Var& funName);
    // Forwards to the helper when there is one.
    template <class F>
    void toHelper(F&& f) {
        if (instanceHelper) f(*instanceHelper);
    }
    engine::Routine CorDelayMemberCall(std::u16string funName, std::vector<Var> values,
                                       float delay);
    std::int32_t AddDelayInfo(std::u16string funName);
    engine::Routine CorHide();

    std::map<std::u16string, Var, std::less<>>& objects();
    std::map<std::u16string, std::int32_t, std::less<>>& ints();
    std::map<std::u16string, std::u16string, std::less<>>& strings();
    std::map<std::u16string, float, std::less<>>& floats();
    std::map<std::u16string, bool, std::less<>>& bools();

    std::optional<std::map<std::u16string, Var, std::less<>>> mObjectDatas;
    std::optional<std::map<std::u16string, std::int32_t, std::less<>>> mIntDatas;
    std::optional<std::map<std::u16string, std::u16string, std::less<>>> mStringDatas;
    std::optional<std::map<std::u16string, float, std::less<>>> mFloatDatas;
    std::optional<std::map<std::u16string, bool, std::less<>>> mBoolDatas;
};

}  // namespace zoka
