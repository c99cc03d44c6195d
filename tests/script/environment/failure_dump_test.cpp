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

// Each test compiles a script, runs Program.Main and compares up to three texts: the message Main
// ended with, the dump of the content Main was called from, and what was logged meanwhile. run()
// does the work, and expectQuietRun() repeats it on a content without debugging. Most dumps are
// compared whole, so a change to how tokens are spaced, line ranges are counted or long
// expressions are shortened shows up in many cases at once.
class FailureDumpTest : public CompilerFixture, public testing::Test {
protected:
    // The library goes in with the constructor, before run() turns a program into tokens, because
    // the tokenizer tags a name as a type by what is registered at that moment.
    FailureDumpTest() { registerLanguageLibrary(*env); }

    struct Run {
        std::string error;   // the script error that ended Main
        std::string dump;    // the dump of Main's content after it
        std::string logged;  // the errors logged while it ran, one a line
    };

    // `program` (class Program) compiled, and Program.Main run once from a
    // content with debugging on or off.
    Run run(const std::string& program, bool debug = true) {
        // The program is the one file a.cs of its project, which is why the dumps name (a.cs)
        // before the class. A test compiles many programs in the same environment, and each one
        // brings its own Program, so the lookup below has to find the latest.
        ProjectMap project;
        project.set(u"a.cs", tokens(program));
        try {
            env->Project_Compile(project, true);
        } catch (const HostError&) {
            // The compiler's messages are reported here because the caller gets just an empty Run,
            // from which nobody could tell what was wrong with the script.
            for (const std::string& e : errors()) ADD_FAILURE() << e;
            return {};
        }
        // Drops what compiling logged, so that Run::logged holds the errors of the run alone. It
        // has to happen before the call: cleared afterwards, the log would lose the dump that a
        // failing lambda writes while Main runs.
        clearLog();
        auto* cls = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
        if (!cls) return {};
        Run r;
        // CreateContent() gives a content with debugging on, so the quiet one is built directly
        // with false. The Ref is held outside the try block because the content must outlive the
        // failed call: its dump is taken after the exception was caught.
        const Ref<ZLS_Content> content =
            debug ? env->CreateContent() : make<ZLS_Content>(Ref<IZLS_Environment>(env), false);
        try {
            cls->stype().StaticCall(*content, u"Main", {}, nullptr);
            // Reached when Main returns without a failure. Tests that want to see computed values
            // let the script throw an exception with the values as its message, so these arrive in
            // error too.
            r.error = "<none>";
        } catch (const HostError& e) {
            r.error = utf16ToUtf8(e.message());
        }
        // The exception has already left StaticCall here, so the variables and paths of the nested
        // calls must still be reachable from this content although those calls have ended.
        r.dump = utf16ToUtf8(content->Dump());
        // A message that itself ends in a newline gets a second one here, which is why the
        // expected log of a failed lambda closes with an empty line.
        for (const std::string& e : errors()) r.logged += e + "\n";
        return r;
    }

    // `program` run with debugging off ends with `error` and logs `logged`,
    // and its dump shows nothing.
    void expectQuietRun(const std::string& program, const std::string& error,
                        const std::string& logged, const char* name) {
        const Run quiet = run(program, false);
        EXPECT_EQ(quiet.error, error) << name;
        // With debugging off the dump is this bare heading: no variables, no path and not even a
        // DumpStack line. The error must still be the one the caller names, so the setting may
        // change what is recorded but not how the script runs.
        EXPECT_EQ(quiet.dump, "DumpValue:\n") << name;
        // A failing lambda logs a dump of its own in this mode as well, so the log can hold
        // variables and a path while the content's dump shows none.
        EXPECT_EQ(quiet.logged, logged) << name;
    }
};

// One whole script with everything its run must leave behind. The name is no part of the script;
// it is printed with a mismatch to tell which case failed.
struct Case {
    const char* name;
    const char* program;
    const char* error;
    // The variables come first, under headings of the form DumpValue:(file)Class:Method, with one
    // V: line for each variable: its type in angle brackets, then its value, or nothing for null.
    // A bare DumpValue: closes that half. The paths follow in the same order of calls under
    // DumpStack headings, closed by a bare DumpStack:. In line(4-5) the numbers are the first and
    // last source line of the expression.
    const char* dump;
    const char* logged;
};

// In the first case x is 3, so x - 3 is 0 and the division fails. The subtraction itself had
// finished, so the path begins with x / ( x - 3 ), and each further line is the expression around
// the one before it, up to the statements of Main. y is not among the variables, because its
// initial value was never produced. A division by zero carries the null reference message in these
// scripts.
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
    // The cases share one environment and run one after the other, each ending in a failure, so a
    // dump must also be free of what the programs before it left.
    for (const Case& c : cases) {
        const Run r = run(c.program);
        EXPECT_EQ(r.error, c.error) << c.name;
        // In the case after caught errors, Div(10, i - 1) fails at i = 1 and is caught, which
        // makes caught 1. The lambda then fails on the 0 in the list and is caught, which makes it
        // 2, and caught / ( caught - 2 ) divides by zero. The dump must hold this last path alone,
        // without a section for Div and without a line for either try.
        EXPECT_EQ(r.dump, c.dump) << c.name;
        // A lambda's inside does not join the dump of its caller: Main's path starts at f ( 2 ),
        // and the variables and path within the lambda are logged instead. The log is written even
        // if the script catches the error afterwards, as the last case shows with caught=1 and
        // v=0.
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
    // One line for each statement ties its place in the list to its line number, so a statement
    // must not hold a newline of its own, or the ones after it would move.
    for (const std::string& s : statements) text += "    " + s + "\n";
    return text + "  }\n}\n";
}

// The statements of Main stand here in place of a whole program, and programWith() puts them
// between the helpers and the closing braces. The expected texts mean the same as in Case.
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
    // In the first case the list holds one item, so b.Get(0) works and b.Get(5) fails inside Get,
    // whose section comes first with i=5. In the second, i is 0, so i < 1 and i + 1 > 0 both hold,
    // Fail("y") really runs, and the path leads through its comparison, the conditional and the
    // &&. In the concatenation, two good rounds make s 11 before the third passes "z", and the
    // failed assignment leaves s at 11.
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
    // In the foreach case the name "1" lets the while run once, so total is 1 and 1 < 1 ends it;
    // then "q" fails in the condition, with total=1 and n=q in the dump. There, as in the
    // concatenation loop, the failing call site had already been called with success, so its path
    // must be complete on a later call too.
    for (const StatementCase& c : cases) {
        const Run r = run(programWith(c.statements));
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.dump, c.dump) << c.name;
        // For the catch body in a lambda the log has two sections. Fail("w") is caught inside the
        // lambda, then Fail("w!") fails in the catch body, so Fail comes first with s=w! and the
        // lambda follows with t=w and the caught e. Main's dump begins at f ( "w" ) and shows
        // neither of them.
        EXPECT_EQ(r.logged, c.logged) << c.name;
    }
}

