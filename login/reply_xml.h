#pragma once
// The XML side of the gateway and server-state replies: the reply body as
// text (UTF-8, a leading byte-order mark dropped), one document parsed from
// it, elements found by tag name anywhere in document order, and the
// platform's inner text (every text below a node, joined). A body that is
// no well-formed document throws ReplyError with the parser's reason and
// the byte offset.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace zoka::login {

class ReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplyDocument {
public:
    explicit ReplyDocument(std::u16string_view text);

    // Every element named `name`, in document order.
    std::vector<pugi::xml_node> all(const char* name) const;
    // The first, or an empty node.
    pugi::xml_node first(const char* name) const;

private:
    pugi::xml_document doc_;
};

std::u16string innerText(pugi::xml_node node);
std::u16string nameOf(pugi::xml_node node);

// The platform's integer reading (blanks around, a sign); none when the
// text is no 32-bit integer.
std::optional<std::int32_t> readInt(std::u16string_view text);

}  // namespace zoka::login
