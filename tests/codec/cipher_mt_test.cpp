#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "codec/cipher.h"

namespace zoka {
namespace {

// The decode thread replaces the frame key while the main thread enciphers:
// every frame must come out enciphered wholly under one of the two keys.
TEST(NetCipherThreads, AFrameIsEncipheredWhollyUnderOneKey) {
    std::vector<std::uint8_t> a(256), b(256);
    std::mt19937 rng(3);
    for (auto& x : a) x = static_cast<std::uint8_t>(rng());
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    const BlockCipher withA(BlockCipher::expandKey(a, 256)), withB(BlockCipher::expandKey(b, 256));
    NetCipher::KeyExpansion(a, 256);
    std::atomic<bool> stop{false};
    std::thread rekey([&] {
        for (int i = 0; !stop; ++i) NetCipher::KeyExpansion(i % 2 ? a : b, 256);
    });
    const std::vector<std::uint8_t> plain(64, 0x5a);
    int mixed = 0;
    for (int i = 0; i < 5000; ++i) {
        std::vector<std::uint8_t> frame = plain;
        NetCipher::Encrypt(frame, 64, 0xFFFFFFFFu);
        std::vector<std::uint8_t> underA = frame, underB = frame;
        withA.decrypt(underA, 0xFFFFFFFFu);
        withB.decrypt(underB, 0xFFFFFFFFu);
        if (underA != plain && underB != plain) ++mixed;
    }
    stop = true;
    rekey.join();
    EXPECT_EQ(mixed, 0);
    NetCipher::KeyExpansion(defaultKeyMaterial(), 256);
}

}  // namespace
}  // namespace zoka
