// A sum of two members and a store of a variable into a member, one tree
// each, run by several threads at once from classes of their own whose
// members sit in other slots: every thread stores into and sums its own
// instance's members.

#include <thread>

#include "tests/script/runtime/call_trees.h"

namespace zoka::test {
namespace {

TEST(MemberOperandThreads, ThreadsOfOtherClassesSumAndStoreTheirOwnMembers) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 2000;
    const ZLType* intT = numberType(NumericTypeUtils::T_Int);
    Ref<TestEnvironment> env = runtimeEnvironment(true);
    const ExprRef sum = math(u'+', get(u"a"), get(u"b"));
    const ExprRef store = set(u"a", get(u"v"));
    std::vector<std::unique_ptr<ScriptClass>> classes;
    std::vector<Ref<SInstance>> instances;
    Ref<ZLS_Content> setup = make<ZLS_Content>(env, true);
    for (int t = 0; t < kThreads; ++t) {
        auto c = std::make_unique<ScriptClass>(*env, u"C" + std::u16string(1, u'0' + t));
        // t members before a and b, so each class keeps them in other slots.
        for (int i = 0; i < t; ++i) c->member(u"p" + std::u16string(1, u'0' + i), intT);
        c->member(u"a", intT, lit(0)).member(u"b", intT, lit(1000 * t));
        instances.push_back(c->instance(*setup));
        classes.push_back(std::move(c));
    }
    std::vector<int> wrong(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const auto i = static_cast<std::size_t>(t);
            Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
            content->CallType = Ref<SType>(&classes[i]->stype());
            content->CallThis = instances[i];
            content->DefineAndSet(Ident::of(u"v"), intT, Var(0));
            Value* v = content->FindVariable(Ident::of(u"v"));
            for (int r = 0; r < kRounds; ++r) {
                v->value = Var(r);
                store->ComputeValue(*content);
                if (sum->ComputeValue(*content)->value.asInt32() != r + 1000 * t) ++wrong[i];
            }
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        const auto i = static_cast<std::size_t>(t);
        EXPECT_EQ(wrong[i], 0) << t;
        EXPECT_EQ(classes[i]->memberOf(instances[i], u"a").value.asInt32(), kRounds - 1) << t;
    }
}

}  // namespace
}  // namespace zoka::test
