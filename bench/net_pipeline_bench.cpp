// Frames through the whole pipeline on loopback: the player sends small JSON
// commands, the test game server answers each with a small JSON reply, and
// the replies pass receive -> decode -> execute into the player object,
// which parses them. BM_Throughput times batches of 200 round trips
// (items/s: replies executed per second); BM_Latency times one round trip,
// most of it the decode thread's 16 ms cycle.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "net/login_service.h"
#include "net/net_player.h"
#include "net/network_objects.h"
#include "net/rpc_manager.h"
#include "net/tcp_net_client.h"
#include "shell/main.h"
#include "tests/net/support/loopback_server.h"

namespace zoka {
namespace {

// Counts the replies the player object is given.
class CountingPlayer final : public NetPlayer_Client {
public:
    void OnCommandResult(std::u16string_view) override { ++results; }
    void OnHeartbeat() override {}
    std::size_t results = 0;
};

struct Link {
    std::unique_ptr<test::LoopbackServer> server;
    Ref<TcpNetClient> client;
    Ref<CountingPlayer> player = make<CountingPlayer>();

    Link() {
        net::installNetworkObjects();
        test::LoopbackServer::Options options;
        options.commandReply = u"{\"ret\":0,\"gold\":1250,\"items\":[{\"id\":7,\"count\":3}]}";
        server = std::make_unique<test::LoopbackServer>(options);
        Ref<GlobalData> store = Main::globalData();
        store->serverHost = u"127.0.0.1";
        store->serverPort = server->port();
        client = make<TcpNetClient>();
        store->tcpClient = client;
        client->Connect();
        pumpUntil([&] { return client->aesReady(); });
        player->m_netId = RPCNetID(3, 77);
        NetIdMap::instance().AddNetObject(player, player->m_netId);
    }
    ~Link() { client->Close(); }

    template <class F>
    void pumpUntil(F done) {
        while (!done()) {
            RPCManager::GetInstance().ExecutePackets(1.0 / 60);
            client->SendToService();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    void roundTrips(std::size_t n) {
        const std::size_t target = player->results + n;
        for (std::size_t i = 0; i < n; ++i) player->SendCommand(u"{\"cmd\":\"bag\",\"page\":1}");
        pumpUntil([&] { return player->results >= target; });
    }
};

Link& link() {
    static Link l;
    return l;
}

void BM_Throughput(benchmark::State& state) {
    Link& l = link();
    constexpr std::size_t kBatch = 200;
    for (auto _ : state) l.roundTrips(kBatch);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}
BENCHMARK(BM_Throughput)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Latency(benchmark::State& state) {
    Link& l = link();
    for (auto _ : state) l.roundTrips(1);
}
BENCHMARK(BM_Latency)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zoka
