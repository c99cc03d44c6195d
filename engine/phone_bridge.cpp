/*
 * Answers native calls by comparing names with a fixed table, and keeps a log of the members that
 * were reached. Static fields, static calls and calls on a native object pass through `reach`,
 * which either throws or appends to the bridge's list before the caller gets its effect or answer.
 * A NativeObject holds a plain pointer to its bridge, so the bridge must outlive it.
 */
#include "engine/phone_bridge.h"

#include "core/exception.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/messages.h"

namespace zoka::engine {
namespace {

constexpr std::string_view kNotchQuery = "IsLiuHai";
constexpr std::string_view kFinish = "finishAffinity";
constexpr std::string_view kExit = "exit";

}  // namespace

// Throws before the append, so a refused member leaves the log unchanged.
void PhoneBridge::reach(std::string_view owner, std::string_view member, bool known) {
    std::string address(owner);
    address += '.';
    address += member;
    if (!known)
        throwError(ErrorKind::NotSupported,
                   utf8ToUtf16(std::string(msg::kNativeNoMember) + address));
    calls_.push_back(std::move(address));
}

NativeObject PhoneBridge::staticField(std::string_view className, std::string_view field) {
    reach(className, field, className == kPlayerClass && field == kActivityField);
    return NativeObject(*this, std::string(kActivity));
}

void PhoneBridge::callStatic(std::string_view className, std::string_view method,
                             std::span<const Var> args) {
    const bool known = className == kSystemClass && method == kExit;
    // Checked ahead of `reach`, so an exit with bad arguments is not logged. An unknown method
    // skips this test and is refused by `reach`, so `args[0]` below is read only when it exists
    // and is integral.
    if (known && (args.size() != 1 || !isIntegralKind(args[0].kind())))
        throwError(ErrorKind::Argument,
                   utf8ToUtf16(std::string(msg::kNativeBadArgument) + std::string(method)));
    reach(className, method, known);
    engine_.quit(static_cast<int>(args[0].asSigned()));
}

bool NativeObject::callBool(std::string_view method) {
    bridge_->reach(name_, method, method == kNotchQuery);
    return bridge_->notched_;
}

void NativeObject::call(std::string_view method) {
    bridge_->reach(name_, method, method == kFinish);
}

}  // namespace zoka::engine
