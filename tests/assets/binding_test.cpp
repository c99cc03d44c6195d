// What scripts see of ResourceManager, called through the host-type
// reflection as the script engine calls it.

#include "tests/assets/asset_fixture.h"

#include "assets/service.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "shell/host_values.h"

namespace zoka {
namespace {

using Kind = ResourceManager::AssetKind;

// Reaches the resource functions through reflection, by the names and value types a script uses,
// and compares the results with the C++ side. A renamed or unregistered member fails here even
// when the C++ callers still build.
class BindingTest : public test::AssetTest {
protected:
    const HostType& type = assets::ResourceService::staticType();

    // The instance passed is an empty `Var`, as the functions are called without an object. An
    // unknown name is recorded as a failure and gives an empty result; `ASSERT_NE` could not be
    // used in a function that returns a value.
    Var call(std::u16string_view name, std::vector<Var> args) {
        const MethodInfo* m = reflect::findMethod(type, name);
        EXPECT_NE(m, nullptr) << utf16ToUtf8(name);
        return m ? reflect::invoke(*m, Var(), args) : Var();
    }
};

TEST_F(BindingTest, TheKindsAreANestedEnumeration) {
    const HostType& kinds = hostEnumType(Kind{});
    // The plus sign joins the outer and the nested type name, as in .NET reflection.
    EXPECT_EQ(kinds.name(), u"ResourceManager+AssetKind");
    EXPECT_TRUE(kinds.isEnum());
    EXPECT_EQ(type.name(), u"ResourceManager");
}

TEST_F(BindingTest, ScriptsLoadByNameAndDescramble) {
    addTemplate("Actor/Hero");
    Var hero = call(u"Load", {Var(String::make(u"Hero")), Var::enumValue(hostEnumType(Kind{}), 5)});
    ASSERT_NE(hero.as<engine::Node>(), nullptr);
    EXPECT_EQ(hero.as<engine::Node>()->name(), "Hero");
    const std::vector<std::uint8_t> in = {'K', 'e', 's', 't', 'r', 'a', 'v', 0, 1};
    ResourceManager::SetKeySource([] { return std::optional<std::int32_t>(7); });
    Var out = call(u"DecryptBytes", {Var(byteArray(in))});
    // Removed before the assertion below, which would leave the test early on failure and let the
    // key source reach later tests.
    ResourceManager::SetKeySource({});
    ASSERT_NE(out.as<Array>(), nullptr);
    EXPECT_EQ(bytesOf(*out.as<Array>()), (std::vector<std::uint8_t>{'7' + 1}));
}

TEST_F(BindingTest, ScriptsReadTheDownloadState) {
    const FieldInfo* state = reflect::findField(type, u"downloadAssetBundleState");
    ASSERT_NE(state, nullptr);
    // Set from C++ and read through the field, so the script sees the live value and not a copy
    // made at registration.
    assets::BackgroundDownloads::downloadAssetBundleState = 42;
    EXPECT_EQ(reflect::getField(*state, Var()).asInt32(), 42);
    call(u"ClearAssetBundleInBackground", {});
    EXPECT_EQ(reflect::getField(*state, Var()).asInt32(), -2);
}

}  // namespace
}  // namespace zoka
