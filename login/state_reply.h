#pragma once
// The server-state page's reply, read into one record before it is applied:
//   "faild_open"                the notice popup opens, no entering
//   "failed" + separator + text a refusal: the text is shown as a tip
//                               ("failed" with no text after the separator
//                               shows "MSG_SERVER_MAINTENANCE")
//   anything else               an XML document whose PatchLink elements
//                               hold patch entries named by asset kind
// ReplyError when the last is no well-formed document.

#include <string>
#include <string_view>

#include "login/asset_content.h"
#include "login/reply_xml.h"

namespace zoka::login {

struct StateReply {
    enum class Kind { Notice, Refusal, Patches };
    Kind kind = Kind::Patches;
    std::u16string tip;  // of a refusal
    PatchLists patches;
};

StateReply readStateReply(std::u16string_view text);

}  // namespace zoka::login
