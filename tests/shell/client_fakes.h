#pragma once
// Fakes of what the central behaviour calls above the shell: the TCP client
// and the player (flags, counts of Close and Connect), the network's pumps,
// the channel SDK, the tips, the boxes and the waiting mask on their
// templates, and "ProcessNetwork" and "BattleField" scripts that can be told
// to fail. `ClientInFrame` installs them all around a live Main, with the
// stored settings in a folder of their own; every call above the shell is
// noted in `events` in the order made.

#include <memory>
#include <string>
#include <vector>

#include "core/utf.h"
#include "engine/input.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "shell/login_links.h"
#include "shell/network_links.h"
#include "shell/ui_links.h"
#include "tests/shell/main_in_frame.h"
#include "tests/support/temp_dir.h"

namespace zoka::test {

inline std::vector<std::string>& events() {
    static std::vector<std::string> all;
    return all;
}

inline std::string utf8(std::u16string_view text) {
    return utf16ToUtf8(text);
}

class FakeTcpClient final : public TcpClientLink {
public:
    bool isConnected() const override { return connected; }
    bool aesReady() const override { return ready; }
    void Close() override {
        ++closes;
        connected = ready = false;
        Main::gPlayerConnected = false;
        events().push_back("Close");
    }
    void Connect() override {
        ++connects;
        connected = true;
        events().push_back("Connect");
    }
    void SendToService() override { events().push_back("SendToService"); }

    // The server's key packet arrives: what the decode thread raises.
    void keyArrives() {
        ready = true;
        Main::gPlayerConnected = true;
    }

    bool connected = false;
    bool ready = false;
    int closes = 0;
    int connects = 0;

    // Every client the factory made, in order.
    static inline std::vector<Ref<FakeTcpClient>> made;
};

class FakePlayer final : public PlayerLink {
public:
    std::uint32_t classId() const override { return 35000; }
    // Dropped by the send gate during the data sync, as the real one is.
    bool SendHeartbeat() override {
        if (LoadingState::waittingDataSynFromServer) return false;
        Main::idleSeconds = 0.0;
        events().push_back("Heartbeat");
        return true;
    }
    void ResendLastCommand() override { events().push_back("ResendLastCommand"); }
};

// The one-button box: its button runs the action, then closes the box.
class FakeMessageBox final : public MessageBoxLink {
public:
    Ref<engine::Attachment> clone() const override { return make<FakeMessageBox>(*this); }
    void SetupMessageBox(std::u16string_view title, std::u16string_view msg,
                         std::u16string_view button, BoxAction onConfirm) override {
        text = "MessageBox(" + utf8(title) + "|" + utf8(msg) + "|" + utf8(button) + ")";
        action = std::move(onConfirm);
    }
    void SetupMessageBox(std::u16string_view title, std::u16string_view msg,
                         std::u16string_view button, std::u16string_view funName,
                         ScriptBehaviourLink*) override {
        text = "MessageBox(" + utf8(title) + "|" + utf8(msg) + "|" + utf8(button) + "|" +
               utf8(funName) + ")";
    }
    void clickOk() {
        if (action) action();
        Main::CloseMessageBox();
    }
    std::string text = "MessageBox(not set up)";
    BoxAction action;
};

class FakeMessageBox2 final : public MessageBox2Link {
public:
    Ref<engine::Attachment> clone() const override { return make<FakeMessageBox2>(*this); }
    void SetupMessageBox(std::u16string_view title, std::u16string_view msg,
                         std::u16string_view spriteName, const engine::Float3&,
                         const engine::Float3&, std::u16string_view okText,
                         std::u16string_view cancelText, std::u16string_view okFunName,
                         std::u16string_view cancelFunName, ScriptBehaviourLink*) override {
        text = "MessageBox2(" + utf8(title) + "|" + utf8(msg) + "|" + utf8(okText) + "|" +
               utf8(cancelText) + "|" + utf8(okFunName) + "|" + utf8(cancelFunName) + "|" +
               utf8(spriteName) + ")";
    }
    void SetupMessageBox(std::u16string_view title, std::u16string_view msg,
                         std::u16string_view okText, std::u16string_view cancelText, BoxAction onOk,
                         BoxAction onCancel) override {
        text = "MessageBox2(" + utf8(title) + "|" + utf8(msg) + "|" + utf8(okText) + "|" +
               utf8(cancelText) + ")";
        ok = std::move(onOk);
        cancel = std::move(onCancel);
    }
    void clickOk() { click(ok); }
    void clickCancel() { click(cancel); }
    std::string text = "MessageBox2(not set up)";
    BoxAction ok;
    BoxAction cancel;

private:
    static void click(const BoxAction& action) {
        if (action) action();
        Main::CloseMessageBox();
    }
};

// The waiting mask: its time-out, read when it wakes, runs on unscaled time.
class FakePanelWait final : public PanelWaitLink {
public:
    Ref<engine::Attachment> clone() const override { return make<FakePanelWait>(*this); }
    void onWake() override {
        timeout = fTimeout;
        if (timeout > 0.0f) startRoutine("expire", expire());
    }
    float timeout = 0.0f;

private:
    engine::Routine expire() {
        co_await engine::wait::realSeconds(timeout);
        Main::globalData()->tcpClient->Close();
        Main::isConnectionLost = true;
        Main::HideWaiting(false);
    }
};

class FakeLoginPanel final : public PanelVQLoginLink {
public:
    Ref<engine::Attachment> clone() const override { return make<FakeLoginPanel>(*this); }
};

// Notes an "OnClick" it receives.
class FakeButton final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<FakeButton>(*this); }
    const engine::BehaviourTable& table() const override {
        static const engine::BehaviourTable t = engine::BehaviourTable::Builder<FakeButton>()
                                                    .message("OnClick", &FakeButton::onClick)
                                                    .build();
        return t;
    }
    void onClick() { events().push_back("OnClick " + node()->name()); }
};

