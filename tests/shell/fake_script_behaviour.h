#pragma once
// A script behaviour for the shell's tests. Each call by name is noted as
// "Name(v1,v2)"; like the host's, it fails with an invalid-operation error
// while it has never woken (no script instance yet). A test can make its
// calls fail, or run a step of its own inside a call.

#include <functional>
#include <string>
#include <vector>

#include "core/binder.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "shell/main.h"
#include "shell/script_host_links.h"

namespace zoka::test {

class FakeScriptBehaviour final : public ScriptBehaviourLink {
    ZOKA_HOST_CLASS(FakeScriptBehaviour)

public:
    FakeScriptBehaviour() = default;
    FakeScriptBehaviour(const FakeScriptBehaviour& other) : ScriptBehaviourLink(other) {}
    Ref<engine::Attachment> clone() const override { return make<FakeScriptBehaviour>(*this); }

    Var MemberCall(std::u16string_view funName, std::span<const Var> values) override {
        attemptTimes.push_back(Main::mCurrentIgnoreTimeScaleTime);
        if (!hasWoken())
            throwError(ErrorKind::InvalidOperation, u"the script instance does not exist yet");
        if (failCalls) throwError(ErrorKind::Exception, u"the script function failed");
        calls.push_back(callText(funName, values));
        if (onCall) onCall(*this);
        return {};
    }

    // The calls that reached the script, in order.
    std::vector<std::string> calls;
    // The unscaled queue clock at every attempt, failed ones included.
    std::vector<double> attemptTimes;
    bool failCalls = false;
    std::function<void(FakeScriptBehaviour&)> onCall;

private:
    static std::string callText(std::u16string_view name, std::span<const Var> values) {
        std::u16string text(name);
        text += u"(";
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) text += u",";
            text += values[i].isNone() ? u"null" : reflect::textOf(values[i])->text();
        }
        return utf16ToUtf8(text + u")");
    }
};

// Scripts read the calls as one text, each followed by ";".
inline const HostType& FakeScriptBehaviour::staticType() {
    static const HostType type =
        describe<FakeScriptBehaviour>(u"", u"FakeScript", [](TypeBuilder<FakeScriptBehaviour>& b) {
            b.base<ScriptBehaviourLink>().property(u"calls", [](FakeScriptBehaviour& f) {
                std::string all;
                for (const std::string& c : f.calls) all += c + ";";
                return utf8ToUtf16(all);
            });
        });
    return type;
}

}  // namespace zoka::test
