// What scripts pay to reach host code: a host method called through a call
// site's cache (and, for comparison, resolved by name on every call), a host
// property read, indexer reads of a large Dictionary<int, int> in key order,
// and a delegate invoked by host code, over a script lambda and over a host
// method. Each benchmark checks its result first, then times.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/binder.h"
#include "core/collections.h"
#include "core/delegate.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "script/runtime/content.h"
#include "script/runtime/expression.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/numeric_types.h"
#include "script/runtime/reg_helper_type.h"
#include "script/runtime/script_callables.h"
#include "script/runtime/stype.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

// ---- A host class ------------------------------------------------------

class Counter final : public Object {
    ZOKA_HOST_CLASS(Counter)

public:
    std::int32_t add(std::int32_t by) { return value += by; }
    std::int32_t value = 0;
};

const HostType& Counter::staticType() {
    static const HostType type =
        describe<Counter>(u"Bench", u"Counter", [](TypeBuilder<Counter>& b) {
            b.ctor<>()
                .method(u"Add", &Counter::add)
                .property(
                    u"Value", [](const Counter& c) { return c.value; },
                    [](Counter& c, std::int32_t v) { c.value = v; });
        });
    return type;
}

const HostType& intFnType() {  // int IntFn(int)
    static const HostType type(u"Bench", u"IntFn", TypeFlags::Delegate, [](HostType& t) {
        const HostType* i = types::scalar(Kind::Int32);
        bindDelegateInvoke(t, *i, {i});
    });
    return type;
}

struct Setup {
    Ref<test::TestEnvironment> env = test::runtimeEnvironment(true, true);
    Ref<ZLS_Content> content = make<ZLS_Content>(Ref<IZLS_Environment>(env));
    Ref<Counter> counter = make<Counter>();
    Var self{counter};
    IZLS_TypeFunction& surface = *env->GetType(ZLType::From(Counter::staticType()))->function();
    std::vector<ValueRef> one{
        Value::make(ZLType::From(*types::scalar(Kind::Int32)), Var(std::int32_t{1}))};
};

// ---- Host calls and reads ---------------------------------------------------------------

void BM_HostCallThroughCache(benchmark::State& state) {
    Setup s;
    MethodCache cache;
    ValueRef first = s.surface.MemberCall(*s.content, s.self, u"Add", s.one, &cache);
    ValueRef second = s.surface.MemberCallCache(*s.content, s.self, s.one, cache);
    if (first->value.asInt32() != 1 || second->value.asInt32() != 2 || !cache.info) {
        state.SkipWithError("the cached call did not add");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(s.surface.MemberCallCache(*s.content, s.self, s.one, cache));
}

void BM_HostCallResolvedEachTime(benchmark::State& state) {
    Setup s;
    if (s.surface.MemberCall(*s.content, s.self, u"Add", s.one, nullptr)->value.asInt32() != 1) {
        state.SkipWithError("the call did not add");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(s.surface.MemberCall(*s.content, s.self, u"Add", s.one, nullptr));
}

void BM_HostPropertyRead(benchmark::State& state) {
    Setup s;
    s.counter->value = 7;
    if (s.surface.MemberValueGet(*s.content, s.self, u"Value")->value.asInt32() != 7) {
        state.SkipWithError("the property read did not give the value");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(s.surface.MemberValueGet(*s.content, s.self, u"Value"));
}

// map[i] for i = 0, 1, 2 ... over 200,000 entries, as a script reads them:
// through the dictionary type's indexer, each read making its record.
void BM_DictionaryIndexerReads(benchmark::State& state) {
    Setup s;
    const HostType& intType = *types::scalar(Kind::Int32);
    constexpr std::int32_t kCount = 200000;
    Ref<Dictionary> map = Dictionary::make(intType, intType);
    for (std::int32_t i = 0; i < kCount; ++i) map->set(Var(i), Var(2 * i));
    const Var self(map);
    IZLS_TypeFunction& surface = *s.env->GetType(ZLType::From(map->hostType()))->function();
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < kCount; ++i)
        sum += surface.IndexGet(*s.content, self, Var(i))->value.asInt32();
    if (sum != std::int64_t{kCount} * (kCount - 1)) {
        state.SkipWithError("the reads did not give every value");
        return;
    }
    std::int32_t key = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface.IndexGet(*s.content, self, Var(key)));
        key = key + 1 == kCount ? 0 : key + 1;
    }
}

// ---- Delegates ------------------------------------------------------------------------------

// The body of (n) => n + 1, as one node: reads n and gives n + 1.
class Increment final : public ZLS_Expression {
public:
    Increment() : ZLS_Expression(0, 0, 0, 0, false) {}
    ValueRef ComputeValue(ZLS_Content& content) override {
        content.InStack(*this);
        ValueRef n = content.Get(name_);
        ValueRef r = Value::make(n->type, Var(n->value.asInt32() + 1));
        content.OutStack(*this);
        return r;
    }
    std::u16string ToString() const override { return u"Increment|n"; }

private:
    Ident name_ = Ident::of(u"n");
};

// Host code invoking a delegate with one int, after checking that it gives 42 for 41.
void timeInvoke(benchmark::State& state, const Delegate& d) {
    const Var args[] = {Var(std::int32_t{41})};
    Var r = reflect::dynamicInvoke(d, args);
    if (r.kind() != Kind::Int32 || r.asInt32() != 42) {
        state.SkipWithError("the delegate did not give 42");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(reflect::dynamicInvoke(d, args));
}

void BM_ScriptLambdaDelegateInvoke(benchmark::State& state) {
    Setup s;
    auto param = make<ZLS_Expression_GetValue>(0, 0, 0, 0);
    param->value_name = Ident::of(u"n");
    auto lambda = make<DeleLambda>(*s.content, ExprList{param}, make<Increment>(), LambdaNames{});
    auto& binding = dynamic_cast<IZLS_Type_Dele&>(*s.env->GetType(ZLType::From(intFnType())));
    Var d = binding.CreateDelegate(*s.env, *lambda);
    timeInvoke(state, *d.as<Delegate>());
}

void BM_HostMethodDelegateInvoke(benchmark::State& state) {
    Setup s;
    s.counter->value = 41;
    const MethodInfo& add = *reflect::findMethod(Counter::staticType(), u"Add");
    Ref<Delegate> d = reflect::makeDelegate(intFnType(), s.self, add);
    // Add(1) on 41 gives 42; keep the counter there for the timed calls.
    const Var one[] = {Var(std::int32_t{1})};
    if (reflect::dynamicInvoke(*d, one).asInt32() != 42) {
        state.SkipWithError("the delegate did not add");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(reflect::dynamicInvoke(*d, one));
}

BENCHMARK(BM_HostCallThroughCache);
BENCHMARK(BM_HostCallResolvedEachTime);
BENCHMARK(BM_HostPropertyRead);
BENCHMARK(BM_DictionaryIndexerReads);
BENCHMARK(BM_ScriptLambdaDelegateInvoke);
BENCHMARK(BM_HostMethodDelegateInvoke);

}  // namespace
}  // namespace zoka
