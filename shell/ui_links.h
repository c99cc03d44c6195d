#pragma once
// What the central behaviour places and closes of the dialogs above the
// shell: the one-button and two-button message boxes and the waiting mask
// are behaviours on the root of their templates ("Prefab/UI/MessageBox",
// "Prefab/UI/MessageBox2", "Prefab/UI/PanelWait") and derive from these
// bases; the floating tips are made and sound clips loaded through hooks
// the dialog and asset layers install at start. Without hooks no tip is
// made and no clip loads.

#include <functional>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/float3.h"
#include "engine/node.h"
#include "engine/sound_clip.h"
#include "shell/script_host_links.h"

namespace zoka {

// A box button's host action.
using BoxAction = std::function<void()>;

// The one-button box. Texts holding "MSG_" or beginning with "_" are
// localised by the box; its button runs the action (or the named function
// of `dsb`) and then `Main::CloseMessageBox`.
class MessageBoxLink : public engine::Behaviour {
    ZOKA_HOST_CLASS(MessageBoxLink)

public:
    virtual void SetupMessageBox(std::u16string_view title, std::u16string_view msg,
                                 std::u16string_view button, BoxAction onConfirm) = 0;
    virtual void SetupMessageBox(std::u16string_view title, std::u16string_view msg,
                                 std::u16string_view button, std::u16string_view funName,
                                 ScriptBehaviourLink* dsb) = 0;

protected:
    MessageBoxLink() = default;
    MessageBoxLink(const MessageBoxLink& other) noexcept : engine::Behaviour(other) {}
};

// The two-button box, with an optional sprite.
class MessageBox2Link : public engine::Behaviour {
    ZOKA_HOST_CLASS(MessageBox2Link)

public:
    // The script function the cancel button calls.
    std::u16string mStrOnCancel;

    virtual void SetupMessageBox(std::u16string_view title, std::u16string_view msg,
                                 std::u16string_view spriteName, const engine::Float3& spritePos,
                                 const engine::Float3& spriteScale, std::u16string_view okText,
                                 std::u16string_view cancelText, std::u16string_view okFunName,
                                 std::u16string_view cancelFunName, ScriptBehaviourLink* dsb) = 0;
    virtual void SetupMessageBox(std::u16string_view title, std::u16string_view msg,
                                 std::u16string_view okText, std::u16string_view cancelText,
                                 BoxAction onOk, BoxAction onCancel) = 0;

protected:
    MessageBox2Link() = default;
    MessageBox2Link(const MessageBox2Link& other)
        : engine::Behaviour(other), mStrOnCancel(other.mStrOnCancel) {}
};

// The waiting mask. A mask reads `fTimeout` once, when it wakes: above 0
// it is the unscaled seconds after which it closes the connection, raises
// `Main::isConnectionLost` and hides itself; 0 or less means never.
class PanelWaitLink : public engine::Behaviour {
    ZOKA_HOST_CLASS(PanelWaitLink)

public:
    static inline float fTimeout = 10.0f;
    // Shown or hidden by `Main::ShowWaiting`.
    Ref<engine::Node> goContent;

    void remapRefs(const engine::CloneMap& map) override;

protected:
    PanelWaitLink() = default;
    PanelWaitLink(const PanelWaitLink& other) noexcept
        : engine::Behaviour(other), goContent(other.goContent) {}
};

// The background-music behaviour; it registers itself in `Main::gMusicControl`.
class MusicControlLink : public engine::Behaviour {
    ZOKA_HOST_CLASS(MusicControlLink)

protected:
    MusicControlLink() = default;
    MusicControlLink(const MusicControlLink& other) noexcept : engine::Behaviour(other) {}
};

struct DialogHooks {
    // A floating tip box (or top-bar tip) with the localised text under
    // `parent`; the tip removes itself.
    void (*oneTipsBox)(engine::Node& parent, std::u16string_view text) = nullptr;
    void (*oneTipsTop)(engine::Node& parent, std::u16string_view text) = nullptr;
    // The clip of that name from the sound bundles or the built-in
    // resources; none when missing.
    Ref<engine::SoundClip> (*loadSound)(std::u16string_view name) = nullptr;
};

// Installed once at start (tests install their own).
void installDialogHooks(const DialogHooks& hooks);
const DialogHooks& dialogHooks();

}  // namespace zoka
