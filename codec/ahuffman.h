#pragma once
// The adaptive Huffman coder that compresses every frame body sent and
// expands every frame body received. The server runs the mirror image: each
// side starts from an empty tree when a connection is made and updates it
// after every symbol, so the two trees agree only if every rule below is
// kept bit for bit. One instance codes the frames of one direction of one
// connection, as one continuous stream in frame order.
//
// The tree lives in 513 slots numbered from the root (slot 0) downward. A
// node's weight is never larger than the weight of any lower-numbered slot
// (the sibling property, with 0 the heaviest); a new symbol splits the NYT
// ("not yet transmitted") leaf at slot s into the symbol's leaf at s + 1 and
// the new NYT at s + 2. Codes and raw symbols are packed least significant
// bit first.
//
// Once a coder has failed (output too small, a code too long, a walk off
// the tree, a tree that cannot grow) it is out of step with its peer for
// good: it is marked broken and refuses every later call. A new connection
// makes new coders.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace zoka {

class AHuffman {
public:
    static constexpr int AH_CODE_MAX = 256;
    static constexpr int AH_CODE_MAX_LEN = 32;
    static constexpr int AH_TABLE_SIZE = 513;
    static constexpr int AH_BUFFER_EXTEND = 512;
    // The largest frame body either direction can hold: a wire frame's size
    // is a u16.
    static constexpr std::size_t kScratchSize = 65536;

    struct Node {
        std::uint8_t storeValue = 0;  // the symbol of a leaf
        std::uint32_t count = 0;      // weight
        std::uint16_t left = 0;       // 0: no child (a leaf)
        std::uint16_t right = 0;
        std::uint16_t parent = 0;  // 0: the root
    };

    AHuffman();

    // Codes `inData` into `outData` (its size is the capacity). On success
    // `outSize` is the number of bytes produced; on failure it is left as it
    // was and the coder is broken.
    [[nodiscard]] bool Encode(std::span<const std::uint8_t> inData, std::span<std::uint8_t> outData,
                              std::size_t& outSize);
    // Expands `inData` into `outData` (its size is the capacity). `outSize`
    // is the number of bytes produced, on failure too; a failure breaks the
    // coder.
    [[nodiscard]] bool Decode(std::span<const std::uint8_t> inData, std::span<std::uint8_t> outData,
                              std::size_t& outSize);

    bool IsBroken() const noexcept { return broken_; }
    // For the codec chain: a frame of this stream was dropped after the
    // coder had seen it (its check value failed, or it was cut short).
    void MarkBroken() noexcept { broken_ = true; }

    // The preallocated destination the codec chain codes frames into.
    std::span<std::uint8_t> DefaultDestData() noexcept { return m_DefaultDestData; }

    // Read-only views of the tree, for diagnostics and tests.
    const Node& node(std::uint16_t slot) const { return m_tree[slot]; }
    std::uint16_t nyt() const noexcept { return m_NYT; }
    // The leaf slot of a symbol; 0 when the symbol has not been seen.
    std::uint16_t leafOf(std::uint8_t symbol) const noexcept { return m_indice[symbol]; }

    // Running totals of coded and plain bytes, halved together past 2^32.
    float m_compSize = 0;
    float m_uncompSize = 0;
    // The longest code emitted so far in the process.
    static inline std::atomic<std::uint8_t> maxShift{0};

private:
    bool UpdateTree(std::uint8_t symbol, std::uint16_t slot);
    void swapNodes(std::uint16_t a, std::uint16_t c);
    unsigned codeOf(std::uint16_t slot, std::uint64_t& code) const;
    void addStatistics(std::size_t coded, std::size_t plain);

    std::vector<std::uint8_t> m_DefaultDestData;
    std::uint16_t m_NYT = 0;
    std::array<std::uint16_t, AH_CODE_MAX> m_indice{};
    std::array<Node, AH_TABLE_SIZE> m_tree{};
    bool broken_ = false;
};

}  // namespace zoka