// The path through statements: blocks, ifs, loops, tries, catch bodies,
// lambdas and calls nested in each other, after flow codes and caught
// failures. Without debugging the run fails the same way, logs the same and
// leaves nothing on the content.
TEST_F(FailureDumpTest, StatementPathsWithAndWithoutDebugging) {
    const Case cases[] = {
        {"a division in blocks in a for in an if in a while",
         "class Program {\n"
         "  static void Main() {\n"
         "    int total = 0;\n"
         "    int i = 0;\n"
         "    while (i < 3) {\n"
         "      if (i == 2) {\n"
         "        for (int j = 0; j < 4; j++) {\n"
         "          {\n"
         "            {\n"
         "              total = total + 10 / (j - 1);\n"
         "            }\n"
         "          }\n"
         "        }\n"
         "      }\n"
         "      i++;\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:total=<System.Int32>-10\n"
         "V:i=<System.Int32>2\n"
         "V:j=<System.Int32>1\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(10-10)10 / ( j - 1 ) \n"
         "<VEXO>:line(10-10)total + 10 / ( j - 1 ) \n"
         "<VEXO>:line(10-10)total = total + 10 / ( j - 1 ) \n"
         "<VEXO>:line(7-13)for ( int j = 0 ; j ...j - 1 ) ; } } } \n"
         "<VEXO>:line(6-14)if ( i == 2 ) { for ...- 1 ) ; } } } } \n"
         "<VEXO>:line(6-15)if ( i == 2 ) { for ...) ; } } } } i ++ \n"
         "<VEXO>:line(5-16)while ( i < 3 ) { if ...} } } } i ++ ; } \n"
         "<VEXO>:line(3-16)int total = 0 ; int i = ...} } } } i ++ ; } \n"
         "DumpStack:\n",
         ""},
        {"a call in a for condition",
         "class Program {\n"
         "  static int Bad(int v) { return 10 / v; }\n"
         "  static void Main() {\n"
         "    int s = 0;\n"
         "    for (int a = 0; a < 2; a++) { s += a; }\n"
         "    {\n"
         "      for (int k = 3; Bad(k - 1) > 0; k--) {\n"
         "        s += k;\n"
         "      }\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Bad\n"
         "V:v=<System.Int32>0\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:s=<System.Int32>6\n"
         "V:k=<System.Int32>1\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Bad\n"
         "<VEXO>:line(2-2)10 / v \n"
         "<VEXO>:line(2-2)return 10 / v \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(7-7)Bad ( k - 1 ) \n"
         "<VEXO>:line(7-7)Bad ( k - 1 ) > 0 \n"
         "<VEXO>:line(7-9)for ( int k = 3 ; Bad ...-- ) { s += k ; } \n"
         "<VEXO>:line(4-10)int s = 0 ; for ( int ...) { s += k ; } } \n"
         "DumpStack:\n",
         ""},
        {"a for step",
         "class Program {\n"
         "  static void Main() {\n"
         "    int s = 0;\n"
         "    if (s == 0)\n"
         "      for (int k = 2; k < 9; k = k + 1 + 0 / (k - 4)) s = s + k;\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:s=<System.Int32>9\n"
         "V:k=<System.Int32>4\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(5-5)0 / ( k - 4 ) \n"
         "<VEXO>:line(5-5)k + 1 + 0 / ( k - 4 ) \n"
         "<VEXO>:line(5-5)k = k + 1 + 0 / ( k - 4 ) \n"
         "<VEXO>:line(5-5)for ( int k = 2 ; k ...4 ) ) s = s + k \n"
         "<VEXO>:line(4-5)if ( s == 0 ) for ( ...4 ) ) s = s + k \n"
         "<VEXO>:line(3-5)int s = 0 ; if ( s ...4 ) ) s = s + k \n"
         "DumpStack:\n",
         ""},
        {"a condition in an else-if chain",
         "class Program {\n"
         "  static void Main() {\n"
         "    int x = 4;\n"
         "    if (x < 0) {\n"
         "      x = 1;\n"
         "    } else if (x < 2) {\n"
         "      x = 2;\n"
         "    } else if (x / (x - 4) > 1) {\n"
         "      x = 3;\n"
         "    } else {\n"
         "      x = 5;\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:x=<System.Int32>4\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(8-8)x / ( x - 4 ) \n"
         "<VEXO>:line(8-8)x / ( x - 4 ) > 1 \n"
         "<VEXO>:line(8-12)if ( x / ( x - 4 ...} else { x = 5 ; } \n"
         "<VEXO>:line(6-12)if ( x < 2 ) { x ...} else { x = 5 ; } \n"
         "<VEXO>:line(4-12)if ( x < 0 ) { x ...} else { x = 5 ; } \n"
         "<VEXO>:line(3-12)int x = 4 ; if ( x ...} else { x = 5 ; } \n"
         "DumpStack:\n",
         ""},
        {"an else part that is one statement",
         "class Program {\n"
         "  static void Main() {\n"
         "    int x = 4;\n"
         "    int y = 0;\n"
         "    if (x < 0)\n"
         "      y = 1;\n"
         "    else\n"
         "      y = x / y;\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:x=<System.Int32>4\n"
         "V:y=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(8-8)x / y \n"
         "<VEXO>:line(8-8)y = x / y \n"
         "<VEXO>:line(5-8)if ( x < 0 ) y = 1 ; else y = x / y \n"
         "<VEXO>:line(3-8)int x = 4 ; int y = ...1 ; else y = x / y \n"
         "DumpStack:\n",
         ""},
        {"an if whose condition is no bool",
         "class Program {\n"
         "  static void Main() {\n"
         "    object o = 5;\n"
         "    int n = 0;\n"
         "    while (n < 2) {\n"
         "      n++;\n"
         "      if (o) { n = 9; }\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Specified cast is not valid.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:o=<System.Object>5\n"
         "V:n=<System.Int32>1\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(7-7)if ( o ) { n = 9 ; } \n"
         "<VEXO>:line(6-7)n ++ ; if ( o ) { n = 9 ; } \n"
         "<VEXO>:line(5-8)while ( n < 2 ) { n ...) { n = 9 ; } } \n"
         "<VEXO>:line(3-8)object o = 5 ; int n = ...) { n = 9 ; } } \n"
         "DumpStack:\n",
         ""},
        {"a do-while condition",
         "class Program {\n"
         "  static void Main() {\n"
         "    int n = 3;\n"
         "    do {\n"
         "      n--;\n"
         "    } while (10 / n > 0);\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:n=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(6-6)10 / n \n"
         "<VEXO>:line(6-6)10 / n > 0 \n"
         "<VEXO>:line(4-6)do { n -- ; } while ( 10 / n > 0 ) \n"
         "<VEXO>:line(3-6)int n = 3 ; do { n -- ; } while ( 10 / n > 0 ) \n"
         "DumpStack:\n",
         ""},
        {"a foreach body",
         "using System.Collections.Generic;\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    List<int> xs = new List<int>();\n"
         "    xs.Add(2); xs.Add(1); xs.Add(0);\n"
         "    int s = 0;\n"
         "    foreach (int v in xs) {\n"
         "      int w = v * 2;\n"
         "      if (w >= 0) {\n"
         "        s += 8 / w;\n"
         "      }\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:xs=<System.Collections.Generic.List`1[System.Int32]>System.Collections.Generic.List`1["
         "System.Int32]\n"
         "V:s=<System.Int32>6\n"
         "V:v=<System.Int32>0\n"
         "V:w=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(10-10)8 / w \n"
         "<VEXO>:line(10-10)s += 8 / w \n"
         "<VEXO>:line(9-11)if ( w >= 0 ) { s += 8 / w ; } \n"
         "<VEXO>:line(8-11)int w = v * 2 ; if ...{ s += 8 / w ; } \n"
         "<VEXO>:line(7-12)foreach ( int v in xs ) { ...s += 8 / w ; } } \n"
         "<VEXO>:line(4-12)List<int> xs = new List<int> ( ) ; ...s += 8 / w ; } } \n"
         "DumpStack:\n",
         ""},
        {"a foreach over null",
         "using System.Collections.Generic;\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    List<int> xs = null;\n"
         "    int s = 1;\n"
         "    {\n"
         "      foreach (int v in xs) { s += v; }\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:xs=<System.Collections.Generic.List`1[System.Int32]>\n"
         "V:s=<System.Int32>1\n"
         "V:v=<System.Int32>\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(7-7)foreach ( int v in xs ) { s += v ; } \n"
         "<VEXO>:line(4-8)List<int> xs = null ; int s = ...) { s += v ; } } \n"
         "DumpStack:\n",
         ""},
        {"a catch body",
         "using System;\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    int z = 0;\n"
         "    try {\n"
         "      int a = 1;\n"
         "      z = a / z;\n"
         "    } catch (NullReferenceException e) {\n"
         "      int b = 2;\n"
         "      {\n"
         "        string s = null;\n"
         "        z = s.Length + b;\n"
         "      }\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:z=<System.Int32>0\n"
         "V:e=<System.NullReferenceException>System.NullReferenceException: Object reference not "
         "set to an instance of an object.\n"
         "V:b=<System.Int32>2\n"
         "V:s=<System.String>\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(12-12)s . Length \n"
         "<VEXO>:line(12-12)s . Length + b \n"
         "<VEXO>:line(12-12)z = s . Length + b \n"
         "<VEXO>:line(11-12)string s = null ; z = s . Length + b \n"
         "<VEXO>:line(9-13)int b = 2 ; { string s = null ; z = s . Length + b ; } \n"
         "<VEXO>:line(5-14)try { int a = 1 ; z ...s . Length + b ; } } \n"
         "<VEXO>:line(4-14)int z = 0 ; try { int ...s . Length + b ; } } \n"
         "DumpStack:\n",
         ""},
        {"after failures a try caught in a loop",
         "using System;\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    int z = 0;\n"
         "    for (int i = 0; i < 2; i++) {\n"
         "      try {\n"
         "        z = 5 / z;\n"
         "      } catch (Exception e) {\n"
         "        z = 0;\n"
         "      }\n"
         "    }\n"
         "    {\n"
         "      int q = 7;\n"
         "      z = q / z;\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:z=<System.Int32>0\n"
         "V:q=<System.Int32>7\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(14-14)q / z \n"
         "<VEXO>:line(14-14)z = q / z \n"
         "<VEXO>:line(13-14)int q = 7 ; z = q / z \n"
         "<VEXO>:line(4-15)int z = 0 ; for ( int ...; z = q / z ; } \n"
         "DumpStack:\n",
         ""},
        {"a try that does not match, in a call in a loop in a try",
         "using System;\n"
         "class Program {\n"
         "  static int Fail(int v) {\n"
         "    if (v > 0) {\n"
         "      try {\n"
         "        return 1 / (v - v);\n"
         "      } catch (FormatException e) {\n"
         "        return -1;\n"
         "      }\n"
         "    }\n"
         "    return 0;\n"
         "  }\n"
         "  static void Main() {\n"
         "    int r = 0;\n"
         "    try {\n"
         "      while (r < 5) {\n"
         "        r = r + Fail(r + 1);\n"
         "      }\n"
         "    } catch (InvalidCastException e) {\n"
         "      r = 2;\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Fail\n"
         "V:v=<System.Int32>1\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:r=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Fail\n"
         "<VEXO>:line(6-6)1 / ( v - v ) \n"
         "<VEXO>:line(6-6)return 1 / ( v - v ) \n"
         "<VEXO>:line(5-9)try { return 1 / ( v - ...e ) { return - 1 ; } \n"
         "<VEXO>:line(4-10)if ( v > 0 ) { try ...) { return - 1 ; } } \n"
         "<VEXO>:line(4-11)if ( v > 0 ) { try ...return - 1 ; } } return 0 \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(17-17)Fail ( r + 1 ) \n"
         "<VEXO>:line(17-17)r + Fail ( r + 1 ) \n"
         "<VEXO>:line(17-17)r = r + Fail ( r + 1 ) \n"
         "<VEXO>:line(16-18)while ( r < 5 ) { r = r + Fail ( r + 1 ) ; } \n"
         "<VEXO>:line(15-21)try { while ( r < 5 ) ...e ) { r = 2 ; } \n"
         "<VEXO>:line(14-21)int r = 0 ; try { while ...e ) { r = 2 ; } \n"
         "DumpStack:\n",
         ""},
        {"a lambda with a loop",
         "using System;\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    int k = 3;\n"
         "    Func<int, int> f = v => {\n"
         "      int acc = 0;\n"
         "      for (int i = 0; i < v; i++) {\n"
         "        if (i == 2) { acc += 6 / (i - k + 1); }\n"
         "      }\n"
         "      return acc;\n"
         "    };\n"
         "    int r = 0;\n"
         "    while (r == 0) { r = 1 + f(4); }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:k=<System.Int32>3\n"
         "V:f=<System.Func`2[System.Int32,System.Int32]>System.Func`2[System.Int32,System.Int32]\n"
         "V:r=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(13-13)f ( 4 ) \n"
         "<VEXO>:line(13-13)1 + f ( 4 ) \n"
         "<VEXO>:line(13-13)r = 1 + f ( 4 ) \n"
         "<VEXO>:line(13-13)while ( r == 0 ) { r = 1 + f ( 4 ) ; } \n"
         "<VEXO>:line(4-13)int k = 3 ; Func<int,int> f = ...1 + f ( 4 ) ; } \n"
         "DumpStack:\n",
         "Dump Call lambda in:Program::\n"
         "DumpValue:(a.cs)Program:\n"
         "V:k=<System.Int32>3\n"
         "V:v=<System.Int32>4\n"
         "V:acc=<System.Int32>0\n"
         "V:i=<System.Int32>2\n"
         "DumpStack:(a.cs)Program:\n"
         "<VEXO>:line(8-8)6 / ( i - k + 1 ) \n"
         "<VEXO>:line(8-8)acc += 6 / ( i - k + 1 ) \n"
         "<VEXO>:line(8-8)if ( i == 2 ) { acc += 6 / ( i - k + 1 ) ; } \n"
         "<VEXO>:line(7-9)for ( int i = 0 ; i ...- k + 1 ) ; } } \n"
         "<VEXO>:line(6-10)int acc = 0 ; for ( int ...+ 1 ) ; } } return acc \n"
         "\n"},
        {"after break, continue and return",
         "class Program {\n"
         "  static int F(int n) {\n"
         "    int s = 0;\n"
         "    for (int i = 0; i < 10; i++) {\n"
         "      if (i == 1) continue;\n"
         "      if (i == 4) break;\n"
         "      s += i;\n"
         "    }\n"
         "    while (true) {\n"
         "      if (s > 0) { return s; }\n"
         "    }\n"
         "  }\n"
         "  static void Main() {\n"
         "    int t = F(1);\n"
         "    int u = 0;\n"
         "    {\n"
         "      if (t > 0) {\n"
         "        u = t / (t - 5);\n"
         "      }\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:t=<System.Int32>5\n"
         "V:u=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(18-18)t / ( t - 5 ) \n"
         "<VEXO>:line(18-18)u = t / ( t - 5 ) \n"
         "<VEXO>:line(17-19)if ( t > 0 ) { u = t / ( t - 5 ) ; } \n"
         "<VEXO>:line(14-20)int t = F ( 1 ) ; ...( t - 5 ) ; } } \n"
         "DumpStack:\n",
         ""},
        {"a throw in nested blocks of a call",
         "using System;\n"
         "class Program {\n"
         "  static void Inner() {\n"
         "    {\n"
         "      {\n"
         "        throw new InvalidOperationException(\"deep\");\n"
         "      }\n"
         "    }\n"
         "  }\n"
         "  static void Main() {\n"
         "    int x = 1;\n"
         "    for (int i = 0; i < 3; i++) {\n"
         "      try {\n"
         "        if (i == 1) Inner();\n"
         "      } catch (FormatException e) {\n"
         "        x = 2;\n"
         "      }\n"
         "    }\n"
         "  }\n"
         "}\n",
         "deep",
         "DumpValue:(a.cs)Program:Inner\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:x=<System.Int32>1\n"
         "V:i=<System.Int32>1\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Inner\n"
         "<VEXO>:line(6-6)throw new InvalidOperationException ( \"deep\" ) \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(14-14)Inner ( ) \n"
         "<VEXO>:line(14-14)if ( i == 1 ) Inner ( ) \n"
         "<VEXO>:line(13-17)try { if ( i == 1 ) ...e ) { x = 2 ; } \n"
         "<VEXO>:line(12-18)for ( int i = 0 ; i ...) { x = 2 ; } } \n"
         "<VEXO>:line(11-18)int x = 1 ; for ( int ...) { x = 2 ; } } \n"
         "DumpStack:\n",
         ""},
        {"a method call in loops",
         "class Box {\n"
         "  int n;\n"
         "  public Box(int v) { n = v; }\n"
         "  public int Div(int d) {\n"
         "    int r = 0;\n"
         "    do { r = n / d; } while (r > 100);\n"
         "    return r;\n"
         "  }\n"
         "}\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    Box b = new Box(6);\n"
         "    int s = 0;\n"
         "    for (int i = 2; i >= 0; i--) {\n"
         "      s += b.Div(i);\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Box:Div\n"
         "V:d=<System.Int32>0\n"
         "V:r=<System.Int32>0\n"
         "DumpValue:(a.cs)Program:Main\n"
         "V:b=<ZOKA.SType>ZOKA.SInstance\n"
         "V:s=<System.Int32>9\n"
         "V:i=<System.Int32>0\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Box:Div\n"
         "<VEXO>:line(6-6)n / d \n"
         "<VEXO>:line(6-6)r = n / d \n"
         "<VEXO>:line(6-6)do { r = n / d ; } while ( r > 100 ) \n"
         "<VEXO>:line(5-7)int r = 0 ; do { r ...( r > 100 ) ; return r \n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(15-15)b . Div ( i ) \n"
         "<VEXO>:line(15-15)s += b . Div ( i ) \n"
         "<VEXO>:line(14-16)for ( int i = 2 ; i ...b . Div ( i ) ; } \n"
         "<VEXO>:line(12-16)Box b = new Box ( 6 ) ...b . Div ( i ) ; } \n"
         "DumpStack:\n",
         ""},
        {"a catch body after a rethrow",
         "using System;\n"
         "class Program {\n"
         "  static void Main() {\n"
         "    int z = 0;\n"
         "    try {\n"
         "      try {\n"
         "        z = 1 / z;\n"
         "      } catch (NullReferenceException e) {\n"
         "        throw new FormatException(\"again\");\n"
         "      }\n"
         "    } catch (FormatException f) {\n"
         "      int m = 3;\n"
         "      z = m / z;\n"
         "    }\n"
         "  }\n"
         "}\n",
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:z=<System.Int32>0\n"
         "V:f=<System.FormatException>System.FormatException: again\n"
         "V:m=<System.Int32>3\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(13-13)m / z \n"
         "<VEXO>:line(13-13)z = m / z \n"
         "<VEXO>:line(12-13)int m = 3 ; z = m / z \n"
         "<VEXO>:line(5-14)try { try { z = 1 / ...; z = m / z ; } \n"
         "<VEXO>:line(4-14)int z = 0 ; try { try ...; z = m / z ; } \n"
         "DumpStack:\n",
         ""},
    };
    // Loops must show the state of the failing round. With the call in the for condition, s is 1
    // after the first loop, then 4 and 6, and Bad(0) fails while k is 1. With the for step, s
    // collects 2, 3 and 4, which makes 9, and the step taken at k = 4 divides by k - 4. The
    // do-while counts n from 3 down to 0, where the condition fails, so its path starts in the
    // condition and not in the body.
    for (const Case& c : cases) {
        // What ended before the failure must leave no trace. F(1) skips i = 1, adds 0, 2 and 3,
        // leaves the for at i = 4 and returns 5 from inside a while, so t - 5 is 0 and the path
        // holds lines of Main alone. In the method case b.Div(i) gives 3 and 6 for i = 2 and i =
        // 1, so s is 9 when the call with 0 fails.
        const Run r = run(c.program);
        // Not each message is the one for a division by zero. In if (o) the value 5 is held as an
        // object, and turning it into a bool fails. Reading o had worked, so the if itself is the
        // innermost line of that path. The throw in nested blocks ends Main with its own text,
        // because the FormatException clause around the call does not take it.
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.dump, c.dump) << c.name;
        // In the lambda with a loop the captured k is 3, so at i = 2 the divisor i - k + 1 is 0.
        // The log lists the captured variable, the parameter and the locals together as k, v, acc
        // and i.
        EXPECT_EQ(r.logged, c.logged) << c.name;
        // Compiles and runs the same program a second time. The expected log is the same as for
        // the run with debugging, so a lambda's dump must come out word for word the same when its
        // caller records nothing.
        expectQuietRun(c.program, c.error, c.logged, c.name);
    }
}

