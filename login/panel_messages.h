#pragma once
// The message texts of the login screen's popups, panels and banners: log
// lines (kept as the deployed client writes them), warnings, and the
// message keys shown to the player.

#include <string_view>

namespace zoka::login::panel_msg {

// Template copies without their component.
inline constexpr std::u16string_view kNoServerSelect = u"OneServerSelect==null";
inline constexpr std::u16string_view kNoServerInfo = u"OneServerInfo==null";
inline constexpr std::u16string_view kNoNoticeButton = u"OneNoticeButton==null";
inline constexpr std::u16string_view kNoAccountHis = u"OneAccountHis==null";

// Server list.
inline constexpr std::u16string_view kMyServer = u"MSG_MY_SERVER";
inline constexpr std::u16string_view kRecommendServer = u"MSG_RECOMMENT_SERVER";

// Notices.
inline constexpr std::u16string_view kNewsLoaded = u"！！！News LoadData data YES";
inline constexpr std::u16string_view kNewsMissing = u"！！！News LoadData data Null";
inline constexpr std::u16string_view kNewsGaveUp =
    u"！！！News LoadData data still missing, notice closed";
inline constexpr std::u16string_view kSwitchNews = u"OnClickSwitchNews Restart";

// Agreement texts and the logging requests.
inline constexpr std::u16string_view kUserAgreementTitle = u"MSG_USER_AGREEMENT_TITLE";
inline constexpr std::u16string_view kPrivacyPolicyTitle = u"MSG_PRIVACY_POLICY_TITLE";
inline constexpr std::u16string_view kAgeTipTitle = u"MSG_AGE_TIP_TITLE";
inline constexpr std::u16string_view kAgeTipTexts[] = {u"MSG_AGE_TIP_TEXT_0", u"MSG_AGE_TIP_TEXT_1",
                                                       u"MSG_AGE_TIP_TEXT_2"};
inline constexpr std::u16string_view kHttpGet = u"PanelVQLogin:httpGet";
inline constexpr std::u16string_view kHttpPost = u"PanelVQLogin:httpPost";
inline constexpr std::u16string_view kReplyLength = u" cb=";
inline constexpr std::u16string_view kReplyError = u" error=";

// The account panel.
inline constexpr std::u16string_view kAccountTips = u"MSG_ACCOUNT_TIPS";
inline constexpr std::u16string_view kPasswordTips = u"MSG_PASSWORD_TIPS";
inline constexpr std::u16string_view kGuestNoPassword = u"MSG_GUEST_NO_PASSWORD";
inline constexpr std::u16string_view kGuest = u"MSG_GUEST";
inline constexpr std::u16string_view kAccountEmpty = u"MSG_USER_LOGIN_ACCOUNT_EMPTY";
inline constexpr std::u16string_view kGuestPassword = u"MSG_USER_LOGIN_PASSWORD_ACCOUNT_AUTO";
inline constexpr std::u16string_view kAccountLength = u"MSG_USER_LOGIN_ACCOUNT_LENGTH";
inline constexpr std::u16string_view kPasswordLength = u"MSG_USER_LOGIN_PASSWORD_LENGTH";
inline constexpr std::u16string_view kPasswordNotMatch = u"MSG_USER_REGISTER_PASSWORD_NOT_MATCH";

}  // namespace zoka::login::panel_msg
