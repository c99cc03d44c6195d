// Building, encoding, decoding and reading frames in steady state allocate
// nothing: buffers come from the pool, the coders code into their own
// arrays. Every allocation of this test program is counted while a frame is
// on its way.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "codec/middle_filter.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// g++ sees malloc's memory reach a delete; it is the replaced new's own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace zoka {
namespace {

using namespace std::literals;

void sendAndReceive(CoderPair& coders, const RPCContext& shared, int i) {
    auto out = PacketBuff::CreateInstance();
    out->WritePackHeader(35595, shared);
    out->Write(static_cast<std::int32_t>(i));
    out->Write(u"{\"cmd\":\"bag.list\",\"page\":3,\"filter\":\"weapons\"}"sv);
    out->WritePackSize();
    MiddleFilter::EncodeFrame(*out, coders.compressHuffman, 0x5A3C1F7Bu);

    auto in = PacketBuff::CreateInstance();
    in->Write(out->GetData(), 0, out->GetSize());
    in->ReadPackSize();
    in->Read(in->header);
    ASSERT_TRUE(MiddleFilter::DecodeFrame(*in, coders.decompressHuffman, 0x5A3C1F7Bu));
    std::int32_t back;
    in->Read(back);
    ASSERT_EQ(back, i);
    PacketBuff::ReleaseInstance(out);
    PacketBuff::ReleaseInstance(in);
}

TEST(FramePaths, AllocateNothingInSteadyState) {
    CoderPair coders;
    const RPCContext shared;
    for (int i = 0; i < 20; ++i) sendAndReceive(coders, shared, i);
    counting = true;
    for (int i = 0; i < 200; ++i) sendAndReceive(coders, shared, i);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace zoka
