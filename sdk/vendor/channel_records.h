#pragma once
// The texts of the channel SDK's answers. One native message carries one
// text, so a record travels as fields: "name=value" lines joined by "\n",
// with "\\", "\n" and "=" in names and values escaped as "\\\\", "\\n" and
// "\\=". Reading is lenient in the way the listener needs: a missing field
// reads as "", an unknown one is ignored, a line without "=" is skipped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zoka::sdk {

// The listener operations, in the SDK listener's slot order.
namespace answer {
inline constexpr std::string_view kInitSuccess = "onInitSuccess";
inline constexpr std::string_view kInitFailed = "onInitFailed";
inline constexpr std::string_view kLoginSuccess = "onLoginSuccess";
inline constexpr std::string_view kSwitchAccountSuccess = "onSwitchAccountSuccess";
inline constexpr std::string_view kLoginFailed = "onLoginFailed";
inline constexpr std::string_view kLogoutSuccess = "onLogoutSuccess";
inline constexpr std::string_view kSucceed = "onSucceed";
inline constexpr std::string_view kFailed = "onFailed";
inline constexpr std::string_view kPaySuccess = "onPaySuccess";
inline constexpr std::string_view kPayFailed = "onPayFailed";
inline constexpr std::string_view kPayCancel = "onPayCancel";
inline constexpr std::string_view kExitSuccess = "onExitSuccess";
inline constexpr std::string_view kPrivaceAgree = "onPrivaceAgree";
inline constexpr std::string_view kPrivaceRefuse = "onPrivaceRefuse";
}  // namespace answer

struct ChannelUser {
    std::string uid, userName, token, message;
};

struct PayResult {
    std::string orderId, cpOrderId, extraParam;
};

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string encodeFields(const Fields& fields);
// The value of `name` in an encoded text; "" when absent.
std::string fieldOf(std::string_view text, std::string_view name);

std::string encodeUser(const ChannelUser& user);
ChannelUser decodeUser(std::string_view text);
std::string encodePayResult(const PayResult& result);
PayResult decodePayResult(std::string_view text);
// Error records carry one field, "errMsg".
std::string encodeError(std::string_view errMsg);
std::string decodeError(std::string_view text);

}  // namespace zoka::sdk
