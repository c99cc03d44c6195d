// Scripts that tokenize, edit and compile token lists: Token and TokenType
// as host types, the environment's and the tokenizer's members, and
// Main.CompileScriptTokens with its retyping and its errors.

#include <gtest/gtest.h>

#include "core/memory_stream.h"
#include "core/utf.h"
#include "host/host_types.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "script/runtime/reg_helper_type.h"
#include "script/runtime/token_value.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

std::string utf8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

// An environment with the host-type table, that compiles one file and runs
// Program.Main(env, stream) with itself and a memory stream.
struct TokenScript {
    // Script types are looked up by name at compile time, so the host types and MemoryStream must
    // be registered before run() compiles a source whose Main names them in its parameters.
    TokenScript() {
        (void)registerHostTypes(*env);
        env->RegType(RegHelper_Type::MakeType(MemoryStream::staticType(), u"MemoryStream"));
    }

    // The trace lines and error logs, then "<error> ..." for an uncaught one.
    std::vector<std::string> run(std::string_view source) {
        ProjectMap project;
        project.set(u"Program.cs", env->ParserToken(utf8ToUtf16(source)));
        // The logger keeps its lines for as long as the fixture lives, so a run remembers where
        // the log stood and returns just what was added after that point, compile messages
        // included.
        const std::size_t from = log->lines.size();
        std::vector<std::string> out;
        try {
            env->Project_Compile(project, true);
            // The cast gives null both for a name that is unknown and for a type that is not a
            // script class, so one check covers the two.
            auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
            if (!program) return {"<no Program>"};
            // The order and types must match the script's Main(ZLS_Environment, MemoryStream). The
            // environment passed in is the one that compiled the script, so classes a script
            // compiles stay available to callInt() afterwards. The stream is new for each run.
            const ValueRef args[] = {
                Value::make(ZLType::From(ZLS_Environment::staticType()), Var(env)),
                Value::make(ZLType::From(MemoryStream::staticType()), Var(make<MemoryStream>()))};
            program->stype().StaticCall(*env->CreateContent(), u"Main", args, nullptr);
        } catch (const HostError& e) {
            // Kept apart from the log lines and appended after them, so an expected list ends with
            // the error whatever was traced before the throw.
            out.push_back(std::string("<error> ") + e.what());
        }
        std::vector<std::string> lines;
        // Plain lines carry their own "trace:" text and stay as they are. Lines of other levels
        // get "<log> ", which lets one expected list check traces and errors in their real order.
        for (std::size_t i = from; i < log->lines.size(); ++i)
            lines.push_back(
                (log->lines[i].level == test::CaptureLogger::Level::Plain ? "" : "<log> ") +
                utf8(log->lines[i].text));
        lines.insert(lines.end(), out.begin(), out.end());
        return lines;
    }

    // Calls a static int function of a compiled class.
    std::int64_t callInt(std::u16string_view cls, std::u16string_view fn) {
        auto* type = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(cls));
        if (!type) return -1;
        return type->stype().StaticCall(*env->CreateContent(), fn, {}, nullptr)->value.asSigned();
    }

    // Must stay declared before env: members are initialized in declaration order, and env is
    // built from log.
    Ref<test::CaptureLogger> log = make<test::CaptureLogger>();
    Ref<ZLS_Environment> env = make<ZLS_Environment>(log);
};

using Lines = std::vector<std::string>;

// User.cs is tokenized while Later is still unknown, so its use there is an IDENTIFIER. Later is
// compiled next, and compiling User must then turn that same token into a TYPE in the list the
// script holds.
TEST(ScriptTokens, AScriptTokenizesAndCompilesAFileThatUsesALaterClass) {
    TokenScript s;
    const Lines out = s.run(R"(
class Program {
    static void Main(ZLS_Environment env, MemoryStream stream) {
        List<Token> user = env.ParserToken("class User { public static int G() { return Later.F() * 2; } }");
        int at = -1;
        for (int i = 0; i < user.Count; i++) { if (at < 0 && user[i].text == "Later") at = i; }
        trace(at, user[at].type == TokenType.IDENTIFIER);
        Main.CompileScriptTokens("Later.cs", env.ParserToken("class Later { public static int F() { return 21; } }"), false, env);
        Main.CompileScriptTokens("User.cs", user, false, env);
        trace(user[at].type, user[at].text, user[at].pos, user[at].line);
        trace(user[at].ToString(), user[at].SourcePos());
        trace(env.GetTypeByKeywordQuiet("User") != null, env.version);
    }
}
)");
    // Later is token 11: class, User, {, public, static, int, G, (, ), {, return come before it as
    // 0 to 10. Its position 44 is the count of characters before it in the source. Retyping
    // changes the type and leaves text, position and line alone.
    EXPECT_EQ(out, (Lines{"trace:11,True", "trace:TYPE,Later,44,1",
                          "trace:TYPE|Later|44,@line1,pos44", "trace:True,0.64.1Beta"}));
    // 21 * 2: the compiled User really calls into the class from the other file.
    EXPECT_EQ(s.callInt(u"User", u"G"), 42);
}

