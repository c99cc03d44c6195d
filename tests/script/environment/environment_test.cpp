// The script environment: its registries, generic keywords built on demand,
// types registered on the spot, the compile front, two-pass projects and the
// project stream.

#include <gtest/gtest.h>

#include "core/collections.h"
#include "core/exception.h"
#include "core/utf.h"
#include "script/environment/messages.h"
#include "script/runtime/reg_helper_type.h"
#include "tests/script/compiler_test_util.h"
#include "tests/script/token_test_util.h"

namespace zoka::test {
namespace {

// GoogleTest constructs a new fixture for each test, so tests may replace builtins such as int,
// the logger or the whole environment without putting them back.
class EnvironmentTest : public ::testing::Test, public CompilerFixture {};

const HostType& intType() {
    return *types::scalar(Kind::Int32);
}

TEST_F(EnvironmentTest, ANewEnvironmentKnowsTheBuiltins) {
    EXPECT_EQ(env->version(), u"0.64.1Beta");
    for (std::u16string_view keyword :
         {u"int", u"uint", u"float", u"double", u"string", u"var", u"bool", u"()=>", u"(){}",
          u"byte", u"char", u"ushort", u"sbyte", u"short", u"long", u"ulong", u"object", u"List",
          u"Dictionary"}) {
        IZLS_Type* t = env->GetTypeByKeywordQuiet(keyword);
        ASSERT_TRUE(t) << utf16ToUtf8(keyword);
        EXPECT_EQ(t->keyword(), keyword);
        // The way back from the handle must give the same object. No two keywords of this list may
        // therefore share a handle: the later registration would answer for both, and the earlier
        // keyword would fail here.
        EXPECT_EQ(env->GetType(t->type()), t) << utf16ToUtf8(keyword);
        EXPECT_TRUE(env->tokenParser().types().contains(keyword)) << utf16ToUtf8(keyword);
    }
    IZLS_Type* null = env->GetTypeByKeyword(u"null");
    ASSERT_TRUE(null);
    // A null handle stands for the null type. That type can be found by keyword but stays out of
    // the tokenizer's type names, unlike the builtins above.
    EXPECT_EQ(env->GetType(nullptr), null);
    EXPECT_FALSE(env->tokenParser().types().contains(u"null"));
    EXPECT_EQ(env->GetFunction(u"trace")->keyword(), u"trace");
    EXPECT_EQ(hostTypeOf(env->GetTypeByKeywordQuiet(u"int")->type()), &intType());
    EXPECT_TRUE(errors().empty());
}

TEST_F(EnvironmentTest, RegistrationsReplaceEarlierOnes) {
    TypeRef other = RegHelper_Type::MakeType(intType(), u"int");
    env->RegType(other);
    EXPECT_EQ(env->GetTypeByKeywordQuiet(u"int"), other.get());
    EXPECT_EQ(env->GetType(ZLType::From(intType())), other.get());
    // The null type has no handle to be filed under, so even registering the environment's own
    // null type again is refused.
    EXPECT_EQ(scriptErrorOf([&] { env->RegType(TypeRef(env->GetTypeByKeyword(u"null"))); }),
              "a type without handle cannot be registered");
    // An unknown function throws, while an unknown type keyword is logged and gives nullptr (see
    // UnresolvableKeywords), so callers handle the two differently.
    EXPECT_EQ(scriptErrorOf([&] { env->GetFunction(u"nope"); }), "找不到函数:nope");
}

// GetType answers handles met lately from a small table: a registration
// after an answer must still be seen, for handles and for "null", and many
// handles at once (more than the table holds) must each find their own type.
TEST_F(EnvironmentTest, LookupsSeeRegistrationsMadeAfterThem) {
    const ZLType* intHandle = ZLType::From(intType());
    // Both handles are asked for before anything is registered, so that a remembered answer can
    // exist when the registration comes. Asked afterwards, a stale answer could not be caught.
    IZLS_Type* before = env->GetType(intHandle);
    IZLS_Type* null = env->GetType(nullptr);
    TypeRef other = RegHelper_Type::MakeType(intType(), u"int");
    env->RegType(other);
    EXPECT_NE(before, other.get());
    EXPECT_EQ(env->GetType(intHandle), other.get());
    EXPECT_EQ(env->GetType(nullptr), null);
    TypeRef nullish = RegHelper_Type::MakeType(types::object(), u"null");
    // This type carries object's handle but the keyword null, and GetType(nullptr) then returns
    // it: the answer for a null handle follows the keyword.
    env->RegType(nullish);
    EXPECT_EQ(env->GetType(nullptr), nullish.get());

    std::vector<const ZLType*> handles;
    for (int k = static_cast<int>(Kind::Bool); k <= static_cast<int>(Kind::Decimal); ++k)
        handles.push_back(ZLType::From(*types::scalar(static_cast<Kind>(k))));
    for (const HostType* t : {&types::object(), &types::string(), &List::definition(),
                              &Dictionary::definition(), &types::voidType()})
        handles.push_back(ZLType::From(*t));
    ASSERT_GT(handles.size(), 16u);
    for (int pass = 0; pass < 3; ++pass)
        for (const ZLType* h : handles) {
            IZLS_Type* t = env->GetType(h);
            ASSERT_TRUE(t);
            // Handles are compared, not keywords. By now object's handle belongs to the type
            // registered as null above and int's to other, yet both still carry the handle asked
            // for.
            EXPECT_EQ(t->type(), h) << utf16ToUtf8(h->ToString());
        }
}

TEST_F(EnvironmentTest, GenericKeywordsAreBuiltOnDemand) {
    IZLS_Type* list = env->GetTypeByKeyword(u"List<int>");
    ASSERT_TRUE(list);
    EXPECT_EQ(hostTypeOf(list->type()), &List::typeOf(intType()));
    EXPECT_EQ(env->GetTypeByKeyword(u"List<int>"), list);
    EXPECT_TRUE(env->tokenParser().types().contains(u"List<int>"));

    IZLS_Type* map = env->GetTypeByKeyword(u"Dictionary<string,List<long>>");
    ASSERT_TRUE(map);
    IZLS_Type* inner = env->GetTypeByKeywordQuiet(u"List<long>");
    ASSERT_TRUE(inner);
    EXPECT_EQ(hostTypeOf(map->type()),
              &Dictionary::typeOf(types::string(), *hostTypeOf(inner->type())));
    // Each constructed type is its own entry: List<int> and List<long> stay apart.
    EXPECT_NE(env->GetType(inner->type()), env->GetType(list->type()));
    EXPECT_TRUE(errors().empty());
}

TEST_F(EnvironmentTest, AScriptClassArgumentStandsAsObject) {
    env->File_PreCompileToken(u"a.cs", tokens("class MyClass { }"));
    IZLS_Type* list = env->GetTypeByKeyword(u"List<MyClass>");
    ASSERT_TRUE(list);
    // On the host side the list is a List<object>, because a script class has no host type of its
    // own; the keyword keeps the name as written in the script.
    EXPECT_EQ(hostTypeOf(list->type()), &List::typeOf(types::object()));
    EXPECT_EQ(list->keyword(), u"List<MyClass>");
}

TEST_F(EnvironmentTest, UnresolvableKeywords) {
    EXPECT_EQ(env->GetTypeByKeyword(u""), nullptr);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(env->GetTypeByKeyword(u"Nope"), nullptr);
    EXPECT_EQ(env->GetTypeByKeyword(u"int<x>"), nullptr);
    // int<x> is reported once, as a whole keyword; there is no separate entry for x.
    EXPECT_EQ(errors(), (std::vector<std::string>{"(ZLScript)类型未注册:Nope",
                                                  "(ZLScript)类型未注册:int<x>"}));
    clearLog();
    // A bad argument leaves two signs: a logged entry for Nope alone, then a script error naming
    // the whole keyword. The log was cleared before, so it holds just the first.
    EXPECT_EQ(scriptErrorOf([&] { env->GetTypeByKeyword(u"List<Nope>"); }),
              "generic keyword with an argument that is no registered type: List<Nope>");
    EXPECT_EQ(errors(), std::vector<std::string>{"(ZLScript)类型未注册:Nope"});
    EXPECT_EQ(scriptErrorOf([&] { env->GetTypeByKeyword(u"List>"); }),
              "generic keyword without \"<\": List>");
    std::u16string deep = u"int";
    // Each round wraps the text once more: List<int>, then List<List<int>>, up to 200 levels.
    for (int i = 0; i < 200; ++i) deep = u"List<" + deep + u">";
    // rfind with position 0 can match at the start only, so this checks the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(scriptErrorOf([&] {
                  env->GetTypeByKeyword(deep);
              }).rfind("generic keyword nested too deeply: ", 0),
              0u);
}

