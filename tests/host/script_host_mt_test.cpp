// The script lock at work: a behaviour's frame function runs on the main
// thread every frame while a background call into the same instance runs
// a long loop on another thread. Neither races the other, the loop hands the
// lock over at its back-edges, and no increment is lost.

#include <atomic>
#include <thread>

#include "tests/host/script_host_fixture.h"

namespace zoka::test {
namespace {

constexpr std::u16string_view kCounter =
    uR"cs(
class Counter {
    public object gameObject;
    public DynScirptBehaviour dsb;
    public int n;
    void ScriptUpdate(float dt) { Bump(10); }
    int Bump(int times) { for (int i = 0; i < times; i++) n = n + 1; return n; }
}
)cs";

TEST_F(ScriptHostTest, AFrameFunctionAndABackgroundCallShareAnInstance) {
    ASSERT_TRUE(compile(std::u16string(kCounter)));
    markLoaded(u"Counter");
    scriptTemplate("Counter", u"Counter", 100.0f);
    Ref<DynScirptBehaviour> b = copy("Counter");
    engine.runFrames(1, kFrame);  // started, and its first update
    const Ref<ScriptInstanceHelper> helper = b->instanceHelper;
    ASSERT_TRUE(helper && helper->hasInstance());

    constexpr int kCalls = 20;
    constexpr int kLoop = 20000;
    constexpr int kFrames = 50;
    std::atomic<bool> done{false};
    std::thread background([&] {
        const Var times[] = {Var(std::int32_t{kLoop})};
        for (int i = 0; i < kCalls; ++i) helper->MemberCall(u"Bump", times);
        done = true;
    });
    int frames = 0;
    for (; frames < kFrames || !done; ++frames) engine.runFrames(1, kFrame);
    background.join();

    const Var none[] = {Var(std::int32_t{0})};
    EXPECT_EQ(helper->MemberCall(u"Bump", none).asInt32(), 10 * (frames + 1) + kCalls * kLoop);
    EXPECT_TRUE(helper->content->stackContent().empty());
}

}  // namespace
}  // namespace zoka::test
