/*
 * Compares a server-state reply with two fixed markers and parses it as XML only when neither
 * matches.
 */
#include "login/state_reply.h"

#include "login/gateway_reply.h"
#include "login/messages.h"

namespace zoka::login {

StateReply readStateReply(std::u16string_view text) {
    StateReply r;
    if (text == msg::kFaildOpen) {
        r.kind = StateReply::Kind::Notice;
        return r;
    }
    if (text.starts_with(msg::kFailed)) {
        r.kind = StateReply::Kind::Refusal;
        // The extra 1 skips the separator, whatever it is: "failed:abc" gives "abc", while
        // "failed" or "failed:" gives the maintenance key.
        const std::size_t start = msg::kFailed.size() + 1;
        r.tip = text.size() > start ? std::u16string(text.substr(start))
                                    : std::u16string(msg::kServerMaintenance);
        return r;
    }
    const ReplyDocument doc(text);
    std::vector<Ref<AssetContent>> entries;
    kindEntries(doc, "PatchLink", entries);
    for (Ref<AssetContent>& e : entries) r.patches[e->rt].push_back(std::move(e));
    return r;
}

}  // namespace zoka::login
