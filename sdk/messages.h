#pragma once
// The SDK layer's message texts: the log lines operators search for, as
// the deployed client writes them, and the message keys shown to the player.

#include <string_view>

namespace zoka::sdk::msg {

inline constexpr std::u16string_view kHandleLog = u"ChannelSDKHandle:";
inline constexpr std::u16string_view kNoRandom = u"the system random source failed; no id made";

inline constexpr std::u16string_view kLoginResult = u"KestravSDK:OnLoginResult:";
inline constexpr std::u16string_view kInitResult = u"KestravSDK:OnInitResult:";
inline constexpr std::u16string_view kLocalPrices = u"KestravSDK:OnGetLocalPrices:";
inline constexpr std::u16string_view kGetLocalPrices = u"KestravSDK:GetLocalPrices:";
inline constexpr std::u16string_view kShareSuccess = u"OnShareSuccess";
inline constexpr std::u16string_view kPayNull = u"Pay null";
inline constexpr std::u16string_view kNoOrderId = u"Pay: no order id, order not placed";
inline constexpr std::u16string_view kExitError = u"KestravSDK Exit occur error";
inline constexpr std::u16string_view kTakePhotoFailed = u"KestravSDK._TakePhoto failed: ";

inline constexpr std::u16string_view kTipLoginFaild = u"MSG_LOGIN_FAILD";
inline constexpr std::u16string_view kTipPaySuccess = u"MSG_PAY_SUCCESS";
inline constexpr std::u16string_view kTipPayCancel = u"MSG_PAY_CANCEL";
inline constexpr std::u16string_view kTipPayFaild = u"MSG_PAY_FAILD";

// The pay-check endpoint on the web host.
inline constexpr std::u16string_view kPayCheckPath = u":9999/Vimbo/Check.php";

}  // namespace zoka::sdk::msg
