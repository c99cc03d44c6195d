// One floating assignment and one compound assignment, never run before,
// evaluated by several threads at once, each in a content of its own with
// values of its own: the forms a tree keeps (its last result, each
// variable's last widening) are shared, and every thread must still get the
// decimal path's values for its own.

#include <barrier>
#include <functional>
#include <thread>
#include <vector>

#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

using U = NumericTypeUtils;

// x = x * 1.000001 + c, then s += c * i, for i from 0 to steps - 1, with
// `wait` before each step; the final x and s, encoded.
std::string run(const ExprRef& assign, const ExprRef& update, ZLS_Content& content, double c,
                int steps, const std::function<void()>& wait) {
    content.FindVariable(Ident::of(u"c"))->value = Var(c);
    Value& i = *content.FindVariable(Ident::of(u"i"));
    for (std::int32_t k = 0; k < steps; ++k) {
        wait();
        i.value = Var(k);
        assign->ComputeValue(content);
        update->ComputeValue(content);
    }
    return encode(content.FindVariable(Ident::of(u"x"))->value) + " " +
           encode(content.FindVariable(Ident::of(u"s"))->value);
}

Ref<ZLS_Content> contentIn(const Ref<TestEnvironment>& env) {
    Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
    for (const char16_t* name : {u"x", u"s", u"c"})
        content->DefineAndSet(Ident::of(name), numberType(U::T_Double), Var(0.0));
    content->DefineAndSet(Ident::of(u"i"), numberType(U::T_Int), Var(0));
    return content;
}

TEST(NumericFormThreads, ThreadsWithValuesOfTheirOwnGetTheDecimalPathsValues) {
    constexpr int kThreads = 6, kSteps = 3000;
    // Short decimals that round-trip, and ones that do not (0.1 + 0.2).
    const double constants[kThreads] = {0.5, 0.25, 0.1 + 0.2, 1.5e-7, 12345.678, 0.3};
    auto assignTree = [] {
        return set(u"x", math(u'+', math(u'*', get(u"x"), lit(1.000001)), get(u"c")));
    };
    auto updateTree = [] { return compound(u'+', get(u"s"), math(u'*', get(u"c"), get(u"i"))); };
    Ref<TestEnvironment> fastEnv = runtimeEnvironment(true);
    const ExprRef assign = assignTree(), update = updateTree();
    // An assignment node classifies its value on its first run, unguarded,
    // so the nodes run once here first; the forms are shared all the same.
    run(assign, update, *contentIn(fastEnv), 0.75, 1, [] {});
    std::vector<std::string> got(kThreads);
    // The threads take each step together, so that they meet in the forms.
    std::barrier together(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            Ref<ZLS_Content> content = contentIn(fastEnv);
            got[static_cast<std::size_t>(t)] = run(assign, update, *content, constants[t], kSteps,
                                                   [&] { together.arrive_and_wait(); });
        });
    for (std::thread& th : threads) th.join();
    Ref<TestEnvironment> slowEnv = runtimeEnvironment(false);
    for (int t = 0; t < kThreads; ++t) {
        Ref<ZLS_Content> content = contentIn(slowEnv);
        EXPECT_EQ(got[static_cast<std::size_t>(t)],
                  run(assignTree(), updateTree(), *content, constants[t], kSteps, [] {}))
            << "thread " << t;
    }
}

}  // namespace
}  // namespace zoka::test
