#pragma once
// A fixture with an engine of its own, the engine log captured, and a live
// Main on its own scene object. Main's static state is process-wide, so the
// fixture puts what the tests touch back to what a process starts with,
// before and after each test.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/main.h"
#include "tests/shell/fake_script_behaviour.h"

namespace zoka::test {

class MainInFrame {
protected:
    MainInFrame() : capture_(log) {
        resetMainState();
        main = Ref<Main>(&engine.world().create("Main").add<Main>());
    }
    ~MainInFrame() { resetMainState(); }

    static void resetMainState() {
        Main::mDestoryDelay.clear();
        Main::mIgnoreTimeScaleDelayMemberCallInfos.clear();
        Main::mCurrentIgnoreTimeScaleTime = 0.0;
        Main::idleSeconds = -1e10;
    }

    // Held, so that they can still be asked after their destruction.
    Ref<engine::Node> node(const std::string& name, engine::Node* parent = nullptr) {
        return Ref<engine::Node>(&engine.world().create(name, parent));
    }
    // A script behaviour on a new object; on an inactive one it never wakes.
    Ref<FakeScriptBehaviour> script(const std::string& name, bool active = true) {
        Ref<engine::Node> n = node(name);
        n->setActive(active);
        return Ref<FakeScriptBehaviour>(&n->add<FakeScriptBehaviour>());
    }
    // The warning and error lines of the engine log.
    std::vector<engine::CaptureLogSink::Entry> errors() const {
        std::vector<engine::CaptureLogSink::Entry> out;
        for (const auto& e : log.entries())
            if (e.severity != engine::LogSeverity::Information) out.push_back(e);
        return out;
    }

    engine::CaptureLogSink log;
    engine::ScopedLogSink capture_;
    engine::Engine engine;
    Ref<Main> main;
};

}  // namespace zoka::test
