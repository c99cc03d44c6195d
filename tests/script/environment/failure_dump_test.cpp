// The dump a failure leaves, whole: the variables and running expressions of
// each call content on the way to the failing expression, the innermost call
// first and each chain innermost expression first. Failures deep in
// expressions, in nested calls, in lambdas and in catch bodies show their
// whole path; a failure that a try caught leaves nothing behind for a later
// one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf.h"
#include "script/environment/language_library.h"
#include "tests/script/compiler_test_util.h"

namespace zoka::test {
namespace {

class FailureDumpTest : public CompilerFixture, public testing::Test {
protected:
    FailureDumpTest() { registerLanguageLibrary(*env); }

    struct Run {
        std::string error;   // the script error that ended Main
        std::string dump;    // the dump of Main's content after it
        std::string logged;  // the errors logged while it ran, one a line
    };

    // `program` (class Program) compiled, and Program.Main run once.
    Run run(const std::string& program) {
        ProjectMap project;
        project.set(u"a.cs", tokens(program));
        try {
            env->Project_Compile(project, true);
        } catch (const HostError&) {
            for (const std::string& e : errors()) ADD_FAILURE() << e;
            return {};
        }
        clearLog();
        auto* cls = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
        if (!cls) return {};
        Run r;
        const Ref<ZLS_Content> content = env->CreateContent();
        try {
            cls->stype().StaticCall(*content, u"Main", {}, nullptr);
            r.error = "<none>";
        } catch (const HostError& e) {
            r.error = utf16ToUtf8(e.message());
        }
        r.dump = utf16ToUtf8(content->Dump());
        for (const std::string& e : errors()) r.logged += e + "\n";
        return r;
    }
};

struct Case {
    const char* name;
    const char* program;
    const char* error;
    const char* dump;
    const char* logged;
};

TEST_F(FailureDumpTest, AFailureShowsItsWholePath) {
    const Case cases[] = {
        {"deep in an expression",
         "class Program {\n"
         "  static void Main() {\n"
         "    int x = 3;\n"
         "    int y = x + (x * (2 + x / (x - 3)));\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:x=<System.Int32>3\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(4-4)x / ( x - 3 ) \n"
         "<VEXO>:line(4-4)2 + x / ( x - 3 ) \n"
         "<VEXO>:line(4-4)x * ( 2 + x / ( x - 3 ) ) \n"
         "<VEXO>:line(4-4)x + ( x * ( 2 + x / ( x - 3 ) ) ) \n"
         "<VEXO>:line(4-4)int y = x + ( x * ( 2 + x / ( x - 3 ) ) ) \n"
         "<VEXO>:line(3-4)int x = 3 ; int y = .../ ( x - 3 ) ) ) \n"
         "DumpStack:\n",
         ""},
        {"deep in nested calls",
         "class Program {\n"
         "  static int Zero() { return 0; }\n"
         "  static int Div(int a, int b) {\n"
         "    int q = a / b;\n"
         "    return q;\n"
         "  }\n"
         "  static void Main() {\n"
         "    int x = 3;\n"
         "    int y = 1 + (x * 2 + Div(x, Zero()));\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Div\n"
         "V:a=<System.Int32>3\n"
         "V:b=<System.Int32>0\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:x=<System.Int32>3\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Div\n"
         "<VEXO>:line(4-4)a / b \n"
         "<VEXO>:line(4-4)int q = a / b \n"
         "<VEXO>:line(4-5)int q = a / b ; return q \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(9-9)Div ( x , Zero ( ) ) \n"
         "<VEXO>:line(9-9)x * 2 + Div ( x , Zero ( ) ) \n"
         "<VEXO>:line(9-9)1 + ( x * 2 + Div ( x , Zero ( ) ) ) \n"
         "<VEXO>:line(9-9)int y = 1 + ( x * 2 + Div ( x , Zero ( ) ) ) \n"
         "<VEXO>:line(8-9)int x = 3 ; int y = ...( x , Zero ( ) ) ) \n"
         "DumpStack:\n",
         ""},
        {"in a lambda",
         "using System;\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    int k = 2;\n"
         "    Func<int, int> f = v => 10 / (v - k);\n"
         "    int r = 1 + f(2);\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:k=<System.Int32>2\n"
         "V:f=<System.Func`2[System.Int32,System.Int32]>System.Func`2[System.Int32,System.Int32]\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(6-6)f ( 2 ) \n"
         "<VEXO>:line(6-6)1 + f ( 2 ) \n"
         "<VEXO>:line(6-6)int r = 1 + f ( 2 ) \n"
         "<VEXO>:line(4-6)int k = 2 ; Func<int,int> f = ...r = 1 + f ( 2 ) \n"
         "DumpStack:\n",
         "Dump Call lambda in:Program::\n"
         "DumpValue:(a.cs)Program:\n"
         "V:k=<System.Int32>2\n"
         "V:v=<System.Int32>2\n"
         "DumpStack:(a.cs)Program:\n"
         "<VEXO>:line(5-5)10 / ( v - k ) \n"
         "\n"},
        {"in a catch body",
         "using System;\n"
         "class Program {\n"
         "  static int Read(string s) { return 1 + int.Parse(s); }\n"
         "  static void Main() {\n"
         "    int zero = 0;\n"
         "    try {\n"
         "      int a = Read(\"x\") / zero;\n"
         "    } catch (FormatException e) {\n"
         "      int b = 2 + int.Parse(\"y\");\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Input string was not in a correct format.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:zero=<System.Int32>0\n"
         "V:e=<System.FormatException>System.FormatException: Input string was not in a correct "
         "format.\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(9-9)int . Parse ( \"y\" ) \n"
         "<VEXO>:line(9-9)2 + int . Parse ( \"y\" ) \n"
         "<VEXO>:line(9-9)int b = 2 + int . Parse ( \"y\" ) \n"
         "<VEXO>:line(8-10){ int b = 2 + int . Parse ( \"y\" ) ; } \n"
         "<VEXO>:line(6-10)try { int a = Read ( \"x\" ...int . Parse ( \"y\" ) ; } \n"
         "<VEXO>:line(5-10)int zero = 0 ; try { int ...int . Parse ( \"y\" ) ; } \n"
         "DumpStack:\n",
         ""},
        {"in a try body no clause takes",
         "using System;\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    int zero = 0;\n"
         "    try {\n"
         "      if (zero == 0) { int a = 1 / zero; }\n"
         "    } catch (FormatException e) {\n"
         "      zero = 1;\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:zero=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(6-6)1 / zero \n"
         "<VEXO>:line(6-6)int a = 1 / zero \n"
         "<VEXO>:line(6-6){ int a = 1 / zero ; } \n"
         "<VEXO>:line(6-6)if ( zero == 0 ) { int a = 1 / zero ; } \n"
         "<VEXO>:line(5-9)try { if ( zero == 0 ) ...e ) { zero = 1 ; } \n"
         "<VEXO>:line(4-9)int zero = 0 ; try { if ...e ) { zero = 1 ; } \n"
         "DumpStack:\n",
         ""},
        {"after caught errors",
         "using System;\n"
         "using System.Collections.Generic;\n"
         "class Program {\n"
         "  static int Div(int a, int b) { return a / b; }\n"
         "  static void Main() {\n"
         "    int caught = 0;\n"
         "    for (int i = 0; i < 3; i++) {\n"
         "      try {\n"
         "        int a = 10 + Div(10, i - 1);\n"
         "      } catch (NullReferenceException e) {\n"
         "        caught = caught + 1;\n"
         "      }\n"
         "    }\n"
         "    List<int> l = new List<int>();\n"
         "    l.Add(0);\n"
         "    try {\n"
         "      l.ForEach(v => caught = caught / v);\n"
         "    } catch (NullReferenceException e) {\n"
         "      caught = caught + 1;\n"
         "    }\n"
         "    int c = caught / (caught - 2);\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:caught=<System.Int32>2\n"
         "V:l=<System.Collections.Generic.List`1[System.Int32]>System.Collections.Generic.List`1["
         "System.Int32]\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(21-21)caught / ( caught - 2 ) \n"
         "<VEXO>:line(21-21)int c = caught / ( caught - 2 ) \n"
         "<VEXO>:line(6-21)int caught = 0 ; for ( int ...= caught / ( caught - 2 ) \n"
         "DumpStack:\n",
         "Dump Call lambda in:Program::\n"
         "DumpValue:(a.cs)Program:\n"
         "V:caught=<System.Int32>1\n"
         "V:v=<System.Int32>0\n"
         "DumpStack:(a.cs)Program:\n"
         "<VEXO>:line(17-17)caught / v \n"
         "<VEXO>:line(17-17)caught = caught / v \n"
         "<VEXO>:line(17-17)caught = caught / v \n"
         "\n"},
    };
    for (const Case& c : cases) {
        const Run r = run(c.program);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.dump, c.dump) << c.name;
        EXPECT_EQ(r.logged, c.logged) << c.name;
    }
}

// The statements of Main in a program with a few helpers, one a line.
std::string programWith(const std::vector<std::string>& statements) {
    std::string text =
        "using System;\n"
        "using System.Collections.Generic;\n"
        "class Box {\n"
        "  public int n;\n"
        "  public static int total;\n"
        "  public List<int> items = new List<int>();\n"
        "  public int Get(int i) { return items[i]; }\n"
        "}\n"
        "class Program {\n"
        "  static int Fail(string s) { return int.Parse(s); }\n"
        "  static void Main() {\n";
    for (const std::string& s : statements) text += "    " + s + "\n";
    return text + "  }\n}\n";
}

struct StatementCase {
    const char* name;
    std::vector<std::string> statements;
    const char* error;
    const char* dump;
    const char* logged;
};

// Each kind of expression on the way to a failure shows, in order, also when
// a fast path began the evaluation.
TEST_F(FailureDumpTest, EveryKindOfNodeOnThePathShows) {
    const StatementCase cases[] = {
        {"members, indexers and an assignment used as a value",
         {"Box b = new Box();", "b.items.Add(1);", "int[] a = new int[2];", "a[0] += b.Get(0);",
          "b.n += b.items[0] + Fail(\"2\") * 0;", "int v = (a[1] = b.Get(5));"},
         "Index was out of range. Must be non-negative and less than the size of the collection.\n"
         "Parameter name: index",
         "DumpValue:(a.cs)Box:Get\n"
         "V:i=<System.Int32>5\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:b=<ZOKA.SType>ZOKA.SInstance\n"
         "V:a=<System.Int32[]>System.Int32[]\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Box:Get\n"
         "<VEXO>:line(7-7)items [ i ] \n"
         "<VEXO>:line(7-7)return items [ i ] \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(17-17)b . Get ( 5 ) \n"
         "<VEXO>:line(17-17)a [ 1 ] = b . Get ( 5 ) \n"
         "<VEXO>:line(17-17)a [ 1 ] = b . Get ( 5 ) \n"
         "<VEXO>:line(17-17)int v = ( a [ 1 ] = b . Get ( 5 ) ) \n"
         "<VEXO>:line(12-17)Box b = new Box ( ) ; ...= b . Get ( 5 ) ) \n"
         "DumpStack:\n",
         ""},
        {"a conditional in a comparison in a condition",
         {"int i = 0;", "bool ok = i < 1 && (i + 1 > 0 ? Fail(\"y\") > 0 : false);"},
         "Input string was not in a correct format.",
         "DumpValue:(a.cs)Program:Fail\n"
         "V:s=<System.String>y\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:i=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Fail\n"
         "<VEXO>:line(10-10)int . Parse ( s ) \n"
         "<VEXO>:line(10-10)return int . Parse ( s ) \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(13-13)Fail ( \"y\" ) \n"
         "<VEXO>:line(13-13)Fail ( \"y\" ) > 0 \n"
         "<VEXO>:line(13-13)i + 1 > 0 ? Fail ( \"y\" ) > 0 : false \n"
         "<VEXO>:line(13-13)i < 1 && ( i + 1 > 0 ? Fail ( \"y\" ) > 0 : false ) \n"
         "<VEXO>:line(13-13)bool ok = i < 1 && ( ...( \"y\" ) > 0 : false ) \n"
         "<VEXO>:line(12-13)int i = 0 ; bool ok = ...( \"y\" ) > 0 : false ) \n"
         "DumpStack:\n",
         ""},
        {"a concatenation onto a variable in a loop",
         {"string s = \"\";",
          "for (int i = 0; i < 3; i++) { s = s + Fail(i < 2 ? \"1\" : \"z\"); }"},
         "Input string was not in a correct format.",
         "DumpValue:(a.cs)Program:Fail\n"
         "V:s=<System.String>z\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:s=<System.String>11\n"
         "V:i=<System.Int32>2\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Fail\n"
         "<VEXO>:line(10-10)int . Parse ( s ) \n"
         "<VEXO>:line(10-10)return int . Parse ( s ) \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(13-13)Fail ( i < 2 ? \"1\" : \"z\" ) \n"
         "<VEXO>:line(13-13)s + Fail ( i < 2 ? \"1\" : \"z\" ) \n"
         "<VEXO>:line(13-13)s = s + Fail ( i < 2 ? \"1\" : \"z\" ) \n"
         "<VEXO>:line(13-13)for ( int i = 0 ; i ...2 ? \"1\" : \"z\" ) ; } \n"
         "<VEXO>:line(12-13)string s = \"\" ; for ( int ...2 ? \"1\" : \"z\" ) ; } \n"
         "DumpStack:\n",
         ""},
        {"a while condition in a foreach",
         {"List<string> names = new List<string>();", "names.Add(\"1\");", "names.Add(\"q\");",
          "int total = 0;", "foreach (string n in names) { while (total < Fail(n)) { total++; } }"},
         "Input string was not in a correct format.",
         "DumpValue:(a.cs)Program:Fail\n"
         "V:s=<System.String>q\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:names=<System.Collections.Generic.List`1[System.String]>System.Collections.Generic."
         "List`1[System.String]\n"
         "V:total=<System.Int32>1\n"
         "V:n=<System.String>q\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Fail\n"
         "<VEXO>:line(10-10)int . Parse ( s ) \n"
         "<VEXO>:line(10-10)return int . Parse ( s ) \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(16-16)Fail ( n ) \n"
         "<VEXO>:line(16-16)total < Fail ( n ) \n"
         "<VEXO>:line(16-16)while ( total < Fail ( n ) ) { total ++ ; } \n"
         "<VEXO>:line(16-16)foreach ( string n in names ) { ...) ) { total ++ ; } } \n"
         "<VEXO>:line(12-16)List<string> names = new List<string> ( ) ; ...) ) { total ++ ; } } \n"
         "DumpStack:\n",
         ""},
        {"a catch body in a lambda",
         {"Func<string, int> f = t => { try { return Fail(t); } catch (FormatException e) { "
          "return Fail(t + \"!\") * 2; } };",
          "int r = f(\"w\") + 1;"},
         "Input string was not in a correct format.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:f=<System.Func`2[System.String,System.Int32]>System.Func`2[System.String,System.Int32]"
         "\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(13-13)f ( \"w\" ) \n"
         "<VEXO>:line(13-13)f ( \"w\" ) + 1 \n"
         "<VEXO>:line(13-13)int r = f ( \"w\" ) + 1 \n"
         "<VEXO>:line(12-13)Func<string,int> f = t => { try { ...r = f ( \"w\" ) + 1 \n"
         "DumpStack:\n",
         "Dump Call lambda in:Program::\n"
         "DumpValue:(a.cs)Program:Fail\n"
         "V:s=<System.String>w!\n"
         "DumpValue:(a.cs)Program:\n"
         "V:t=<System.String>w\n"
         "V:e=<System.FormatException>System.FormatException: Input string was not in a correct "
         "format.\n"
         "DumpStack:(a.cs)Program:Fail\n"
         "<VEXO>:line(10-10)int . Parse ( s ) \n"
         "<VEXO>:line(10-10)return int . Parse ( s ) \n"
         "DumpStack:(a.cs)Program:\n"
         "<VEXO>:line(12-12)Fail ( t + \"!\" ) \n"
         "<VEXO>:line(12-12)Fail ( t + \"!\" ) * 2 \n"
         "<VEXO>:line(12-12)return Fail ( t + \"!\" ) * 2 \n"
         "<VEXO>:line(12-12)try { return Fail ( t ) ; ...t + \"!\" ) * 2 ; } \n"
         "\n"},
        {"static members, steps and negation",
         {"int k = 1;", "k++;", "Box.total += k;", "Box.total += -(k + Fail(\"n\"));"},
         "Input string was not in a correct format.",
         "DumpValue:(a.cs)Program:Fail\n"
         "V:s=<System.String>n\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:k=<System.Int32>2\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Fail\n"
         "<VEXO>:line(10-10)int . Parse ( s ) \n"
         "<VEXO>:line(10-10)return int . Parse ( s ) \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(15-15)Fail ( \"n\" ) \n"
         "<VEXO>:line(15-15)k + Fail ( \"n\" ) \n"
         "<VEXO>:line(15-15)- ( k + Fail ( \"n\" ) ) \n"
         "<VEXO>:line(15-15)Box . total += - ( k + Fail ( \"n\" ) ) \n"
         "<VEXO>:line(12-15)int k = 1 ; k ++ ; ...( k + Fail ( \"n\" ) ) \n"
         "DumpStack:\n",
         ""},
        {"a thrown exception after caught ones",
         {"int caught = 0;", "try { Fail(\"a\"); } catch (FormatException e) { caught++; }",
          "try { new Box().Get(3); } catch (ArgumentOutOfRangeException e) { caught++; }",
          "if (caught == 2) { throw new InvalidOperationException(\"after \" + caught); }"},
         "after 2",
         "DumpValue:(a.cs)Program:Main\n"
         "V:caught=<System.Int32>2\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(15-15)throw new InvalidOperationException ( \"after \" + caught ) \n"
         "<VEXO>:line(15-15)if ( caught == 2 ) { throw new InvalidOperationException ( \"after \" "
         "+ caught ) ; } \n"
         "<VEXO>:line(12-15)int caught = 0 ; try { Fail ...InvalidOperationException ( \"after \" "
         "+ caught ) ; } \n"
         "DumpStack:\n",
         ""},
    };
    for (const StatementCase& c : cases) {
        const Run r = run(programWith(c.statements));
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.dump, c.dump) << c.name;
        EXPECT_EQ(r.logged, c.logged) << c.name;
    }
}

}  // namespace
}  // namespace zoka::test
