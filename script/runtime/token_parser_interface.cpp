#include "script/runtime/token_parser_interface.h"

#include "core/binder.h"
#include "script/runtime/token_value.h"

namespace zoka {

TokenNameList::TokenNameList(std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view name : names) add(std::u16string(name));
}

void TokenNameList::add(std::u16string name) {
    set_.insert(name);
    items_.push_back(std::move(name));
}

namespace {

// Scripts tokenize and read and write token-list streams by name.
void bindTokenParser(TypeBuilder<IZLS_TokenParser>& b) {
    const HostType* tokens = &tokenListType();
    b.method(u"Parse",
             [](IZLS_TokenParser& p, const Ref<String>& lines) {
                 return toHostTokens(p.Parse(textOf(lines)));
             })
        .returns(*tokens)
        .method(u"SaveTokenList",
                [](IZLS_TokenParser& p, const Ref<List>& list, MemoryStream& stream) {
                    if (!list) throwArgumentError(ErrorKind::ArgumentNull, {}, u"tokens");
                    p.SaveTokenList(fromHostTokens(*list, u"tokens"), stream);
                })
        .params({tokens})
        .method(u"ReadTokenList",
                [](IZLS_TokenParser& p, MemoryStream& stream) {
                    return toHostTokens(p.ReadTokenList(stream));
                })
        .returns(*tokens);
}

}  // namespace

const HostType& IZLS_TokenParser::staticType() {
    static const HostType type = describe<IZLS_TokenParser>(u"ZOKA", u"IZLS_TokenParser",
                                                            &bindTokenParser, TypeFlags::Interface);
    return type;
}

const HostType& IZLS_TokenParser::hostType() const {
    return staticType();
}

ZOKA_DESCRIBE_AT_START(IZLS_TokenParser::staticType())

}  // namespace zoka