// Returns, breaks and continues inside try bodies, catch bodies, nested
// loops and lambdas, with parameters, locals and members returned, run with
// debugging on and off: the values (in the closing error) and Main's dump.
TEST_F(FailureDumpTest, FlowCodesWithAndWithoutDebugging) {
    const std::string helpers =
        "using System;\n"
        "class Box {\n"
        "  public int n = 5;\n"
        "  public int Get() { return n; }\n"
        "  public int Twice(int k) { int d = k * 2; return d; }\n"
        "}\n"
        "class Program {\n"
        "  static int Id(int n) { return n; }\n"
        "  static int InTry(int n) { try { if (n > 1) return n; } catch (Exception e) { return -1; "
        "} "
        "return 0; }\n"
        "  static int InCatch(string t) { try { return int.Parse(t); } catch (FormatException e) { "
        "return -2; } }\n"
        "  static int Find(int k) {\n"
        "    for (int i = 1; i < 4; i++) {\n"
        "      int j = 0;\n"
        "      while (true) { if (i * j == k) return i * 10 + j; j++; if (j > 5) break; }\n"
        "    }\n"
        "    return -1;\n"
        "  }\n"
        "  static Func<int> Make(int n) { int m = n * 2; Func<int> f = () => { return n + m; }; "
        "return f; }\n"
        "  static int Fib(int n) { if (n < 2) return n; return Fib(n - 1) + Fib(n - 2); }\n"
        "  static void Main() {\n";
    // There is no field for the log, because the log of the debugging run is used as the expected
    // one for the quiet run. Where the statements close with a throw, error lists the values they
    // computed.
    struct FlowCase {
        const char* name;
        std::vector<std::string> statements;
        const char* error;
        const char* dump;
    };
    // Find(6) goes through i = 1 with j from 0 to 5, breaks at j = 6, then meets 2 * 3 and returns
    // 2 * 10 + 3 = 23, while Find(100) runs out and gives -1. In the loop with the try, i = 1 is
    // skipped and i = 4 leaves, so s is 0 + 2 + 3 = 5. A continue in the do-while still goes on to
    // the condition, so w reaches 5. Make(3) keeps n = 3 and m = 6, so each f() gives 9 and u is
    // 18.
    const FlowCase cases[] = {
        {"returns from try and catch bodies",
         {"int a = InTry(3);", "int b = InTry(1);", "int c = InCatch(\"x\");",
          "int d = InCatch(\"7\");", "throw new Exception(a + \",\" + b + \",\" + c + \",\" + d);"},
         "3,0,-2,7",
         "DumpValue:(a.cs)Program:Main\n"
         "V:a=<System.Int32>3\n"
         "V:b=<System.Int32>0\n"
         "V:c=<System.Int32>-2\n"
         "V:d=<System.Int32>7\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(25-25)throw new Exception ( a + \",\" + b + \",\" + c + \",\" + d ) \n"
         "<VEXO>:line(21-25)int a = InTry ( 3 ) ; ...\",\" + c + \",\" + d ) \n"
         "DumpStack:\n"},
        {"break and continue in a try in a loop",
         {"int s = 0;",
          "for (int i = 0; i < 6; i++) { try { if (i == 1) continue; if (i == 4) break; s += i; } "
          "catch (Exception e) { s += 100; } }",
          "int w = 0;", "do { w++; if (w < 3) continue; } while (w < 5);",
          "throw new Exception(s + \",\" + w);"},
         "5,5",
         "DumpValue:(a.cs)Program:Main\n"
         "V:s=<System.Int32>5\n"
         "V:w=<System.Int32>5\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(25-25)throw new Exception ( s + \",\" + w ) \n"
         "<VEXO>:line(21-25)int s = 0 ; for ( int ...Exception ( s + \",\" + w ) \n"
         "DumpStack:\n"},
        {"a return from nested loops and recursion",
         {"int f = Find(6);", "int g = Find(100);", "int r = Fib(10);",
          "throw new Exception(f + \",\" + g + \",\" + r);"},
         "23,-1,55",
         "DumpValue:(a.cs)Program:Main\n"
         "V:f=<System.Int32>23\n"
         "V:g=<System.Int32>-1\n"
         "V:r=<System.Int32>55\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(24-24)throw new Exception ( f + \",\" + g + \",\" + r ) \n"
         "<VEXO>:line(21-24)int f = Find ( 6 ) ; ...\",\" + g + \",\" + r ) \n"
         "DumpStack:\n"},
        {"returned parameters, locals and members stay their owners'",
         {"int x = 4;", "int y = Id(x);", "y++;", "Box b = new Box();", "int m = b.Get();", "m++;",
          "int t = b.Twice(x);",
          "throw new Exception(x + \",\" + y + \",\" + b.n + \",\" + m + \",\" + t);"},
         "4,5,5,6,8",
         "DumpValue:(a.cs)Program:Main\n"
         "V:x=<System.Int32>4\n"
         "V:y=<System.Int32>5\n"
         "V:b=<ZOKA.SType>ZOKA.SInstance\n"
         "V:m=<System.Int32>6\n"
         "V:t=<System.Int32>8\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(28-28)throw new Exception ( x + \",\" + ...\",\" + m + \",\" + t ) \n"
         "<VEXO>:line(21-28)int x = 4 ; int y = ...\",\" + m + \",\" + t ) \n"
         "DumpStack:\n"},
        {"a lambda returning captured parameters and locals",
         {"Func<int> f = Make(3);", "int u = f() + f();",
          "Func<int, int> h = v => { if (v > 2) return v; return -v; };",
          "throw new Exception(u + \",\" + h(5) + \",\" + h(1));"},
         "18,5,-1",
         "DumpValue:(a.cs)Program:Main\n"
         "V:f=<System.Func`1[System.Int32]>System.Func`1[System.Int32]\n"
         "V:u=<System.Int32>18\n"
         "V:h=<System.Func`2[System.Int32,System.Int32]>System.Func`2[System.Int32,System.Int32]\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(24-24)throw new Exception ( u + \",\" + h ( 5 ) + \",\" + h ( 1 ) ) \n"
         "<VEXO>:line(21-24)Func<int> f = Make ( 3 ) ; ...+ \",\" + h ( 1 ) ) \n"
         "DumpStack:\n"},
        {"a failure after returns and caught failures",
         {"int k = InCatch(\"q\") + InTry(9);", "int z = 0;",
          "foreach (int e in new int[] { 1, 2, 3 }) { if (e == 3) break; z += e; }",
          "int v = 10 / (z - 3);"},
         "Object reference not set to an instance of an object.",
         "DumpValue:(a.cs)Program:Main\n"
         "V:k=<System.Int32>7\n"
         "V:z=<System.Int32>3\n"
         "DumpValue:\n"
         "DumpStack:(a.cs)Program:Main\n"
         "<VEXO>:line(24-24)10 / ( z - 3 ) \n"
         "<VEXO>:line(24-24)int v = 10 / ( z - 3 ) \n"
         "<VEXO>:line(21-24)int k = InCatch ( \"q\" ) + ...= 10 / ( z - 3 ) \n"
         "DumpStack:\n"},
    };
    for (const FlowCase& c : cases) {
        std::string program = helpers;
        for (const std::string& s : c.statements) program += "    " + s + "\n";
        program += "  }\n}\n";
        const Run r = run(program);
        // Raising y after y = Id(x) must leave x at 4, and raising m after m = b.Get() must leave
        // b.n at 5: what a call returns is a value of the caller's own. If the return handed out
        // the variable itself, the message 4,5,5,6,8 would begin with 5,5.
        EXPECT_EQ(r.error, c.error) << c.name;
        // In the last case InCatch("q") gives -2 and InTry(9) gives 9, so k is 7, and the foreach
        // adds 1 and 2 before its break, so z is 3. The loop variable e is gone from the dump, and
        // the path starts at 10 / ( z - 3 ) with nothing of the earlier calls.
        EXPECT_EQ(r.dump, c.dump) << c.name;
        // The log of the debugging run serves as the expected text, so this compares the two modes
        // with each other and not with a fixed log.
        expectQuietRun(program, c.error, r.logged, c.name);
    }
}

