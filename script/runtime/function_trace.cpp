/*
 * Builds one line of text from the call's arguments and sends it to the environment's logger.
 */
#include "script/runtime/function_trace.h"

#include "core/reflection.h"
#include "script/runtime/content.h"
#include "script/runtime/messages.h"

namespace zoka {

const std::u16string& FunctionTrace::keyword() const {
    static const std::u16string name = u"trace";
    return name;
}

ValueRef FunctionTrace::Call(ZLS_Content& content, Params param) {
    std::u16string text(msg::kTracePrefix);
    for (std::size_t i = 0; i < param.size(); ++i) {
        if (i > 0) text += u',';
        const Value* arg = param[i].get();
        // A missing record and a record holding none both print as null, so three arguments give
        // two commas whatever they hold.
        if (arg && !arg->value.isNone())
            text += reflect::textOf(arg->value)->view();
        else
            text += msg::kTraceNull;
    }
    content.environment().logger().Log(text);
    return Value::Void();
}

}  // namespace zoka
