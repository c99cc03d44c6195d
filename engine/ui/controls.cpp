/*
 * Gives the toolkit's controls their behaviour: turning a click into wired calls, a named message
 * or a flipped state, and filtering and showing the text of an input field. Clicks arrive through
 * the `click` and `send` methods, and a radio set finds its other members by searching the node
 * tree at the moment one turns on. A cloned control starts with references copied from its source,
 * and the `remapRefs` methods pass them through the clone map. The second half describes the types
 * to scripts, whose property writes mostly go through the same setters as C++ code, so the same
 * side effects follow.
 */
#include "engine/ui/controls.h"

#include "core/binder.h"
#include "core/char_info.h"
#include "core/utf.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/enum_binding.h"
#include "engine/failure.h"
#include "engine/ui/messages.h"
#include "engine/ui/widget.h"

namespace zoka::engine::ui {
namespace {

// Rewrites the calls in place, so it must run on the clone's own list and not on the source's.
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

// `clone` copies the reference as it is, so until this runs the copy still targets the node its
// source does.
void ButtonMessage::remapRefs(const CloneMap& map) {
    target = Ref<Node>(map.node(target.get()));
}

// A missing or dead target is replaced for good, not just for this call: later reads find the
// component's own node until `target` is assigned again. The result can still be null when the
// component has no node.
Node* ButtonMessage::targetNode() {
    if (!target || !target->alive()) target = Ref<Node>(node());
    return target.get();
}

// The argument is the component's own node, not the target, so a handler shared by several buttons
// can tell which one sent the message.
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

// Setting the present value does nothing, which also ends any recursion between toggles. Example:
// A and B share group 2 and A is on. B.setValue(true) stores B's state, calls A.setValue(false),
// which runs A's calls with false, and then runs B's calls with true.
void Toggle::setValue(bool on) {
    if (on == value_) return;
    // Stored before any handler runs, so a handler that reads this toggle sees the new state, and
    // one that sets the same value again returns at once.
    value_ = on;
    // Only turning on searches the tree. The nested setValue(false) skips this block, so the
    // others never search in turn. Group 0 means no group, and without a node there is no tree to
    // search.
    if (on && group != 0 && node())
        for (Toggle* other : node()->root().attachments<Toggle>(Search::Descendants))
            if (other != this && other->group == group) other->setValue(false);
    // Copied only after the others were turned off, so changes their handlers made to this list
    // still count, while changes made by the calls below wait for the next change of value.
    const std::vector<BehaviourCall> calls = onChange;
    for (const BehaviourCall& c : calls) c.call(Var(value_));
}

// The rule that a radio set keeps its choice holds for clicks alone: setValue(false) can still
// turn the last one off and leave the group with none on.
void Toggle::click() {
    if (group != 0 && value_) return;
    setValue(!value_);
}

void InputField::remapRefs(const CloneMap& map) {
    label = map.map(label);
}

namespace {

bool asciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

// Filters one UTF-16 unit at a time, and each test looks at what was kept so far in `out`, not at
// the input. So "a-5" as Integer gives "-5": the letter is dropped and the sign still comes first.
std::u16string InputField::validate(std::u16string_view text) const {
    std::u16string out;
    for (char16_t c : text) {
        switch (validation) {
            case Validation::None:
                out += c;
                break;
            case Validation::Integer:
            case Validation::Float:
                // A '-' passes only while nothing is kept yet, and a '.' only while none is kept.
                // As Float, "-1.5.2" gives "-1.52" and "1-2" gives "12". A lone "-" or "." passes
                // too, so the result need not be a complete number.
                if (digit(c) || (c == u'-' && out.empty()) ||
                    (c == u'.' && validation == Validation::Float &&
                     out.find(u'.') == std::u16string::npos))
                    out += c;
                break;
            case Validation::Alphanumeric:
                if (asciiLetter(c) || digit(c)) out += c;
                break;
            case Validation::Username:
                // Lowercased as it is kept, so "Ann_B 7" gives "ann_b7".
                if (asciiLetter(c) || digit(c) || c == u'_') out += chars::toLower(c);
                break;
            case Validation::Name:
                // A blank is dropped at the start and after another blank, but one at the end
                // stays, so that the next word can still be typed. Example: "  joHN  smith " gives
                // "John Smith ".
                if (c == u' ') {
                    if (!out.empty() && out.back() != u' ') out += c;
                } else if (chars::toUpper(c) != chars::toLower(c)) {
                    // Characters whose upper and lower case are the same, such as digits, never
                    // get here. The case depends on the last kept character: first or after a
                    // blank is upper, the rest lower.
                    out +=
                        out.empty() || out.back() == u' ' ? chars::toUpper(c) : chars::toLower(c);
                }
                break;
        }
    }
    // Cut after filtering, so dropped characters use up none of the limit: Integer with limit 3
    // turns "a1b2c3d4" into "123". The limit counts UTF-16 units, and zero or a negative number
    // means no cut.
    if (characterLimit > 0 && out.size() > static_cast<std::size_t>(characterLimit))
        out.resize(static_cast<std::size_t>(characterLimit));
    return out;
}

// Validation happens only here. Changing `validation` or `characterLimit` later leaves the stored
// value as it is until the next set.
void InputField::setValue(std::u16string v) {
    value_ = validate(v);
    updateLabel();
}

void InputField::setDefaultText(std::u16string t) {
    defaultText_ = std::move(t);
    updateLabel();
}

// The placeholder test comes before the password test, so an empty password field shows its
// placeholder readable. Changing `inputType` or `label` does not redraw; call this afterwards.
void InputField::updateLabel() {
    if (!label) return;
    if (value_.empty())
        label->setText(defaultText_);
    else if (inputType == InputType::Password)
        label->setText(std::u16string(value_.size(), u'*'));
    else
        label->setText(value_);
}

// Adds at most one listener: a second call for the node finds the one added by the first.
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

// The unnamed parameter only selects the overload; its value is not read.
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

namespace {
// In this and the two tables below, a name's position is its value: describeEnum casts the index
// to the enumeration. In kValidationNames, index 3 is "Alphanumeric", which matches
// Validation::Alphanumeric. A new enumerator must be put at the same place in both lists.
constexpr std::u16string_view kInputTypeNames[] = {u"Standard", u"AutoCorrect", u"Password"};
constexpr std::u16string_view kValidationNames[] = {u"None",         u"Integer",  u"Float",
                                                    u"Alphanumeric", u"Username", u"Name"};
constexpr std::u16string_view kKeyboardNames[] = {
    u"Default",   u"ASCIICapable", u"NumbersAndPunctuation", u"URL",
    u"NumberPad", u"PhonePad",     u"NamePhonePad",          u"EmailAddress"};
}  // namespace

const HostType& hostEnumType(InputField::InputType) {
    static const HostType type =
        describeEnum<InputField::InputType, kInputTypeNames>(u"Engine.UI", u"InputField+InputType");
    return type;
}

const HostType& hostEnumType(InputField::Validation) {
    static const HostType type = describeEnum<InputField::Validation, kValidationNames>(
        u"Engine.UI", u"InputField+Validation");
    return type;
}

const HostType& hostEnumType(InputField::KeyboardType) {
    static const HostType type = describeEnum<InputField::KeyboardType, kKeyboardNames>(
        u"Engine.UI", u"InputField+KeyboardType");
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
            // Reading `target` from a script goes through targetNode, so the read itself may store
            // the component's own node as the target.
            b.guard(&requireMainThread)
                .base<Attachment>()
                .property(
                    u"target", [](ButtonMessage& m) { return Ref<Node>(m.targetNode()); },
                    [](ButtonMessage& m, Node* n) { m.target = Ref<Node>(n); })
                .property(
                    u"functionName",
                    [](const ButtonMessage& m) { return utf8ToUtf16(m.functionName); },
                    [](ButtonMessage& m, std::u16string name) {
                        // The name is stored as UTF-8 but scripts use UTF-16, so both accessors
                        // convert.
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
            // A write to `value` runs the full setValue with its handlers. `group` is a plain
            // field: joining a group while on turns nobody off until some member next turns on.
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
            // Only `value` and `defaultText` refresh the label when written. The other members
            // just store, which is why `updateLabel` is offered to scripts as well.
            b.guard(&requireMainThread)
                .base<Attachment>()
                .ctor<>()
                .property(u"value", &InputField::value,
                          [](InputField& f, std::u16string v) { f.setValue(std::move(v)); })
                .property(u"defaultText", &InputField::defaultText,
                          [](InputField& f, std::u16string t) { f.setDefaultText(std::move(t)); })
                .property(u"isSelected", &InputField::isSelected, &InputField::setSelected)
                .field(u"inputType", &InputField::inputType)
                .field(u"validation", &InputField::validation)
                .field(u"keyboardType", &InputField::keyboardType)
                .field(u"characterLimit", &InputField::characterLimit)
                .method(u"Validate",
                        [](const InputField& f, std::u16string text) { return f.validate(text); })
                .arg(u"text")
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
            // `onClick` is held as a general Delegate, which does not tell its signature, so the
            // field's script type is given explicitly.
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

// The enumerations pass an empty-braced value merely to pick the right hostEnumType overload.
ZOKA_DESCRIBE_AT_START(Button::staticType())
ZOKA_DESCRIBE_AT_START(ButtonMessage::staticType())
ZOKA_DESCRIBE_AT_START(Toggle::staticType())
ZOKA_DESCRIBE_AT_START(InputField::staticType())
ZOKA_DESCRIBE_AT_START(EventListener::staticType())
ZOKA_DESCRIBE_AT_START(EventListener::nodeDelegateType())
ZOKA_DESCRIBE_AT_START(hostEnumType(ButtonMessage::Trigger{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(InputField::InputType{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(InputField::Validation{}))
ZOKA_DESCRIBE_AT_START(hostEnumType(InputField::KeyboardType{}))

}  // namespace zoka::engine::ui
