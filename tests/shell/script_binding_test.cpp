/*
 * Calls GlobalData and JsonEx through reflection alone, the way scripts reach them, so a method
 * that is missing from the binding or bound with other argument types fails here. call() picks a
 * method by name and argument types and invokes it, and text() wraps the string arguments. The
 * table tests write a CSV resource, load it with loadCsv and then read it, in that order, because
 * the getters work on loaded tables. Results are checked for their host type as well as their
 * value, since scripts see that type.
 */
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
    // An empty Var has no runtime type to search by, so it is looked up as a string. {Var(), 0}
    // thus finds the method taking a string and an int, and the null reaches the method itself.
    for (const Var& a : args) argTypes.push_back(a.isNone() ? &types::string() : a.runtimeType());
    const MethodInfo* m = reflect::findMethod(type, name, argTypes);
    // Throws with the name, so a missing binding is reported clearly instead of ending in a null
    // dereference. The narrowing to char suits plain ASCII method names.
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
    // Read with an empty target because the field is static; serverPort above needs the instance.
    EXPECT_EQ(reflect::getField(*reflect::findField(type, u"DESIGN_WIDTH"), Var()).asInt32(), 1280);
    // A null name is refused, as the platform's maps refuse a null key.
    try {
        call(type, u"GetInt", store, {Var(), Var(std::int32_t{0})});
        // Reached only when the call returns normally, so a null name that is accepted fails the
        // test.
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_TRUE(e.is(ErrorKind::ArgumentNull)) << e.what();
    }
}

TEST_F(ScriptBinding, TableListsReachScriptsAsHostCollections) {
    writeResource("CSV/Pairs.csv", "a,b,v\n3,7,1|2\n4,1,x\n");
    const HostType& type = GlobalData::staticType();
    const Var store = reflect::createInstance(type);
    // With two key columns a row is filed under both values joined by "_": the row 3,7 becomes
    // "3_7". GetKeyPairs maps the first column to the second, here 3 to 7.
    call(type, u"loadCsv", store, {text(u"Pairs"), text(u"a"), text(u"b")});
    const Var pairs = call(type, u"GetKeyPairs", store, {text(u"Pairs")});
    ASSERT_NE(pairs.as<Dictionary>(), nullptr);
    EXPECT_EQ(pairs.as<Dictionary>()->get(Var(std::int32_t{3})).asInt32(), 7);
    const Var list =
        call(type, u"GetCsvIntList", store, {text(u"Pairs"), text(u"3_7"), text(u"v")});
    ASSERT_NE(list.as<List>(), nullptr);
    // Compares addresses, so the list must carry the very type object for Int32, not merely hold
    // numbers.
    EXPECT_EQ(&list.as<List>()->elementType(), types::scalar(Kind::Int32));
    EXPECT_EQ(list.as<List>()->size(), 2u);
}

TEST_F(ScriptBinding, TableRectanglesAndVectorsReachScriptsAsEngineValues) {
    // "|" separates items and ":" the parts of a vector. So 1:2|3.5:4 gives the vectors (1, 2) and
    // (3.5, 4), and 1:2:3 is a list with a single vector.
    writeResource("CSV/Shapes.csv", "id,v\nr,1|2|3|4\nv2,1:2|3.5:4\nv3,1:2:3\n");
    const HostType& type = GlobalData::staticType();
    const Var store = reflect::createInstance(type);
    call(type, u"loadCsv", store, {text(u"Shapes"), text(u"id")});
    const Var rect = call(type, u"GetCsvRect", store, {text(u"Shapes"), text(u"r"), text(u"v")});
    ASSERT_NE(rect.as<engine::Rect>(), nullptr);
    EXPECT_EQ(*rect.as<engine::Rect>(), engine::Rect(1, 2, 3, 4));
    const Var v2 =
        call(type, u"GetCsvVector2List", store, {text(u"Shapes"), text(u"v2"), text(u"v")});
    ASSERT_NE(v2.as<List>(), nullptr);
    EXPECT_EQ(&v2.as<List>()->elementType(), &engine::Vector2::staticType());
    ASSERT_EQ(v2.as<List>()->size(), 2u);
    EXPECT_EQ(*v2.as<List>()->at(1).as<engine::Vector2>(), engine::Vector2(3.5f, 4));
    const Var v3 =
        call(type, u"GetCsvVector3List", store, {text(u"Shapes"), text(u"v3"), text(u"v")});
    ASSERT_NE(v3.as<List>(), nullptr);
    EXPECT_EQ(*v3.as<List>()->at(0).as<engine::Vector3>(), engine::Vector3(1, 2, 3));
}

TEST_F(ScriptBinding, JsonExDecodesAndEncodesByName) {
    const HostType& type = JsonEx::staticType();
    const Var tree = call(type, u"decode", Var(), {text(u"{\"a\":[1,2]}")});
    ASSERT_NE(tree.as<Dictionary>(), nullptr);
    // Asks about the most recent decode, so it has to follow that call directly.
    EXPECT_TRUE(call(type, u"lastDecodeSuccessful", Var(), {}).asBool());
    EXPECT_TRUE(call(type, u"encode", Var(), {tree}).isNone());  // a List<int> inside
    // A bare string is encoded too, and comes back with its JSON quotes.
    EXPECT_EQ(call(type, u"encode", Var(), {text(u"x")}).as<String>()->text(), u"\"x\"");
}

}  // namespace
}  // namespace zoka
