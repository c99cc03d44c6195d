#pragma once
// ForTestScript: the pool of script environments and the sets of loaded
// script classes.
//
// The pool holds n + 1 environments (n = 5 on one processor, 6 on two,
// processors + 3 on more), each with its own ScriptLogger and the host
// types. Environment 0 takes the boot script (CompileCode) and ad-hoc code
// (RunCode); environments 4 to n - 1 start free and are lent to the loader
// scripts, which compile downloaded scripts in them and report each loaded
// class. A script behaviour that wakes asks GetScriptType for its class,
// which asks the loader panel "TestBgMap" to load a missing one and polls
// for it for up to 24 x 200 ms.
//
// All pool state is static and lives for the process; the behaviour only
// carries the pool's lifecycle (it rebuilds the pool on its first frame).
// `mGuard` is a leaf lock: the free queue, the script sets and the reserve
// count change under it, and no script runs while it is held (the loader is
// asked after it is let go). The lookup's sleeps let go of the script lock,
// so that a thread can finish a load meanwhile.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "script/environment/zls_environment.h"

namespace zoka {

class ForTestScript final : public engine::Behaviour {
    ZOKA_HOST_CLASS(ForTestScript)

public:
    // What the pool asks of the machine; tests put in their own.
    struct Platform {
        std::function<int()> processorCount;
        std::function<void(std::chrono::milliseconds)> sleep;
    };
    // Replaces the platform (a member left empty keeps the system's).
    static void setPlatform(Platform platform);

    // The names that must be loaded before the game enters the main scene;
    // set from the deployed content.
    static std::vector<std::u16string> mNeedLoadedScript;

    // ---- Lifecycle.
    // Replaces the pool behaviour: the live one's object is destroyed and a
    // new object "ForTestScript", kept across scenes, carries a new one.
    static void Init();
    // Rebuilds every environment and the free queue, then ClearLoadScript.
    static void ResetEnvs();
    static void ClearLoadScript();
    // The live pool behaviour's object, or none.
    static engine::Node* gGo();
    // Whether the last CompileCode has finished; reading clears it.
    static bool takeCodeCompiled();
    static bool codeCompiled();

    // ---- Environments.
    // Registers the host-type table with `env`; every pool environment gets
    // it when it is made.
    static void init(const Ref<ZLS_Environment>& env);
    // The environments in pool order (index 0 is the boot environment).
    static std::vector<Ref<ZLS_Environment>> envs();
    // Takes `env` out of the pool and the free queue, and appends a new
    // environment (not free) in its place at the end.
    static Ref<ZLS_Environment> NewEnv(const Ref<ZLS_Environment>& env);
    // The head of the free queue while it holds more than mCountSpecial.
    static Ref<ZLS_Environment> GetFreeEnv();
    // Queues `env` as free when it belongs to the pool and is not queued.
    static void ReleaseEnv(const Ref<ZLS_Environment>& env);
    static void SubCountSpecial(const Ref<ZLS_Environment>& env);
    static std::int32_t GetCountSpecial();
    static std::int32_t GetThreadCount();

    // ---- Script classes.
    static bool AddLoadingScript(std::u16string_view strName, const Ref<ZLS_Environment>& env);
    static void AddLoadedScript(std::u16string_view strName, const Ref<ZLS_Environment>& env,
                                bool toFree);
    static bool IsReady();
    // The loaded class that serves `strName` (itself or its mapping in
    // "ST_SpecialPrefabAndCS"); none otherwise, and with `bFirst` the
    // loader is asked to load it.
    static std::optional<std::u16string> GetLoadedScript(std::u16string_view strName, bool bFirst);
    // The class of that name and a new content of its environment, after
    // waiting for it to be loaded; none when no environment knows it.
    static TypeRef GetScriptType(std::u16string_view scriptTypeName, Ref<ZLS_Content>& content);

    // ---- Code in environment 0.
    void RunCode(std::u16string_view code);
    void CompileCode(std::u16string_view code);

    // ---- Engine side.
    void onStart() override;
    const engine::BehaviourTable& table() const override;
    Ref<engine::Attachment> clone() const override { return make<ForTestScript>(*this); }

private:
    void compileMessage(const Var& code);
};

// How many environments the pool makes for `processors`: n + 1.
std::int32_t poolSizeFor(std::int32_t processors);

}  // namespace zoka