// A call site's first call looks its function up by name; later ones take
// their arguments straight into the call. Each argument runs at two sites
// called once each, then at one site called twice: the values, conversions
// to the parameter's type and caught errors must be the same.
TEST_F(FailureDumpTest, ArgumentsOfALinkedCallAsOfAFirstCall) {
    // The letter before the value tells which function ran, and the parameter's type decides the
    // conversion: the int x + 1 becomes a long in L and a double in D. m is the largest int, so m
    // + 1 overflows, and big lies beyond the int range, so arithmetic with it has to be done as
    // long. z is the zero divisor.
    const std::string helpers =
        "using System;\n"
        "class Program {\n"
        "  static string I(int a) { return \"i\" + a; }\n"
        "  static string L(long a) { return \"l\" + a; }\n"
        "  static string D(double a) { return \"d\" + a; }\n"
        "  static string O(object a) { return \"o\" + a; }\n"
        "  static string P(int a, long b) { return a + \":\" + b; }\n"
        "  static void Main() {\n"
        "    int x = 7; int z = 0; int m = int.MaxValue; long big = 4000000000; double h = 0.5;\n"
        "    string s = \"\";\n";
    // What this engine fails with for an int overflow or a division by zero.
    constexpr const char* kNull = "Object reference not set to an instance of an object.";
    struct ArgumentCase {
        const char* call;
        // For an argument that fails this is the error message, since the script's catch adds
        // e.Message where the result would have gone.
        const char* value;  // what one call adds to s
    };
    // Some values by hand: -x / 2 % 3 is -7 / 2 = -3 and then -3 % 3 = 0; m + big is 2147483647 +
    // 4000000000 = 6147483647; big / x drops the fraction and gives 571428571. m + 1 fails and
    // does not wrap round to a negative number, and x % z fails in the same way as x / z.
    const ArgumentCase cases[] = {
        {"I(x * 3 - 1)", "i20"},
        {"I(m - 1)", "i2147483646"},
        {"I(m + 1)", kNull},
        {"I(-x / 2 % 3)", "i0"},
        {"L(big * 3 + x)", "l12000000007"},
        {"L(x + 1)", "l8"},
        {"L(m + big)", "l6147483647"},
        {"D(x + 1)", "d8"},
        {"D(x + h)", "d7.5"},
        {"O(x - 9)", "o-2"},
        {"O(big - 1)", "o3999999999"},
        {"P(x * 2, big / x)", "14:571428571"},
        {"I(x / z)", kNull},
        {"P(x % z, 1)", kNull},
    };
    for (const ArgumentCase& c : cases) {
        // Both ways out of the try add one entry with a closing bar, so a failing call does not
        // end the script and the second call is still made. That is how a site whose first call
        // failed gets its second round in the loop.
        const std::string once = std::string("try { s += ") + c.call +
                                 " + \"|\"; } catch (Exception e) { s += e.Message + \"|\"; }";
        // The same text on two lines makes two call sites, each called once, so neither can use
        // what the other looked up. In the loop below it is one site with two rounds, and the
        // second round is the later kind of call.
        const std::string twice = helpers + "    " + once + "\n    " + once + "\n";
        const std::string loop = helpers + "    for (int k = 0; k < 2; k++) { " + once + " }\n";
        // The two calls must add the same entry, so I(x * 3 - 1) is expected to leave i20|i20| in
        // s.
        const std::string expected = std::string(c.value) + "|" + c.value + "|";
        for (const bool debug : {true, false}) {
            // The closing throw stands after the script's try blocks, so nothing catches it, and
            // its message, the text of s, is what run() reports as the error.
            const std::string end = "    throw new Exception(s);\n  }\n}\n";
            const Run first = run(twice + end, debug);
            EXPECT_EQ(first.error, expected) << c.call << (debug ? "" : " quiet");
            // The loop is held against the result of the two separate sites, which the check
            // before has tied to the fixed value, so a mismatch here alone points to a difference
            // between first and later calls.
            EXPECT_EQ(run(loop + end, debug).error, first.error) << c.call;
        }
    }
    // A failing argument of a first call and of a linked one: the same error
    // and path (the variables differ: the linked call failed on the second
    // round).
    auto failing = [&](int z0) {
        // z drops by one after each good round. Starting at 0, x / z fails in the first round and
        // thus on the site's first call. Starting at 1, the first round calls P(14, 7), z becomes
        // 0, and the second round fails on the linked call. The two scripts differ in that one
        // digit, so their line numbers and expression texts are the same.
        return helpers + "    z = " + std::to_string(z0) +
               ";\n    for (int k = 0; k < 2; k++) { s += P(x * 2, x / z); z--; }\n  }\n}\n";
    };
    const Run first = run(failing(0));
    const Run linked = run(failing(1));
    EXPECT_EQ(first.error, kNull);
    EXPECT_EQ(linked.error, first.error);
    // Cuts the variables away, because k is 0 in one run and 1 in the other, and s is empty in one
    // and holds 14:7 in the other. For a dump without a DumpStack: line, find() gives npos and
    // substr() throws std::out_of_range, so a run that recorded no path fails the test.
    const auto path = [](const std::string& dump) { return dump.substr(dump.find("DumpStack:")); };
    EXPECT_EQ(path(linked.dump), path(first.dump));
    // Two paths that both lack the failing argument would be equal as well, so its text is asked
    // for separately.
    EXPECT_NE(path(first.dump).find("x / z"), std::string::npos) << first.dump;
    EXPECT_EQ(linked.logged, first.logged);
}

