// The language library's registration: every keyword reaches its host type
// in a fresh environment, the environment's own types stay where they are
// better than a plain binding, and the two spellings of text name one type.

#include <gtest/gtest.h>

#include "core/collections.h"
#include "core/date_time.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/string_builder.h"
#include "core/system_delegates.h"
#include "core/utf.h"
#include "script/environment/language_library.h"
#include "script/environment/zls_environment.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

struct Library : ::testing::Test {
    Library() : env(make<ZLS_Environment>(make<test::CaptureLogger>(), InfoLog{})) {}

    const HostType* hostOf(std::u16string_view keyword) {
        IZLS_Type* t = env->GetTypeByKeywordQuiet(keyword);
        return t ? t->type()->type() : nullptr;
    }
    std::string eval(std::u16string_view code) {
        ValueRef r = env->Expr_Execute(env->Expr_CompileToken(env->ParserToken(code), true));
        return r ? reflect::textOf(r->value)->toUtf8() : "<none>";
    }

    Ref<ZLS_Environment> env;
};

TEST_F(Library, EveryKeywordReachesItsHostType) {
    IZLS_Type* charBefore = env->GetTypeByKeywordQuiet(u"char");
    IZLS_Type* stringBefore = env->GetTypeByKeywordQuiet(u"string");
    registerLanguageLibrary(*env);
    const HostType& ints = List::typeOf(*types::scalar(Kind::Int32));
    struct Row {
        const char16_t* keyword;
        const HostType* type;
    };
    for (const Row& r :
         {Row{u"object", &types::object()}, Row{u"String", &types::string()},
          Row{u"bool", types::scalar(Kind::Bool)},
          Row{u"int[]", &HostType::arrayOf(*types::scalar(Kind::Int32))},
          Row{u"ArrayList", &List::arrayListType()}, Row{u"List<int>", &ints},
          Row{u"List<String>", &List::typeOf(types::string())},
          Row{u"List<List<int>>", &List::typeOf(ints)},
          Row{u"Dictionary<int,List<int>>", &Dictionary::typeOf(*types::scalar(Kind::Int32), ints)},
          Row{u"StringBuilder", &StringBuilder::staticType()},
          Row{u"DateTime", &DateTime::staticType()},
          Row{u"KeyNotFoundException", &Exception::typeOf(ErrorKind::KeyNotFound)}}) {
        EXPECT_EQ(hostOf(r.keyword), r.type) << utf16ToUtf8(r.keyword);
        EXPECT_TRUE(env->tokenParser().types().contains(r.keyword));
    }
    // Every basic value has its array.
    for (const char16_t* basic :
         {u"bool", u"char", u"string", u"object", u"byte", u"sbyte", u"short", u"ushort", u"int",
          u"uint", u"long", u"ulong", u"float", u"double"}) {
        const std::u16string array = std::u16string(basic) + u"[]";
        ASSERT_NE(hostOf(basic), nullptr) << utf16ToUtf8(basic);
        EXPECT_EQ(hostOf(array), &HostType::arrayOf(*hostOf(basic))) << utf16ToUtf8(array);
    }
    // Kept: the numeric char type and the text type of the environment.
    EXPECT_EQ(env->GetTypeByKeywordQuiet(u"char"), charBefore);
    EXPECT_EQ(env->GetTypeByKeywordQuiet(u"string"), stringBefore);
    EXPECT_EQ(env->GetType(ZLType::From(types::string())), stringBefore);
    EXPECT_EQ(env->GetTypeByKeywordQuiet(u"String")->function(), stringBefore->function());
    EXPECT_EQ(hostOf(u"List<string>"), hostOf(u"List<String>"));
    // Truth values now have members, and still start false.
    IZLS_Type* truth = env->GetTypeByKeywordQuiet(u"bool");
    EXPECT_NE(truth->function(), nullptr);
    EXPECT_EQ(truth->DefValue().kind(), Kind::Bool);
    EXPECT_FALSE(truth->DefValue().asBool());
    for (int k = 0; k < kErrorKindCount; ++k) {
        const HostType& t = Exception::typeOf(static_cast<ErrorKind>(k));
        EXPECT_EQ(hostOf(t.name()), &t) << t.debugName();
    }
}

// A generic keyword whose base names a definition of another arity, or no
// generic type at all, finds the definition by its platform name.
TEST_F(Library, DelegateKeywordsFindTheDefinitionByItsArity) {
    registerLanguageLibrary(*env);
    const HostType* int32 = types::scalar(Kind::Int32);
    const HostType* str = &types::string();
    auto built = [this](std::u16string_view keyword) {
        IZLS_Type* t = env->GetTypeByKeyword(keyword);
        return t ? t->type()->type() : nullptr;
    };
    const struct {
        const char16_t* keyword;
        const HostType& definition;
        std::vector<const HostType*> arguments;
    } cases[] = {
        {u"Func<int>", delegates::funcDefinition(1), {int32}},
        {u"Func<int,string>", delegates::funcDefinition(2), {int32, str}},
        {u"Func<int,int,int,string>", delegates::funcDefinition(4), {int32, int32, int32, str}},
        {u"Action<string>", delegates::actionDefinition(1), {str}},
        {u"Action<int,string,int>", delegates::actionDefinition(3), {int32, str, int32}},
        {u"Predicate<int>", delegates::predicateDefinition(), {int32}},
        {u"Comparison<string>", delegates::comparisonDefinition(), {str}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(built(c.keyword), &HostType::construct(c.definition, c.arguments))
            << utf16ToUtf8(c.keyword);
    EXPECT_EQ(hostOf(u"Action"), &delegates::plainAction());
    // Arities the platform has no definition for: Action itself is not
    // generic; Func's own definition refuses five arguments.
    EXPECT_EQ(built(u"Action<int,int,int,int>"), nullptr);
    EXPECT_THROW(built(u"Func<int,int,int,int,int>"), HostError);
}

TEST_F(Library, ScriptsReachTheMembers) {
    registerLanguageLibrary(*env);
    EXPECT_EQ(eval(u"String.Format(\"{0:F1}|{1}\", 2.25, Math.Max(3, 9))"), "2.3|9");
    EXPECT_EQ(eval(u"Convert.ToInt32(\"41\") + 1"), "42");
    EXPECT_EQ(eval(u"'a' + 1"), "98");
    EXPECT_EQ(eval(u"\"x\" + 1"), "x1");
    EXPECT_EQ(eval(u"new DateTime(2024, 2, 28).AddDays(1).Day"), "29");
}

// Registering twice changes nothing a script can see.
TEST_F(Library, RegistersAgainWithoutHarm) {
    registerLanguageLibrary(*env);
    const ZLType* list = env->GetTypeByKeywordQuiet(u"List<int>")->type();
    registerLanguageLibrary(*env);
    EXPECT_EQ(env->GetTypeByKeywordQuiet(u"List<int>")->type(), list);
    EXPECT_EQ(eval(u"String.Concat(\"a\", \"b\")"), "ab");
}

}  // namespace
}  // namespace zoka
