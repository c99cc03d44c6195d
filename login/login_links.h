#pragma once
// What the gateway and server-state requests reach outside this layer's own
// data: the login screen (waiting mask, boxes, tips, the version label, the
// selected server, the notice popup, the enter check) and the patch loaders
// with the background downloads. The login screen and the loaders implement
// these; until they stand, tests give recording fakes.

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "login/asset_content.h"
#include "login/server_list.h"

namespace zoka::login {

class LoginScreenLink {
public:
    virtual ~LoginScreenLink() = default;

    // The waiting mask with its content; a time-out of 0 or less is none.
    virtual void showWaiting(float timeoutSeconds) = 0;
    virtual void hideWaiting() = 0;
    // A one-button box; its confirm runs `onConfirm`.
    virtual void showMessageBox(std::u16string text, std::function<void()> onConfirm) = 0;
    virtual void showTips(std::u16string text) = 0;
    virtual void quitGame() = 0;
    // The mask, then the gateway request again.
    virtual void getServerInfo() = 0;
    virtual void setVersionText(std::u16string text) = 0;
    virtual Ref<ServerList> selectedServer() const = 0;
    // The screen's labels, then applySelectedServer (login/server_list.h).
    virtual void selectServer(Ref<ServerList> server) = 0;
    // Whether a notice is new to this player (and remember it).
    virtual bool checkIsNewNotice() = 0;
    virtual void openNotice() = 0;
    // The enter check: reinstall box, download size, channel login.
    virtual void checkEnterGame() = 0;
};

class PatchLoaderLink {
public:
    virtual ~PatchLoaderLink() = default;

    virtual void startLoadCs(Ref<AssetContent> entry) = 0;
    virtual void startLoadCsv(Ref<AssetContent> entry) = 0;
    virtual void startLoadActors(std::vector<Ref<AssetContent>> entries) = 0;
    virtual void startLoadImages(std::vector<Ref<AssetContent>> entries) = 0;
    // The base address of the content server.
    virtual void setContentServerUrl(std::u16string url) = 0;
    virtual void clearBackgroundDownloads() = 0;
    virtual void addBackgroundDownload(Ref<AssetContent> entry) = 0;
    virtual void startBackgroundDownloads() = 0;

    // The keys the loaders of `panel` started last; all empty for a panel
    // whose loaders these are not.
    struct StartedKeys {
        std::u16string cs, csv, actors, images;
    };
    virtual StartedKeys startedKeys(const engine::Behaviour& panel) const {
        (void)panel;
        return {};
    }
};

}  // namespace zoka::login
