#include "codec/rpc_masks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zoka {
namespace {

TEST(RpcMasks, ReadsIdsAndMasks) {
    const RpcMaskFile f = parseRpcMasks(
        "# login service\n"
        "2880 0x8B3C51F7   # the login\n"
        "  2566\t305419896  \r\n"
        "\n"
        "2902 0\n"
        "65535 0xffffffff");
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_EQ(
        f.masks,
        (RpcMaskTable{{2880, 0x8B3C51F7u}, {2566, 305419896u}, {2902, 0}, {65535, 0xFFFFFFFFu}}));
    EXPECT_TRUE(parseRpcMasks("").ok());
    EXPECT_TRUE(parseRpcMasks("").masks.empty());
}

TEST(RpcMasks, RefusesAFileWithAnyBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"2880 1\n65536 1\n", "line 2: the RPC id is not a number from 0 to 65535"},
        {"-1 5", "line 1: the RPC id is not a number from 0 to 65535"},
        {"0x10 5", "line 1: the RPC id is not a number from 0 to 65535"},
        {"2880", "line 1: the mask is not a 32-bit number"},
        {"2880 0x", "line 1: the mask is not a 32-bit number"},
        {"2880 0x100000000", "line 1: the mask is not a 32-bit number"},
        {"2880 12 13", "line 1: the mask is not a 32-bit number"},
        {"2880 1z", "line 1: the mask is not a 32-bit number"},
        {"# a\n2880 1\n2880 2\n", "line 3: RPC id 2880 appears twice"},
    };
    for (const Case& c : cases) {
        const RpcMaskFile f = parseRpcMasks(c.text);
        EXPECT_EQ(f.error, c.error) << c.text;
        EXPECT_TRUE(f.masks.empty()) << c.text;
    }
}

TEST(RpcMasks, LoadsAFile) {
    const auto path = std::filesystem::temp_directory_path() / "zoka_rpc_masks_test.txt";
    {
        std::ofstream out(path);
        out << "35595 0x1F2E3D4C\n";
    }
    const RpcMaskFile f = loadRpcMasks(path.string());
    EXPECT_EQ(f.masks, (RpcMaskTable{{35595, 0x1F2E3D4Cu}}));
    std::filesystem::remove(path);
    EXPECT_EQ(loadRpcMasks(path.string()).error, "cannot read the file");
}

// The sample settings file of the repository parses and gives every RPC id
// the services send or handle a mask.
TEST(RpcMasks, TheSampleFileCoversTheServices) {
    const RpcMaskFile f = loadRpcMasks(ZOKA_SOURCE_DIR "/samples/rpc_masks.txt");
    ASSERT_TRUE(f.ok()) << f.error;
    for (const std::uint16_t id : {2880, 2328, 2566, 2571, 2450, 2862, 2802, 2306, 2214, 35595,
                                   35037, 39461, 38995, 39867, 39256, 40953, 40959}) {
        ASSERT_TRUE(f.masks.contains(id)) << id;
        EXPECT_NE(f.masks.at(id), 0u) << id;
    }
    for (const std::uint16_t id : {2902, 2991, 2365, 2199}) EXPECT_EQ(f.masks.at(id), 0u) << id;
}

}  // namespace
}  // namespace zoka