class ClientInFrame : public MainInFrame {
protected:
    ClientInFrame() : settings_(dir_.path() / "settings.bin"), scoped_(settings_) {
        resetClientState();
        installNetworkFactory({.tcpClient = [] {
            FakeTcpClient::made.push_back(make<FakeTcpClient>());
            return Ref<TcpClientLink>(FakeTcpClient::made.back());
        }});
        installNetworkServices({
            .executePackets = [] { events().push_back("ExecutePackets"); },
            .clearSendQueue = [] { events().push_back("ClearSendQueue"); },
            .reSendOldQueue = [] { events().push_back("ReSendOldQueue"); },
            .clearPlayer = [] { events().push_back("ClearPlayer"); },
        });
        installChannelHooks({
            .quitGame =
                [] {
                    events().push_back("QuitGame");
                    return channelHasExitDialog;
                },
            .loginGameServer = [] { events().push_back("LoginGameServer"); },
            .exit = [] { events().push_back("Exit"); },
        });
        installDialogHooks({
            .oneTipsBox =
                [](engine::Node& parent, std::u16string_view text) {
                    events().push_back("Tip " + parent.name() + " " + utf8(text));
                },
            .oneTipsTop =
                [](engine::Node& parent, std::u16string_view text) {
                    events().push_back("TopTip " + parent.name() + " " + utf8(text));
                },
        });
        ScriptHostHooks hooks;
        hooks.processNetwork = [] {
            return static_cast<ScriptBehaviourLink*>(processNetwork.get());
        };
        hooks.checkBackgroundFinish = [] { events().push_back("CheckFinish"); };
        installScriptHostHooks(hooks);
        addTemplates();
        Main::globalData()->tcpClient = Ref<TcpClientLink>(make<FakeTcpClient>());
        Main::globalData()->netPlayer = Ref<PlayerLink>(make<FakePlayer>());
        processNetwork = script("ProcessNetwork");
    }
    ~ClientInFrame() {
        installNetworkFactory({});
        installNetworkServices({});
        installChannelHooks({});
        installDialogHooks({});
        installScriptHostHooks({});
        engine::input().setKeyDown(engine::Key::Escape, false);
        resetClientState();
    }

    static void resetClientState() {
        events().clear();
        FakeTcpClient::made.clear();
        processNetwork = nullptr;
        channelHasExitDialog = false;
        Main::isConnectionLost = false;
        Main::gPlayerConnected = false;
        Main::isClickBackToLogin = false;
        Main::isLoggedOutByServer = false;
        Main::isReconnecting = false;
        Main::heartbeatInterval = -1.0f;
        Main::heartbeatTimeout = 5.0f;
        Main::isClickReady = true;
        Main::nextShowTipsBoxTime = 0.0f;
        Main::messageBoxGo = nullptr;
        Main::goWaitting = nullptr;
        Main::panelVQLogin = nullptr;
        PanelWaitLink::fTimeout = 0.0f;
        LoadingState::waittingDataSynFromServer = false;
        Main::globalData()->SetInt(u"ForceBack2Login", 0);
        Main::globalData()->tcpClient = nullptr;
        Main::globalData()->netPlayer = nullptr;
    }

    void addTemplates() {
        auto& templates = engine.templates();
        templates.add("Prefab/UI/MessageBox",
                      [](engine::Node& root) { root.add<FakeMessageBox>(); });
        templates.add("Prefab/UI/MessageBox2",
                      [](engine::Node& root) { root.add<FakeMessageBox2>(); });
        templates.add("Prefab/UI/PanelWait", [](engine::Node& root) {
            root.add<FakePanelWait>().goContent =
                Ref<engine::Node>(&root.world()->create("Content", &root));
        });
    }

    FakeTcpClient& client() const {
        return static_cast<FakeTcpClient&>(*Main::globalData()->tcpClient);
    }
    // The current box as its set-up text and its parent, or "none".
    static std::string box() {
        const Ref<engine::Node>& go = Main::messageBoxGo;
        if (!go || !go->alive()) return "none";
        std::string where = go->parent() ? " in " + go->parent()->name() : "";
        if (auto* b = go->attachment<FakeMessageBox>()) return b->text + where;
        if (auto* b = go->attachment<FakeMessageBox2>()) return b->text + where;
        return "box without behaviour" + where;
    }
    template <typename Box>
    static Box& current() {
        return *Main::messageBoxGo->attachment<Box>();
    }
    // The events since the last look.
    static std::vector<std::string> takeEvents() { return std::exchange(events(), {}); }

    static inline Ref<FakeScriptBehaviour> processNetwork;
    static inline bool channelHasExitDialog = false;

private:
    TempDir dir_;
    engine::StoredSettings settings_;
    engine::ScopedStoredSettings scoped_;
};

}  // namespace zoka::test