// A linked call's integer arguments become its parameters as they are
// evaluated. Each call runs at two sites called once each, then at one site
// called twice, failing on its second call: the failure and the failed
// call's variables, as the dump shows them, must be the same.
TEST_F(FailureDumpTest, ParametersOfALinkedCallAsOfAFirstCall) {
    // Each of these functions except Two throws when the value it tests is even. x is 7, so x + k
    // passes with 7 for k = 0 and fails with 8 for k = 1. Q tests its second parameter through the
    // local c, so its failure shows a local besides the parameters. Two() is used inside an
    // argument, so one call runs while the arguments of another are still being evaluated.
    const std::string helpers =
        "using System;\n"
        "class Program {\n"
        "  static int I(int a) { if (a % 2 == 0) throw new Exception(\"i\" + a); return a; }\n"
        "  static long L(long a) { if (a % 2 == 0) throw new Exception(\"l\" + a); return a; }\n"
        "  static double D(double a) { if (a % 2 == 0) throw new Exception(\"d\" + a); return a; "
        "}\n"
        "  static int P(int a, long b) { if (a % 2 == 0) throw new Exception(a + \":\" + b); "
        "return a; }\n"
        "  static int Q(long a, int b) { int c = b; if (c % 2 == 0) throw new Exception(a + \":\" "
        "+ "
        "c); return c; }\n"
        "  static int Two() { return 2; }\n"
        "  static void Main() {\n"
        "    int x = 7; long big = 4000000001; long s = 0;\n";
    struct ParameterCase {
        const char* call;  // of k, failing for k == 1
        const char* error;
        // The types are those of the parameters, not of the arguments: x + k is an int, yet L
        // shows it as System.Int64 and D as System.Double. A linked call that took the argument
        // over without converting it would differ here.
        const char* variables;  // the failed call's, as dumped
    };
    // big is 4000000001 and odd, so L(big + k) passes for k = 0 and fails with 4000000002 for k =
    // 1. In P the first parameter decides, and the second, such as big * 2 + k = 8000000003, shows
    // that an argument after it arrives whole. Q(x - k, x + k) gets 6 and 8, two different values
    // from the same variables, so arguments that changed places would be noticed.
    const ParameterCase cases[] = {
        {"I(x + k)", "i8", "V:a=<System.Int32>8\n"},
        {"L(x + k)", "l8", "V:a=<System.Int64>8\n"},
        {"L(big + k)", "l4000000002", "V:a=<System.Int64>4000000002\n"},
        {"D(x + k)", "d8", "V:a=<System.Double>8\n"},
        {"P(x + k, big)", "8:4000000001", "V:a=<System.Int32>8\nV:b=<System.Int64>4000000001\n"},
        {"P(x + k, big * 2 + k)", "8:8000000003",
         "V:a=<System.Int32>8\nV:b=<System.Int64>8000000003\n"},
        {"P(x + k, x + k)", "8:8", "V:a=<System.Int32>8\nV:b=<System.Int64>8\n"},
        {"Q(x - k, x + k)", "6:8",
         "V:a=<System.Int64>6\nV:b=<System.Int32>8\nV:c=<System.Int32>8\n"},
        {"Q(Two() + k, x + k)", "3:8",
         "V:a=<System.Int64>3\nV:b=<System.Int32>8\nV:c=<System.Int32>8\n"},
    };
    // Reached if neither call fails. The error is then the plain sum in s, which equals none of
    // the expected messages, so a call that wrongly returns is noticed.
    const std::string end = "    throw new Exception(\"\" + s);\n  }\n}\n";
    for (const ParameterCase& c : cases) {
        // k is set between two separate sites, so the failing call with k = 1 is the first one at
        // its site. The loop version makes the same two calls from one site, and there the failing
        // call is the linked one.
        const std::string twice = helpers + "    int k = 0; s += " + c.call +
                                  ";\n    k = 1; s += " + c.call + ";\n" + end;
        const std::string loop =
            helpers + "    for (int k = 0; k < 2; k++) { s += " + c.call + "; }\n" + end;
        // The function names are one letter long, so the first character of the call is the name
        // the heading must show. The text goes on to Main's heading, which closes the list: one
        // variable too many in the failed call would push that heading away and break the match.
        const std::string nested = std::string("DumpValue:(a.cs)Program:") + c.call[0] + "\n" +
                                   c.variables + "DumpValue:(a.cs)Program:Main\n";
        for (const std::string& program : {twice, loop}) {
            const Run debugged = run(program);
            EXPECT_EQ(debugged.error, c.error) << c.call;
            // The comparison ends at Main's heading because the rest differs between the two
            // programs: the calls stand on other lines, and one path has a for that the other
            // lacks.
            EXPECT_EQ(debugged.dump.substr(0, nested.size()), nested) << c.call;
            // Without debugging there are no variables to compare, but the message holds the
            // failing value itself, so a wrong parameter would still show in most of these cases.
            EXPECT_EQ(run(program, false).error, c.error) << c.call;
        }
    }
    // A parameter a lambda keeps is its own after the call, as later calls
    // through the same site take their parameters.
    const std::string keeps =
        "using System;\n"
        "class Program {\n"
        "  static Func<int> Keep(int n) { return () => n; }\n"
        "  static int Id(int n) { return n; }\n"
        "  static void Main() {\n"
        "    int x = 7; Func<int> a = null; Func<int> b = null; int t = 0;\n"
        "    for (int k = 0; k < 3; k++) {\n"
        "      Func<int> f = Keep(x + k); t += Id(x * k);\n"
        "      if (k == 0) a = f; if (k == 1) b = f;\n"
        "    }\n"
        "    throw new Exception(a() + \",\" + b() + \",\" + t);\n  }\n}\n";
    // Keep is called with 7, 8 and 9 from one site, and a and b hold the lambdas of the first two
    // rounds, so they must still give 7 and 8 after the third. t adds Id(0), Id(7) and Id(14),
    // which makes 21. If a linked call wrote into the variable that an earlier lambda had kept,
    // a() would give a later round's value.
    for (const bool debug : {true, false}) EXPECT_EQ(run(keeps, debug).error, "7,8,21");
}

