/*
 * Gives four engine interfaces their type descriptors. Each staticType makes its descriptor on the
 * first call and returns the same one afterwards, and hostType returns it for an implementer that
 * does not override it.
 */
#include "script/runtime/interfaces.h"

namespace zoka {
namespace {

const HostType& engineInterface(const char16_t* name) {
    // Each call allocates a new descriptor that is never freed, so callers keep the result in a
    // static and it stays valid through program exit.
    return *new HostType(u"ZOKA", name, TypeFlags::Interface, nullptr);
}

}  // namespace

const HostType& IZLS_Type::staticType() {
    static const HostType& type = engineInterface(u"IZLS_Type");
    return type;
}
const HostType& IZLS_Type::hostType() const {
    return staticType();
}

const HostType& IZLS_Function::staticType() {
    static const HostType& type = engineInterface(u"IZLS_Function");
    return type;
}
const HostType& IZLS_Function::hostType() const {
    return staticType();
}

const HostType& IZLS_Logger::staticType() {
    static const HostType& type = engineInterface(u"IZLS_Logger");
    return type;
}
const HostType& IZLS_Logger::hostType() const {
    return staticType();
}

const HostType& IZLS_Expression_Compiler::staticType() {
    static const HostType& type = engineInterface(u"IZLS_Expression_Compiler");
    return type;
}
const HostType& IZLS_Expression_Compiler::hostType() const {
    return staticType();
}

ZOKA_DESCRIBE_AT_START(IZLS_Type::staticType())
ZOKA_DESCRIBE_AT_START(IZLS_Expression_Compiler::staticType())

}  // namespace zoka
