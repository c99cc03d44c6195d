#include "engine/web_form.h"

#include "core/binder.h"
#include "core/utf.h"
#include "engine/url_encoding.h"

namespace zoka::engine {

void WebForm::addField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void WebForm::addField(std::string name, std::int32_t value) {
    addField(std::move(name), std::to_string(value));
}

std::string WebForm::encoded() const {
    std::string body;
    for (const auto& [name, value] : fields_) {
        if (!body.empty()) body += '&';
        body += urlEncode(name);
        body += '=';
        body += urlEncode(value);
    }
    return body;
}

const HostType& WebForm::staticType() {
    static const HostType type =
        describe<WebForm>(u"Engine", u"WebForm", [](TypeBuilder<WebForm>& b) {
            using S = std::u16string_view;
            b.ctor<>()
                .method(u"AddField",
                        [](WebForm& f, S name, S value) {
                            f.addField(utf16ToUtf8(name), utf16ToUtf8(value));
                        })
                .args(u"fieldName", u"value")
                .method(u"AddField",
                        [](WebForm& f, S name, std::int32_t value) {
                            f.addField(utf16ToUtf8(name), value);
                        })
                .args(u"fieldName", u"i");
        });
    return type;
}

}  // namespace zoka::engine
