// The host-type table with every layer linked: every row resolves (the list
// of rows whose types are not built yet is empty), and every environment of
// the script pool resolves every keyword.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/utf.h"
#include "host/for_test_script.h"
#include "host/host_types.h"
#include "host/script_events.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/delegate_types.h"
#include "script/runtime/reg_helper_type.h"
#include "tests/host/expected_missing_types.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

using enum HostTypeGroup;

std::string utf8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

TEST(AllLayersHostTypes, RowsResolveExceptTheExpectedMissingOnes) {
    // An environment first: the language library describes the language's types.
    auto env = make<ZLS_Environment>(make<test::CaptureLogger>(), InfoLog{});
    const HostTypeRegistration registration = registerHostTypes(*env);
    std::map<HostTypeGroup, std::size_t> missing;
    for (const HostTypeRow& row : hostTypeTable()) {
        const bool resolved = resolveHostType(row) != nullptr;
        EXPECT_NE(resolved, test::expectedMissing(row)) << utf8(row.keyword);
        if (!resolved) ++missing[row.group];
    }
    // Entries (not keywords) missing, by group: none.
    EXPECT_EQ(missing, (std::map<HostTypeGroup, std::size_t>{}));
    EXPECT_TRUE(registration.missing.empty());
    EXPECT_EQ(registration.registered, 391u);
}

TEST(AllLayersHostTypes, EveryDelegateRowHasADelegateBinding) {
    auto env = make<ZLS_Environment>(make<test::CaptureLogger>(), InfoLog{});
    (void)registerHostTypes(*env);
    std::size_t delegates = 0;
    for (const HostTypeRow& row : hostTypeTable()) {
        const HostType* type = resolveHostType(row);
        if (!type || row.binding != HostTypeBinding::Delegate) continue;
        SCOPED_TRACE(utf8(row.keyword));
        EXPECT_TRUE(type->isDelegate());
        EXPECT_NE(
            dynamic_cast<RegHelper_DeleAction*>(env->GetTypeByKeywordQuiet(registeredKeyword(row))),
            nullptr);
        ++delegates;
    }
    // The script events, the event listener's and the message boxes' three.
    EXPECT_EQ(delegates, kScriptEventCount + 1 + 3);
}

TEST(AllLayersHostTypes, EveryPoolEnvironmentResolvesEveryKeyword) {
    ForTestScript::setPlatform({[] { return 2; }, {}});  // a pool of poolSizeFor(2)
    ForTestScript::ResetEnvs();
    const std::vector<Ref<ZLS_Environment>> envs = ForTestScript::envs();
    ASSERT_EQ(envs.size(), static_cast<std::size_t>(poolSizeFor(2)));
    for (const Ref<ZLS_Environment>& env : envs) {
        for (const HostTypeRow& row : hostTypeTable()) {
            const HostType* type = resolveHostType(row);
            const std::u16string keyword = registeredKeyword(row);
            SCOPED_TRACE(utf8(keyword));
            if (!type) {
                EXPECT_TRUE(test::expectedMissing(row));
                continue;
            }
            IZLS_Type* binding = env->GetTypeByKeywordQuiet(keyword);
            ASSERT_NE(binding, nullptr);
            ASSERT_NE(binding->type(), nullptr);
            EXPECT_EQ(binding->type()->type(), type);
            EXPECT_TRUE(env->tokenParser().types().contains(keyword));
        }
    }
}

}  // namespace
}  // namespace zoka
