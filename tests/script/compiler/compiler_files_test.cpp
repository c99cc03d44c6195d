// Files and classes: headers and bases, the NotScipt mark, members,
// properties, functions, and a file that fails as a whole.

#include <gtest/gtest.h>

#include "core/exception.h"
#include "core/utf.h"
#include "script/compiler/detail/messages.h"
#include "tests/script/compiler_test_util.h"
#include "tests/script/token_test_util.h"

namespace zoka::test {
namespace {

// Compiles short class sources into class types and checks the records that come out, or the
// errors raised and logged on the way. compileFile takes a source through the steps of a project
// by hand: tokens, class shells, names retagged as types, then the full compile. These steps share
// the env of the fixture, so classes compiled earlier in a test can serve as bases for later ones.
// failureOf runs the same path and keeps just the raised text, while the detailed errors go to the
// log, which has to be cleared between cases.
class FileTest : public ::testing::Test, public CompilerFixture {
protected:
    // The classes of a file compiled through the compiler itself, with the
    // class names already registered (as pass 1 of a project does).
    std::vector<TypeRef> compileFile(std::string_view source, bool registerShells = true) {
        TokenList list = tokens(source);
        if (registerShells) {
            // The source is tokenized before its classes are known, so their names need a second
            // look. Registering the shells and then retagging the same list lets a class name
            // itself or one further down, as in class A : B { } class B : A { }.
            env->File_PreCompileToken(u"f.cs", list);
            RetagTypeNames(list, env->tokenParser().types());
        }
        return env->compiler().FileCompile(*env, u"f.cs", list, false);
    }
    // The cast to a reference throws std::bad_cast for a type that is not a script class. The
    // record belongs to the class object, so callers hold the vector of types while they use the
    // reference.
    static SType& stypeOf(const TypeRef& t) { return dynamic_cast<ZLS_Type_Class&>(*t).stype(); }
    // The compiled classes are dropped; an empty text means that nothing was raised.
    std::string failureOf(std::string_view source) {
        return scriptErrorOf([&] { compileFile(source); });
    }
};

TEST_F(FileTest, HeadersAndBases) {
    // B and IC stay known to env, so the next source can name them without declaring them.
    compileFile("class B { } interface IC { }");
    const auto classes = compileFile("class A : B, IC { }");
    ASSERT_EQ(classes.size(), 1u);
    const auto& a = dynamic_cast<ZLS_Type_Class&>(*classes[0]);
    ASSERT_EQ(a.baseTypes().size(), 2u);
    EXPECT_EQ(a.baseTypes()[0]->keyword(), u"B");
    EXPECT_EQ(a.baseTypes()[1]->keyword(), u"IC");
    EXPECT_TRUE(a.compiled);
    // The first pass yields a shell only: D names B, yet its list of bases is still empty.
    const auto shells = env->compiler().FilePreCompile(*env, u"g.cs", tokens("class D : B { }"));
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_TRUE(dynamic_cast<ZLS_Type_Class&>(*shells[0]).baseTypes().empty());
    EXPECT_TRUE(
        dynamic_cast<ZLS_Type_Class&>(*compileFile("interface IX { }")[0]).stype().bInterface);
}

TEST_F(FileTest, NotSciptMarksTheRestOfTheFile) {
    EXPECT_TRUE(compileFile("[NotScipt] class A {} class B {}").empty());
    // The mark acts from its class onwards: C stands before it and is kept, D is marked, and E is
    // left out although it has no mark of its own. The qualified form counts as well.
    const auto classes = compileFile("class C {} [ZOKA.NotScipt] class D {} class E {}");
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0]->keyword(), u"C");
}

TEST_F(FileTest, NamespacesUsingLinesAndModifiers) {
    const auto classes = compileFile(
        "using System.Collections.Generic;\n"
        "namespace Game.Items { public sealed class A { } [Serializable] class B { } }");
    ASSERT_EQ(classes.size(), 2u);
    // The keyword is the bare class name, without the Game.Items prefix.
    EXPECT_EQ(classes[1]->keyword(), u"B");
}