// The retyping: a type name at index 0 is retyped, one after "." (a member
// name) or after a type is left alone, a name that is no type too. The
// retyped tokens reach the script's list even though this list is no file.
TEST(ScriptTokens, RetypingFollowsTheTokenBeforeAndReachesTheScriptsList) {
    TokenScript s;
    // Index 2 follows ".", index 4 follows the TYPE at index 3, and index 5 names no type, so
    // index 0 is the one token that changes. The tokens form no class, so the compile has to fail,
    // and the traces after the catch show that the retyping outlasts the failure.
    const Lines out = s.run(R"(
class Program {
    static void Main(ZLS_Environment env, MemoryStream stream) {
        Main.CompileScriptTokens("Later.cs", env.ParserToken("class Later { }"), false, env);
        List<Token> t = new List<Token>();
        t.Add(new Token("Later", 0, 1, TokenType.IDENTIFIER));
        t.Add(new Token(".", 5, 1, TokenType.PUNCTUATION));
        t.Add(new Token("Later", 6, 1, TokenType.IDENTIFIER));
        t.Add(new Token("Later", 12, 1, TokenType.TYPE));
        t.Add(new Token("Later", 18, 1, TokenType.IDENTIFIER));
        t.Add(new Token("Sooner", 24, 2, TokenType.IDENTIFIER));
        Token first = t[0];
        try { Main.CompileScriptTokens("Odd.cs", t, false, env); } catch (Exception e) { trace(e.Message); }
        trace(t[0].type, t[1].type, t[2].type, t[3].type, t[4].type, t[5].type);
        trace(t[0].pos, t[0].line, t[0].text, first.type);
    }
}
)");
    // The last value is the type of first, taken out of the list before the compile. It still
    // reads IDENTIFIER while t[0] reads TYPE, so a Token fetched earlier does not follow the
    // change and must be read from the list again.
    EXPECT_EQ(out,
              (Lines{"<log> unexpected token:Later (0-0)", "trace:file did not compile: Odd.cs",
                     "trace:TYPE,PUNCTUATION,IDENTIFIER,TYPE,IDENTIFIER,IDENTIFIER",
                     "trace:0,1,Later,IDENTIFIER"}));
}

// Three kinds of bad input: tokens that do not parse, no list at all, and a list of another
// element type. Each must reach the script as an exception it can catch, and the run goes on to
// the next one.
TEST(ScriptTokens, BadTokensGiveAClearError) {
    TokenScript s;
    const Lines out = s.run(R"(
class Program {
    static void Main(ZLS_Environment env, MemoryStream stream) {
        List<Token> bad = env.ParserToken("class Bad { int F() { return 1 $ 2; } }");
        try { Main.CompileScriptTokens("Bad.cs", bad, false, env); } catch (Exception e) { trace(e.Message); }
        try { Main.CompileScriptTokens("None.cs", null, false, env); } catch (ArgumentNullException e) { trace(e.Message); }
        List<object> texts = new List<object>();
        texts.Add("class");
        try { Main.CompileScriptTokens("Texts.cs", texts, false, env); } catch (Exception e) { trace("texts refused"); }
        trace(env.GetTypeByKeywordQuiet("Bad") == null, env.GetTypeByKeywordQuiet("Texts") == null);
    }
}
)");
    // The numbers in brackets are token indexes, not character positions: "$" is token 10, and
    // "return 1 $ 2" covers 8 to 11. The log reports from the innermost failure outwards, and the
    // exception then names the file.
    EXPECT_EQ(
        out,
        (Lines{"<log> unexpected token:$ (10-10)", "<log> 不可识别的return::return 1 $ 2 (8-11)",
               "<log> 表达式编译失败:return 1 $ 2 (8-11)", "trace:file did not compile: Bad.cs",
               "trace:Value cannot be null.\nParameter name: tokens", "trace:texts refused",
               "trace:True,True"}));
}

