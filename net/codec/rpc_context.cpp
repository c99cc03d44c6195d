/*
 * Describes RPCContext to the host type system, with its parameterless constructor as the only
 * registered member.
 */
#include "net/codec/rpc_context.h"

#include "core/binder.h"

namespace zoka {

const HostType& RPCContext::staticType() {
    static const HostType type =
        describe<RPCContext>(u"", u"RPCContext", [](TypeBuilder<RPCContext>& b) { b.ctor<>(); });
    return type;
}

ZOKA_DESCRIBE_AT_START(RPCContext::staticType())

}  // namespace zoka
