/*
 * Shows the tips sent to it, by native message or script call, through one handler, and describes
 * the class to scripts with pay methods that have empty bodies.
 */
#include "sdk/iap_apple.h"

#include "core/binder.h"
#include "core/string.h"
#include "shell/main.h"

namespace zoka::sdk {

void IAPApple::OnShowTips(const Var& text) {
    // A value that is not a string shows an empty tip.
    const String* s = text.as<String>();
    Main::ShowTips(s ? s->view() : std::u16string_view());
}

const engine::BehaviourTable& IAPApple::table() const {
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<IAPApple>()
                                                .message("OnShowTips", &IAPApple::OnShowTips)
                                                .build();
    return t;
}

const HostType& IAPApple::staticType() {
    static const HostType type = describe<IAPApple>(u"", u"IAPApple", [](TypeBuilder<IAPApple>& b) {
        b.base<engine::Behaviour>()
            .staticMethod(u"Pay", [](std::u16string) {})
            .staticMethod(u"Init", [] {})
            .staticMethod(u"RetryPay", [] {})
            .staticMethod(u"RemoveRetry", [] {})
            .method(u"OnShowTips", [](IAPApple& self, std::u16string text) {
                // Wrapped in a Var so that script calls and native messages share the same
                // handler.
                self.OnShowTips(Var(String::make(std::move(text))));
            });
    });
    return type;
}

ZOKA_DESCRIBE_AT_START(IAPApple::staticType())

}  // namespace zoka::sdk