// Projects cross as maps of token lists: the two-pass compile retypes a
// class used before its file, in the script's list; the project stream and
// the token-list stream round-trip; a stream without the tag reads as none.
TEST(ScriptTokens, ProjectsAndStreamsThroughTheEnvironmentAndTheTokenizer) {
    TokenScript s;
    const Lines out = s.run(R"(
class Program {
    static void Main(ZLS_Environment env, MemoryStream stream) {
        Dictionary<string,List<Token>> p = new Dictionary<string,List<Token>>();
        p["A.cs"] = env.ParserToken("class A { public static int F() { return Beta.G() + 1; } }");
        p["B.cs"] = env.tokenParser.Parse("class Beta { public static int G() { return 4; } }");
        List<Token> a = p["A.cs"];
        int at = -1;
        for (int i = 0; i < a.Count; i++) { if (at < 0 && a[i].text == "Beta") at = i; }
        trace(a[at].type);
        env.Project_Compile(p, false);
        trace(a[at].type, p["A.cs"][at].type);
        env.Project_PacketToStream(p, stream);
        stream.Position = 0;
        Dictionary<string,List<Token>> back = env.Project_FromPacketStream(stream);
        foreach (KeyValuePair<string,List<Token>> f in back) trace(f.Key, f.Value.Count, f.Value[at].text, f.Value[at].pos);
        stream.Position = 0;
        env.tokenParser.SaveTokenList(a, stream);
        stream.Position = 0;
        List<Token> read = env.tokenParser.ReadTokenList(stream);
        trace(read.Count == a.Count, read[at].text, read[at].type, read[at].line, read[at].pos);
        stream.Position = 0;
        trace(env.Project_FromPacketStream(stream) == null);
    }
}
)");
    // In both files index 11 follows "return": Beta in A.cs, the literal 4 in B.cs. The counts 21
    // and 15 are whole token lists, closing braces included. Positions come back as 0 from both
    // stream formats, though Beta stood at 41 in its source, while the single-list format does
    // keep type and line.
    EXPECT_EQ(out, (Lines{"trace:IDENTIFIER", "trace:TYPE,TYPE", "trace:A.cs,21,Beta,0",
                          "trace:B.cs,15,4,0", "trace:True,Beta,TYPE,1,0", "trace:True"}));
    // Beta.G() gives 4 and F adds 1, so the call from A.cs into the later B.cs was bound.
    EXPECT_EQ(s.callInt(u"A", u"F"), 5);
}

// Covers the calls that hand back compiled expressions and types. Failure here is a null result
// plus log lines, not an exception, so the script needs no catch around the bad "x = ;".
TEST(ScriptTokens, ExpressionsAndTypesThroughTheEnvironment) {
    TokenScript s;
    const Lines out = s.run(R"(
class Program {
    static void Main(ZLS_Environment env, MemoryStream stream) {
        var block = env.Expr_CompileToken(env.ParserToken("int x = 1; x = x + 2;"));
        var one = env.Expr_CompilerToken(env.ParserToken("1 + 2 * 3"), true);
        trace(block != null, one != null, env.Expr_Optimize(one) != null, env.CreateContent() != null);
        trace(env.Expr_CompilerToken(env.ParserToken("x = ;")) == null);
        trace(env.GetTypeByKeyword("List<Token>") == env.GetTypeByKeywordQuiet("List<Token>"));
        trace(env.GetTypeByKeyword("Nowhere") == null, env.GetTypeByKeywordQuiet("Nowhere") == null);
    }
}
)");
    // The brackets hold token indexes again: in "x = ;" the operator is 1 and the whole text 0 to
    // 2. Nowhere is looked up twice but logged once, since GetTypeByKeyword reports a missing type
    // and the Quiet form does not.
    EXPECT_EQ(out,
              (Lines{"trace:True,True,True,True", "<log> missing operand:= (1-1)",
                     "<log> 表达式编译失败:x = (0-1)", "<log> 编译失败::x = ; (0-2)", "trace:True",
                     "trace:True", "<log> (ZLScript)类型未注册:Nowhere", "trace:True,True"}));
}

// Scripts cannot put anything but tokens into a List<Token>; host code can,
// and such a list is refused with the index of the stranger.
TEST(ScriptTokens, AListWithSomethingElseThanATokenIsRefused) {
    TokenScript s;
    Ref<List> list = toHostTokens(s.env->ParserToken(u"class Holed { }"));
    // Index 1 held the class name token. A String with the same text takes its place, so the
    // refusal must go by the kind of the element and not by what it says.
    list->set(1, Var(String::make(u"Holed")));
    try {
        (void)fromHostTokens(*list, u"tokens");
        // Reached if the conversion accepts the list, which would otherwise let the test pass with
        // nothing checked.
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::Argument));
        EXPECT_EQ(utf8(e.message()),
                  "The token list holds no Token at index 1\nParameter name: tokens");
    }
    // Nothing in this test compiles, so tokenizing and converting a list must not register the
    // class it spells.
    EXPECT_EQ(s.env->GetTypeByKeywordQuiet(u"Holed"), nullptr);
}

// The two values are built separately, so equality must come from their contents, and equal values
// must share a hash code to work as keys. Changing the type alone is enough to make them differ.
TEST(ScriptTokens, TokensCompareByValue) {
    const TokenValue a(Token{u"x", 3, 2, TokenType::IDENTIFIER});
    TokenValue b(Token{u"x", 3, 2, TokenType::IDENTIFIER});
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
    b.token.type = TokenType::TYPE;
    EXPECT_FALSE(a.equals(b));
    // The text form is type, text and position; the line, 2 here, is not part of it.
    EXPECT_EQ(utf8(a.toString()->text()), "IDENTIFIER|x|3");
}

}  // namespace
}  // namespace zoka