// A call that fails under a caller without debugging is not kept for the
// dump, so its content goes back to the spares: the path its failure left
// must not show in a later call's dump.
TEST_F(FailureDumpTest, ACallContentGoesBackWithoutThePathOfItsFailure) {
    // The failing call directly under Main, and under another call.
    for (const char* call : {"Div(0)", "Outer(1)"}) {
        // Div(0) divides by zero at once. Outer(1) passes 1 - 1 on to Div, so there the same
        // failure ends two nested calls, and both of their contents are given back.
        const std::string program =
            std::string(
                "class Program {\n"
                "  static int Div(int n) { return 10 / n; }\n"
                "  static int Outer(int n) { if (n > 0) return Div(n - 1); return n; }\n"
                "  static void Main() {\n"
                "    int a = ") +
            call + ";\n  }\n}\n";
        // This first run with debugging is the reference for the later ones, and the check after
        // it makes sure that the failing division is really in its dump.
        const Run first = run(program);
        EXPECT_NE(first.dump.find("10 / n"), std::string::npos) << first.dump;
        // A round lets a quiet run fail, which gives back the contents of its calls, and then
        // repeats the run with debugging, which may receive those same contents. Path entries
        // still on them would come out as extra lines. The later rounds also meet contents that
        // have been through a recorded failure in between.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(run(program, false).error, first.error) << call;
            const Run again = run(program);
            EXPECT_EQ(again.error, first.error) << call;
            // Equality with the whole first dump is needed here: a search for 10 / n would also
            // succeed if old lines stood beside the new ones.
            EXPECT_EQ(again.dump, first.dump) << call;
        }
    }
}

