// Main's web requests for scripts and the real-name check: routines of the
// instance that wait for one request each.

#include <cmath>
#include <string>
#include <utility>

#include "core/collections.h"
#include "core/string.h"
#include "core/utf.h"
#include "shell/logger.h"
#include "shell/main.h"
#include "shell/main_scripts.h"
#include "shell/messages.h"

namespace zoka {
namespace {

// Only A to Z change; other characters pass through as they are. The scheme test below needs it,
// so that "HTTPS" and "https" count as the same.
char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// "https://" anything, or "http://" to the loopback host (tests serve there).
bool isTlsOrLoopback(std::u16string_view url) {
    const std::size_t schemeEnd = url.find(u"://");
    if (schemeEnd == std::u16string_view::npos) return false;
    std::u16string scheme;
    for (char16_t c : url.substr(0, schemeEnd)) scheme.push_back(lower(c));
    if (scheme == u"https") return true;
    if (scheme != u"http") return false;
    std::u16string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of(u"/?#"));
    // User information may itself hold a colon: in "localhost:x@other" the cut at the colon would
    // yield "localhost", although the request goes to "other".
    if (authority.find(u'@') != std::u16string_view::npos) return false;
    // A bracketed IPv6 host contains colons, so it is cut after the bracket: "[::1]:8080" gives
    // "[::1]". If the closing bracket is absent, npos + 1 wraps to 0 and the empty host matches
    // nothing.
    const std::u16string_view host = authority.starts_with(u'[')
                                         ? authority.substr(0, authority.find(u']') + 1)
                                         : authority.substr(0, authority.find(u':'));
    return host == u"127.0.0.1" || host == u"localhost" || host == u"[::1]";
}

std::string utf8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

// The "code" member as Convert.ToInt32 reads a number (a missing one is 0);
// false for anything else.
bool readCode(const Var& member, std::int64_t& code) {
    if (member.isNone()) {
        code = 0;
        return true;
    }
    // Beyond the 32-bit range Convert.ToInt32 fails too.
    if (member.kind() != Kind::Double || !(std::fabs(member.asDouble()) < 2147483648.0))
        return false;
    // In the default rounding mode halves go to the even neighbour, so 0.5 reads as 0 and 1.5 as
    // 2. NaN never gets here, because its comparison with the limit is false.
    code = static_cast<std::int64_t>(std::nearbyint(member.asDouble()));
    return true;
}

std::u16string textOf(const Var& v) {
    if (const String* s = v.as<String>()) return std::u16string(s->text());
    return {};
}

// The name and the references are handed over by value because the routine runs on after this call
// returns. The time-out is set before the routine sends. Without a Main the request is dropped
// unsent and the script function is not called.
void startOnInstance(Ref<engine::WebRequest> request, ScriptBehaviourLink* dsb,
                     std::u16string funName) {
    Main* main = Main::instance();
    if (!main) return;
    request->setTimeout(Main::webTimeout);
    main->startRoutine("CorHttpRequest",
                       main->CorHttpRequest(std::move(request), Ref<ScriptBehaviourLink>(dsb),
                                            std::move(funName)));
}

}  // namespace

void Main::HttpGet(std::u16string_view url, ScriptBehaviourLink* dsb, std::u16string funName) {
    startOnInstance(engine::WebRequest::get(utf8(url)), dsb, std::move(funName));
}

void Main::HttpPost(std::u16string_view url, const engine::WebForm& form, ScriptBehaviourLink* dsb,
                    std::u16string funName) {
    startOnInstance(engine::WebRequest::post(utf8(url), form), dsb, std::move(funName));
}

engine::Routine Main::CorHttpRequest(Ref<engine::WebRequest> request, Ref<ScriptBehaviourLink> dsb,
                                     std::u16string funName) {
    co_await request->send();
    // The object can be destroyed while the request is under way, so this is tested after the
    // wait, not before it. With an empty function name the request is still sent, but its answer
    // goes nowhere.
    if (IsDestroyed(dsb.get()) || funName.empty()) co_return;
    // Scripts tell an error from a body only by its text.
    const std::u16string answer =
        request->error().empty() ? request->text() : utf8ToUtf16(request->error());
    const Var values[] = {Var(String::make(answer))};
    detail::guardedCall(dsb.get(), funName, values);
}

void Main::CheckAntiAddiction(std::u16string_view url, std::u16string_view userId,
                              std::u16string_view name, std::u16string_view idNumber,
                              std::u16string_view deviceId) {
    // Both early returns come before the waiting mask is shown, since only the routine started at
    // the end takes it down again.
    Main* main = instance();
    if (!main) return;
    if (!isTlsOrLoopback(url)) {
        Logger::LogError(shell::msg::kRealNameNotTls);
        return;
    }
    // The POST may take its full time-out: a mask that timed out first
    // would put the player offline.
    ShowWaiting(0.0f, true);
    // The caller's device id wins; the channel hook is asked only when it is empty. With no hook
    // either, v3 is sent as an empty text.
    std::u16string device(deviceId);
    if (device.empty())
        if (auto uuid = channelHooks().getUUID) device = uuid();
    engine::WebForm form;
    form.addField("iType", 1);
    // This is the number of v fields that follow, v0 to v3; a field added or removed must change
    // it too.
    form.addField("iVarCount", 4);
    form.addField("v0", utf8(userId));
    form.addField("v1", utf8(name));
    form.addField("v2", utf8(idNumber));
    form.addField("v3", utf8(device));
    Ref<engine::WebRequest> request = engine::WebRequest::post(utf8(url), form);
    request->setTimeout(Main::webTimeout);
    main->startRoutine("CorCheckAntiAddiction", main->CorCheckAntiAddiction(std::move(request)));
}

engine::Routine Main::CorCheckAntiAddiction(Ref<engine::WebRequest> request) {
    co_await request->send();
    // The mask comes down before the answer is looked at, so a failed request, an unreadable reply
    // and a refusal all release it.
    HideWaiting(true);
    if (!request->error().empty()) {
        Logger::LogError(request->error());
        co_return;
    }
    const Var reply = detail::decodeTable(request->text());
    const Dictionary* table = reply.as<Dictionary>();
    if (!table) co_return;
    std::int64_t code = 0;
    // A reply without a code reads as 0 and ends quietly, as 255 does. A code of 1, or one sent as
    // text such as "0", goes on to the error line, which ends after its prefix when msg is not a
    // text.
    const bool read = readCode(table->get(Var(String::make(u"code"))), code);
    if (read && (code == 0 || code == 255)) co_return;
    Logger::LogError(std::u16string(shell::msg::kRealNameMsg) +
                     textOf(table->get(Var(String::make(u"msg")))));
}

}  // namespace zoka
