// One member read by name, run by several threads at once, each calling
// from a class of its own whose members sit in other slots: the site keeps
// learning places while the threads read, and every thread reads its own
// instance's member.

#include <thread>

#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

TEST(InstanceSlotThreads, ThreadsOfOtherClassesReadTheirOwnMember) {
    constexpr int kThreads = 6;
    constexpr int kReads = 2000;
    Ref<TestEnvironment> env = runtimeEnvironment();
    ExprRef read = get(u"m");
    std::vector<std::unique_ptr<ScriptClass>> classes;
    std::vector<Ref<SInstance>> instances;
    Ref<ZLS_Content> setup = make<ZLS_Content>(env, true);
    for (int t = 0; t < kThreads; ++t) {
        auto c = std::make_unique<ScriptClass>(*env, u"C" + std::u16string(1, u'0' + t));
        // t members before m, so each class keeps m in slot t.
        for (int i = 0; i < t; ++i) c->member(u"p" + std::u16string(1, u'0' + i), intType());
        c->member(u"m", intType(), lit(100 + t));
        instances.push_back(c->instance(*setup));
        classes.push_back(std::move(c));
    }
    std::vector<int> wrong(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
            content->CallType = Ref<SType>(&classes[static_cast<std::size_t>(t)]->stype());
            content->CallThis = instances[static_cast<std::size_t>(t)];
            for (int i = 0; i < kReads; ++i)
                if (read->ComputeValue(*content)->value.asInt32() != 100 + t)
                    ++wrong[static_cast<std::size_t>(t)];
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << t;
}

}  // namespace
}  // namespace zoka::test
