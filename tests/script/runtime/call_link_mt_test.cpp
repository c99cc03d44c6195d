// Call sites run by several threads at once, each calling from a class of
// its own whose functions have other parameter names: the sites keep
// linking while the threads call, and every thread calls its own class's
// functions with its own arguments.

#include <latch>
#include <thread>

#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

TEST(CallLinkThreads, ThreadsOfOtherClassesCallTheirOwnFunctions) {
    constexpr int kThreads = 6;
    constexpr int kCalls = 1500;
    Ref<TestEnvironment> env = runtimeEnvironment();
    std::vector<std::unique_ptr<ScriptClass>> classes;
    std::vector<Ref<SInstance>> instances;
    Ref<ZLS_Content> setup = make<ZLS_Content>(env, true);
    const ExprRef byName = call(u"f", {lit(7)});
    const ExprRef onThis = memberCall(get(u"this"), u"g", {lit(7), lit(1)});
    for (int t = 0; t < kThreads; ++t) {
        const std::u16string suffix(1, u'0' + t);
        auto c = std::make_unique<ScriptClass>(*env, u"C" + suffix);
        c->member(u"n", intType(), lit(100 * t));
        const std::u16string p = u"p" + suffix, q = u"q" + suffix;
        c->staticFunction(u"f", {{p, intType()}}, ret(math(u'+', get(p), lit(100 * t))));
        // g recurses once through the shared site before it answers.
        c->function(
            u"g", {{p, intType()}, {q, intType()}},
            ret(conditional(logic(logictoken::equal, get(q), lit(0)), math(u'+', get(p), get(u"n")),
                            memberCall(get(u"this"), u"g", {get(p), lit(0)}))));
        instances.push_back(c->instance(*setup));
        classes.push_back(std::move(c));
    }
    // One call first, so that the threads share a receiver read that has
    // classified its child already.
    setup->CallType = Ref<SType>(&classes[0]->stype());
    setup->CallThis = instances[0];
    ASSERT_EQ(onThis->ComputeValue(*setup)->value.asInt32(), 7);
    std::vector<int> wrong(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const auto i = static_cast<std::size_t>(t);
            Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
            content->CallType = Ref<SType>(&classes[i]->stype());
            content->CallThis = instances[i];
            for (int k = 0; k < kCalls; ++k) {
                if (byName->ComputeValue(*content)->value.asInt32() != 7 + 100 * t) ++wrong[i];
                if (onThis->ComputeValue(*content)->value.asInt32() != 7 + 100 * t) ++wrong[i];
            }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << t;
}

// Threads that make a member site's first calls at once, on a host object
// and on script instances of classes of their own: each gets its own
// result, in every round of new sites. The receiver is read once before,
// through a record of no type, which fails before the site is reached.
TEST(CallLinkThreads, ThreadsMakeASitesFirstCallsAtOnce) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 40;
    constexpr int kCalls = 20;
    Ref<TestEnvironment> env = runtimeEnvironment();
    Ref<ZLS_Content> setup = make<ZLS_Content>(env, true);
    const Var counter(make<Counter>());
    const ZLType* counterHandle = ZLType::From(*counter.runtimeType());
    ASSERT_NE(env->GetType(counterHandle), nullptr);
    std::vector<std::unique_ptr<ScriptClass>> classes;
    std::vector<ValueRef> instances;
    for (int t = 0; t < kThreads; ++t) {
        auto c = std::make_unique<ScriptClass>(*env, u"C" + std::u16string(1, u'0' + t));
        const std::u16string p = u"p" + std::u16string(1, u'0' + t);
        c->function(u"f", {{p, intType()}}, ret(math(u'+', get(p), lit(100 * t))));
        instances.push_back(Value::make(c->handle(), Var(c->instance(*setup))));
        classes.push_back(std::move(c));
    }
    static thread_local ValueRef receiver;
    const auto mine = [](ZLS_Content&) { return receiver; };
    std::vector<int> wrong(kThreads);
    for (int round = 0; round < kRounds; ++round) {
        const ExprRef onHost = memberCall(probe(mine), u"Name", {});
        const ExprRef onScript = memberCall(probe(mine), u"f", {lit(7)});
        receiver = Value::make(nullptr, Var());
        EXPECT_THROW(onHost->ComputeValue(*setup), HostError);
        EXPECT_THROW(onScript->ComputeValue(*setup), HostError);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                const auto i = static_cast<std::size_t>(t);
                Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
                const ValueRef host = Value::make(counterHandle, counter);
                start.arrive_and_wait();
                for (int k = 0; k < kCalls; ++k) {
                    receiver = host;
                    if (utf8(reflect::textOf(onHost->ComputeValue(*content)->value)->view()) !=
                        "counter")
                        ++wrong[i];
                    receiver = instances[i];
                    if (onScript->ComputeValue(*content)->value.asInt32() != 7 + 100 * t)
                        ++wrong[i];
                }
                receiver = nullptr;
            });
        for (std::thread& th : threads) th.join();
    }
    receiver = nullptr;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << t;
}

}  // namespace
}  // namespace zoka::test
