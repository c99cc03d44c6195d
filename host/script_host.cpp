/*
 * Connects the script host to the game shell by filling a set of hooks and installing them, and
 * adds cycle collection to the engine's end phase. At quit it shuts down the background worker
 * first and then stops the script threads.
 */
#include "host/script_host.h"

#include "engine/engine.h"

#include "host/bg_thead_manager.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/for_test_script.h"
#include "host/my_thread.h"
#include "script/runtime/script_lock.h"
#include "shell/script_host_links.h"

namespace zoka {

void installScriptHost(engine::Engine& engine) {
    ScriptHostHooks hooks;
    hooks.initBehaviours = &DynScirptBehaviour::Init;
    // The declared return type converts the behaviour's result to the link pointer the hook
    // returns.
    hooks.processNetwork = []() -> ScriptBehaviourLink* {
        return DynScirptBehaviour::DsbProcessNetwork();
    };
    hooks.showHotUpdatePanel = [](std::u16string_view fileName, engine::Node* parent) {
        DynScirptBehaviour::ShowHotUpdatePanel(fileName, parent);
    };
    hooks.initScriptHost = &ForTestScript::Init;
    hooks.scriptHostObject = &ForTestScript::gGo;
    hooks.takeCodeCompiled = &ForTestScript::takeCodeCompiled;
    hooks.checkBackgroundFinish = &BgTheadManager::CheckFinish;
    installScriptHostHooks(hooks);
    engine.addPhaseWork(engine::FramePhase::End, [] { collectScriptCycles(); });
}

void stopScriptThreads() {
    BgTheadManager::Shutdown();
    MyThread::StopAll();
}

}  // namespace zoka