TEST_F(EnvironmentTest, HostTypesAreRegisteredOnTheSpot) {
    std::vector<std::string> info;
    env = make<ZLS_Environment>(logger_,
                                [&](std::u16string_view s) { info.push_back(utf16ToUtf8(s)); });
    const HostType& bytes = List::typeOf(*types::scalar(Kind::Byte));
    IZLS_Type* t = env->GetType(ZLType::From(bytes));
    ASSERT_TRUE(t);
    EXPECT_EQ(env->GetType(ZLType::From(bytes)), t);
    // Two lookups but one message: the first registered the type, the second found it.
    EXPECT_EQ(info, std::vector<std::string>{"(ZLScript)类型未注册,将自动注册一份匿名:" +
                                             bytes.debugName()});
    EXPECT_EQ(utf16ToUtf8(t->keyword()), bytes.debugName());
    EXPECT_EQ(env->GetTypeByKeywordQuiet(t->keyword()), t);
    // A script class has no host type to bind.
    ZLS_Type_Class stray(u"Stray", false, u"x.cs");
    EXPECT_THROW(env->GetType(stray.type()), HostError);
}

TEST_F(EnvironmentTest, CompileAndRunFront) {
    ExprRef e = env->Expr_CompileToken(tokens("int a = 2; a * 3"));
    ASSERT_TRUE(e);
    ValueRef r = env->Expr_Execute(e);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value.asInt32(), 6);
    EXPECT_TRUE(env->CreateContent()->useDebug());
    EXPECT_EQ(env->Expr_CompilerToken(tokens("a +"), true), nullptr);
    EXPECT_FALSE(errors().empty());
    // A new logger reaches the compiler too.
    auto other = make<CaptureLogger>();
    env->setLogger(other);
    clearLog();
    EXPECT_EQ(env->Expr_CompileToken(tokens("a +;")), nullptr);
    // errors() still reads the old logger, which was just cleared, so an empty list shows that the
    // compiler no longer writes there.
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(other->texts(CaptureLogger::Level::Error).empty());
}

