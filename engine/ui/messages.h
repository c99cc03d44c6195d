#pragma once
// The widget toolkit's message texts. A text ending in ": " or " " is
// followed by the detail it names.

#include <string_view>

namespace zoka::engine::ui::msg {

inline constexpr std::string_view kNoHandler = "no handler for the wired call ";
inline constexpr std::string_view kHandlerFailed = "wired call ";
inline constexpr std::string_view kTweenFailed = "tween ";
inline constexpr std::string_view kTweenFinishedFailed = "tween finished call ";
inline constexpr std::string_view kNodeDelegateFailed = "event listener ";
inline constexpr std::string_view kTriggerFailed = "event trigger ";
inline constexpr std::string_view kWrapItemFailed = "wrap content ";

}  // namespace zoka::engine::ui::msg
