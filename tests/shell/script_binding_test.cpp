#include <gtest/gtest.h>

#include "core/collections.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "shell/global_data.h"
#include "shell/json_ex.h"
#include "tests/shell/table_sources.h"

namespace zoka {
namespace {

// Calls a bound method by name with the given arguments, as scripts do.
Var call(const HostType& type, std::u16string_view name, const Var& target, std::vector<Var> args) {
    std::vector<const HostType*> argTypes;
    for (const Var& a : args) argTypes.push_back(a.isNone() ? &types::string() : a.runtimeType());
    const MethodInfo* m = reflect::findMethod(type, name, argTypes);
    if (!m) throw std::runtime_error("no method " + std::string(name.begin(), name.end()));
    return reflect::invoke(*m, target, args);
}

Var text(std::u16string_view s) {
    return Var(String::make(std::u16string(s)));
}

class ScriptBinding : public test::TableSources {};

TEST_F(ScriptBinding, GlobalDataServesScriptsByName) {
    const HostType& type = GlobalData::staticType();
    const Var store = reflect::createInstance(type);
    ASSERT_NE(store.as<GlobalData>(), nullptr);
    call(type, u"SetInt", store, {text(u"gold"), Var(std::int32_t{12})});
    EXPECT_EQ(call(type, u"GetInt", store, {text(u"gold"), Var(std::int32_t{0})}).asInt32(), 12);
    EXPECT_EQ(reflect::getField(*reflect::findField(type, u"serverPort"), store).asInt32(), 10000);
    EXPECT_EQ(reflect::getField(*reflect::findField(type, u"DESIGN_WIDTH"), Var()).asInt32(), 1280);
    // A null name is refused, as the platform's maps refuse a null key.
    try {
        call(type, u"GetInt", store, {Var(), Var(std::int32_t{0})});
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::ArgumentNull)) << e.what();
    }
}

TEST_F(ScriptBinding, TableListsReachScriptsAsHostCollections) {
    writeResource("CSV/Pairs.csv", "a,b,v\n3,7,1|2\n4,1,x\n");
    const HostType& type = GlobalData::staticType();
    const Var store = reflect::createInstance(type);
    call(type, u"loadCsv", store, {text(u"Pairs"), text(u"a"), text(u"b")});
    const Var pairs = call(type, u"GetKeyPairs", store, {text(u"Pairs")});
    ASSERT_NE(pairs.as<Dictionary>(), nullptr);
    EXPECT_EQ(pairs.as<Dictionary>()->get(Var(std::int32_t{3})).asInt32(), 7);
    const Var list =
        call(type, u"GetCsvIntList", store, {text(u"Pairs"), text(u"3_7"), text(u"v")});
    ASSERT_NE(list.as<List>(), nullptr);
    EXPECT_EQ(&list.as<List>()->elementType(), types::scalar(Kind::Int32));
    EXPECT_EQ(list.as<List>()->size(), 2u);
}

TEST_F(ScriptBinding, JsonExDecodesAndEncodesByName) {
    const HostType& type = JsonEx::staticType();
    const Var tree = call(type, u"decode", Var(), {text(u"{\"a\":[1,2]}")});
    ASSERT_NE(tree.as<Dictionary>(), nullptr);
    EXPECT_TRUE(call(type, u"lastDecodeSuccessful", Var(), {}).asBool());
    EXPECT_TRUE(call(type, u"encode", Var(), {tree}).isNone());  // a List<int> inside
    EXPECT_EQ(call(type, u"encode", Var(), {text(u"x")}).as<String>()->text(), u"\"x\"");
}

}  // namespace
}  // namespace zoka
