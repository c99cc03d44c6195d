// The tree walker on programs built as trees: a recursive script function,
// fib(25), member reads and writes on a script instance, a call of an
// instance function, and `new` of a script class. Each benchmark checks its
// result first, then times, and reports the value records made per
// evaluation; fib is compared with the same program in Lua 5.4 when lua5.4
// is installed. All but the reads run again holding the script lock.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "script/runtime/class_type.h"
#include "script/runtime/record_count.h"
#include "script/runtime/script_lock.h"
#include "tests/support/test_environment.h"
#include "tests/support/tree_builders.h"

namespace zoka {
namespace {

using namespace test;

// ---- The programs -------------------------------------------------------------------------

// class Program {
//     static int fib(int n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }
//     int x = 1; int y = 3;
//     int plus(int k) { return x + k; }
// }
struct Program {
    Program() {
        SType& s = type->stype();
        SType::Function fib;
        fib.bStatic = true;
        fib.addParameter(Ident::of(u"n"), TypeRef(env->GetType(intType())));
        fib._returntype = fib.paramTypes()[0];
        fib.expr_runtime = node<ZLS_Expression_Block>(
            {node<ZLS_Expression_LoopIf>(
                 {logic(logictoken::less, get(u"n"), lit(2)), ret(get(u"n"))}),
             ret(math(u'+', call(u"fib", {math(u'-', get(u"n"), lit(1))}),
                      call(u"fib", {math(u'-', get(u"n"), lit(2))})))});
        s.functions.set(u"fib", std::move(fib));
        SType::Function plus;
        plus.addParameter(Ident::of(u"k"), TypeRef(env->GetType(intType())));
        plus._returntype = plus.paramTypes()[0];
        plus.expr_runtime = node<ZLS_Expression_Block>({ret(math(u'+', get(u"x"), get(u"k")))});
        s.functions.set(u"plus", std::move(plus));
        for (const char16_t* name : {u"x", u"y"}) {
            SType::Member m;
            m.type = TypeRef(env->GetType(intType()));
            m.expr_defvalue = lit(name[0] == u'x' ? 1 : 3);
            s.members.set(name, std::move(m));
        }
        env->RegType(type);
        content->CallType = Ref<SType>(&s);
        content->DepthAdd();
        ValueRef p = s.New(*content, {});
        content->DefineAndSet(Ident::of(u"p"), p->type, p->value);
    }
    // Breaks the environment -> class -> member-calculation content cycle.
    ~Program() { type->stype().contentMemberCalc = nullptr; }

    std::int32_t memberX() const {
        return content->Get(Ident::of(u"p"))
            ->value.as<SInstance>()
            ->member.find(u"x")
            ->get()
            ->value.asInt32();
    }

