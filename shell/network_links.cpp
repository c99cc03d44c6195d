/*
 * Keeps one process-wide set of network factory functions and one of service hooks, and describes
 * the abstract link types to the script binder. Both sets start with null pointers, so callers
 * test a pointer before calling it. Installing copies the whole struct over the old one: a hook
 * left null in the new set is gone, and references obtained earlier see the change.
 */
#include "shell/network_links.h"

#include "core/binder.h"

namespace zoka {
namespace {

NetworkFactory& installed() {
    static NetworkFactory factory;
    return factory;
}

NetworkServices& services() {
    static NetworkServices installed;
    return installed;
}

}  // namespace

void installNetworkServices(const NetworkServices& s) {
    services() = s;
}

const NetworkServices& networkServices() {
    return services();
}

void installNetworkFactory(const NetworkFactory& factory) {
    installed() = factory;
}

const NetworkFactory& networkFactory() {
    return installed();
}

const HostType& TcpClientLink::staticType() {
    static const HostType type = describe<TcpClientLink>(
        u"", u"TcpClientLink", [](TypeBuilder<TcpClientLink>&) {}, TypeFlags::Abstract);
    return type;
}

const HostType& PlayerLink::staticType() {
    static const HostType type = describe<PlayerLink>(
        u"", u"PlayerLink", [](TypeBuilder<PlayerLink>& b) { b.base<NetObject>(); },
        TypeFlags::Abstract);
    return type;
}

const HostType& LoginServiceLink::staticType() {
    static const HostType type = describe<LoginServiceLink>(
        u"", u"LoginServiceLink", [](TypeBuilder<LoginServiceLink>&) {}, TypeFlags::Abstract);
    return type;
}

}  // namespace zoka
