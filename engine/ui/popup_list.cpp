/*
 * Keeps the chosen text, the open state and the wired calls of a drop-down list in step. A choice,
 * whether made from code or by a script setting the value, runs through select, which checks the
 * text, stores it, closes the list, updates the label and then runs the calls. The rest works out
 * the drop direction and describes the type to scripts.
 */
#include "engine/ui/popup_list.h"

#include <algorithm>

#include "core/binder.h"
#include "core/collections.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"
#include "engine/node.h"

namespace zoka::engine::ui {

void PopupList::remapRefs(const CloneMap& map) {
    textLabel = map.map(textLabel);
    for (BehaviourCall& c : onChange) c.remap(map);
}

bool PopupList::select(std::u16string_view item) {
    // The text must match an item exactly. Choosing the current value again passes too, and runs
    // the calls again.
    if (std::find(items.begin(), items.end(), item) == items.end()) return false;
    value_ = std::u16string(item);
    open_ = false;
    if (textLabel) textLabel->setText(value_);
    // The calls run from a copy, since one of them may change onChange and invalidate the loop.
    // Value, state and label are already set, so a call that reads them sees the new choice.
    const std::vector<BehaviourCall> calls = onChange;
    for (const BehaviourCall& c : calls) c.call(Var(String::make(value_)));
    return true;
}

bool PopupList::opensAbove() const {
    if (position != Position::Auto) return position == Position::Above;
    // Auto without a node counts as below, and so does a y of exactly 0.
    return node() && node()->worldPosition().y < 0;
}

namespace {
constexpr std::u16string_view kPositionNames[] = {u"Auto", u"Above", u"Below"};
}  // namespace

const HostType& hostEnumType(PopupList::Position) {
    static const HostType type =
        describeEnum<PopupList::Position, kPositionNames>(u"Engine.UI", u"PopupList+Position");
    return type;
}

const HostType& PopupList::staticType() {
    static const HostType type =
        describe<PopupList>(u"Engine.UI", u"PopupList", [](TypeBuilder<PopupList>& b) {
            b.guard(&requireMainThread)
                .base<Behaviour>()
                .ctor<>()
                .field(u"position", &PopupList::position)
                .field(u"textLabel", &PopupList::textLabel)
                .property(u"value", &PopupList::value,
                          [](PopupList& p, std::u16string v) { p.select(v); })
                .property(u"isOpen", &PopupList::isOpen, &PopupList::setOpen)
                .property(u"isAbove", &PopupList::opensAbove)
                .property(u"items",
                          [](const PopupList& p) {
                              // Built anew on a read, so adding to the returned list leaves the
                              // items as they are; scripts use AddItem.
                              Ref<List> out = List::make(types::string());
                              for (const std::u16string& i : p.items)
                                  out->add(Var(String::make(i)));
                              return out;
                          })
                .returns(List::typeOf(types::string()))
                .method(u"AddItem", [](PopupList& p,
                                       std::u16string item) { p.items.push_back(std::move(item)); })
                .arg(u"text")
                .method(u"Clear", [](PopupList& p) {
                    // The chosen value and the label's text outlive the items.
                    p.items.clear();
                    p.setOpen(false);
                });
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(hostEnumType(PopupList::Position{}))
ZOKA_DESCRIBE_AT_START(PopupList::staticType())

}  // namespace zoka::engine::ui
