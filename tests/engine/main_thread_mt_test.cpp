// What scripts reach of the engine works on the engine's main thread only:
// from any other thread each member use is a script error, and the world is
// left untouched.

#include <gtest/gtest.h>

#include <thread>

#include "core/exception.h"
#include "core/reflection.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

// The host error of `fn`, run on a thread of its own, as text; "" for none.
template <class F>
std::string errorOnThread(F fn) {
    std::string error;
    std::thread worker([&] {
        try {
            fn();
        } catch (const HostError& e) {
            error = e.is(ErrorKind::InvalidOperation) ? utf16ToUtf8(e.message()) : "wrong kind";
        }
    });
    worker.join();
    return error;
}

TEST(EngineMainThread, ScriptFacingMembersRefuseOtherThreads) {
    Engine engine;
    Node& n = engine.world().create("Box");
    const Var box{Ref<Node>(&n)};
    const MethodInfo& getName = *reflect::findMethod(Node::staticType(), u"get_name");
    const MethodInfo& setName = *reflect::findMethod(Node::staticType(), u"set_name");
    const MethodInfo& time = *reflect::findMethod(timeType(), u"get_time");
    const Var renamed[] = {Var(String::make(u"Other"))};

    const std::string expected(msg::kOffMainThread);
    EXPECT_EQ(errorOnThread([&] { reflect::invoke(getName, box, {}); }), expected);
    EXPECT_EQ(errorOnThread([&] { reflect::invoke(setName, box, renamed); }), expected);
    EXPECT_EQ(errorOnThread([&] { reflect::invoke(time, Var(), {}); }), expected);
    EXPECT_EQ(n.name(), "Box");

    EXPECT_EQ(reflect::invoke(getName, box, {}).template as<String>()->text(), u"Box");
    reflect::invoke(setName, box, renamed);
    EXPECT_EQ(n.name(), "Other");
}

TEST(EngineMainThread, AnyThreadMayUseTheMembersWhileNoEngineRuns) {
    EXPECT_TRUE(Engine::onMainThread());
    bool other = false;
    std::thread([&] { other = Engine::onMainThread(); }).join();
    EXPECT_TRUE(other);
}

}  // namespace
}  // namespace zoka::engine