// File B declares Beta; file A uses it before B is compiled. Pass 1 made
// Beta a type, and A's identifier tokens were retagged, except after a dot.
TEST_F(EnvironmentTest, TwoPassProjects) {
    ProjectMap project;
    // Counted from 0, token 9 is Beta in "Beta b", 10 is b and 21 is Beta after the dot in b.Beta.
    // A change to this text moves the indexes used below.
    project.set(u"a.cs", tokens("class Program { static void Main() { Beta b = new Beta(); "
                                "trace(b.Beta + Beta.Count); } }"));
    project.set(u"b.cs",
                tokens("class Beta { public int Beta = 2; public static int Count = 3; }"));
    EXPECT_EQ(project.find(u"a.cs")->at(9).type, TokenType::IDENTIFIER);
    env->Project_Compile(project, false);
    // The compile retags the tokens inside the map it was given, so the same list that held an
    // identifier at 9 is read again here.
    const TokenList& a = *project.find(u"a.cs");
    EXPECT_EQ(a[9].type, TokenType::TYPE);         // Beta b
    EXPECT_EQ(a[10].type, TokenType::IDENTIFIER);  // b
    EXPECT_EQ(a[21].text, u"Beta");
    EXPECT_EQ(a[21].type, TokenType::IDENTIFIER);  // b.Beta
    auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
    ASSERT_TRUE(program);
    const std::size_t from = log().lines.size();
    program->stype().StaticCall(*env->CreateContent(), u"Main", {}, nullptr);
    ASSERT_EQ(log().lines.size(), from + 1);
    // The field b.Beta is 2 and the static Beta.Count is 3, so the sum also shows that both
    // meanings of the name were resolved correctly.
    EXPECT_EQ(log().lines.back().text, u"trace:5");
}

TEST_F(EnvironmentTest, AFailingFileFailsTheProject) {
    EXPECT_EQ(runProject({"class Program { static void Main() { trace(1); } }",
                          "class Other { void F() { x = ; } }"}),
              "<compile error>");
    // One closing brace short: the class never ends, and the last logged message names the file.
    EXPECT_EQ(runProject({"class Program { static void Main() { trace(1); }"}), "<compile error>");
    EXPECT_EQ(errors().back(), "a.cs 查找文件尾失败。");
}

ProjectMap twoFiles(CompilerFixture& f) {
    ProjectMap project;
    project.set(u"Main.cs", f.tokens("class A {\n  int x = 1; // one\n}"));
    // The name outside ASCII makes the stream carry a name with more UTF-8 bytes than characters.
    project.set(u"界面/B.cs", f.tokens("class B { }"));
    return project;
}

TEST_F(EnvironmentTest, ProjectStreamRoundTrip) {
    const ProjectMap project = twoFiles(*this);
    MemoryStream stream;
    env->Project_PacketToStream(project, stream);
    const std::vector<std::uint8_t> bytes = stream.buffer();
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "VEXO-DLL");
    // After the eight bytes of the tag comes the number of files in two bytes, the low one first:
    // 2 is stored as 2, 0. The entries begin at byte 10.
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[9], 0);
    stream.setPosition(0);
    const std::optional<ProjectMap> read = env->Project_FromPacketStream(stream);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    auto it = read->begin();
    for (const auto& [name, tokens] : project) {
        EXPECT_EQ(it->first, name);
        ASSERT_EQ(it->second.size(), tokens.size());
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(it->second[i].text, tokens[i].text);
            EXPECT_EQ(it->second[i].type, tokens[i].type);
            EXPECT_EQ(it->second[i].line, tokens[i].line);
        }
        ++it;
    }
    // The reader must stop exactly at the end of the last entry.
    EXPECT_EQ(stream.remaining(), 0u);
}

