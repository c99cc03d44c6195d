#pragma once
// The dialogs' tests run with a live Main in an engine of its own, a small
// localisation table, and a recorder of the sound clips Main is asked for:
//
//   MSG_BUTTON_CONFIRM  OK        MSG_BUTTON_CANCEL  Cancel
//   MSG_HELLO           Hello     _HELLO             Under
//   A_MSG_B             Middle    MSG_LINES          one\ntwo (a backslash and n)

#include <string>
#include <vector>

#include "core/utf.h"
#include "engine/world.h"
#include "shell/main.h"
#include "shell/network_links.h"
#include "tests/shell/main_in_frame.h"
#include "tests/shell/table_sources.h"

namespace zoka::test {

// A TCP client that counts its closes.
class CountingTcpClient final : public TcpClientLink {
public:
    bool isConnected() const override { return false; }
    void Close() override { ++closes; }
    int closes = 0;
};

class UiFixture : public TableSources, public MainInFrame {
protected:
    UiFixture() {
        GlobalData::ClearRenameTables();
        writeResource("CSV/ST_Localization.csv",
                      "MSG_KEY,MSG_CONTENT\nMSG_BUTTON_CONFIRM,OK\nMSG_BUTTON_CANCEL,Cancel\n"
                      "MSG_HELLO,Hello\n_HELLO,Under\nA_MSG_B,Middle\nMSG_LINES,one\\ntwo\n");
        Main::globalData()->Initialize();
        soundsAsked().clear();
        installDialogHooks({.loadSound = [](std::u16string_view name) {
            soundsAsked().push_back(utf16ToUtf8(name));
            return Ref<engine::SoundClip>();
        }});
        Main::messageBoxGo = nullptr;
        Main::goWaitting = nullptr;
        Main::isConnectionLost = false;
        Main::isClickReady = true;
        Main::isSoundMute = false;
        Main::soundSources.clear();
        Main::globalData()->tcpClient = Ref<TcpClientLink>(make<CountingTcpClient>());
    }
    ~UiFixture() override {
        installDialogHooks({});
        Main::messageBoxGo = nullptr;
        Main::goWaitting = nullptr;
        Main::isConnectionLost = false;
        Main::isClickReady = true;
        Main::soundSources.clear();
        Main::gMusicControl = nullptr;
        Main::globalData()->tcpClient = nullptr;
    }

    static std::vector<std::string>& soundsAsked() {
        static std::vector<std::string> names;
        return names;
    }
    CountingTcpClient& client() const {
        return static_cast<CountingTcpClient&>(*Main::globalData()->tcpClient);
    }
    engine::World& world() { return engine.world(); }
    // A frame of `seconds`.
    void frame(double seconds = 0.1) { engine.runFrames(1, seconds); }
};

}  // namespace zoka::test