// A failure in a return in ifs and blocks nested in a loop, in a call made
// after earlier calls of the same function ran the same statements, shows
// every if, block and return on its path.
TEST_F(FailureDumpTest, AFailureDeepInIfsAndBlocksAfterWarmCalls) {
    // Deep(0) and Deep(1) each return 13: 10 for the round where i equals n, and 1 for each of the
    // three rounds. Main's loop calls each of them twice, so a is 4 * 13 = 52 before Deep(2)
    // starts. In that call seen goes to 1 and 2, then to 12 at i = 2, where n > 1 holds for the
    // first time and int.Parse("x2") fails.
    const std::string program =
        "class Program {\n"
        "  static int Deep(int n) {\n"
        "    int seen = 0;\n"
        "    for (int i = 0; i < 3; i++) {\n"
        "      { if (i == n) { seen += 10; if (n > 1) { return int.Parse(\"x\" + i); } } }\n"
        "      seen++;\n"
        "    }\n"
        "    return seen;\n"
        "  }\n"
        "  static void Main() {\n"
        "    int a = 0;\n"
        "    for (int k = 0; k < 4; k++) { if (k < 2) { a += Deep(k); } else { a += Deep(k - 2); "
        "} }\n"
        "    int b = Deep(2);\n"
        "  }\n"
        "}\n";
    const char* error = "Input string was not in a correct format.";
    const Run r = run(program);
    EXPECT_EQ(r.error, error);
    // This path shows how long text is shortened. The if on n has 18 tokens and stands whole; with
    // seen += 10 ; before it there are 22, and the line keeps the first eight and the last eight
    // with ... between them. The block around the if on i holds a single statement and gets no
    // line, while the body of the for, made of that block and seen ++, has its own as line(5-6).
    EXPECT_EQ(r.dump,
              "DumpValue:(a.cs)Program:Deep\n"
              "V:n=<System.Int32>2\n"
              "V:seen=<System.Int32>12\n"
              "V:i=<System.Int32>2\n"
              "DumpValue:(a.cs)Program:Main\n"
              "V:a=<System.Int32>52\n"
              "DumpValue:\n"
              "DumpStack:(a.cs)Program:Deep\n"
              "<VEXO>:line(5-5)int . Parse ( \"x\" + i ) \n"
              "<VEXO>:line(5-5)return int . Parse ( \"x\" + i ) \n"
              "<VEXO>:line(5-5)if ( n > 1 ) { return int . Parse ( \"x\" + i ) ; } \n"
              "<VEXO>:line(5-5)seen += 10 ; if ( n > ...Parse ( \"x\" + i ) ; } \n"
              "<VEXO>:line(5-5)if ( i == n ) { seen ...( \"x\" + i ) ; } } \n"
              "<VEXO>:line(5-6){ if ( i == n ) { ...i ) ; } } } seen ++ \n"
              "<VEXO>:line(4-7)for ( int i = 0 ; i ...; } } } seen ++ ; } \n"
              "<VEXO>:line(3-8)int seen = 0 ; for ( int ...} } seen ++ ; } return seen \n"
              "DumpStack:(a.cs)Program:Main\n"
              "<VEXO>:line(13-13)Deep ( 2 ) \n"
              "<VEXO>:line(13-13)int b = Deep ( 2 ) \n"
              "<VEXO>:line(11-13)int a = 0 ; for ( int ...} int b = Deep ( 2 ) \n"
              "DumpStack:\n");
    // The quiet run goes through the same earlier calls before it fails, so the return deep in the
    // loop must end in the same error when no path is recorded.
    expectQuietRun(program, error, r.logged, "deep in ifs and blocks");
}

}  // namespace
}  // namespace zoka::test
