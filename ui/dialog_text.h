#pragma once
// The rule the dialogs and tips apply to every text they show: a text that
// holds "MSG_" anywhere, or begins with "_", is a message key and shows its
// localised text (a missing key shows the key); any other text shows as
// given.

#include <string>
#include <string_view>

namespace zoka::ui {

bool isMessageKey(std::u16string_view text) noexcept;
std::u16string localised(std::u16string_view text);

}  // namespace zoka::ui
