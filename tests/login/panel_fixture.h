#pragma once
// What the tests of the login screen's popups, panels and banners share: an
// engine with a live Main (so queued destructions happen in the late
// frame), the login layer's process-wide state put back before and after
// each test, recording hooks, and small builders of widget trees.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/collections.h"
#include "core/utf.h"
#include "engine/animation.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/widget.h"
#include "login/horse_light.h"
#include "login/panel_parts.h"
#include "login/server_list.h"
#include "login/user_system.h"
#include "tests/shell/main_in_frame.h"

namespace zoka::test {

using Lines = std::vector<std::string>;

inline std::string u8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

// Notes every clip that begins playing on its node, with the banner's text
// at that moment, as "clip|text"; an event "Show" activates `showOnCall`.
class ClipJournal final : public engine::Behaviour {
public:
    Lines* lines = nullptr;
    Ref<engine::ui::Label> label;
    Ref<engine::Node> showOnCall;

    Ref<engine::Attachment> clone() const override { return make<ClipJournal>(*this); }
    const engine::BehaviourTable& table() const override {
        static const engine::BehaviourTable t = engine::BehaviourTable::Builder<ClipJournal>()
                                                    .message("Began", &ClipJournal::began)
                                                    .message("Show", &ClipJournal::show)
                                                    .build();
        return t;
    }

private:
    void began(const Var& clip) {
        const String* name = clip.as<String>();
        lines->push_back(u8(name ? name->text() : u"?") + "|" + (label ? u8(label->text()) : ""));
    }
    void show() {
        if (showOnCall) showOnCall->setActive(true);
    }
};

// Runs a step once, in the frame hook of the next frame, as input handlers
// run inside a frame.
class InFrame final : public engine::Behaviour {
public:
    std::function<void()> step;

    Ref<engine::Attachment> clone() const override { return make<InFrame>(*this); }
    void onFrame() override {
        if (step) std::exchange(step, {})();
    }
};

class PanelTest : public ::testing::Test, public MainInFrame {
protected:
    PanelTest() { reset(); }
    ~PanelTest() override { reset(); }

    static void reset() {
        login::PanelVQHorseLight::mHorseLight.clear();
        Main::globalData()->marqueeMessages->clear();
        Main::globalData()->SetObject(u"NewNotice", Var());
        login::serverTables().clear();
        login::installLoginPanelHooks({});
        login::UserSystem::loginedAccountLvAndHeadicon.clear();
        Main::panelVQLogin = {};
        Main::ServerId = 0;
        Main::nextShowTipsBoxTime = 0.0f;
    }

    // `step` inside the next frame.
    void inFrame(std::function<void()> step) {
        engine.world().create("inFrame").add<InFrame>().step = std::move(step);
    }

    engine::Node& child(engine::Node& parent, const std::string& name) {
        return engine.world().create(name, &parent);
    }
    engine::ui::Label& label(engine::Node& parent, const std::string& name) {
        return child(parent, name).add<engine::ui::Label>();
    }

    // A clip of `length` seconds that notes its start on the journal and
    // calls `endEvent` (when given) at its end.
    static Ref<engine::AnimClip> clip(const std::string& name, float length,
                                      const std::string& endEvent) {
        auto c = make<engine::AnimClip>(name, length, engine::ClipWrap::Once);
        c->addEvent({0.0f, "Began", Var(String::make(utf8ToUtf16(name)))});
        if (!endEvent.empty()) c->addEvent({length, endEvent, Var()});
        return c;
    }

    // The information lines of the log.
    Lines infos() const {
        Lines out;
        for (const auto& e : log.entries())
            if (e.severity == engine::LogSeverity::Information) out.push_back(e.text);
        return out;
    }
    Lines warnings() const {
        Lines out;
        for (const auto& e : errors()) out.push_back(e.text.substr(0, e.text.rfind(" at ")));
        return out;
    }
};

}  // namespace zoka::test