TEST_F(EnvironmentTest, ProjectStreamRefusesBadInput) {
    MemoryStream wrong(std::vector<std::uint8_t>{'V', 'E', 'X', 'O', '-', 'D', 'L', 'X', 0, 0});
    EXPECT_FALSE(env->Project_FromPacketStream(wrong));
    MemoryStream empty;
    EXPECT_FALSE(env->Project_FromPacketStream(empty));

    MemoryStream full;
    env->Project_PacketToStream(twoFiles(*this), full);
    const std::vector<std::uint8_t>& bytes = full.buffer();
    // Every truncation reads as none (the tag is cut) or fails clearly.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        MemoryStream part(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut));
        // A cut inside the tag gives no project and no error. From 8 bytes on the tag is whole, so
        // the stream counts as a project and a cut has to throw.
        if (cut < 8) {
            EXPECT_FALSE(env->Project_FromPacketStream(part)) << cut;
            continue;
        }
        const std::string error = scriptErrorOf([&] { env->Project_FromPacketStream(part); });
        EXPECT_FALSE(error.empty()) << "cut at " << cut;
    }
    // A name that is not UTF-8, and a count larger than the entries.
    std::vector<std::uint8_t> badName = {'V', 'E', 'X',  'O', '-', 'D', 'L', 'L', 1,
                                         0,   1,   0xC3, 0,   0,   0,   0,   0,   0};
    // Bytes 8 and 9 say one file and byte 10 says a name of one byte. That byte, 0xC3, opens a
    // two-byte UTF-8 sequence, which the length cuts off.
    MemoryStream bad(badName);
    EXPECT_EQ(scriptErrorOf([&] { env->Project_FromPacketStream(bad); }),
              "project stream is damaged: a file name is not valid UTF-8");
    std::vector<std::uint8_t> counted = {'V', 'E', 'X', 'O', '-', 'D', 'L', 'L', 0xFF, 0xFF, 0};
    MemoryStream many(counted);
    EXPECT_FALSE(scriptErrorOf([&] { env->Project_FromPacketStream(many); }).empty());
}

TEST_F(EnvironmentTest, ProjectStreamReadKeepsTheLaterOfRepeatedNames) {
    MemoryStream stream;
    ProjectMap first;
    first.set(u"a.cs", tokens("x"));
    env->Project_PacketToStream(first, stream);
    std::vector<std::uint8_t> bytes = stream.buffer();
    // The same entry twice, the second with another token list.
    MemoryStream second;
    ProjectMap other;
    other.set(u"a.cs", tokens("y z"));
    env->Project_PacketToStream(other, second);
    std::vector<std::uint8_t> joined(bytes.begin(), bytes.end());
    // Raises the low byte of the file count from 1 to 2; the high byte stays 0.
    joined[8] = 2;
    // Skips the second stream's tag and count, 8 + 2 bytes, and appends its entry alone.
    joined.insert(joined.end(), second.buffer().begin() + 10, second.buffer().end());
    MemoryStream in(joined);
    const std::optional<ProjectMap> read = env->Project_FromPacketStream(in);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    // "y z" has two tokens and "x" has one, so the size tells which entry was kept.
    EXPECT_EQ(read->find(u"a.cs")->size(), 2u);
}

TEST_F(EnvironmentTest, ProjectStreamWriterRefusesWhatItCannotCarry) {
    const auto refusal = [&](const ProjectMap& p) {
        MemoryStream out;
        const std::string error = scriptErrorOf([&] { env->Project_PacketToStream(p, out); });
        // Nothing may have been written when the writer refuses, so its checks must come before
        // the first byte goes out.
        EXPECT_EQ(out.length(), 0u) << error;
        return error;
    };
    ProjectMap longName;
    // 256 ASCII letters take 256 bytes in UTF-8, one more than allowed.
    longName.set(std::u16string(256, u'a'), {});
    EXPECT_EQ(refusal(longName),
              "project cannot be saved: a file name is longer than 255 bytes of UTF-8");
    ProjectMap surrogate;
    surrogate.set(std::u16string(1, char16_t(0xD800)), {});
    EXPECT_EQ(refusal(surrogate),
              "project cannot be saved: a file name holds an unpaired surrogate");
    ProjectMap many;
    // Counting from 0 to 65535 inclusive gives 65536 different names, one more than a two-byte
    // count can hold.
    for (int i = 0; i <= 65535; ++i) many.set(utf8ToUtf16(std::to_string(i)), {});
    EXPECT_EQ(refusal(many), "project cannot be saved: it has more than 65535 files");
}

}  // namespace
}  // namespace zoka::test
