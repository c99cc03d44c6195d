#include "net/network_objects.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "net/codec/codec_log.h"
#include "net/codec/net_object.h"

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

}  // namespace
}  // namespace zoka
