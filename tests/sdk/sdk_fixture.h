#pragma once
// A live Main with the shell's fakes, the SDK layer's hooks installed, the
// channel SDK's stand-in reset to its default script, and a login screen
// whose main page and download-and-loading part are plain objects.

#include "engine/stored_settings.h"
#include "login/panel_vq_login.h"
#include "login/user_system.h"
#include "net/shell_hooks.h"
#include "net/tcp_net_client.h"
#include "sdk/channel_sdk_handle.h"
#include "sdk/kestrav_sdk.h"
#include "sdk/vendor/channel_sdk_stand_in.h"
#include "tests/shell/client_fakes.h"

namespace zoka::test {

class FakeLoading final : public login::PanelDownloadAndLoadingLink {
public:
    Ref<engine::Attachment> clone() const override { return make<FakeLoading>(*this); }
    void Reset() override { events().push_back("Loading.Reset"); }
};

class SdkInFrame : public ClientInFrame {
protected:
    SdkInFrame() {
        resetSdkState();
        sdk::installChannelHandleHooks();
        anchor = node("MainCenterRoot");
    }
    ~SdkInFrame() {
        login::installChannelLoginHooks({});
        installNetShellHooks({});
        resetSdkState();
    }
    static void resetSdkState() {
        sdk::channelSdkStandIn().reset();
        sdk::ChannelSDKHandle::bInited = false;
        sdk::ChannelSDKHandle::bClickEnterGame = false;
        sdk::ChannelSDKHandle::loginName.clear();
        sdk::ChannelSDKHandle::loginPassword.clear();
        sdk::KestravSDK::loginName.clear();
        sdk::KestravSDK::loginPassword.clear();
        sdk::KestravSDK::mLocalPrices.clear();
        login::PanelVQLogin::xieYiGou = false;
        login::PanelVQLogin::isCheck = true;
        // The opening animation is the login screen tests' own.
        login::PanelVQLogin::inited = true;
        login::UserSystem::mUid.clear();
        TcpNetClient::ClearSendQueue();
    }
    sdk::RecordingChannelSdk& channel() { return sdk::channelSdkStandIn(); }

    // The login screen: its tick, main page and loading part.
    login::PanelVQLogin& makePanel(bool ticked = true) {
        Ref<engine::Node> root = node("LoginUIRoot");
        root->setActive(false);
        auto& panel = root->add<login::PanelVQLogin>();
        panel.gou = Ref<engine::Node>(&engine.world().create("gou", root.get()));
        panel.panelMainGo = Ref<engine::Node>(&engine.world().create("PanelMain", root.get()));
        engine::Node& loading = engine.world().create("Loading", root.get());
        loading.setActive(false);
        panel.downloadAndLoading =
            Ref<login::PanelDownloadAndLoadingLink>(&loading.add<FakeLoading>());
        engine::storedSettings().setInt(login::PanelVQLogin::XieYiKey(), ticked ? 1 : 0);
        root->setActive(true);
        return panel;
    }
    static bool loadingShown(const login::PanelVQLogin& panel) {
        return panel.downloadAndLoading->node()->activeOwn() && !panel.panelMainGo->activeOwn();
    }
    // The information lines written since the last clear, joined by "|".
    std::string infoLines() const {
        std::string out;
        for (const auto& e : log.entries()) out += e.text + "|";
        return out;
    }

    Ref<engine::Node> anchor;
};

}  // namespace zoka::test
