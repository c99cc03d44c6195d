// The language library's registration: every keyword reaches its host type
// in a fresh environment, the environment's own types stay where they are
// better than a plain binding, and the two spellings of text name one type.

#include <gtest/gtest.h>

#include "core/collections.h"
#include "core/date_time.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/string_builder.h"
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
