#include "script/runtime/token_parser_interface.h"

#include "core/host_type.h"

namespace zoka {

TokenNameList::TokenNameList(std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view name : names) add(std::u16string(name));
}

void TokenNameList::add(std::u16string name) {
    set_.insert(name);
    items_.push_back(std::move(name));
}

const HostType& IZLS_TokenParser::staticType() {
    static const HostType& type =
        *new HostType(u"ZOKA", u"IZLS_TokenParser", TypeFlags::Interface, nullptr);
    return type;
}

const HostType& IZLS_TokenParser::hostType() const {
    return staticType();
}

ZOKA_DESCRIBE_AT_START(IZLS_TokenParser::staticType())

}  // namespace zoka