    Ref<TestEnvironment> env = runtimeEnvironment(true, true);
    Ref<ZLS_Type_Class> type = make<ZLS_Type_Class>(u"Program", false, u"");
    Ref<ZLS_Content> content = make<ZLS_Content>(env, true);
};

// The records one evaluation makes.
std::uint64_t recordsOf(const ExprRef& tree, ZLS_Content& content) {
    RecordCounter counter;
    tree->ComputeValue(content);
    return counter.count();
}

// Seconds per fib(25) in Lua 5.4, or none when lua5.4 cannot be run.
std::optional<double> luaFib25() {
    static const std::optional<double> seconds = []() -> std::optional<double> {
        FILE* p = popen(
            "lua5.4 -e 'local function fib(n) if n < 2 then return n end "
            "return fib(n - 1) + fib(n - 2) end local t = os.clock() local r "
            "for i = 1, 20 do r = fib(25) end print(r, (os.clock() - t) / 20)' 2>/dev/null",
            "r");
        if (!p) return std::nullopt;
        long result = 0;
        double s = 0;
        const bool read = std::fscanf(p, "%ld %lf", &result, &s) == 2;
        pclose(p);
        if (!read || result != 75025) return std::nullopt;
        return s;
    }();
    return seconds;
}

void BM_Fib25(benchmark::State& state) {
    Program program;
    const ExprRef tree = call(u"fib", {lit(25)});
    ValueRef r = tree->ComputeValue(*program.content);
    if (!r || r->value.kind() != Kind::Int32 || r->value.asInt32() != 75025) {
        state.SkipWithError("fib(25) is not 75025");
        return;
    }
    const double records = static_cast<double>(recordsOf(tree, *program.content));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(tree->ComputeValue(*program.content));
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // fib(25) makes 242785 calls.
    state.counters["records/eval"] = records;
    state.counters["records/call"] = records / 242785;
    if (std::optional<double> lua = luaFib25())
        state.counters["x_lua"] = spent.count() / static_cast<double>(state.iterations()) / *lua;
}
BENCHMARK(BM_Fib25)->Unit(benchmark::kMillisecond);

// p.x = p.y - p.x (x goes 1, 2, 1, 2 ...), and the read p.x alone.
void members(benchmark::State& state, bool write) {
    Program program;
    const ExprRef read = member(get(u"p"), u"x");
    const ExprRef tree =
        write ? memberSet(get(u"p"), u"x", math(u'-', member(get(u"p"), u"y"), read)) : read;
    for (int i = 0; i < 3; ++i) tree->ComputeValue(*program.content);
    if (program.memberX() != (write ? 2 : 1)) {
        state.SkipWithError("p.x has the wrong value");
        return;
    }
    state.counters["records/eval"] = static_cast<double>(recordsOf(tree, *program.content));
    for (auto _ : state) benchmark::DoNotOptimize(tree->ComputeValue(*program.content));
}
void BM_MemberRead(benchmark::State& state) {
    members(state, false);
}
void BM_MemberReadWrite(benchmark::State& state) {
    members(state, true);
}
BENCHMARK(BM_MemberRead);
BENCHMARK(BM_MemberReadWrite);

// p.plus(2), an instance function called on a script instance.
void BM_MemberCall(benchmark::State& state) {
    Program program;
    const ExprRef tree = memberCall(get(u"p"), u"plus", {lit(2)});
    ValueRef r = tree->ComputeValue(*program.content);
    if (!r || r->value.kind() != Kind::Int32 || r->value.asInt32() != 3) {
        state.SkipWithError("p.plus(2) is not 3");
        return;
    }
    state.counters["records/eval"] = static_cast<double>(recordsOf(tree, *program.content));
    for (auto _ : state) benchmark::DoNotOptimize(tree->ComputeValue(*program.content));
}
BENCHMARK(BM_MemberCall);

// new Point(5), where Point has members x = 1 and y = 3 and its constructor
// Point(k) sets x = k.
class PointClass {
public:
    explicit PointClass(Program& program) {
        SType& s = type->stype();
        for (const char16_t* name : {u"x", u"y"}) {
            SType::Member m;
            m.type = TypeRef(program.env->GetType(intType()));
            m.expr_defvalue = lit(name[0] == u'x' ? 1 : 3);
            s.members.set(name, std::move(m));
        }
        auto setX = node<ZLS_Expression_SetValue>({get(u"k")});
        setX->value_name = Ident::of(u"x");
        SType::Function ctor;
        ctor.addParameter(Ident::of(u"k"), TypeRef(program.env->GetType(intType())));
        ctor.expr_runtime = node<ZLS_Expression_Block>({setX});
        s.functions.set(u"Point", std::move(ctor));
        program.env->RegType(type);
    }
    ~PointClass() { type->stype().contentMemberCalc = nullptr; }
    PointClass(const PointClass&) = delete;
    PointClass& operator=(const PointClass&) = delete;

    Ref<ZLS_Type_Class> type = make<ZLS_Type_Class>(u"Point", false, u"");
};

std::int32_t memberOf(const ValueRef& instance, std::u16string_view name) {
    SInstance* i = instance ? instance->value.as<SInstance>() : nullptr;
    const ValueRef* r = i ? i->member.find(name) : nullptr;
    return r ? (*r)->value.asInt32() : -1;
}

void BM_NewInstance(benchmark::State& state) {
    Program program;
    PointClass point(program);
    auto tree = node<ZLS_Expression_FunctionNew>({lit(5)});
    tree->type = TypeRef(point.type);
    ValueRef r = tree->ComputeValue(*program.content);
    if (memberOf(r, u"x") != 5 || memberOf(r, u"y") != 3) {
        state.SkipWithError("new Point(5) does not have x = 5, y = 3");
        return;
    }
    state.counters["records/eval"] = static_cast<double>(recordsOf(tree, *program.content));
    for (auto _ : state) benchmark::DoNotOptimize(tree->ComputeValue(*program.content));
}
BENCHMARK(BM_NewInstance);

// The same trees as the client runs them, holding the script lock, whose
// holder's drops that leave owners make cycle candidates.
template <void (*Bench)(benchmark::State&)>
void UnderScriptLock(benchmark::State& state) {
    const ScriptLock lock;
    Bench(state);
}
BENCHMARK(UnderScriptLock<BM_Fib25>)
    ->Name("BM_Fib25UnderScriptLock")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UnderScriptLock<BM_MemberReadWrite>)->Name("BM_MemberReadWriteUnderScriptLock");
BENCHMARK(UnderScriptLock<BM_MemberCall>)->Name("BM_MemberCallUnderScriptLock");
BENCHMARK(UnderScriptLock<BM_NewInstance>)->Name("BM_NewInstanceUnderScriptLock");

}  // namespace
}  // namespace zoka
