#pragma once
// The gateway's XML reply read into one record before anything is applied,
// so that a reply that cannot be read changes nothing.
//
// Every element is found by tag name anywhere, in document order. A value
// that is no integer is left out with a warning (its default stays); a
// server child that is no integer keeps the field's default; a port that is
// no integer is left out; patch entries that do not parse are skipped, as
// are background entries whose element names no asset kind. A reply with
// `Maintain` holds only the maintenance text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "login/asset_content.h"
#include "login/reply_xml.h"
#include "login/server_list.h"

namespace zoka::login {

struct GatewayReply {
    std::optional<std::u16string> maintain;
    std::optional<std::u16string> newNotice;  // JSON text of the notice group
    std::vector<std::u16string> horseLights;
    std::optional<std::u16string> version;
    // Named integers for the store ("ShowLoginName", "needUpdate", ...).
    std::vector<std::pair<std::u16string, std::int32_t>> ints;
    std::optional<std::u16string> latestInstaller;
    std::optional<std::u16string> imagePath;
    std::vector<Ref<ServerList>> servers;  // in reply order
    // The first entry that parses of each Cs and Csv element.
    std::vector<Ref<AssetContent>> cs;
    std::vector<Ref<AssetContent>> csv;
    std::vector<Ref<AssetContent>> actors;
    std::vector<Ref<AssetContent>> images;
    std::vector<Ref<AssetContent>> bgDownloads;
};

// The reply of `text` (the body as text); ReplyError when it is no
// well-formed XML document.
GatewayReply readGatewayReply(std::u16string_view text);

// The entries of every child element of the elements named `name`, each of
// the kind its element names, appended to `out` in document order.
void kindEntries(const ReplyDocument& doc, const char* name, std::vector<Ref<AssetContent>>& out);

// The named integers a reply may carry, each under its element's name.
inline constexpr const char* kGatewayInts[] = {
    "ShowLoginName", "needUpdate", "ShowLoadPercent", "needRemindDownloadSize",
    "Num",           "Num2",       "specialCDNImage", "isTestMaxLevel"};

}  // namespace zoka::login
