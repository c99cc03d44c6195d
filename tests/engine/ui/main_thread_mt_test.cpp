// The toolkit's script-facing members work on the engine's main thread only:
// from another thread a member use is a script error and the widget stays.

#include <gtest/gtest.h>

#include <thread>

#include "core/exception.h"
#include "core/reflection.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "engine/ui/stock_tweens.h"
#include "engine/ui/widget.h"

namespace zoka::engine::ui {
namespace {

// Runs a member call on a freshly started thread and hands back what it raised as text, so the
// test can compare the refusals of a label setter and a tween method with the engine's off-thread
// message. Afterwards the label is read on the main thread to show that the refused call left no
// trace, and the same call is repeated there to show that the thread alone made the difference.
template <class F>
std::string errorOnThread(F fn) {
    std::string error;
    std::thread worker([&] {
        try {
            fn();
        } catch (const HostError& e) {
            // An empty result means fn raised nothing. An exception of another type would leave
            // the thread function and end the process through std::terminate.
            error = e.is(ErrorKind::InvalidOperation) ? utf16ToUtf8(e.message()) : "wrong kind";
        }
    });
    // The join must come before error is read: the worker writes it through a reference to this
    // stack frame.
    worker.join();
    return error;
}

TEST(ToolkitMainThread, MembersRefuseOtherThreads) {
    Engine engine;
    Node& n = engine.world().create("W");
    Label& label = n.add<Label>();
    const Var l{Ref<Label>(&label)};
    const MethodInfo& setText = *reflect::findMethod(Label::staticType(), u"set_text");
    const MethodInfo& play = *reflect::findMethod(Tween::staticType(), u"playForward");
    const Var text[] = {Var(String::make(u"other"))};
    const Var tween{Ref<ScaleTween>(&n.add<ScaleTween>())};

    const std::string expected(engine::msg::kOffMainThread);
    EXPECT_EQ(errorOnThread([&] { reflect::invoke(setText, l, text); }), expected);
    EXPECT_EQ(errorOnThread([&] { reflect::invoke(play, tween, {}); }), expected);
    EXPECT_EQ(label.text(), u"");
    reflect::invoke(setText, l, text);
    EXPECT_EQ(label.text(), u"other");
}

}  // namespace
}  // namespace zoka::engine::ui
