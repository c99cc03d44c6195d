#include "login/gateway_reply.h"

#include <string_view>

#include "core/utf.h"
#include "login/messages.h"
#include "shell/logger.h"

namespace zoka::login {
namespace {

void warn(std::u16string_view message, std::u16string_view text) {
    std::u16string line(message);
    line.append(text);
    Logger::LogWarning(line);
}

std::optional<std::u16string> firstText(const ReplyDocument& doc, const char* name) {
    const pugi::xml_node node = doc.first(name);
    if (!node) return std::nullopt;
    return innerText(node);
}

// An integer child: its value, or (with a warning) the default.
std::int32_t intOf(std::u16string_view what, const std::u16string& text, std::int32_t fallback) {
    if (const auto v = readInt(text)) return *v;
    warn(msg::kBadInt, std::u16string(what) + u"=" + text);
    return fallback;
}

std::vector<std::int32_t> portsOf(const std::u16string& text) {
    std::vector<std::int32_t> ports;
    std::u16string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(u',');
        const std::u16string item(rest.substr(0, comma));
        if (const auto port = readInt(item)) {
            ports.push_back(*port);
        } else {
            warn(msg::kBadInt, u"Server_Port=" + item);
        }
        if (comma == std::u16string_view::npos) return ports;
        rest.remove_prefix(comma + 1);
    }
}

Ref<ServerList> serverOf(pugi::xml_node element) {
    auto s = make<ServerList>();
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        const std::u16string text = innerText(child);
        const std::u16string label = utf8ToUtf16(name);
        if (name == "Server_Id") {
            s->Id = intOf(label, text, 0);
        } else if (name == "Server_Name") {
            s->name = text;
        } else if (name == "rname") {
            s->rename = text;
        } else if (name == "name") {
            s->groupName = text;
        } else if (name == "group") {
            s->group = intOf(label, text, 0);
        } else if (name == "Server_IP") {
            s->Host = text;
        } else if (name == "Server_Port") {
            s->Port = portsOf(text);
        } else if (name == "Server_State") {
            s->state = intOf(label, text, 0);
        } else if (name == "count") {
            s->count = intOf(label, text, 0);
        }
    }
    return s;
}

// The first child of each element whose text is a patch entry.
void firstEntries(const ReplyDocument& doc, const char* name, AssetKind kind,
                  std::vector<Ref<AssetContent>>& out) {
    for (pugi::xml_node element : doc.all(name)) {
        for (pugi::xml_node child : element.children()) {
            if (Ref<AssetContent> entry = CreateAssetContent(innerText(child), kind)) {
                out.push_back(std::move(entry));
                break;
            }
        }
    }
}

void patchLinks(const ReplyDocument& doc, GatewayReply& r) {
    for (pugi::xml_node element : doc.all("PatchLink")) {
        for (pugi::xml_node child : element.children()) {
            const std::string_view name = child.name();
            if (child.type() != pugi::node_element || (name != "Actor" && name != "Image"))
                continue;
            const bool actor = name == "Actor";
            if (Ref<AssetContent> entry = CreateAssetContent(
                    innerText(child), actor ? AssetKind::Actor : AssetKind::Image))
                (actor ? r.actors : r.images).push_back(std::move(entry));
        }
    }
}

}  // namespace

void kindEntries(const ReplyDocument& doc, const char* name, std::vector<Ref<AssetContent>>& out) {
    for (pugi::xml_node element : doc.all(name)) {
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            const AssetKind kind = assetKindByName(nameOf(child));
            if (kind == AssetKind::MAX) {
                warn(msg::kBadKind, nameOf(child));
                continue;
            }
            if (Ref<AssetContent> entry = CreateAssetContent(innerText(child), kind))
                out.push_back(std::move(entry));
        }
    }
}

GatewayReply readGatewayReply(std::u16string_view text) {
    const ReplyDocument doc(text);
    GatewayReply r;
    if ((r.maintain = firstText(doc, "Maintain"))) return r;
    r.newNotice = firstText(doc, "NewNotice");
    for (pugi::xml_node node : doc.all("HorseLight")) r.horseLights.push_back(innerText(node));
    r.version = firstText(doc, "Version");
    for (const char* name : kGatewayInts) {
        const auto value = firstText(doc, name);
        if (!value) continue;
        if (const auto v = readInt(*value)) {
            r.ints.emplace_back(utf8ToUtf16(name), *v);
        } else {
            warn(msg::kBadInt, utf8ToUtf16(name) + u"=" + *value);
        }
    }
    r.latestInstaller = firstText(doc, "LatestInstaller");
    r.imagePath = firstText(doc, "ImagePath");
    for (pugi::xml_node node : doc.all("Server")) r.servers.push_back(serverOf(node));
    firstEntries(doc, "Cs", AssetKind::Cs, r.cs);
    firstEntries(doc, "Csv", AssetKind::Csv, r.csv);
    patchLinks(doc, r);
    kindEntries(doc, "bgDownloads", r.bgDownloads);
    return r;
}

}  // namespace zoka::login
