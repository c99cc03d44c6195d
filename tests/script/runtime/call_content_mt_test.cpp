// Call contents come from per-thread spares. A content can outlive the
// thread that made it (a failure's dump keeps it) and be freed on another,
// and threads with environments of their own call at the same time.

#include <thread>

#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

// sum(n): n == 0 ? 0 : n + sum(n - 1), as the class C of a fresh environment.
struct SumProgram {
    SumProgram() {
        env->makeHostType = [](const ZLType* t) -> TypeRef { return make<FakeNumber>(t); };
        cls.staticFunction(
            u"sum", {{u"n", intType()}},
            block({node<ZLS_Expression_LoopIf>(
                       {logic(logictoken::equal, get(u"n"), lit(0)), ret(lit(0))}),
                   ret(math(u'+', get(u"n"), call(u"sum", {math(u'-', get(u"n"), lit(1))})))}));
        cls.staticFunction(u"fail", {{u"n", intType()}},
                           block({throwing(error(ErrorKind::Format))}));
        content->CallType = Ref<SType>(&cls.stype());
    }
    std::int32_t sum(std::int32_t n) {
        return call(u"sum", {lit(n)})->ComputeValue(*content)->value.asInt32();
    }

    Ref<TestEnvironment> env = make<TestEnvironment>();
    ScriptClass cls{*env, u"C"};
    Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
};

TEST(CallContentThreads, AFailedCallsContentOutlivesItsThread) {
    Ref<ZLS_Content> failed;
    std::thread worker([&] {
        SumProgram p;
        EXPECT_EQ(p.sum(50), 1275);
        try {
            call(u"fail", {lit(7)})->ComputeValue(*p.content);
            ADD_FAILURE() << "no error";
        } catch (const HostError&) {
        }
        failed = p.content->stackContent().front();
    });
    worker.join();
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->DumpValue().find(u"V:n=<System.Int32>7"), std::u16string::npos);
    failed = nullptr;  // freed here, long after its thread's spares went
    SumProgram here;
    EXPECT_EQ(here.sum(100), 5050);
}

// A thread finds its stack's limit at its first guarded call: endless
// recursion as a new thread's very first call ends in the call-depth error,
// as on any other thread, and the thread's calls go on working after it.
TEST(CallContentThreads, ANewThreadsFirstCallIsBoundedAsAnyOther) {
    std::thread worker([] {
        EXPECT_EQ(detail::callStackLimit, detail::kStackLimitUnknown);
        SumProgram p;
        p.cls.staticFunction(u"loop", {}, block({call(u"loop")}));
        EXPECT_EQ(errorOf([&] { call(u"loop")->ComputeValue(*p.content); }, ErrorKind::Exception),
                  "script call depth limit reached");
        EXPECT_NE(detail::callStackLimit, detail::kStackLimitUnknown);
        EXPECT_EQ(CallDepthGuard::depth(), 0);
        EXPECT_EQ(p.sum(200), 20100);
    });
    worker.join();
}

// A thread's spares hold a fixed number of contents: calls nested deeper make
// and free the rest, from the thread's very first call on, and a failed
// call's content, held for its dump, stays out of the spares throughout.
TEST(CallContentThreads, CallsNestedPastTheSparesOnANewThread) {
    std::thread worker([] {
        SumProgram p;
        for (const std::int32_t depth : {400, 3, 129, 128, 127, 400})
            EXPECT_EQ(p.sum(depth), depth * (depth + 1) / 2) << depth;
        try {
            call(u"fail", {lit(9)})->ComputeValue(*p.content);
            ADD_FAILURE() << "no error";
        } catch (const HostError&) {
        }
        ASSERT_EQ(p.content->stackContent().size(), 1u);
        const Ref<ZLS_Content> failed = p.content->stackContent().front();
        const std::u16string dump = failed->Dump();
        SumProgram again;
        EXPECT_EQ(again.sum(300), 45150);
        EXPECT_EQ(failed->Dump(), dump);
        EXPECT_NE(dump.find(u"V:n=<System.Int32>9"), std::u16string::npos);
    });
    worker.join();
}

TEST(CallContentThreads, ThreadsCallAtTheSameTime) {
    constexpr int kThreads = 6;
    std::vector<std::thread> threads;
    std::vector<std::int32_t> sums(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&sums, t] {
            SumProgram p;
            for (int round = 0; round < 20; ++round) sums[t] = p.sum(60 + t);
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(sums[t], (60 + t) * (61 + t) / 2);
}

}  // namespace
}  // namespace zoka::test