TEST_F(FileTest, Members) {
    // One declaration with several names makes one record for each: int a, b = 2, c gives a, b and
    // c, and the default value stays with b.
    const auto classes = compileFile(
        "class A {\n"
        "  public static int Count = 3;\n"
        "  int x;\n"
        "  int a, b = 2, c;\n"
        "  const int K = 7;\n"
        "  public int Hp { get; private set; }\n"
        "  int Mp { get; set; } = 5;\n"
        "  string Name { get; }\n"
        "}");
    ASSERT_EQ(classes.size(), 1u);
    const SType& s = stypeOf(classes[0]);
    std::vector<std::string> names;
    for (const auto& [name, m] : s.members) names.push_back(utf16ToUtf8(name));
    // Comparing the whole list also fixes its order, which is that of declaration, with fields and
    // properties in one table.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Count", "x", "a", "b", "c", "K", "Hp", "Mp", "Name"}));
    const auto* count = s.members.find(u"Count");
    EXPECT_TRUE(count->bPublic && count->bStatic && count->expr_defvalue);
    const auto* x = s.members.find(u"x");
    EXPECT_FALSE(x->bPublic || x->bStatic || x->expr_defvalue);
    EXPECT_TRUE(s.members.find(u"b")->expr_defvalue && !s.members.find(u"c")->expr_defvalue);
    // A constant belongs to the class and not to an object, so const alone sets bStatic.
    EXPECT_TRUE(s.members.find(u"K")->bStatic);
    // Read-only is judged by the setter: a private one (Hp) or none (Name) sets bReadOnly, a plain
    // one (Mp) does not.
    EXPECT_TRUE(s.members.find(u"Hp")->bPublic && s.members.find(u"Hp")->bReadOnly);
    EXPECT_FALSE(s.members.find(u"Mp")->bReadOnly);
    EXPECT_TRUE(s.members.find(u"Mp")->expr_defvalue);
    EXPECT_TRUE(s.members.find(u"Name")->bReadOnly);
    EXPECT_EQ(s.members.find(u"x")->type->keyword(), u"int");
}

TEST_F(FileTest, FunctionRecords) {
    const auto classes = compileFile(
        "class A {\n"
        "  A() { }\n"
        "  public void Run(int n, List<int> l) { n = 1; }\n"
        "  static void F();\n"
        "  override public string G() { return \"g\"; }\n"
        "}");
    const SType& s = stypeOf(classes[0]);
    std::vector<std::string> names;
    for (const auto& [name, f] : s.functions) names.push_back(utf16ToUtf8(name));
    // The constructor is kept in the same table, under the name of its class.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Run", "F", "G"}));
    const auto* run = s.functions.find(u"Run");
    // Names and types are parallel lists: n goes with int at index 0, l with List<int> at index 1.
    EXPECT_EQ(run->paramNames(), (std::vector<Ident>{Ident::of(u"n"), Ident::of(u"l")}));
    ASSERT_EQ(run->paramTypes().size(), 2u);
    EXPECT_EQ(run->paramTypes()[0]->keyword(), u"int");
    EXPECT_EQ(run->paramTypes()[1]->keyword(), u"List<int>");
    EXPECT_TRUE(run->bPublic && !run->bStatic && run->expr_runtime);
    // F ends in a semicolon and has no body to compile, so expr_runtime stays null.
    EXPECT_TRUE(s.functions.find(u"F")->bStatic && !s.functions.find(u"F")->expr_runtime);
    EXPECT_FALSE(s.functions.find(u"A")->expr_runtime);  // an empty body
    EXPECT_TRUE(s.functions.find(u"G")->bPublic);
}

// A class compiled again keeps its object and handle and gets new records.
TEST_F(FileTest, RecompileReusesTheClass) {
    const auto first = compileFile("class A { int x; void F() { } }");
    env->RegType(first[0]);
    const auto second = compileFile("class A { int y; }");
    // first still holds the object, so equal addresses mean the same class and not reused memory.
    EXPECT_EQ(first[0].get(), second[0].get());
    EXPECT_FALSE(stypeOf(second[0]).members.contains(u"x"));
    EXPECT_TRUE(stypeOf(second[0]).members.contains(u"y"));
    // Records are replaced, not merged: the second source has no F, so none is left over.
    EXPECT_TRUE(stypeOf(second[0]).functions.empty());
}

