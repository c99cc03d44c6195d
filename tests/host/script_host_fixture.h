#pragma once
// A running engine with a live Main and a rebuilt environment pool, for the
// script host's tests. Scripts are compiled by the pool's CompileCode into
// environment 0; a class is marked loaded so that behaviours find it at
// once. The pool sees `processors` processors and sleeps through `sleeper`.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/string.h"
#include "core/utf.h"
#include "engine/node.h"
#include "host/dyn_scirpt_behaviour.h"
#include "host/for_test_script.h"
#include "tests/shell/main_in_frame.h"

namespace zoka::test {

class ScriptHostTest : public ::testing::Test, protected MainInFrame {
protected:
    explicit ScriptHostTest(int processorCount = 6) : processors(processorCount) {
        ForTestScript::setPlatform({[this] { return processors; },
                                    [this](std::chrono::milliseconds) {
                                        ++sleeps;
                                        if (sleeper) sleeper();
                                    }});
        ForTestScript::mNeedLoadedScript.clear();
        DynScirptBehaviour::Init();
        ForTestScript::Init();
        engine.runFrames(1, kFrame);
    }
    ~ScriptHostTest() override {
        DynScirptBehaviour::Init();
        ForTestScript::setPlatform({[] { return 1; }, [](std::chrono::milliseconds) {}});
    }

    static constexpr double kFrame = 0.02;

    bool compile(const std::u16string& code) {
        ForTestScript::gGo()->send("CompileCode", Var(String::make(code)));
        return ForTestScript::takeCodeCompiled();
    }
    static void markLoaded(std::u16string_view name) {
        ForTestScript::AddLoadedScript(name, ForTestScript::envs().front(), false);
    }
    // A template "Interface/Prefab/<path>" of one object with a behaviour of
    // the script class `script`.
    void scriptTemplate(const std::string& path, std::u16string script, float fps = -1.0f,
                        bool keepInMemory = false) {
        engine.templates().add("Interface/Prefab/" + path, [=](engine::Node& root) {
            auto& b = root.add<DynScirptBehaviour>();
            b.scriptFileName = script;
            b.scriptUpdateFPS = fps;
            b.keepInMemory = keepInMemory;
        });
    }
    // A live copy of the template.
    Ref<DynScirptBehaviour> copy(const std::string& path) {
        engine::Node* t = engine.templates().get("Interface/Prefab/" + path);
        EXPECT_NE(t, nullptr);
        engine::Node& n = engine.world().instantiate(*t);
        return Ref<DynScirptBehaviour>(n.attachment<DynScirptBehaviour>());
    }
    static std::string logOf(DynScirptBehaviour& b) {
        return utf16ToUtf8(b.GetString(u"log", u""));
    }

    int processors;
    int sleeps = 0;
    std::function<void()> sleeper;
};

// A class that notes every call it gets in its behaviour's "log" text.
inline constexpr std::u16string_view kRecorder =
    uR"cs(
class Rec {
    public object gameObject;
    public DynScirptBehaviour dsb;
    public int n;
    void Note(string s) { dsb.SetString("log", dsb.GetString("log", "") + s + ";"); }
    void ScriptAwake() { Note("Awake"); }
    void ScriptStart() { Note("Start"); }
    void ScriptEnable() { Note("Enable"); }
    void ScriptDisable() { Note("Disable"); }
    void ScriptDestroy() { Note("Destroy"); }
    void ScriptClick() { Note("Click"); }
    void ScriptPress(bool p) { Note("Press" + p); }
    void ScriptUpdate(float dt) { Note("U" + dt); }
    void A(string a, string b, string c) { Note("A(" + a + "," + b + "," + c + ")"); }
    void B() { Note("B"); }
    void Fail() { throw new Exception("boom"); }
    int Bump(int times) { for (int i = 0; i < times; i++) n = n + 1; return n; }
}
)cs";

}  // namespace zoka::test
