#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "codec/middle_filter.h"
#include "core/exception.h"

namespace zoka {
namespace {

// The main thread, the receive thread and the decode thread all take and
// return buffers: a buffer is never handed to two of them at once, and the
// pool stays bounded.
TEST(PacketBuffPoolThreads, HandsEachBufferToOneHolderAtATime) {
    PacketBuff::ClearPool();
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &clashes] {
            const auto mark = static_cast<std::uint8_t>(t + 1);
            for (int i = 0; i < 5000; ++i) {
                auto b = PacketBuff::CreateInstance();
                b->GetData()[0] = mark;
                for (int spin = 0; spin < 20; ++spin)
                    std::atomic_signal_fence(std::memory_order_seq_cst);
                if (b->GetData()[0] != mark) ++clashes;
                PacketBuff::ReleaseInstance(b);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(clashes.load(), 0);
    EXPECT_LE(PacketBuff::PoolCount(), PacketBuff::PoolMaxCount + 1);
    PacketBuff::ClearPool();
}

// A new connection installs a fresh coder pair from the receive thread while
// the send pump and the decode thread code frames: each pump takes the
// current pair at the start of a frame and keeps it for that frame.
TEST(CoderPairThreads, ANewPairTakesOverBetweenFrames) {
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread installer([&] {
        // The send pump is running before the first new pair.
        while (frames.load() == 0) std::this_thread::yield();
        for (int i = 0; i < 200; ++i) MiddleFilter::InstallCoders();
        stop = true;
    });
    std::thread decodeThread([&] {
        std::mt19937 rng(1);
        std::vector<std::uint8_t> wire(40);
        while (!stop) {
            const auto coders = MiddleFilter::Coders();
            auto b = PacketBuff::CreateInstance();
            for (auto& x : wire) x = static_cast<std::uint8_t>(rng());
            wire[0] = 40;
            wire[1] = 0;
            b->Write(wire, 0, 40);
            b->ReadPackSize();
            b->Read(b->header);
            try {
                (void)MiddleFilter::DecodeFrame(*b, coders->decompressHuffman, 0);
            } catch (const HostError&) {
            }
            PacketBuff::ReleaseInstance(b);
        }
    });
    int sent = 0;
    while (!stop) {
        ++frames;
        const auto coders = MiddleFilter::Coders();
        auto b = PacketBuff::CreateInstance();
        b->WritePackHeader(35037, RPCContext());
        b->Write(std::int32_t{sent});
        b->WritePackSize();
        try {
            MiddleFilter::EncodeFrame(*b, coders->compressHuffman, 0x13572468u);
            ++sent;
        } catch (const HostError&) {
        }
        PacketBuff::ReleaseInstance(b);
    }
    installer.join();
    decodeThread.join();
    EXPECT_GT(sent, 0);
}

}  // namespace
}  // namespace zoka
