#pragma once
// What the login tests share: private folders and stored settings, the
// engine log captured, the login layer's process-wide state put back before
// and after each test, and recording stand-ins for the login screen and the
// patch loaders, which write every call as one line.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/utf.h"
#include "engine/log.h"
#include "engine/stored_settings.h"
#include "login/ab_cache.h"
#include "login/login_links.h"
#include "login/login_requests.h"
#include "login/login_settings.h"
#include "login/server_list.h"
#include "shell/main.h"
#include "tests/engine/client_folders.h"

namespace zoka::test {

using Lines = std::vector<std::string>;

inline std::string u8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

class RecordingScreen final : public login::LoginScreenLink {
public:
    Lines calls;
    Ref<login::ServerList> selected;
    bool newNotice = false;
    std::function<void()> confirm;  // of the last box

    void showWaiting(float timeout) override {
        calls.push_back("showWaiting " + std::to_string(static_cast<int>(timeout)));
    }
    void hideWaiting() override { calls.push_back("hideWaiting"); }
    void showMessageBox(std::u16string text, std::function<void()> onConfirm) override {
        calls.push_back("box " + u8(text));
        confirm = std::move(onConfirm);
    }
    void showTips(std::u16string text) override { calls.push_back("tips " + u8(text)); }
    void quitGame() override { calls.push_back("quit"); }
    void getServerInfo() override { calls.push_back("getServerInfo"); }
    void setVersionText(std::u16string text) override { calls.push_back("version " + u8(text)); }
    Ref<login::ServerList> selectedServer() const override { return selected; }
    void selectServer(Ref<login::ServerList> server) override {
        calls.push_back("select " + std::to_string(server->Id));
        selected = std::move(server);
    }
    bool checkIsNewNotice() override {
        calls.push_back("checkIsNewNotice");
        return newNotice;
    }
    void openNotice() override { calls.push_back("openNotice"); }
    void checkEnterGame() override { calls.push_back("checkEnterGame"); }
};

class RecordingLoaders final : public login::PatchLoaderLink {
public:
    Lines calls;

    static std::string entry(const login::AssetContent& e) {
        return u8(e.fileName) + ":" + std::to_string(e.size);
    }
    static std::string entries(const std::vector<Ref<login::AssetContent>>& list) {
        std::string s;
        for (const auto& e : list) s += (s.empty() ? "" : ",") + entry(*e);
        return s;
    }
    void startLoadCs(Ref<login::AssetContent> e) override { calls.push_back("cs " + entry(*e)); }
    void startLoadCsv(Ref<login::AssetContent> e) override { calls.push_back("csv " + entry(*e)); }
    void startLoadActors(std::vector<Ref<login::AssetContent>> list) override {
        calls.push_back("actors " + entries(list));
    }
    void startLoadImages(std::vector<Ref<login::AssetContent>> list) override {
        calls.push_back("images " + entries(list));
    }
    void setContentServerUrl(std::u16string url) override { calls.push_back("content " + u8(url)); }
    void clearBackgroundDownloads() override { calls.push_back("bg clear"); }
    void addBackgroundDownload(Ref<login::AssetContent> e) override {
        calls.push_back("bg " + std::to_string(static_cast<int>(e->rt)) + " " + entry(*e));
    }
    void startBackgroundDownloads() override { calls.push_back("bg start"); }
};

class LoginTest : public ::testing::Test {
protected:
    LoginTest()
        : capture_(log), settings_(dirs.local() / "settings.bin"), settingsScope_(settings_) {
        reset();
    }
    ~LoginTest() override { reset(); }

    static void reset() {
        login::ABCache::Reset();
        login::serverTables().clear();
        login::PatchState::abContents.clear();
        login::PatchState::bWaitLoadActor = false;
        login::LoginSettings::current() = login::LoginSettings{};
        Main::ServerId = 0;
    }

    engine::StoredSettings& settings() { return settings_; }

    // The warning and error lines, without the time they end with.
    Lines warnings() const {
        Lines out;
        for (const auto& e : log.entries()) {
            if (e.severity == engine::LogSeverity::Information) continue;
            out.push_back(e.text.substr(0, e.text.rfind(" at ")));
        }
        return out;
    }
    Lines infos() const {
        Lines out;
        for (const auto& e : log.entries())
            if (e.severity == engine::LogSeverity::Information) out.push_back(e.text);
        return out;
    }

    engine::CaptureLogSink log;
    ClientFolders dirs;

private:
    engine::ScopedLogSink capture_;
    engine::StoredSettings settings_;
    engine::ScopedStoredSettings settingsScope_;
};

}  // namespace zoka::test
