/*
 * Runs the one-button and two-button boxes from set-up to closing. Set-up stores either native
 * actions or a script behaviour with function names, clears the other kind and fills the labels. A
 * click arrives through the behaviour table, marks the box done, runs the stored action and then
 * closes the box through Main. Both classes share the helpers for texts, actions and closing, and
 * the host types at the end show their fields and click methods to scripts.
 */
#include "ui/message_boxes.h"

#include "core/binder.h"
#include "engine/clone_map.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "shell/main.h"
#include "shell/void_delegate.h"
#include "ui/dialog_text.h"

namespace zoka {
namespace {

using engine::ui::Label;

constexpr std::u16string_view kWarningSound = u"TS_SE06_Warning";

// A label that is missing or already destroyed is skipped, so the other texts are still set.
void show(const Ref<Label>& label, std::u16string text) {
    if (label && label->alive()) label->setText(std::move(text));
}

// The empty case is tested first because the text rule returns an empty text unchanged, which
// would leave the button blank.
std::u16string caption(std::u16string_view text, std::u16string_view fallbackKey) {
    if (text.empty()) return Main::globalData()->GetLocalString(fallbackKey);
    return ui::localised(text);
}

// The title row is the title label's parent: shown only with a title.
void showTitle(const Ref<Label>& label, std::u16string_view title) {
    show(label, ui::localised(title));
    if (!label || !label->alive()) return;
    // The test uses the label's text, not `title`, so a key whose localised text is empty hides
    // the row too.
    if (engine::Node* row = label->node()->parent()) row->setActive(!label->text().empty());
}

// Replaces each backslash followed by n with one line break. In "one\ntwo", spelled with 8
// characters, the pair at index 3 becomes a single character, leaving 7, and the search goes on
// from index 4.
std::u16string withLineBreaks(std::u16string text) {
    for (std::size_t at = text.find(u"\\n"); at != std::u16string::npos;
         at = text.find(u"\\n", at + 1))
        text.replace(at, 2, u"\n");
    return text;
}

// A behaviour can be destroyed between set-up and click while the reference still holds it, so
// both null and dead count as absent.
bool exists(const Ref<ScriptBehaviourLink>& dsb) {
    return dsb && dsb->alive();
}

// Closes the box on `node` once the click's action has returned, even when
// the action failed; `Main`'s box is forgotten only when it is this one.
class CloseAfterClick {
public:
    explicit CloseAfterClick(engine::Node* node) : node_(node) {}
    CloseAfterClick(const CloseAfterClick&) = delete;
    CloseAfterClick& operator=(const CloseAfterClick&) = delete;
    // A destructor also runs when an exception leaves the click. If the action opened another box
    // through Main, `messageBoxGo` already holds the new node, so the second branch destroys this
    // box alone.
    ~CloseAfterClick() {
        if (Main::messageBoxGo.get() == node_.get())
            Main::CloseMessageBox();
        else
            Main::DestoryDelay(node_.get(), 0.0f);
    }

private:
    // Holds a reference so that the node can still be compared and closed if the action destroyed
    // it.
    Ref<engine::Node> node_;
};

// Copies: the action may set this box up again while it runs.
void runAction(const BoxAction action, const Ref<ScriptBehaviourLink> dsb,
               const std::u16string funName) {
    // A native action takes precedence over the script function, which is called without
    // arguments. With neither present, the click just closes the box.
    if (action)
        action();
    else if (exists(dsb) && !funName.empty())
        dsb->MemberCall(funName, {});
}

}  // namespace

// ---- MessageBox ---------------------------------------------------------------------------------

MessageBox::MessageBox(const MessageBox& other)
    : MessageBoxLink(other),
      labelTitle(other.labelTitle),
      labelContent(other.labelContent),
      labelConfirmButton(other.labelConfirmButton) {}

// A copy starts with the original's label references, and this step points them at the labels of
// the copied tree; without it the new box would write into the original's labels. The action,
// script target and `done_` are not taken over by the copy constructor, so a clone starts
// unclicked.
void MessageBox::remapRefs(const engine::CloneMap& map) {
    labelTitle = map.map(labelTitle);
    labelContent = map.map(labelContent);
    labelConfirmButton = map.map(labelConfirmButton);
}

void MessageBox::setTexts(std::u16string_view title, std::u16string_view msg,
                          std::u16string_view bt) {
    show(labelContent, ui::localised(msg));
    show(labelConfirmButton, caption(bt, u"MSG_BUTTON_CONFIRM"));
    showTitle(labelTitle, title);
}

void MessageBox::SetupMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                                 std::u16string_view strBt, BoxAction onConfirm) {
    onPopupConfirm = std::move(onConfirm);
    // Matters when `onConfirm` is empty: `runAction` would otherwise fall back to the script
    // function of an earlier set-up.
    mDsb = nullptr;
    mStrOnOK.clear();
    setTexts(strTitle, strMsg, strBt);
}

