// Functions of integer arithmetic run through their integer form give what
// the calls' own evaluation gives. Each program is compiled twice and its
// Main run twice in each (fresh sites, then warm ones): once as it runs,
// once with the forms off, and the traces, the error's kind and text and the
// caller's dump must be the same; the forms must answer the calls of the
// programs written for them and none of the others.

#include <gtest/gtest.h>

#include <functional>

#include "core/exception.h"
#include "core/sanitizers.h"
#include "core/utf.h"
#include "script/runtime/detail/integer_function.h"
#include "script/runtime/script_lock.h"
#include "tests/script/compiler_test_util.h"

namespace zoka::test {
namespace {

// What runs between the two runs of Main: a change to class Program.
using Between = std::function<void(SType&)>;

struct Outcome {
    std::string text;
    std::uint64_t answers = 0;  // the calls the forms answered
};

SType::Function& functionOf(SType& cls, std::u16string_view name) {
    // Found through the const table, which leaves the functions' version.
    return const_cast<SType::Function&>(*std::as_const(cls.functions).find(name));
}

std::string runMain(CompilerFixture& fx, SType& program) {
    const std::size_t from = fx.log().lines.size();
    Ref<ZLS_Content> caller = fx.env->CreateContent();
    std::string error;
    try {
        program.StaticCall(*caller, u"Main", {}, nullptr);
    } catch (const HostError& e) {
        error = std::string("error ") + e.what() + "\n" + utf16ToUtf8(caller->Dump());
    }
    std::string out;
    for (std::size_t i = from; i < fx.log().lines.size(); ++i)
        if (fx.log().lines[i].level == CaptureLogger::Level::Plain)
            out += utf16ToUtf8(fx.log().lines[i].text) + "\n";
    return out + error;
}

Outcome runTwice(std::string_view source, bool formsOff, const Between& between) {
    CompilerFixture fx;
    ProjectMap project;
    project.set(u"a.cs", fx.tokens(source));
    fx.env->Project_Compile(project, true);
    auto* program = dynamic_cast<ZLS_Type_Class*>(fx.env->GetTypeByKeywordQuiet(u"Program"));
    if (!program) return {"<no Program>", 0};
    std::optional<IntegerFunctionsOff> off;
    if (formsOff) off.emplace();
    Outcome out;
    const std::uint64_t before = detail::integerFunctionAnswers;
    out.text = runMain(fx, program->stype());
    if (between) between(program->stype());
    out.text += "--\n" + runMain(fx, program->stype());
    out.answers = detail::integerFunctionAnswers - before;
    return out;
}

struct Case {
    const char* name;
    const char* source;
    bool answers;  // whether the forms answer the program's calls
    Between between = nullptr;
};

const char* const kFib = R"(class Program {
    static int Fib(int n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }
    static int Twice(int n) { return n * 2; }
    static void Main() { int s = 0; for (int i = 10; i < 13; i++) s += Fib(i); trace(s, Fib(16)); }
})";

