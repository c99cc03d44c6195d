// zlgateway: a local gateway for running the client against real processes.
// It serves, on a free port of 127.0.0.1, the gateway reply (one server:
// the local game server), the server-state reply (one interface bundle to
// download) and the patch files: the script bundle, packed at start from
// the .cs files of a folder (each file an asset named after its stem), and
// the interface bundle. It prints "listening http://127.0.0.1:PORT", then
// "GET PATH?QUERY" for every request, and runs until SIGINT or SIGTERM.
//
//   zlgateway --game-server-port P --scripts DIR
//             [--refuse-first] [--maintain TEXT] [--missing-patch]
//
// --refuse-first answers the first gateway request with 503; --maintain
// gives a maintenance reply; --missing-patch answers the interface bundle
// with 404.

#include <httplib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "engine/bundle.h"

namespace {

namespace fs = std::filesystem;

volatile std::sig_atomic_t stopSignal = 0;

void onSignal(int) {
    stopSignal = 1;
}

struct Options {
    int gameServerPort = 0;
    fs::path scripts;
    bool refuseFirst = false;
    std::string maintain;
    bool missingPatch = false;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--game-server-port" && more) {
            o.gameServerPort = std::atoi(argv[++i]);
        } else if (a == "--scripts" && more) {
            o.scripts = argv[++i];
        } else if (a == "--maintain" && more) {
            o.maintain = argv[++i];
        } else if (a == "--refuse-first") {
            o.refuseFirst = true;
        } else if (a == "--missing-patch") {
            o.missingPatch = true;
        } else {
            return false;
        }
    }
    return o.gameServerPort > 0 && fs::is_directory(o.scripts);
}

std::string asText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string scriptBundle(const fs::path& folder) {
    zoka::engine::BundleWriter writer;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() != ".cs") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        writer.addText(e.path().stem().string(), text.str());
    }
    return asText(writer.bytes());
}

std::string gatewayReply(const Options& o, const std::string& base, std::size_t scriptsSize) {
    if (!o.maintain.empty()) return "<root><Maintain>" + o.maintain + "</Maintain></root>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
           "  <Version>1.0.0</Version>\n"
           "  <servers><Server><Server_Id>1</Server_Id><Server_Name>local</Server_Name>"
           "<name>Local</name><group>1</group><Server_IP>127.0.0.1</Server_IP><Server_Port>" +
           std::to_string(o.gameServerPort) +
           "</Server_Port><Server_State>1</Server_State><count>1</count></Server></servers>\n"
           "  <Cs>" +
           base + "/p/scripts.ab|" + std::to_string(scriptsSize) + "</Cs>\n</root>\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs(
            "usage: zlgateway --game-server-port P --scripts DIR [--refuse-first]\n"
            "                 [--maintain TEXT] [--missing-patch]\n",
            stderr);
        return 2;
    }
    const std::string scripts = scriptBundle(o.scripts);
    const std::string ui =
        asText(zoka::engine::BundleWriter().addText("PanelShop", "shop").bytes());

    httplib::Server http;
    http.set_keep_alive_max_count(1);
    const int port = http.bind_to_any_port("127.0.0.1");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::mutex out;
    std::atomic<int> gatewayAsked{0};
    http.set_logger([&](const httplib::Request& req, const httplib::Response&) {
        std::string query;
        for (const auto& [k, v] : req.params) query += (query.empty() ? "?" : "&") + k + "=" + v;
        const std::lock_guard lock(out);
        std::printf("GET %s%s\n", req.path.c_str(), query.c_str());
        std::fflush(stdout);
    });
    http.Get("/GatewayVQ2022.php", [&](const httplib::Request&, httplib::Response& res) {
        if (o.refuseFirst && gatewayAsked++ == 0) {
            res.status = 503;
            return;
        }
        res.set_content(gatewayReply(o, base, scripts.size()), "text/xml");
    });
    http.Get("/ServerStateVQ2022.php", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("<root><PatchLink><Interface>" + base + "/p/ui.ab|" +
                            std::to_string(ui.size()) + "</Interface></PatchLink></root>",
                        "text/xml");
    });
    http.Get("/p/scripts.ab", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(scripts, "application/octet-stream");
    });
    http.Get("/p/ui.ab", [&](const httplib::Request&, httplib::Response& res) {
        if (o.missingPatch) {
            res.status = 404;
            return;
        }
        res.set_content(ui, "application/octet-stream");
    });

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::thread serving([&] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        const std::lock_guard lock(out);
        std::printf("listening %s\n", base.c_str());
        std::fflush(stdout);
    }
    while (!stopSignal) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    http.stop();
    serving.join();
    return 0;
}