void MessageBox::SetupMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                                 std::u16string_view strBt, std::u16string_view onConfirm,
                                 ScriptBehaviourLink* dsb) {
    // A native action left from an earlier set-up would be run in place of the script function.
    onPopupConfirm = nullptr;
    mDsb = Ref<ScriptBehaviourLink>(dsb);
    mStrOnOK = std::u16string(onConfirm);
    setTexts(strTitle, strMsg, strBt);
}

void MessageBox::OnClickOK() {
    if (done_) return;
    // Set before the action runs, so a click raised from inside the action returns at once.
    // Setting the box up again does not reset it.
    done_ = true;
    // Has to be a named local: a temporary would be destroyed at the end of this statement and
    // close the box before its action ran.
    const CloseAfterClick close(node());
    runAction(onPopupConfirm, mDsb, mStrOnOK);
}

void MessageBox::onStart() {
    Main::PlaySound(kWarningSound);
}

const engine::BehaviourTable& MessageBox::table() const {
    // The name is the one the template's button sends. The table is built on the first call and
    // shared by all boxes of this type.
    static const engine::BehaviourTable t = engine::BehaviourTable::Builder<MessageBox>()
                                                .message("OnClickOK", &MessageBox::OnClickOK)
                                                .build();
    return t;
}

// ---- MessageBox2 --------------------------------------------------------------------------------

MessageBox2::MessageBox2(const MessageBox2& other)
    : MessageBox2Link(other),
      labelTitle(other.labelTitle),
      labelContent(other.labelContent),
      labelConfirmButton(other.labelConfirmButton),
      labelCancelButton(other.labelCancelButton) {}

void MessageBox2::remapRefs(const engine::CloneMap& map) {
    labelTitle = map.map(labelTitle);
    labelContent = map.map(labelContent);
    labelConfirmButton = map.map(labelConfirmButton);
    // Each label the class holds needs a line here; one left out would keep pointing into the tree
    // that was cloned.
    labelCancelButton = map.map(labelCancelButton);
}

// `msg` arrives already localised because the two set-up forms treat its line breaks differently;
// the title and captions are localised here.
void MessageBox2::setTexts(std::u16string_view title, std::u16string msg, std::u16string_view ok,
                           std::u16string_view cancel) {
    show(labelContent, std::move(msg));
    show(labelConfirmButton, caption(ok, u"MSG_BUTTON_CONFIRM"));
    show(labelCancelButton, caption(cancel, u"MSG_BUTTON_CANCEL"));
    showTitle(labelTitle, title);
}

void MessageBox2::SetupMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                                  std::u16string_view, const engine::Float3&, const engine::Float3&,
                                  std::u16string_view strBtOK, std::u16string_view strBtCancel,
                                  std::u16string_view onOk, std::u16string_view onCancel,
                                  ScriptBehaviourLink* dsb) {
    // Both actions are cleared, since either would be preferred to the function named for its
    // button. Both names are called on the one `dsb`.
    onPopupConfirm = nullptr;
    onPopupCancel = nullptr;
    mDsb = Ref<ScriptBehaviourLink>(dsb);
    mStrOnOK = std::u16string(onOk);
    mStrOnCancel = std::u16string(onCancel);
    setTexts(strTitle, ui::localised(strMsg), strBtOK, strBtCancel);
}

void MessageBox2::SetupMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                                  std::u16string_view strBtOK, std::u16string_view strBtCancel,
                                  BoxAction onOk, BoxAction onCancel) {
    onPopupConfirm = std::move(onOk);
    onPopupCancel = std::move(onCancel);
    mDsb = nullptr;
    mStrOnOK.clear();
    mStrOnCancel.clear();
    // Localising comes first because the pairs stand in the table's text: the key MSG_LINES itself
    // holds none to replace.
    setTexts(strTitle, withLineBreaks(ui::localised(strMsg)), strBtOK, strBtCancel);
}

