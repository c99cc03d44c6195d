#pragma once
// PopupList: a button that opens a list of texts to choose one from. A click
// opens or closes it (an empty list never opens); choosing an item of the
// list makes it the value, shows it on the text label, closes the list and
// runs the wired calls with the value. The list drops above or below the
// button, or with Auto above when the button sits in the lower half of the
// screen (the toolkit camera's world y below 0).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/behaviour_call.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widget.h"

namespace zoka::engine::ui {

class PopupList : public PointerBehaviour {
    ZOKA_HOST_CLASS(PopupList)

public:
    enum class Position : std::int32_t { Auto, Above, Below };

    std::vector<std::u16string> items;
    Position position = Position::Auto;
    Ref<Label> textLabel;
    std::vector<BehaviourCall> onChange;

    Ref<Attachment> clone() const override { return make<PopupList>(*this); }
    void remapRefs(const CloneMap& map) override;

    const std::u16string& value() const noexcept { return value_; }
    // False, changing nothing, for a text not in the list.
    bool select(std::u16string_view item);
    bool isOpen() const noexcept { return open_; }
    void setOpen(bool open) noexcept { open_ = open && !items.empty(); }
    bool opensAbove() const;

protected:
    void onClick() override { setOpen(!open_); }

private:
    std::u16string value_;
    bool open_ = false;
};

const HostType& hostEnumType(PopupList::Position);

}  // namespace zoka::engine::ui
