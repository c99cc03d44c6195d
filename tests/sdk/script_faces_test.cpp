// The login screen's and the SDK bridges' types are found by name from the
// program's start, with the members scripts call.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/host_type.h"

namespace zoka {
namespace {

bool hasMethod(const HostType& type, std::u16string_view name) {
    const auto& methods = type.methods();
    return std::any_of(methods.begin(), methods.end(),
                       [name](const MethodInfo* m) { return m->name == name; });
}

TEST(ScriptFaces, TheTypesAreFoundByNameWithTheirMembers) {
    const struct {
        const char16_t* type;
        const char16_t* method;
    } cases[] = {{u"PanelVQLogin", u"OnClickEnterGame"},
                 {u"PanelVQLogin", u"isLoginCheck"},
                 {u"PanelConfrimUpdate", u"OnClickOK"},
                 {u"UserSystem", u"SetLoginedAccountLvAndHeadicon"},
                 {u"KestravSDK", u"Pay"},
                 {u"KestravSDK", u"getLanguage"},
                 {u"ChannelSDKHandle", u"LoginGameServer"},
                 {u"IAPApple", u"RetryPay"}};
    for (const auto& c : cases) {
        const HostType* type = HostType::findByName(c.type);
        ASSERT_NE(type, nullptr) << "case " << (&c - cases);
        EXPECT_TRUE(hasMethod(*type, c.method)) << "case " << (&c - cases);
    }
}

}  // namespace
}  // namespace zoka