// Both buttons come through here and share one flag, so a Cancel click after OK does nothing. The
// parameters refer to the box's own fields, which the action may overwrite; `runAction` therefore
// works on copies.
void MessageBox2::click(const BoxAction& action, const std::u16string& funName) {
    if (done_) return;
    done_ = true;
    const CloseAfterClick close(node());
    runAction(action, mDsb, funName);
}

void MessageBox2::OnClickOK() {
    click(onPopupConfirm, mStrOnOK);
}

void MessageBox2::OnClickCancel() {
    click(onPopupCancel, mStrOnCancel);
}

void MessageBox2::onStart() {
    Main::PlaySound(kWarningSound);
    // Removes just the body; the node and its other attachments stay.
    if (auto* body = node()->attachment<engine::Body3>()) node()->world()->destroy(*body);
}

const engine::BehaviourTable& MessageBox2::table() const {
    static const engine::BehaviourTable t =
        engine::BehaviourTable::Builder<MessageBox2>()
            .message("OnClickOK", &MessageBox2::OnClickOK)
            .message("OnClickCancel", &MessageBox2::OnClickCancel)
            .build();
    return t;
}

// ---- What scripts see ---------------------------------------------------------------------------

const HostType& MessageBox::onPopupConfirmType() {
    // The "+" marks a type nested in `MessageBox`, as .NET spells such names.
    return voidDelegateType(u"MessageBox+OnPopupConfirm");
}

const HostType& MessageBox2::onConfirmType() {
    return voidDelegateType(u"MessageBox2+OnConfirm");
}

const HostType& MessageBox2::onCancelType() {
    return voidDelegateType(u"MessageBox2+OnCancel");
}

const HostType& MessageBox::staticType() {
    static const HostType type =
        describe<MessageBox>(u"", u"MessageBox", [](TypeBuilder<MessageBox>& b) {
            b.guard(&engine::requireMainThread)
                .base<MessageBoxLink>()
                .field(u"labelTitle", &MessageBox::labelTitle)
                .field(u"labelContent", &MessageBox::labelContent)
                .field(u"labelConfirmButton", &MessageBox::labelConfirmButton)
                .field(u"mDsb", &MessageBox::mDsb)
                .field(u"mStrOnOK", &MessageBox::mStrOnOK)
                .method(u"OnClickOK", &MessageBox::OnClickOK);
        });
    return type;
}

const HostType& MessageBox2::staticType() {
    static const HostType type =
        describe<MessageBox2>(u"", u"MessageBox2", [](TypeBuilder<MessageBox2>& b) {
            b.guard(&engine::requireMainThread)
                .base<MessageBox2Link>()
                .field(u"labelTitle", &MessageBox2::labelTitle)
                .field(u"labelContent", &MessageBox2::labelContent)
                .field(u"labelConfirmButton", &MessageBox2::labelConfirmButton)
                .field(u"labelCancelButton", &MessageBox2::labelCancelButton)
                .field(u"mDsb", &MessageBox2::mDsb)
                .field(u"mStrOnOK", &MessageBox2::mStrOnOK)
                .field(u"mStrOnCancel", &MessageBox2::mStrOnCancel)
                .method(u"SetStrOnCancel",
                        [](MessageBox2& box, const Ref<String>& name) {
                            // A null name from a script becomes an empty one, which `runAction`
                            // takes as no function to call.
                            box.SetStrOnCancel(name ? name->view() : std::u16string_view());
                        })
                .method(u"OnClickOK", &MessageBox2::OnClickOK)
                .method(u"OnClickCancel", &MessageBox2::OnClickCancel);
        });
    return type;
}

}  // namespace zoka

// Describes the types at program start; the statics inside these functions would otherwise be
// built only when first asked for.
ZOKA_DESCRIBE_AT_START(zoka::MessageBox::staticType())
ZOKA_DESCRIBE_AT_START(zoka::MessageBox2::staticType())
ZOKA_DESCRIBE_AT_START(zoka::MessageBox::onPopupConfirmType())
ZOKA_DESCRIBE_AT_START(zoka::MessageBox2::onConfirmType())
ZOKA_DESCRIBE_AT_START(zoka::MessageBox2::onCancelType())
