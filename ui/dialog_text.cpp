/*
 * Decides by spelling alone whether a text is a key, so "_draft" is looked up in Main's table as
 * well.
 */
#include "ui/dialog_text.h"

#include "shell/main.h"

namespace zoka::ui {

bool isMessageKey(std::u16string_view text) noexcept {
    return text.find(u"MSG_") != std::u16string_view::npos || text.starts_with(u'_');
}

std::u16string localised(std::u16string_view text) {
    if (!isMessageKey(text)) return std::u16string(text);
    return Main::globalData()->GetLocalString(text);
}

}  // namespace zoka::ui
