// The network's services as the shell calls them at quit.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "codec/codec_log.h"
#include "net/network_objects.h"
#include "net/rpc_manager.h"
#include "shell/network_links.h"

namespace zoka {
namespace {

TEST(NetworkServicesAtQuit, StoppingTheDecodingEndsTheDecodeLoop) {
    net::installNetworkObjects();
    RPCManager& rpc = RPCManager::GetInstance();
    rpc.Start();
    ASSERT_TRUE(rpc.decodeLoopRunning());
    ASSERT_TRUE(networkServices().stopDecoding);
    networkServices().stopDecoding();
    EXPECT_FALSE(rpc.isRunning);
    // isRunning drops at once but the loop's thread ends a little later, so its end is polled for,
    // with up to 2000 waits of 1 ms.
    for (int i = 0; i < 2000 && rpc.decodeLoopRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(rpc.decodeLoopRunning());
    rpc.Stop();
    // The sink is global to the codec, so it is taken out for the tests that follow.
    setCodecLogSink(nullptr);
}

}  // namespace
}  // namespace zoka
