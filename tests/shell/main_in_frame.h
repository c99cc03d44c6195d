#pragma once
// A fixture with an engine of its own, the engine log captured, stored
// settings in a folder of its own, and a live Main on its own scene object,
// woken and started in a first frame of no time (its start routine
// stopped, the log of that frame dropped). Main's static state is process-wide, so the
// fixture puts what the tests touch back to what a process starts with,
// before and after each test.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/stored_settings.h"
#include "shell/main.h"
#include "tests/shell/fake_script_behaviour.h"
#include "tests/support/temp_dir.h"

namespace zoka::test {

class MainInFrame {
protected:
    MainInFrame()
        : capture_(log), settings_(settingsDir_.path() / "settings.bin"), scoped_(settings_) {
        resetMainState();
        main = Ref<Main>(&engine.world().create("Main").add<Main>());
        engine.runFrames(1, 0.0);
        main->stopRoutines("CorStart");
        log.clear();
    }
    ~MainInFrame() { resetMainState(); }

    static void resetMainState() {
        Main::mDestoryDelay.clear();
        Main::mIgnoreTimeScaleDelayMemberCallInfos.clear();
        Main::mCurrentIgnoreTimeScaleTime = 0.0;
        Main::idleSeconds = -1e10;
        // The process's first start (script host, boot script, tables) is
        // the start-up tests' own.
        Main::m_HadInitialize = true;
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
    TempDir settingsDir_;
    engine::StoredSettings settings_;
    engine::ScopedStoredSettings scoped_;
    engine::Engine engine;
    Ref<Main> main;
};

}  // namespace zoka::test
