// The receive side's frame splitter: the stream in every cut, and broken
// streams.

#include "net/frame_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exception.h"

namespace zoka {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame of `length` bytes: its length, then a counting pattern seeded by `seed`.
Bytes frame(std::uint16_t length, std::uint8_t seed) {
    Bytes f(length);
    // The low byte goes first: a length of 300 is 0x012C and is stored as 2C 01. Both length bytes
    // are written without a check, so `length` must be at least 2.
    f[0] = static_cast<std::uint8_t>(length);
    f[1] = static_cast<std::uint8_t>(length >> 8);
    for (std::size_t i = 2; i < length; ++i) f[i] = static_cast<std::uint8_t>(seed + i);
    return f;
}

struct Collected {
    std::vector<Bytes> frames;
    std::vector<std::uint16_t> cursors;
};

// The splitter hands the buffer over, and the callback has to give it back to the pool. The bytes
// are copied out first, because a pooled buffer can be used again, and the copy stops at
// GetSize().
void collect(void* context, Ref<PacketBuff> frame) {
    auto* c = static_cast<Collected*>(context);
    const auto data = frame->GetData();
    c->frames.emplace_back(data.begin(), data.begin() + frame->GetSize());
    c->cursors.push_back(frame->GetCursor());
    PacketBuff::ReleaseInstance(frame);
}

// Three frames, the shortest possible among them; 8 + 9 + 300 bytes.
const std::vector<Bytes> kFrames = {frame(8, 1), frame(9, 40), frame(300, 90)};

Bytes stream() {
    Bytes all;
    for (const Bytes& f : kFrames) all.insert(all.end(), f.begin(), f.end());
    return all;
}

void expectAllFrames(const Collected& c, const std::string& where) {
    // A wrong count ends the helper here, before the loop could index past the collected frames.
    ASSERT_EQ(c.frames.size(), kFrames.size()) << where;
    for (std::size_t i = 0; i < kFrames.size(); ++i) {
        EXPECT_EQ(c.frames[i], kFrames[i]) << where << " frame " << i;
        EXPECT_EQ(c.cursors[i], PacketBuff::BUFFER_HEADER_SIZE) << where;
    }
}

TEST(FrameSplitter, EveryCutIntoTwoOrThreeReadsGivesTheSameFrames) {
    const Bytes all = stream();
    for (std::size_t a = 0; a <= all.size(); ++a) {
        // The second cut moves by single bytes below 30 and again from 288 of the 317 bytes on,
        // and by 7 between. That tries each position around the two short frames and their length
        // fields, and lands on 317 exactly. With a equal to b the middle read is empty.
        for (std::size_t b = a; b <= all.size(); b += (b < 30 || b + 30 > all.size()) ? 1 : 7) {
            Collected c;
            {
                FrameSplitter s(&collect, &c);
                s.Feed(std::span(all).first(a));
                s.Feed(std::span(all).subspan(a, b - a));
                s.Feed(std::span(all).subspan(b));
                EXPECT_EQ(s.held(), 0);
            }
            expectAllFrames(c, "cut at " + std::to_string(a) + "," + std::to_string(b));
        }
    }
}

TEST(FrameSplitter, OneByteAtATimeAndAllAtOnce) {
    const Bytes all = stream();
    Collected bytewise;
    {
        FrameSplitter s(&collect, &bytewise);
        // The span points at the loop's own variable, so Feed has to copy the byte before it
        // returns.
        for (std::uint8_t byte : all) s.Feed(std::span(&byte, 1));
    }
    expectAllFrames(bytewise, "one byte at a time");
    Collected whole;
    {
        FrameSplitter s(&collect, &whole);
        s.Feed(all);
    }
    expectAllFrames(whole, "all at once");
}

TEST(FrameSplitter, AReadEndingInsideTheLengthFieldWaitsForItsSecondByte) {
    const Bytes all = stream();
    Collected c;
    FrameSplitter s(&collect, &c);
    s.Feed(std::span(all).first(8 + 1));  // the first frame and one byte of the second's length
    EXPECT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(s.held(), 1);
    s.Feed(std::span(all).subspan(9));
    expectAllFrames(c, "pending length");
}

TEST(FrameSplitter, ALengthUnderAHeaderOrPastTheBufferBreaksTheStream) {
    const struct {
        // The length is low + 256 * high, so the last pair reads as 0xF001 = 61441. A length of 7
        // is one short of the smallest frame, which has 8 bytes.
        std::uint8_t low, high;
    } cases[] = {{0, 0}, {1, 0}, {7, 0}, {0xFF, 0xFF}, {0x01, 0xF0}};
    for (const auto& k : cases) {
        Collected c;
        FrameSplitter s(&collect, &c);
        Bytes bytes = frame(8, 3);
        bytes.push_back(k.low);
        bytes.push_back(k.high);
        bytes.insert(bytes.end(), 20, 0);
        // The good frame and the bad length arrive in one read, so the frame must be delivered
        // before the throw.
        EXPECT_THROW(s.Feed(bytes), HostError) << int(k.low) << "," << int(k.high);
        EXPECT_EQ(c.frames.size(), 1u);  // what came before is kept
    }
}

TEST(FrameSplitter, TheLargestFrameABufferHoldsIsAccepted) {
    Collected c;
    FrameSplitter s(&collect, &c);
    const Bytes big = frame(PacketBuff::BufferDefaultSize, 5);
    s.Feed(big);
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(c.frames[0], big);
}

TEST(FrameSplitter, AnUnfinishedFrameGoesBackToThePool) {
    // The pool outlives a single test, so it is emptied to make the counts below exact.
    PacketBuff::ClearPool();
    {
        Collected c;
        FrameSplitter s(&collect, &c);
        const Bytes f = frame(40, 1);
        s.Feed(std::span(f).first(20));
        // The half-filled buffer is still with the splitter; its destructor gives it back, which
        // raises the count to one.
        EXPECT_EQ(PacketBuff::PoolCount(), 0u);
    }
    EXPECT_EQ(PacketBuff::PoolCount(), 1u);
}

}  // namespace
}  // namespace zoka
