/*
 * Checks that installNetworkObjects connects the codec, the shell and the network: codec messages
 * reach the engine's logger, the factory hands out the network's own objects, and the shell's
 * service calls work on TcpNetClient's queues. Each test installs the objects itself, so none
 * depends on another having run. The queues are static, so the last test empties them both before
 * and after its own requests.
 */
#include "net/network_objects.h"

#include <gtest/gtest.h>

#include "codec/codec_log.h"
#include "codec/net_object.h"
#include "engine/log.h"
#include "net/login_service.h"
#include "net/tcp_net_client.h"
#include "shell/login_links.h"
#include "shell/main.h"

namespace zoka {
namespace {

TEST(NetworkObjects, TheCodecWritesThroughTheLogger) {
    net::installNetworkObjects();
    engine::CaptureLogSink capture;
    engine::ScopedLogSink guard(capture);
    EXPECT_FALSE(NetObject::CreateObject(12));
    const auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, engine::LogSeverity::Warning);
    EXPECT_TRUE(entries[0].text.starts_with("ClassID:12is not define at "));
    setCodecLogSink(nullptr);
}

TEST(NetworkObjects, TheStoreHoldsTheNetworksOwnObjects) {
    net::installNetworkObjects();
    EXPECT_TRUE(refCast<TcpNetClient>(networkFactory().tcpClient()));
    EXPECT_TRUE(refCast<LoginService>(networkFactory().loginService()));
    EXPECT_EQ(networkFactory().player()->classId(), 35000u);
}

TEST(NetworkObjects, TheSendGateReadsTheLoadingScreensFlagAndTheShellReachesTheQueues) {
    net::installNetworkObjects();
    networkServices().clearSendQueue();
    LoadingState::waittingDataSynFromServer = true;
    EXPECT_FALSE(LoginService_Client::GetServiceTime());
    LoadingState::waittingDataSynFromServer = false;
    EXPECT_TRUE(LoginService_Client::GetServiceTime());
    TcpNetClient::CacheSendQueue();
    // The one entry is the request let through after the flag fell; the refused one was not
    // queued.
    EXPECT_EQ(TcpNetClient::OldSendQueueSize(), 1u);
    networkServices().reSendOldQueue();
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 1u);
    networkServices().clearSendQueue();
    EXPECT_EQ(TcpNetClient::SendQueueSize(), 0u);
}

}  // namespace
}  // namespace zoka