const Case kCases[] = {
    {"int recursion", kFib, true},
    {"long parameters and returns, mixed widths", R"(class Program {
        static long Sum(long n, long acc) { if (n == 0) return acc; return Sum(n - 1, acc + n * 1000000007); }
        static long Mix(int n, long acc) { if (n <= 0) return acc; return Mix(n - 1, acc * 3 + n); }
        static void Main() { long z = 0, k = 60; trace(Sum(k, z), Mix(30, z), Mix(39, z + 1)); }
    })",
     true},
    {"constants at the limits", R"(class Program {
        static long Far(long x) { return 9223372036854775807 - x; }
        static long Low(long x) { return x - 9223372036854775807 - 1; }
        static int Edge(int x) { return 2147483647 - x * 2; }
        static int Neg(int x) { return 0 - 2147483647 - x; }
        static void Main() { long z = 0, t = 9223372036854775807; trace(Far(z), Far(t), Low(z), Edge(0), Edge(1073741823), Neg(1)); }
    })",
     true},
    {"conditions joined, nested if and else", R"(class Program {
        static int Gcd(int a, int b) { if (b == 0 || !(a != 0 && b != a)) return a; return Gcd(b, a % b); }
        static int Sign(long x) { if (x < 0) { return 0 - 1; } else { if (x == 0) return 0; else return 1; } }
        static int Band(int x) { if (x >= 10 && x <= 20) return 1; if (!(x > 0)) return 0 - 1; return 0; }
        static void Main() { long z = 0; trace(Gcd(1071, 462), Gcd(17, 17), Gcd(0, 5), Sign(z - 7), Sign(z), Sign(z + 3), Band(10), Band(20), Band(21), Band(0)); }
    })",
     true},
    {"int overflow deep inside", R"(class Program {
        static int Up(int n, int big) { if (n == 0) return big + big; return Up(n - 1, big) + 1; }
        static void Main() { trace(Up(30, 2000000000)); }
    })",
     false},
    {"int result of an int step out of range", R"(class Program {
        static int Mul(int n, int x) { if (n == 0) return x * 65536; return Mul(n - 1, x) - 1; }
        static void Main() { trace(Mul(20, 40000)); }
    })",
     false},
    {"long overflow deep inside", R"(class Program {
        static long Grow(long x) { if (x > 4611686018427387904) return x * 2; return Grow(x * 2); }
        static void Main() { long one = 1; trace(Grow(one)); }
    })",
     false},
    {"division by zero deep inside", R"(class Program {
        static int Quot(int n, int d) { if (n == 0) return 100 / d; return Quot(n - 1, d) + 1; }
        static void Main() { trace(Quot(30, 0)); }
    })",
     false},
    {"MinValue / -1 deep inside", R"(class Program {
        static int Div(int n, int a, int b) { if (n == 0) return a / b; return Div(n - 1, a, b); }
        static void Main() { trace(Div(5, 0 - 2147483647 - 1, 0 - 1)); }
    })",
     false},
    {"the call-depth bound", R"(class Program {
        static int Depth(int n) { if (n <= 0) return 0; return Depth(n - 1) + 1; }
        static void Main() { trace(Depth(4500)); }
    })",
     false},
    {"just inside the call-depth bound", R"(class Program {
        static int Depth(int n) { if (n <= 0) return 0; return Depth(n - 1) + 1; }
        static void Main() { trace(Depth(3990)); }
    })",
     // The sanitizers' larger frames reach the stack limit first.
     !(ZOKA_UNDER_ASAN || ZOKA_UNDER_TSAN)},
    {"arguments of other kinds", R"(class Program {
        static int Half(int n) { return n / 2 - n % 2; }
        static long Wide(long n) { return n + 1; }
        static void Main() { long w = 7; double d = 2.5; object o = 9; int i = 4;
            trace(Half(w), Half(d), Half(o), Wide(i), Wide(3)); }
    })",
     false},
    {"a returned int from a long function", R"(class Program {
        static long Same(int n) { if (n > 0) return n; return Same(n + 1); }
        static void Main() { trace(Same(0 - 5)); }
    })",
     false},
    {"a member read", R"(class Program {
        static int k = 3;
        static int WithMember(int n) { if (n < 1) return k; return WithMember(n - 1) + 1; }
        static void Main() { trace(WithMember(4), WithMember(9)); }
    })",
     false},
    {"a host call", R"(using System;
    class Program {
        static int WithHost(int n) { if (n < 1) return Math.Abs(n - 5); return WithHost(n - 1) + 1; }
        static void Main() { trace(WithHost(4), WithHost(9)); }
    })",
     false},
    {"a callee that does not qualify", R"(class Program {
        static int Leaf(int n) { int m = n; return m; }
        static int Calls(int n) { if (n < 1) return Leaf(n); return Calls(n - 1) + 1; }
        static void Main() { trace(Calls(10)); }
    })",
     false},
    {"a body swapped between runs", kFib, true,
     [](SType& cls) {
         functionOf(cls, u"Fib").expr_runtime = functionOf(cls, u"Twice").expr_runtime;
     }},
    {"parameters renamed between runs", kFib, true,
     [](SType& cls) {
         SType::Function& f = functionOf(cls, u"Fib");
         f.setParameters({Ident::of(u"m")}, std::vector<TypeRef>(f.paramTypes()));
     }},
    {"the functions table changed between runs", kFib, true,
     [](SType& cls) {
         // A writing access moves the table's version, as a reload does.
         cls.functions.find(u"Fib");
     }},
};

TEST(IntegerFunctionTest, FormsGiveWhatTheCallsGive) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Outcome general = runTwice(c.source, true, c.between);
        const Outcome fast = runTwice(c.source, false, c.between);
        EXPECT_EQ(fast.text, general.text);
        EXPECT_EQ(general.answers, 0u);
        EXPECT_EQ(fast.answers != 0, c.answers) << fast.text;
    }
}

// A call's safe point is never skipped: while a stop scope is open every
// call must reach it, so no form answers, and once the flag is set the
// run stops as the calls' own evaluation stops.
TEST(IntegerFunctionTest, AnOpenStopScopeLeavesTheCallsTheirSafePoints) {
    std::atomic<bool> stop{false};
    const ScriptStopScope scope(stop);
    const Outcome general = runTwice(kFib, true, nullptr);
    const Outcome fast = runTwice(kFib, false, nullptr);
    EXPECT_EQ(fast.text, general.text);
    EXPECT_NE(fast.text.find("trace:288,987"), std::string::npos) << fast.text;
    EXPECT_EQ(fast.answers, 0u);
    stop = true;
    EXPECT_THROW(runTwice(kFib, false, nullptr), ScriptStopped);
}

}  // namespace
}  // namespace zoka::test
