#pragma once
// The one-button box `MessageBox` and the two-button box `MessageBox2`, the
// behaviours on the roots of "Prefab/UI/MessageBox" and
// "Prefab/UI/MessageBox2" that `Main`'s box operations set up. Every text
// goes through the dialogs' text rule (ui/dialog_text.h); an empty caption
// shows the localised "MSG_BUTTON_CONFIRM" or "MSG_BUTTON_CANCEL". A button
// runs its action (or the named function of its script behaviour) and
// closes the box.
//
// A box runs one action in its life: once a button was clicked, further
// clicks (a second click in the same frame, the other button) do nothing.
// Closing queues the box's own object for destruction and clears
// `Main::messageBoxGo` only when that still holds this box, so a box that
// an action opened stays open.

#include <string>

#include "engine/ui/widget.h"
#include "shell/ui_links.h"

namespace zoka {

class MessageBox final : public MessageBoxLink {
    ZOKA_HOST_CLASS(MessageBox)

public:
    // void (): the delegate type of the button.
    static const HostType& onPopupConfirmType();

    MessageBox() = default;
    MessageBox(const MessageBox& other);
    Ref<engine::Attachment> clone() const override { return make<MessageBox>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::ui::Label> labelTitle;
    Ref<engine::ui::Label> labelContent;
    Ref<engine::ui::Label> labelConfirmButton;
    BoxAction onPopupConfirm;
    Ref<ScriptBehaviourLink> mDsb;
    std::u16string mStrOnOK;

    void SetupMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                         std::u16string_view strBt, BoxAction onConfirm) override;
    void SetupMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                         std::u16string_view strBt, std::u16string_view onConfirm,
                         ScriptBehaviourLink* dsb) override;
    void OnClickOK();
    // Whether a button was clicked.
    bool done() const noexcept { return done_; }

    void onStart() override;
    const engine::BehaviourTable& table() const override;

private:
    void setTexts(std::u16string_view title, std::u16string_view msg, std::u16string_view bt);
    bool done_ = false;
};

class MessageBox2 final : public MessageBox2Link {
    ZOKA_HOST_CLASS(MessageBox2)

public:
    static const HostType& onConfirmType();
    static const HostType& onCancelType();

    MessageBox2() = default;
    MessageBox2(const MessageBox2& other);
    Ref<engine::Attachment> clone() const override { return make<MessageBox2>(*this); }
    void remapRefs(const engine::CloneMap& map) override;

    Ref<engine::ui::Label> labelTitle;
    Ref<engine::ui::Label> labelContent;
    Ref<engine::ui::Label> labelConfirmButton;
    Ref<engine::ui::Label> labelCancelButton;
    BoxAction onPopupConfirm;
    BoxAction onPopupCancel;
    Ref<ScriptBehaviourLink> mDsb;
    std::u16string mStrOnOK;
    // `mStrOnCancel` is the link's.

    // `strSprite`, `spritePos` and `spriteScale` have no effect.
    void SetupMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                         std::u16string_view strSprite, const engine::Float3& spritePos,
                         const engine::Float3& spriteScale, std::u16string_view strBtOK,
                         std::u16string_view strBtCancel, std::u16string_view onOk,
                         std::u16string_view onCancel, ScriptBehaviourLink* dsb) override;
    // The message's "\n" pairs become line breaks in this form only.
    void SetupMessageBox(std::u16string_view strTitle, std::u16string_view strMsg,
                         std::u16string_view strBtOK, std::u16string_view strBtCancel,
                         BoxAction onOk, BoxAction onCancel) override;
    void SetStrOnCancel(std::u16string_view onCancel) { mStrOnCancel = std::u16string(onCancel); }
    void OnClickOK();
    void OnClickCancel();
    bool done() const noexcept { return done_; }

    // Plays the warning sound and drops a 3D body the template carries.
    void onStart() override;
    const engine::BehaviourTable& table() const override;

private:
    void setTexts(std::u16string_view title, std::u16string msg, std::u16string_view ok,
                  std::u16string_view cancel);
    void click(const BoxAction& action, const std::u16string& funName);
    bool done_ = false;
};

}  // namespace zoka
