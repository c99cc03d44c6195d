#include "codec/ahuffman.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "codec_log_capture.h"

namespace zoka {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The stated invariants of a coder's tree; "" when they all hold.
//  - slots 0..NYT have non-increasing weights (0 is the heaviest);
//  - an inner node's children are the pair (2k-1, 2k) below it, right then
//    left, pointing back at it, and its weight is theirs summed;
//  - every slot 1..NYT hangs from the root exactly once; the NYT is the only
//    leaf of weight 0;
//  - the root's weight counts the symbols coded.
std::string treeFault(const AHuffman& h, std::uint32_t symbols) {
    const std::uint16_t nyt = h.nyt();
    for (std::uint16_t i = 1; i <= nyt; ++i)
        if (h.node(i).count > h.node(i - 1).count)
            return "weights rise at slot " + std::to_string(i);
    std::vector<int> reached(nyt + 1, 0);
    for (std::uint16_t i = 0; i <= nyt; ++i) {
        const auto& n = h.node(i);
        if (n.left == 0) {
            if (n.right != 0) return "half a leaf at " + std::to_string(i);
            if ((n.count == 0) != (i == nyt)) return "leaf weight at " + std::to_string(i);
            continue;
        }
        if (n.right % 2 != 1 || n.left != n.right + 1 || n.right <= i || n.left > nyt)
            return "children of " + std::to_string(i);
        if (h.node(n.left).parent != i || h.node(n.right).parent != i)
            return "parents of the children of " + std::to_string(i);
        if (n.count != h.node(n.left).count + h.node(n.right).count)
            return "weight sum at " + std::to_string(i);
        ++reached[n.left];
        ++reached[n.right];
    }
    for (std::uint16_t i = 1; i <= nyt; ++i)
        if (reached[i] != 1)
            return "slot " + std::to_string(i) + " hangs " + std::to_string(reached[i]) + " times";
    if (h.node(0).count != symbols) return "root weight";
    return "";
}

// The encoder's symbol index points at leaves holding the symbols.
std::string indexFault(const AHuffman& h) {
    int seen = 0;
    for (int v = 0; v < 256; ++v) {
        const std::uint16_t slot = h.leafOf(static_cast<std::uint8_t>(v));
        if (slot == 0) continue;
        ++seen;
        if (h.node(slot).left != 0 || h.node(slot).storeValue != v)
            return "index of " + std::to_string(v);
    }
    return seen * 2 == h.nyt() ? "" : "symbols seen against the NYT slot";
}

bool sameTree(const AHuffman& a, const AHuffman& b) {
    if (a.nyt() != b.nyt()) return false;
    for (std::uint16_t i = 0; i <= a.nyt(); ++i) {
        const auto &x = a.node(i), &y = b.node(i);
        if (x.count != y.count || x.left != y.left || x.right != y.right || x.parent != y.parent ||
            (x.left == 0 && x.storeValue != y.storeValue))
            return false;
    }
    return true;
}

Bytes encode(AHuffman& h, const Bytes& in, std::size_t capacity = 70000) {
    Bytes out(capacity);
    std::size_t size = 0;
    EXPECT_TRUE(h.Encode(in, out, size));
    out.resize(size);
    return out;
}

Bytes decode(AHuffman& h, const Bytes& in, std::size_t capacity = 70000) {
    Bytes out(capacity);
    std::size_t size = 0;
    EXPECT_TRUE(h.Decode(in, out, size));
    out.resize(size);
    return out;
}

Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Worked by hand from the coding rules: first symbols go as 8 raw bits
// after the NYT's code, known ones as their code, and the last byte is
// filled with the NYT's code from the root end.
TEST(AHuffman, HandWorkedStreams) {
    struct Case {
        Bytes plain;
        Bytes coded;
    };
    const Case cases[] = {
        {{}, {}},
        // The root is the NYT: no code, 8 raw bits, nothing to pad.
        {{0x41}, {0x41}},
        // A is then the root's right child, code 1; the padding is the
        // NYT's code 0: 0x41, then bits 1,0 -> 0x01.
        {text("AA"), {0x41, 0x01}},
        // B goes as the NYT's code 0 and 8 raw bits; the NYT ends at slot 4
        // (code 00), which fills the last byte's next two bits.
        {text("AB"), {0x41, 0x84, 0x00}},
        // The empty context of a request: 14 zero bytes, 8 raw bits, then
        // thirteen times the code 1, padded with the NYT's 0.
        {Bytes(14, 0), {0x00, 0xFF, 0x1F}},
    };
    for (const Case& c : cases) {
        AHuffman encoder, decoder;
        EXPECT_EQ(encode(encoder, c.plain), c.coded);
        EXPECT_EQ(decode(decoder, c.coded), c.plain);
        EXPECT_TRUE(sameTree(encoder, decoder));
        EXPECT_EQ(treeFault(encoder, static_cast<std::uint32_t>(c.plain.size())), "");
    }
}

// Random streams of different alphabets, one symbol per frame, so that both
// trees are checked after every symbol; then longer frames continue the
// same streams.
TEST(AHuffman, TreesStayInStepAndKeepTheirInvariantsAfterEverySymbol) {
    std::mt19937 rng(11);
    for (const int alphabet : {1, 2, 3, 5, 17, 64, 256}) {
        AHuffman encoder, decoder;
        std::vector<double> weights(static_cast<std::size_t>(alphabet));
        for (double& w : weights) w = std::pow(std::uniform_real_distribution<>(0.01, 1)(rng), 3);
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        const int offset = static_cast<int>(rng() % 256);
        std::uint32_t symbols = 0;
        for (int i = 0; i < 3000; ++i) {
            const Bytes one = {static_cast<std::uint8_t>((pick(rng) + offset) % 256)};
            const Bytes coded = encode(encoder, one);
            ASSERT_EQ(decode(decoder, coded), one);
            ++symbols;
            ASSERT_EQ(treeFault(encoder, symbols), "") << alphabet << " symbol " << i;
            ASSERT_EQ(indexFault(encoder), "") << alphabet << " symbol " << i;
            ASSERT_TRUE(sameTree(encoder, decoder)) << alphabet << " symbol " << i;
        }
        for (int frame = 0; frame < 200; ++frame) {
            Bytes plain(rng() % 700);
            for (auto& b : plain) b = static_cast<std::uint8_t>((pick(rng) + offset) % 256);
            ASSERT_EQ(decode(decoder, encode(encoder, plain)), plain)
                << alphabet << " frame " << frame;
            symbols += static_cast<std::uint32_t>(plain.size());
            ASSERT_EQ(treeFault(decoder, symbols), "");
            ASSERT_TRUE(sameTree(encoder, decoder));
        }
    }
}

TEST(AHuffman, AllByteValuesFillTheTreeWithoutReachingItsEnd) {
    test::CodecLogCapture log;
    AHuffman encoder, decoder;
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    for (int round = 0; round < 3; ++round) ASSERT_EQ(decode(decoder, encode(encoder, all)), all);
    EXPECT_EQ(encoder.nyt(), 512);
    EXPECT_EQ(treeFault(decoder, 3 * 256), "");
    EXPECT_TRUE(log.lines().empty());
}

// The decoder stops inside the padding: with room for exactly the symbols
// sent, a padding read as a symbol would overflow the output.
TEST(AHuffman, DecodingStopsInsideThePadding) {
    std::mt19937 rng(5);
    AHuffman encoder, decoder;
    for (int frame = 0; frame < 300; ++frame) {
        Bytes plain(1 + rng() % 40);
        for (auto& b : plain) b = static_cast<std::uint8_t>("abcde"[rng() % 5]);
        const Bytes coded = encode(encoder, plain);
        ASSERT_EQ(decode(decoder, coded, plain.size()), plain) << frame;
    }
}

TEST(AHuffman, AFullOutputFailsAndBreaksTheCoder) {
    // Each byte that fills must leave room for one more: "A" needs 2.
    AHuffman fits;
    Bytes out(2);
    std::size_t size = 99;
    EXPECT_TRUE(fits.Encode(text("A"), out, size));
    EXPECT_EQ(size, 1u);

    AHuffman encoder;
    Bytes small(1);
    size = 99;
    EXPECT_FALSE(encoder.Encode(text("A"), small, size));
    EXPECT_EQ(size, 99u);
    EXPECT_TRUE(encoder.IsBroken());
    Bytes big(100);
    EXPECT_FALSE(encoder.Encode(text("B"), big, size));

    AHuffman decoder;
    Bytes two(2);
    EXPECT_FALSE(decoder.Decode(Bytes{0x41, 0x07}, two, size));  // A, then A A A
    EXPECT_EQ(size, 2u);
    EXPECT_TRUE(decoder.IsBroken());
    EXPECT_FALSE(decoder.Decode(Bytes{0x41}, big, size));
    EXPECT_EQ(size, 0u);
}

TEST(AHuffman, ASkippedFrameDesynchronisesTheStream) {
    AHuffman encoder, decoder;
    const Bytes f1 = encode(encoder, text("hello world, hello world"));
    (void)encode(encoder, text("zebra quartz"));
    const Bytes f3 = encode(encoder, text("world of hellos and zebras"));
    EXPECT_EQ(decode(decoder, f1), text("hello world, hello world"));
    Bytes out(100);
    std::size_t size = 0;
    const bool ok = decoder.Decode(f3, out, size);
    out.resize(size);
    EXPECT_FALSE(ok && out == text("world of hellos and zebras"));
}

// The bits of a slot's code, root end first, read from the tree.
std::vector<int> codeBits(const AHuffman& h, std::uint16_t slot) {
    std::vector<int> bits;
    for (std::uint16_t n = slot; n != 0; n = h.node(n).parent)
        bits.insert(bits.begin(), h.node(h.node(n).parent).right == n ? 1 : 0);
    return bits;
}

Bytes pack(const std::vector<int>& bits) {
    Bytes out((bits.size() + 7) / 8);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) out[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    return out;
}

// A stream that sends the same symbol as new again and again (no encoder
// does) makes the decoder split its NYT until no slots are left: the decode
// fails with the log line instead of writing past the tree. The tree's shape
// does not depend on which symbols are new, so an encoder fed 256 distinct
// symbols shows the NYT's code before each escape.
TEST(AHuffman, ADecoderRefusesToGrowPastItsSlots) {
    test::CodecLogCapture log;
    std::vector<int> bits;
    AHuffman shape;
    for (int escape = 0; escape < 257; ++escape) {
        const std::vector<int> nyt = codeBits(shape, shape.nyt());
        bits.insert(bits.end(), nyt.begin(), nyt.end());
        bits.insert(bits.end(), 8, 0);  // the symbol 0, raw
        if (escape < 256) (void)encode(shape, Bytes{static_cast<std::uint8_t>(escape)});
    }
    AHuffman decoder;
    Bytes out(300);
    std::size_t size = 0;
    EXPECT_FALSE(decoder.Decode(pack(bits), out, size));
    EXPECT_EQ(size, 256u);
    EXPECT_TRUE(decoder.IsBroken());
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Update Error: NYT512reach maximum"});
}

// Garbage never makes the decoder read or write out of bounds, and its tree
// keeps its shape whatever it decodes.
TEST(AHuffman, RandomInputDecodesOrFailsCleanly) {
    std::mt19937 rng(23);
    for (int i = 0; i < 2000; ++i) {
        AHuffman decoder;
        Bytes in(rng() % 300);
        for (auto& b : in) b = static_cast<std::uint8_t>(rng());
        Bytes out(rng() % 400);
        std::size_t size = 0;
        const bool ok = decoder.Decode(in, out, size);
        ASSERT_LE(size, out.size());
        ASSERT_EQ(ok, !decoder.IsBroken());
        ASSERT_EQ(treeFault(decoder, decoder.node(0).count), "") << i;
    }
}

}  // namespace
}  // namespace zoka
