/*
 * Keeps the role records in a static map and mirrors them in the stored settings, one text per
 * account. Loading sets the account and replaces the map; setting changes one entry and writes the
 * whole map back under that account. Loading must therefore come first when the account changes:
 * otherwise the write would go under the previous account's key, along with its entries.
 */
#include "login/user_system.h"

#include <charconv>
#include <optional>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/stored_settings.h"
#include "shell/global_data.h"
#include "shell/main.h"

namespace zoka::login {
namespace {

// The whole text must be a number that fits 32 bits: "12" and "-5" pass, while "+5", " 5", "12a",
// "2147483648" and an empty text give none.
std::optional<std::int32_t> integerOf(std::u16string_view text) {
    const std::string digits = utf16ToUtf8(text);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return v;
}

std::u16string decimal(std::int32_t v) {
    return utf8ToUtf16(std::to_string(v));
}

}  // namespace

std::u16string UserSystem::StoredKeyOf(std::u16string_view uid) {
    return std::u16string(kStoredKey) + u":" + std::u16string(uid);
}

std::map<std::int32_t, std::u16string> UserSystem::Parse(std::u16string_view stored) {
    std::map<std::int32_t, std::u16string> records;
    while (!stored.empty()) {
        const std::size_t end = stored.find(u',');
        // With no comma left, end is npos and the piece is all that remains; the next line then
        // empties the text, which ends the loop.
        std::u16string_view piece = stored.substr(0, end);
        stored = end == std::u16string_view::npos ? std::u16string_view() : stored.substr(end + 1);
        // The id, then the rest; the rest must hold two more ":" (level,
        // icon, then the name, which may hold ":" of its own).
        const std::size_t idEnd = piece.find(u':');
        if (idEnd == std::u16string_view::npos) continue;
        // "3:10:ic:a:b" gives id 3 and the rest "10:ic:a:b"; "3:10:ic" lacks the third colon and
        // is skipped.
        std::u16string_view rest = piece.substr(idEnd + 1);
        const std::size_t lvEnd = rest.find(u':');
        if (lvEnd == std::u16string_view::npos) continue;
        if (rest.find(u':', lvEnd + 1) == std::u16string_view::npos) continue;
        const std::optional<std::int32_t> id = integerOf(piece.substr(0, idEnd));
        if (!id) continue;
        // try_emplace keeps the first record of a repeated id.
        records.try_emplace(*id, rest);
    }
    return records;
}

void UserSystem::LoadLoginedAccountLvAndHeadicon(std::u16string_view uid) {
    mUid = uid;
    loginedAccountLvAndHeadicon = Parse(engine::storedSettings().getString(StoredKeyOf(uid)));
}

void UserSystem::SetLoginedAccountLvAndHeadicon(std::int32_t lv, std::u16string_view headicon,
                                                std::u16string_view, std::u16string_view,
                                                std::u16string_view name) {
    // Parse cuts at commas before it looks at fields, so one left in the name would cut the record
    // short.
    std::u16string safeName(name);
    for (char16_t& c : safeName)
        if (c == u',') c = u'，';
    // The icon may hold no ":" either, since the name starts after the icon's colon: "a:b" is kept
    // as "a_b".
    std::u16string safeIcon(headicon);
    for (char16_t& c : safeIcon)
        if (c == u',' || c == u':') c = u'_';
    loginedAccountLvAndHeadicon[Main::globalData()->serverID] =
        decimal(lv) + u":" + safeIcon + u":" + safeName;
    std::u16string stored;
    // The id is only the map's key, so it is put back in front of each record here.
    for (const auto& [id, record] : loginedAccountLvAndHeadicon) {
        if (!stored.empty()) stored += u',';
        stored += decimal(id) + u":" + record;
    }
    engine::StoredSettings& settings = engine::storedSettings();
    settings.setString(StoredKeyOf(mUid), stored);
    settings.save();
}

const HostType& userSystemType() {
    static const HostType type = describe<Object>(
        u"", u"UserSystem",
        [](TypeBuilder<Object>& b) {
            b.staticMethod(
                 u"LoadLoginedAccountLvAndHeadicon",
                 [](std::u16string_view uid) { UserSystem::LoadLoginedAccountLvAndHeadicon(uid); })
                .staticMethod(
                    u"SetLoginedAccountLvAndHeadicon",
                    [](std::int32_t lv, std::u16string_view headicon, std::u16string_view pin,
                       std::u16string_view xing, std::u16string_view name) {
                        UserSystem::SetLoginedAccountLvAndHeadicon(lv, headicon, pin, xing, name);
                    })
                .staticMethod(u"get_mUid", [] { return UserSystem::mUid; });
        },
        TypeFlags::Abstract);
    return type;
}

ZOKA_DESCRIBE_AT_START(userSystemType())

}  // namespace zoka::login
