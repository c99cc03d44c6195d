#pragma once
// UserSystem: per server id, the level, head icon and name of the role the
// current channel account last used there, so that the server list can
// show them. Stored as "id:level:icon:name" entries joined by ",", under
// "LoginedAccountLvAndHeadicon" + ":" + the account, so that each channel
// account on the device keeps its own roles. A name keeps any ":" (an entry
// is split into at most four fields); a "," in a name is stored as "，" so
// that it cannot cut the list. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/host_type.h"

namespace zoka::login {

class UserSystem {
public:
    static constexpr std::u16string_view kStoredKey = u"LoginedAccountLvAndHeadicon";

    static inline std::u16string mUid;
    static inline std::map<std::int32_t, std::u16string> loginedAccountLvAndHeadicon;

    // The stored key of an account's records.
    static std::u16string StoredKeyOf(std::u16string_view uid);
    // mUid = uid; the map refilled from that account's stored records: an
    // entry of four fields with an integer id adds id -> the other three
    // joined by ":" unless the id is already present; others are skipped.
    static void LoadLoginedAccountLvAndHeadicon(std::u16string_view uid);
    // The entry of the store's server id becomes lv:headicon:name (pin and
    // xing are not kept); the whole map is stored in id order and saved.
    static void SetLoginedAccountLvAndHeadicon(std::int32_t lv, std::u16string_view headicon,
                                               std::u16string_view pin, std::u16string_view xing,
                                               std::u16string_view name);
    // The records read from a stored text.
    static std::map<std::int32_t, std::u16string> Parse(std::u16string_view stored);
};

// The script face, the static type UserSystem.
const HostType& userSystemType();

}  // namespace zoka::login
