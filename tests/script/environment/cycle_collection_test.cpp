// Reference cycles scripts make are reclaimed by the cycle collector: the
// bytes in use stay flat however many rounds make and drop them.

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>

#include "core/sanitizers.h"
#include "script/environment/language_library.h"
#include "script/runtime/class_type.h"
#include "script/runtime/script_lock.h"
#include "script/runtime/stype.h"
#include "tests/script/compiler_test_util.h"

#if ZOKA_UNDER_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zoka::test {
namespace {

std::size_t bytesInUse() {
#if ZOKA_UNDER_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

class CycleCollectionTest : public CompilerFixture, public testing::Test {
protected:
    CycleCollectionTest() { registerLanguageLibrary(*env); }

    // Compiles `classes` with class Program { static void Round() { round } }.
    bool compile(const std::string& classes, const std::string& round) {
        const std::string source = "using System; using System.Collections;\n" + classes +
                                   "\nclass Program { static void Round() { " + round + " } }";
        ProjectMap project;
        project.set(u"a.cs", tokens(source));
        try {
            env->Project_Compile(project, true);
        } catch (const HostError&) {
            for (const std::string& e : errors()) ADD_FAILURE() << e;
            return false;
        }
        program_ = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
        return program_ != nullptr;
    }

    // `rounds` entries into Round, a collection after every `perFrame` (as
    // at the end of a frame); the bytes in use after the last collection.
    std::size_t run(int rounds, int perFrame = 1000) {
        for (int i = 0; i < rounds; ++i) {
            {
                const ScriptLock lock;
                program_->stype().StaticCall(*env->CreateContent(), u"Round", {}, nullptr);
            }
            if ((i + 1) % perFrame == 0) collectScriptCycles();
        }
        collectScriptCycles();
        return bytesInUse();
    }

    ZLS_Type_Class* program_ = nullptr;
};

TEST_F(CycleCollectionTest, ALambdaNamingAMemberStoredOnItsInstanceStaysFlatOverAMillionRounds) {
    ASSERT_TRUE(compile("class N { public int n; public Func<int> f; public N() { f = () => n; } }",
                        "N x = new N();"));
    const std::size_t warm = run(100000);
    const std::size_t after = run(900000);
    // A leak of the instance alone would be hundreds of megabytes.
    EXPECT_LT(after, warm + (1u << 20)) << warm << " -> " << after;
}

TEST_F(CycleCollectionTest, EveryCycleShapeIsReclaimed) {
    struct Case {
        const char* name;
        const char* classes;
        const char* round;
    } const cases[] = {
        {"an event handler on its instance",
         "class P { public Action changed; public int hits;"
         "  public P() { changed += OnChanged; } void OnChanged() { hits++; } }",
         "P p = new P(); p.changed();"},
        {"a method value cached on its instance",
         "class Counter { public int n; public void Bump() { n++; } }",
         "Counter c = new Counter(); Action a = c.Bump; a();"},
        {"an ArrayList added to itself", "", "ArrayList a = new ArrayList(); a.Add(a);"},
        {"two lists holding each other", "",
         "ArrayList a = new ArrayList(); ArrayList b = new ArrayList(); a.Add(b); b.Add(a);"},
        {"a lambda naming a member, stored on its instance",
         "class N { public int n = 2; public Func<int, int> f; public N() { f = x => x + n; } }",
         "N x = new N(); x.f(1);"},
        {"an instance ring through members", "class R { public R next; }",
         "R a = new R(); R b = new R(); a.next = b; b.next = a;"},
        {"an instance and the one its initialiser made, holding each other",
         "class Owned { public object owner; } class Owner { public Owned part = new Owned(); }",
         "Owner o = new Owner(); o.part.owner = o;"},
    };
    for (const Case& c : cases) {
        env = make<ZLS_Environment>(logger_, [](std::u16string_view) {});
        registerLanguageLibrary(*env);
        ASSERT_TRUE(compile(c.classes, c.round)) << c.name;
        const std::size_t warm = run(2000);
        const std::size_t after = run(20000);
        // Leaking even one object a round would be over a megabyte.
        EXPECT_LT(after, warm + (256u << 10)) << c.name << ": " << warm << " -> " << after;
    }
}

TEST_F(CycleCollectionTest, CyclesStillReachableStayAndWork) {
    ASSERT_TRUE(compile(
        "class Counter { public int n; public Action bump; public Counter() { bump = () => n++; } }"
        "class Keep { public static ArrayList all = new ArrayList();"
        "  public static int Sum() { int s = 0;"
        "    foreach (object o in all) if (o is Counter) s += ((Counter)o).n; return s; } }",
        "Counter c = new Counter(); Keep.all.Add(c); Keep.all.Add(Keep.all);"
        "foreach (object o in Keep.all) if (o is Counter) ((Counter)o).bump();"));
    run(50, 10);
    auto* keep = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Keep"));
    ASSERT_NE(keep, nullptr);
    const ScriptLock lock;
    const ValueRef sum = keep->stype().StaticCall(*env->CreateContent(), u"Sum", {}, nullptr);
    // Round k bumps the k counters kept so far.
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->value.asInt32(), 50 * 51 / 2);
}

TEST_F(CycleCollectionTest, AVariableSharedWithALiveLambdaKeepsItsCycleUntilTheLambdaGoes) {
    // The handler makes a cycle with its holder through the variable h, and
    // shares the variable state with the lambda the host keeps.
    ASSERT_TRUE(
        compile("class Holder { public Action a; }"
                "class Maker { public static Func<int> Make() {"
                "  Holder h = new Holder(); Holder other = h; ArrayList state = new ArrayList();"
                "  h.a = () => { state.Add(h); }; h.a(); h.a(); Func<int> f = () => state.Count; "
                "return f; } }",
                ""));
    auto* maker = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Maker"));
    ASSERT_NE(maker, nullptr);
    Ref<Delegate> count;
    {
        const ScriptLock lock;
        const ValueRef made =
            maker->stype().StaticCall(*env->CreateContent(), u"Make", {}, nullptr);
        ASSERT_TRUE(made);
        count = refCast<Delegate>(made->value.ref());
    }
    ASSERT_TRUE(count);
    // The first collection finds the host's lambda among the candidates and
    // keeps all it reaches; calling it then makes the list alone a
    // candidate, whose cycle the second one scans without the lambda.
    for (int i = 0; i < 2; ++i) {
        collectScriptCycles();
        const ScriptLock lock;
        EXPECT_EQ(count->invoke({}).asInt32(), 2) << i;
    }
    // Once the host lets go, the variable's last lambda is the cycle's.
    {
        const ScriptLock lock;
        count = nullptr;
    }
    EXPECT_GT(collectScriptCycles().freed, 0u);
}

}  // namespace
}  // namespace zoka::test
