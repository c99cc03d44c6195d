#include "login/reply_xml.h"

#include "core/exception.h"
#include "core/utf.h"
#include "shell/invariant_number.h"

namespace zoka::login {
namespace {

// The node after `node` in document order below `root`, without recursion:
// replies are outside input, and deep nesting must not exhaust the stack.
pugi::xml_node nextInOrder(pugi::xml_node node, pugi::xml_node root) {
    if (node.first_child()) return node.first_child();
    while (node && node != root) {
        if (node.next_sibling()) return node.next_sibling();
        node = node.parent();
    }
    return {};
}

template <class F>
void walk(pugi::xml_node root, F visit) {
    for (pugi::xml_node n = root.first_child(); n; n = nextInOrder(n, root)) visit(n);
}

}  // namespace

ReplyDocument::ReplyDocument(std::u16string_view text) {
    const std::string utf8 = utf16ToUtf8(text);
    const pugi::xml_parse_result r = doc_.load_buffer(
        utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!r) {
        throw ReplyError(std::string("XML: ") + r.description() + " at offset " +
                         std::to_string(r.offset));
    }
    // Read as a fragment, so that text beside the root is seen: a document
    // has one root element and no text outside it.
    int roots = 0;
    for (pugi::xml_node n : doc_.children()) {
        if (n.type() == pugi::node_element) ++roots;
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            throw ReplyError("XML: text outside the root element");
    }
    if (roots != 1) throw ReplyError("XML: not exactly one root element");
}

std::vector<pugi::xml_node> ReplyDocument::all(const char* name) const {
    std::vector<pugi::xml_node> out;
    walk(doc_, [&](pugi::xml_node n) {
        if (n.type() == pugi::node_element && std::string_view(n.name()) == name) out.push_back(n);
    });
    return out;
}

pugi::xml_node ReplyDocument::first(const char* name) const {
    const std::vector<pugi::xml_node> found = all(name);
    return found.empty() ? pugi::xml_node() : found.front();
}

std::u16string innerText(pugi::xml_node node) {
    std::string out;
    const auto append = [&](pugi::xml_node n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out.append(n.value());
    };
    append(node);
    walk(node, append);
    return utf8ToUtf16(out);
}

std::u16string nameOf(pugi::xml_node node) {
    return utf8ToUtf16(node.name());
}

std::optional<std::int32_t> readInt(std::u16string_view text) {
    try {
        return parseInt32(text);
    } catch (const HostError&) {
        return std::nullopt;
    }
}

}  // namespace zoka::login
