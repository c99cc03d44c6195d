#pragma once
// The controls, and how a pointer event reaches them:
//
//   Button         a click runs its wired calls (named handlers of
//                  behaviours, as templates wire them), in order
//   ButtonMessage  on its trigger, `send` sends the message `functionName`
//                  to its target node (its own node when none), with its
//                  node as the argument; with includeChildren to the
//                  target's active descendants as well. `send` is the
//                  overridable step.
//   Toggle         a click flips it; a change runs its wired calls with the
//                  new state. Toggles of one group (not 0) under the same
//                  root are a radio set: one turning on turns the others
//                  off, and a click does not turn the one that is on off.
//   InputField     a text value with a placeholder shown on its label while
//                  the value is empty (a password shows one '*' a
//                  character), and a selected flag. A value set is first
//                  validated, then cut to the character limit (0: none):
//                    Integer       digits, a '-' only first
//                    Float         the same and one '.'
//                    Alphanumeric  ASCII letters and digits
//                    Username      the same lowercased, and '_'
//                    Name          cased letters and single blanks between words,
//                                  each word starting upper case
//   EventListener  a node delegate called on a click of its node
//
// Events are injected (engine/ui/events.h): the node hit gets the message
// by name ("OnClick"; "OnPress" with the pressed flag; "OnDrag" with the
// pointer's movement as a Vector2), then its controls react.

#include <cstdint>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "engine/attachment.h"
#include "engine/node.h"
#include "engine/ui/behaviour_call.h"
#include "engine/ui/widget.h"

namespace zoka::engine::ui {

class Button : public Attachment {
    ZOKA_HOST_CLASS(Button)

public:
    std::vector<BehaviourCall> onClick;

    Ref<Attachment> clone() const override { return make<Button>(*this); }
    void remapRefs(const CloneMap& map) override;
    void click();
};

class ButtonMessage : public Attachment {
    ZOKA_HOST_CLASS(ButtonMessage)

public:
    enum class Trigger : std::int32_t { OnClick, OnPress, OnRelease };

    Ref<Node> target;
    std::string functionName;
    Trigger trigger = Trigger::OnClick;
    bool includeChildren = false;

    Ref<Attachment> clone() const override { return make<ButtonMessage>(*this); }
    void remapRefs(const CloneMap& map) override;

    // The node the message goes to: the target, else (and stored so) the
    // component's own node.
    Node* targetNode();
    // Nothing without a function name.
    virtual void send();
};

class Toggle : public Attachment {
    ZOKA_HOST_CLASS(Toggle)

public:
    std::int32_t group = 0;
    std::vector<BehaviourCall> onChange;

    Ref<Attachment> clone() const override { return make<Toggle>(*this); }
    void remapRefs(const CloneMap& map) override;

    bool value() const noexcept { return value_; }
    // A change runs the wired calls; turning on turns the group's others off.
    void setValue(bool on);
    void click();

private:
    bool value_ = false;
};

class InputField : public Attachment {
    ZOKA_HOST_CLASS(InputField)

public:
    enum class InputType : std::int32_t { Standard, AutoCorrect, Password };
    enum class Validation : std::int32_t { None, Integer, Float, Alphanumeric, Username, Name };
    enum class KeyboardType : std::int32_t {
        Default,
        ASCIICapable,
        NumbersAndPunctuation,
        URL,
        NumberPad,
        PhonePad,
        NamePhonePad,
        EmailAddress
    };

    Ref<Label> label;
    InputType inputType = InputType::Standard;
    Validation validation = Validation::None;
    KeyboardType keyboardType = KeyboardType::Default;
    std::int32_t characterLimit = 0;

    // `text` as the validation and limit keep it.
    std::u16string validate(std::u16string_view text) const;

    Ref<Attachment> clone() const override { return make<InputField>(*this); }
    void remapRefs(const CloneMap& map) override;

    const std::u16string& value() const noexcept { return value_; }
    void setValue(std::u16string v);
    const std::u16string& defaultText() const noexcept { return defaultText_; }
    void setDefaultText(std::u16string t);
    bool isSelected() const noexcept { return selected_; }
    void setSelected(bool s) noexcept { selected_ = s; }
    // The label shows the value, or the placeholder while the value is empty.
    void updateLabel();

private:
    std::u16string value_;
    std::u16string defaultText_;
    bool selected_ = false;
};

class EventListener : public Attachment {
    ZOKA_HOST_CLASS(EventListener)

public:
    // void (Node): the delegate type of `onClick`.
    static const HostType& nodeDelegateType();

    Ref<Delegate> onClick;

    Ref<Attachment> clone() const override { return make<EventListener>(*this); }
    // The listener of `node`, added when missing.
    static EventListener& get(Node& node);
};

const HostType& hostEnumType(ButtonMessage::Trigger);
const HostType& hostEnumType(InputField::InputType);
const HostType& hostEnumType(InputField::Validation);
const HostType& hostEnumType(InputField::KeyboardType);

}  // namespace zoka::engine::ui
