#pragma once
// A behaviour for the engine tests: it writes every hook it receives, with
// its label, to a shared journal ("A:wake", "A:frame", ...), and can be told
// to fail in one hook.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/string.h"
#include "core/utf.h"
#include "engine/behaviour.h"
#include "engine/contact.h"
#include "engine/engine.h"

namespace zoka::engine::testing {

struct Journal {
    std::vector<std::string> lines;

    void add(std::string line) { lines.push_back(std::move(line)); }
    // The lines so far, emptying the journal.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

class Recorder : public Behaviour {
public:
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    Ref<Attachment> clone() const override { return make<Recorder>(*this); }

    void onWake() override { note("wake"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onQuit() override { note("quit"); }
    void onPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onContact2D(Contact2& c) override { noteContact(c, "contact"); }
    void onTrigger2D(Contact2& c) override { noteContact(c, "trigger"); }
    void onContact3D(Contact3& c) override { noteContact(c, "contact3"); }
    void onTrigger3D(Contact3& c) override { noteContact(c, "trigger3"); }

    const BehaviourTable& table() const override {
        static const BehaviourTable t = BehaviourTable::Builder<Recorder>()
                                            .message("Ping", &Recorder::ping)
                                            .message("Echo", &Recorder::echo)
                                            .routine("Tick", &Recorder::tick)
                                            .routine("Count", &Recorder::count)
                                            .routine("Wait", &Recorder::waitFor)
                                            .build();
        return t;
    }

    // Fails in the hook of that name ("" for none).
    std::string failIn;
    // The last contact each hook kind got.
    Ref<Contact2> contact2;
    Ref<Contact3> contact3;
    const std::string& label() const { return label_; }

private:
    void noteContact(Contact2& c, const std::string& hook) {
        contact2 = Ref<Contact2>(&c);
        note(hook);
    }
    void noteContact(Contact3& c, const std::string& hook) {
        contact3 = Ref<Contact3>(&c);
        note(hook);
    }
    void note(const std::string& hook) {
        journal_->add(label_ + ":" + hook);
        if (hook == failIn) throw std::runtime_error(label_ + " fails in " + hook);
    }
    void ping() { note("ping"); }
    void echo(const Var& arg) {
        const String* s = arg.as<String>();
        note(arg.isNone() ? "echo none" : "echo " + (s ? utf16ToUtf8(s->text()) : "?"));
    }
    // A step every frame until stopped.
    Routine tick() {
        for (int i = 0;; ++i) {
            note("tick " + std::to_string(i));
            co_await wait::frame();
        }
    }
    // Counts down from its argument, one step a frame.
    Routine count(Var from) {
        for (std::int64_t i = from.asSigned(); i > 0; --i) {
            note("count " + std::to_string(i));
            co_await wait::frame();
        }
        note("count done");
    }
    // Waits on its argument, a WaitSeconds.
    Routine waitFor(Var w) {
        note("wait");
        co_await Ref<WaitSeconds>(w.as<WaitSeconds>());
        note("waited");
    }

    Journal* journal_;
    std::string label_;
};

// A behaviour whose hooks are set by the test.
class Scripted : public Behaviour {
public:
    using Hook = std::function<void(Scripted&)>;
    Hook wake, start, frame, late, destroy;

    Ref<Attachment> clone() const override { return make<Scripted>(*this); }
    void onWake() override { run(wake); }
    void onStart() override { run(start); }
    void onFrame() override { run(frame); }
    void onLateFrame() override { run(late); }
    void onDestroy() override { run(destroy); }

private:
    void run(const Hook& hook) {
        if (hook) hook(*this);
    }
};

using Lines = std::vector<std::string>;

}  // namespace zoka::engine::testing
