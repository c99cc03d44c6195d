#include "codec/ahuffman.h"

#include <utility>

#include "codec/codec_log.h"
#include "codec/messages.h"

namespace zoka {
namespace {

// The longest code a symbol may have: the size of the original's code
// scratch (AH_CODE_MAX_LEN + 1 bits). The server refuses the same.
constexpr unsigned kLongestCode = AHuffman::AH_CODE_MAX_LEN + 1;

// The highest NYT slot that can still be split: its two new slots must fit.
constexpr std::uint16_t kLastSplit = AHuffman::AH_TABLE_SIZE - 3;

constexpr float kStatisticsLimit = 4294967296.0f;

}  // namespace

AHuffman::AHuffman() : m_DefaultDestData(kScratchSize) {}

// The code of `slot`: the walk from the slot up to the root, one bit per
// step (1 for a right child). Children are made as a pair, the right one at
// an odd slot and the left one at the even slot after it, and swaps move
// subtrees, never slots, so a slot's bit is its lowest bit. The bit nearest
// the root is sent first, so it ends up in bit 0 of `code`; a walk longer
// than 64 keeps the 64 bits nearest the root. Returns the code's length.
unsigned AHuffman::codeOf(std::uint16_t slot, std::uint64_t& code) const {
    unsigned length = 0;
    code = 0;
    for (std::uint16_t n = slot; n != 0; n = m_tree[n].parent) {
        code = (code << 1) | (n & 1u);
        ++length;
    }
    return length;
}

// The tree update after one symbol; `slot` is the symbol's leaf, or the NYT
// for a symbol not seen before.
bool AHuffman::UpdateTree(std::uint8_t symbol, std::uint16_t slot) {
    // 1. A new symbol splits the NYT at s: its leaf at s + 1, the new NYT at
    //    s + 2; the walk starts at s, now an inner node of weight 0.
    if (slot == m_NYT) {
        const std::uint16_t s = m_NYT;
        if (s > kLastSplit) {
            std::u16string line = withNumber(net::msg::kNytPrefix, s);
            line.append(net::msg::kNytSuffix);
            codecLog(CodecLogLevel::Info, line);
            return false;
        }
        m_tree[s + 1] = Node{symbol, 1, 0, 0, s};
        m_tree[s + 2] = Node{0, 0, 0, 0, s};
        m_tree[s].right = static_cast<std::uint16_t>(s + 1);
        m_tree[s].left = static_cast<std::uint16_t>(s + 2);
        m_indice[symbol] = static_cast<std::uint16_t>(s + 1);
        m_NYT = static_cast<std::uint16_t>(s + 2);
    }
    // 2. From the slot up to the root: move each node to the leader of its
    //    block (the lowest slot of equal weight, never the root, never its
    //    own parent), then add one to its weight.
    for (std::uint16_t a = slot; a != 0;) {
        const std::uint32_t weight = m_tree[a].count;
        if (weight != 0 && a != 1) {
            std::uint16_t c = a;
            for (std::uint16_t i = a - 1; i >= 1 && m_tree[i].count <= weight; --i) c = i;
            if (c != a && c != m_tree[a].parent) {
                swapNodes(a, c);
                a = c;
            }
        }
        ++m_tree[a].count;
        a = m_tree[a].parent;
    }
    // 3. The root. Weights are quartered before they can overflow; the shape
    //    stays as it is.
    if (++m_tree[0].count == 0xFFFFFFFFu) {
        codecLog(CodecLogLevel::Info, net::msg::kTreeCountHalf);
        for (std::uint16_t i = 0; i < m_NYT; ++i) m_tree[i].count >>= 2;
    }
    return true;
}

// Exchanges the subtrees at slots a and c; each slot keeps its own weight
// (equal by construction) and its own parent.
void AHuffman::swapNodes(std::uint16_t a, std::uint16_t c) {
    Node& x = m_tree[a];
    Node& y = m_tree[c];
    std::swap(x.storeValue, y.storeValue);
    std::swap(x.left, y.left);
    std::swap(x.right, y.right);
    for (const std::uint16_t slot : {a, c}) {
        const Node& n = m_tree[slot];
        if (n.left != 0) {
            m_tree[n.left].parent = slot;
            m_tree[n.right].parent = slot;
        } else {
            m_indice[n.storeValue] = slot;
        }
    }
}

void AHuffman::addStatistics(std::size_t coded, std::size_t plain) {
    m_compSize += static_cast<float>(coded);
    m_uncompSize += static_cast<float>(plain);
    if (m_uncompSize > kStatisticsLimit) {
        m_compSize /= 2;
        m_uncompSize /= 2;
    }
}

bool AHuffman::Encode(std::span<const std::uint8_t> inData, std::span<std::uint8_t> outData,
                      std::size_t& outSize) {
    const auto fail = [&] {
        broken_ = true;
        return false;
    };
    if (broken_) return false;
    const std::size_t capacity = outData.size();
    // Bits not yet written, low bit first; they never reach 8 + 33 + 8.
    std::uint64_t pending = 0;
    unsigned pendingBits = 0;
    std::size_t written = 0;
    for (const std::uint8_t v : inData) {
        const std::uint16_t slot = m_indice[v] != 0 ? m_indice[v] : m_NYT;
        if (slot != 0) {
            std::uint64_t code;
            const unsigned length = codeOf(slot, code);
            if (length > kLongestCode) return fail();
            std::uint8_t longest = maxShift.load(std::memory_order_relaxed);
            while (length > longest &&
                   !maxShift.compare_exchange_weak(longest, static_cast<std::uint8_t>(length),
                                                   std::memory_order_relaxed)) {
            }
            pending |= code << pendingBits;
            pendingBits += length;
        }
        if (slot == m_NYT) {
            pending |= std::uint64_t{v} << pendingBits;
            pendingBits += 8;
        }
        // Each byte that fills must leave room for the next one.
        if (written + pendingBits / 8 >= capacity) return fail();
        for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            outData[written++] = static_cast<std::uint8_t>(pending);
        if (!UpdateTree(v, slot)) return fail();
    }
    // The last byte is filled up with the NYT's code from the root end, then
    // zeros: the decoder runs out of bits inside that code, or meets the NYT
    // with fewer than 8 bits left, and stops without an extra symbol.
    if (pendingBits > 0) {
        std::uint64_t code;
        const unsigned length = codeOf(m_NYT, code);
        const unsigned room = 8 - pendingBits;
        const unsigned used = length < room ? length : room;
        pending |= (code & ((std::uint64_t{1} << used) - 1)) << pendingBits;
        outData[written++] = static_cast<std::uint8_t>(pending);
    }
    outSize = written;
    addStatistics(written, inData.size());
    return true;
}

bool AHuffman::Decode(std::span<const std::uint8_t> inData, std::span<std::uint8_t> outData,
                      std::size_t& outSize) {
    std::size_t produced = 0;
    const auto fail = [&] {
        broken_ = true;
        outSize = produced;
        return false;
    };
    if (broken_) return fail();
    const std::size_t bits = inData.size() * 8;
    const auto bitAt = [&](std::size_t pos) { return (inData[pos >> 3] >> (pos & 7)) & 1u; };
    std::size_t pos = 0;
    while (pos < bits) {
        std::uint16_t n = 0;
        while (m_tree[n].left != 0) {
            if (pos >= bits) goto done;
            const std::uint16_t next = bitAt(pos) ? m_tree[n].right : m_tree[n].left;
            ++pos;
            if (next == 0) {
                std::u16string line =
                    withNumber(net::msg::kDecodeCodePrefix, inData[(pos - 1) >> 3]);
                line.append(net::msg::kDecodeCodeSuffix);
                codecLog(CodecLogLevel::Info, line);
                return fail();
            }
            n = next;
        }
        std::uint8_t symbol;
        if (n == m_NYT) {
            if (bits - pos < 8) break;
            const std::size_t at = pos >> 3;
            unsigned window = inData[at];
            if (at + 1 < inData.size()) window |= unsigned{inData[at + 1]} << 8;
            symbol = static_cast<std::uint8_t>(window >> (pos & 7));
            pos += 8;
        } else {
            symbol = m_tree[n].storeValue;
        }
        if (produced >= outData.size()) return fail();
        outData[produced] = symbol;
        if (!UpdateTree(symbol, n)) return fail();
        ++produced;
    }
done:
    outSize = produced;
    addStatistics(inData.size(), produced);
    return true;
}

}  // namespace zoka
