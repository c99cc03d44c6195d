// What a lambda keeps of the content it is made in: the variables its body
// names, and its instance only when a name may reach it. A lambda stored on
// its own instance that needs nothing of it must not keep it alive.

#include <gtest/gtest.h>

#include <string>

#include "core/utf.h"
#include "script/environment/language_library.h"
#include "script/runtime/class_type.h"
#include "script/runtime/stype.h"
#include "tests/script/compiler_test_util.h"

namespace zoka::test {
namespace {

class LambdaCapturesTest : public CompilerFixture, public testing::Test {
protected:
    LambdaCapturesTest() { registerLanguageLibrary(*env); }

    // Compiles `members` into class N (with an int member n and a field f),
    // makes one instance through Program.Make and gives how many owners the
    // instance has once only the test holds it.
    std::int32_t ownersOfMade(const std::string& constructorBody) {
        const std::string source =
            "using System; class N { public int n = 4; public Func<int, int> f;\n"
            "  public N() { " +
            constructorBody +
            " } }\n"
            "class Program { static N Make() { return new N(); } }";
        ProjectMap project;
        project.set(u"a.cs", tokens(source));
        try {
            env->Project_Compile(project, true);
        } catch (const HostError&) {
            for (const std::string& e : errors()) ADD_FAILURE() << e;
            return -1;
        }
        auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
        if (!program) return -1;
        Ref<SInstance> made;
        {
            ValueRef r = program->stype().StaticCall(*env->CreateContent(), u"Make", {}, nullptr);
            made = Ref<SInstance>(r ? r->value.as<SInstance>() : nullptr);
        }
        if (!made) return -1;
        const std::int32_t owners = made->useCount();
        // A lambda that holds its instance is a cycle: break it.
        if (ValueRef* f = made->member.find(u"f")) (*f)->value = Var();
        return owners;
    }
};

TEST_F(LambdaCapturesTest, ALambdaHoldsItsInstanceOnlyWhenANameMayReachIt) {
    struct Case {
        const char* constructorBody;
        std::int32_t owners;  // 1: only the test; 2: the stored lambda as well
    } const cases[] = {
        {"f = x => 1;", 1},
        {"f = x => x + 1;", 1},                     // its own parameter
        {"f = (int n) => n * 2;", 1},               // a parameter named like a member
        {"int k = 3; f = x => x + k;", 1},          // a local of the constructor
        {"f = x => { int y = x; return y; };", 1},  // its own local
        {"f = x => Math.Abs(x);", 1},               // a host type's function
        {"f = x => x + n;", 2},                     // a member
        {"f = x => this.n;", 2},
        {"f = x => { Func<int> g = () => n; return g(); };", 2},  // in a nested lambda
    };
    for (const Case& c : cases) {
        env = make<ZLS_Environment>(logger_, [](std::u16string_view) {});
        registerLanguageLibrary(*env);
        EXPECT_EQ(ownersOfMade(c.constructorBody), c.owners) << c.constructorBody;
    }
}

TEST_F(LambdaCapturesTest, KeptVariablesAreSharedWithTheirScope) {
    EXPECT_EQ(runProgram(R"(using System;
        class C {
            public int n = 10;
            public Func<int, int> Adder() { return x => x + n; }
            public Func<int, int> Shadow() { return n => n; }
        }
        class Program { static void Main() {
            int x = 1;
            Func<int> f = () => x;
            x = 2;
            Action bump = () => x += 5;
            bump();
            Func<int> inner = () => { Func<int> g = () => x * 2; return g(); };
            C c = new C();
            Func<int, int> add = c.Adder();
            Func<int, int> shadow = c.Shadow();
            c.n = 20;
            trace(f(), x, inner(), add(1), shadow(3));
        } })"),
              "trace:7,7,14,21,3");
}

}  // namespace
}  // namespace zoka::test