TEST_F(FileTest, RaisedHeaderErrorsKeepTheirTexts) {
    std::vector<std::string> info;
    // compileFile works through env, so replacing it is enough to have the error texts delivered
    // to info.
    env = make<ZLS_Environment>(logger_,
                                [&](std::u16string_view s) { info.push_back(utf16ToUtf8(s)); });
    EXPECT_EQ(failureOf("class A { int 5; }"), "A:不可识别的表达式:TYPE|int|10@line1,pos10");
    EXPECT_EQ(info, std::vector<std::string>{"A:不可识别的表达式:TYPE|int|10@line1,pos10"});
    // The token named is the opening parenthesis at offset 16, not the parameter at fault.
    EXPECT_EQ(failureOf("class A { void F(int) { } }"),
              "A:不可识别的函数头参数:PUNCTUATION|(|16@line1,pos16");
    EXPECT_EQ(failureOf("class A { void F(int a, ) { } }"),
              "A:不可识别的函数头参数:PUNCTUATION|(|16@line1,pos16");
    EXPECT_EQ(failureOf("class A { void F() x }"),
              "f.cs:不可识别的函数表达式:IDENTIFIER|x|19@line1,pos19");
    // Members and functions are separate tables with unique keys: F twice in one of them is an
    // error, while a field F beside a function F compiles, as the last check shows.
    EXPECT_EQ(failureOf("class A { void F() { } void F() { } }"),
              "An item with the same key has already been added. Key: F");
    EXPECT_EQ(failureOf("class A { int F; string F; }"),
              "An item with the same key has already been added. Key: F");
    EXPECT_EQ(failureOf("class A { int F; void F() { } }"), "");
}

// Whatever fails in a file is logged, the rest of the file is still
// compiled so that its errors are logged too, and the file fails.
TEST_F(FileTest, AFileWithAnyErrorFails) {
    struct Bad {
        const char* source;
        std::vector<std::string> errors;
    };
    // Indices count tokens from the start of the file, also inside bodies: in the first case x is
    // token 8 and its = is token 9.
    const Bad cases[] = {
        {"class A { void F() { x = ; } void G() { y + ; } }",
         {"missing operand:= (9-9)", "表达式编译失败:x = (8-9)", "missing operand:+ (18-18)",
          "表达式编译失败:y + (17-18)"}},
        {"class A { int x = 1 +; }", {"missing operand:+ (7-7)", "A成员定义错误"}},
        {"class A { x = 1; }", {"unexpected token:x (3-3)"}},
        {"class A { Nope n; }", {"unexpected token:Nope (3-3)"}},
        {"class A { int P { get { return 1; } } }",
         {"property accessors cannot have bodies:{ return 1 ; } } (7-12)"}},
        {"class A { class B { } }", {"unexpected token:class (3-3)"}},
        {"class A { } x", {"unexpected token:x (4-4)"}},
        {"enum E { A, B }", {"unexpected token:enum (0-0)"}},
        {"class A : Nope { }", {"(ZLScript)类型未注册:Nope", "type is not registered:Nope (3-3)"}},
        {"class A Nope { }", {"unexpected token:Nope (2-2)"}},
        {"class A : A { }", {"a class cannot derive from itself:A (3-3)"}},
        {"class A : B { } class B : A { }", {"a class cannot derive from itself:A (9-9)"}},
        {"class A { void F() { }", {"f.cs 查找文件尾失败。"}},
        {"class A { int x = 1, ; }", {"unexpected token:, (7-7)"}},
    };
    for (const Bad& b : cases) {
        // The cases share one log and the whole list is compared, so texts left from the case
        // before would count as extra errors.
        clearLog();
        EXPECT_EQ(failureOf(b.source), "file did not compile: f.cs") << b.source;
        EXPECT_EQ(errors(), b.errors) << b.source;
    }
}

// A creation of a script class is checked once all classes are complete.
TEST_F(FileTest, ConstructorCallsOfScriptClasses) {
    EXPECT_EQ(runProject({"class Program { static void Main() { trace(new B(1).v); } }",
                          "class B { public int v; B(int x) { v = x; } }"}),
              "trace:1");
    // B takes one argument and gets none; C declares no constructor, so it takes none and gets
    // one.
    for (std::string_view bad : {"class Program { static void Main() { new B(); } }",
                                 "class Program { static void Main() { new C(1); } }"}) {
        clearLog();
        EXPECT_EQ(runProject({bad, "class B { B(int x) { } } class C { }"}), "<compile error>");
        ASSERT_EQ(errors().size(), 1u) << bad;
        // rfind with position 0 is a starts-with test; what follows the prefix is left open.
        EXPECT_EQ(errors()[0].rfind("no constructor takes this number of arguments:new ", 0), 0u);
    }
}

}  // namespace
}  // namespace zoka::test
