#include "engine/ui/controls.h"

#include "core/binder.h"
#include "core/utf.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/failure.h"
#include "engine/ui/messages.h"
#include "engine/ui/widget.h"

namespace zoka::engine::ui {
namespace {

void remapAll(std::vector<BehaviourCall>& calls, const CloneMap& map) {
    for (BehaviourCall& c : calls) c.remap(map);
}

}  // namespace

void Button::remapRefs(const CloneMap& map) {
    remapAll(onClick, map);
}

void Button::click() {
    // A copy: a call may change the list.
    const std::vector<BehaviourCall> calls = onClick;
    for (const BehaviourCall& c : calls) c.call();
}

void ButtonMessage::remapRefs(const CloneMap& map) {
    target = Ref<Node>(map.node(target.get()));
}

Node* ButtonMessage::targetNode() {
    if (!target || !target->alive()) target = Ref<Node>(node());
    return target.get();
}

void ButtonMessage::send() {
    if (functionName.empty()) return;
    Node* to = targetNode();
    if (!to) return;
    const Var self{Ref<Node>(node())};
    if (includeChildren)
        to->broadcast(functionName, self);
    else
        to->send(functionName, self);
}

void Toggle::remapRefs(const CloneMap& map) {
    remapAll(onChange, map);
}

void Toggle::setValue(bool on) {
    if (on == value_) return;
    value_ = on;
    if (on && group != 0 && node())
        for (Toggle* other : node()->root().attachments<Toggle>(Search::Descendants))
            if (other != this && other->group == group) other->setValue(false);
    const std::vector<BehaviourCall> calls = onChange;
    for (const BehaviourCall& c : calls) c.call(Var(value_));
}

void Toggle::click() {
    if (group != 0 && value_) return;
    setValue(!value_);
}

void InputField::remapRefs(const CloneMap& map) {
    label = map.map(label);
}

void InputField::setValue(std::u16string v) {
    value_ = std::move(v);
    updateLabel();
}

void InputField::setDefaultText(std::u16string t) {
    defaultText_ = std::move(t);
    updateLabel();
}

void InputField::updateLabel() {
    if (label) label->setText(value_.empty() ? defaultText_ : value_);
}

EventListener& EventListener::get(Node& node) {
    if (EventListener* l = node.attachment<EventListener>()) return *l;
    return node.add<EventListener>();
}

// ---- What scripts see. ----

const HostType& EventListener::nodeDelegateType() {
    // Never destroyed: descriptors outlive every object at exit.
    static const HostType& type = *new HostType(
        u"Engine.UI", u"EventListener+NodeDelegate", TypeFlags::Delegate,
        [](HostType& self) { bindDelegateInvoke(self, types::voidType(), {&Node::staticType()}); });
    return type;
}

const HostType& hostEnumType(ButtonMessage::Trigger) {
    using T = ButtonMessage::Trigger;
    static const HostType type =
        describe<T>(u"Engine.UI", u"ButtonMessage+Trigger", [](TypeBuilder<T>& b) {
            b.value(u"OnClick", T::OnClick)
                .value(u"OnPress", T::OnPress)
                .value(u"OnRelease", T::OnRelease);
        });
    return type;
}

const HostType& Button::staticType() {
    static const HostType type =
        describe<Button>(u"Engine.UI", u"Button", [](TypeBuilder<Button>& b) {
            b.guard(&requireMainThread).base<Attachment>().method(u"click", &Button::click);
        });
    return type;
}

const HostType& ButtonMessage::staticType() {
    static const HostType type =
        describe<ButtonMessage>(u"Engine.UI", u"ButtonMessage", [](TypeBuilder<ButtonMessage>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .property(
                    u"target", [](ButtonMessage& m) { return Ref<Node>(m.targetNode()); },
                    [](ButtonMessage& m, Node* n) { m.target = Ref<Node>(n); })
                .property(
                    u"functionName",
                    [](const ButtonMessage& m) { return utf8ToUtf16(m.functionName); },
                    [](ButtonMessage& m, std::u16string name) {
                        m.functionName = utf16ToUtf8(name);
                    })
                .field(u"trigger", &ButtonMessage::trigger)
                .field(u"includeChildren", &ButtonMessage::includeChildren)
                .method(u"send", [](ButtonMessage& m) { m.send(); });
        });
    return type;
}

const HostType& Toggle::staticType() {
    static const HostType type =
        describe<Toggle>(u"Engine.UI", u"Toggle", [](TypeBuilder<Toggle>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .field(u"group", &Toggle::group)
                .property(u"value", &Toggle::value, &Toggle::setValue);
        });
    return type;
}

const HostType& InputField::staticType() {
    static const HostType type =
        describe<InputField>(u"Engine.UI", u"InputField", [](TypeBuilder<InputField>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .property(u"value", &InputField::value,
                          [](InputField& f, std::u16string v) { f.setValue(std::move(v)); })
                .property(u"defaultText", &InputField::defaultText,
                          [](InputField& f, std::u16string t) { f.setDefaultText(std::move(t)); })
                .property(u"isSelected", &InputField::isSelected, &InputField::setSelected)
                .property(
                    u"label", [](const InputField& f) { return f.label; },
                    [](InputField& f, Label* l) { f.label = Ref<Label>(l); })
                .method(u"updateLabel", &InputField::updateLabel);
        });
    return type;
}

const HostType& EventListener::staticType() {
    static const HostType type =
        describe<EventListener>(u"Engine.UI", u"EventListener", [](TypeBuilder<EventListener>& b) {
            b.guard(&requireMainThread)
                .base<Attachment>()
                .field(u"onClick", &EventListener::onClick)
                .fieldType(EventListener::nodeDelegateType())
                .staticMethod(
                    u"Get",
                    [](Node& node) { return Ref<EventListener>(&EventListener::get(node)); })
                .arg(u"node");
        });
    return type;
}

ZOKA_DESCRIBE_AT_START(Button::staticType())
ZOKA_DESCRIBE_AT_START(ButtonMessage::staticType())
ZOKA_DESCRIBE_AT_START(Toggle::staticType())
ZOKA_DESCRIBE_AT_START(InputField::staticType())
ZOKA_DESCRIBE_AT_START(EventListener::staticType())
ZOKA_DESCRIBE_AT_START(EventListener::nodeDelegateType())
ZOKA_DESCRIBE_AT_START(hostEnumType(ButtonMessage::Trigger{}))

}  // namespace zoka::engine::ui
