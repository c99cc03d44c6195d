// The codec chain on whole frames: building a request in a pooled buffer and
// sending it through the check value, the adaptive coder and the cipher;
// and a received frame back through the cipher, the coder, the check and
// the context. Two sizes: a 200-byte script command and a 16 KB reply. The
// coders run as one long stream per direction, as on a connection, and the
// mask selects three full cipher rounds.
//
// The CRC is also timed next to zlib's crc32 on the same bytes: BM_Crc32
// reports x_zlib, its time per call over zlib's, from the fastest call of
// each over rounds of one and then the other (load from other processes only
// ever adds time).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "codec/crc.h"
#include "codec/middle_filter.h"

namespace zoka {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kMask = 0x00000FFFu;

// A JSON text of `units` UTF-16 units, like the commands and replies of the
// scripts: records of a bag with ids, names and counts.
std::u16string jsonText(std::size_t units, std::uint32_t seed) {
    static const char* const names[] = {"sword", "shield", "potion", "scroll", "ring", "bow"};
    std::mt19937 rng(seed);
    std::string s = "{\"ret\":0,\"items\":[";
    while (s.size() < units) {
        s += "{\"id\":" + std::to_string(rng() % 100000) + ",\"name\":\"" + names[rng() % 6] +
             "\",\"count\":" + std::to_string(rng() % 99) +
             ",\"bound\":" + (rng() % 2 ? "true" : "false") + "},";
    }
    s.resize(units);
    return std::u16string(s.begin(), s.end());
}

// A command frame of `size` bytes: header, context, the player's net id and
// one JSON string.
Bytes plainFrame(std::size_t size, std::uint32_t seed) {
    PacketBuff b;
    b.WritePackHeader(35595, RPCContext());
    b.Write(RPCNetID(1, 20001));
    b.Write(jsonText((size - b.GetSize() - 2) / 2, seed));
    b.WritePackSize();
    return Bytes(b.GetData().begin(), b.GetData().begin() + b.GetSize());
}

// Frames of about the size, each a different text, so the stream is not one
// frame repeated.
std::vector<Bytes> plainFrames(std::size_t size, int count) {
    std::vector<Bytes> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(plainFrame(size, static_cast<std::uint32_t>(i)));
    return frames;
}

Bytes encoded(AHuffman& coder, const Bytes& plain) {
    auto b = PacketBuff::CreateInstance();
    b->SetData(plain, static_cast<std::uint16_t>(plain.size()), PacketBuff::BufferDefaultSize);
    MiddleFilter::EncodeFrame(*b, coder, kMask);
    Bytes wire(b->GetData().begin(), b->GetData().begin() + b->GetSize());
    PacketBuff::ReleaseInstance(b);
    return wire;
}

// Decodes a wire frame; the plain frame from byte 6 (the check value and
// what follows), or nothing when it did not decode.
Bytes decoded(AHuffman& coder, const Bytes& wire) {
    auto b = PacketBuff::CreateInstance();
    b->Write(wire, 0, static_cast<std::uint16_t>(wire.size()));
    b->ReadPackSize();
    b->Read(b->header);
    Bytes plain;
    if (MiddleFilter::DecodeFrame(*b, coder, kMask))
        plain.assign(b->GetData().begin() + 6, b->GetData().begin() + b->GetSize());
    PacketBuff::ReleaseInstance(b);
    return plain;
}

bool sameFrom6(const Bytes& plain, const Bytes& tail) {
    return tail.size() + 6 == plain.size() &&
           std::equal(tail.begin(), tail.end(), plain.begin() + 6);
}

void BM_EncodeFrame(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::vector<Bytes> frames = plainFrames(size, 64);
    {
        AHuffman encoder, decoder;
        for (const Bytes& plain : frames)
            if (!sameFrom6(plain, decoded(decoder, encoded(encoder, plain)))) {
                state.SkipWithError("a frame did not come back as it was sent");
                return;
            }
    }
    AHuffman encoder;
    std::size_t next = 0, bytes = 0;
    for (auto _ : state) {
        const Bytes& plain = frames[next++ % frames.size()];
        auto b = PacketBuff::CreateInstance();
        b->SetData(plain, static_cast<std::uint16_t>(plain.size()), PacketBuff::BufferDefaultSize);
        MiddleFilter::EncodeFrame(*b, encoder, kMask);
        benchmark::DoNotOptimize(b->GetData().data());
        PacketBuff::ReleaseInstance(b);
        bytes += plain.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["coded_per_plain"] = encoder.m_compSize / encoder.m_uncompSize;
}

void BM_DecodeFrame(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::vector<Bytes> frames = plainFrames(size, 64);
    // A stream of wire frames long enough that the trees have settled; the
    // timed decoder starts each pass over it from the state after the first
    // pass.
    AHuffman encoder;
    std::vector<Bytes> warmup, timed;
    for (const Bytes& plain : frames) warmup.push_back(encoded(encoder, plain));
    for (int pass = 0; pass < 8; ++pass)
        for (const Bytes& plain : frames) timed.push_back(encoded(encoder, plain));
    AHuffman settled;
    for (const Bytes& wire : warmup) (void)decoded(settled, wire);
    {
        AHuffman check = settled;
        for (std::size_t i = 0; i < timed.size(); ++i)
            if (!sameFrom6(frames[i % frames.size()], decoded(check, timed[i]))) {
                state.SkipWithError("a frame did not decode to what was sent");
                return;
            }
    }
    AHuffman decoder = settled;
    std::size_t next = 0, bytes = 0;
    for (auto _ : state) {
        if (next == timed.size()) {
            state.PauseTiming();
            decoder = settled;
            next = 0;
            state.ResumeTiming();
        }
        const Bytes& wire = timed[next++];
        auto b = PacketBuff::CreateInstance();
        b->Write(wire, 0, static_cast<std::uint16_t>(wire.size()));
        b->ReadPackSize();
        b->Read(b->header);
        benchmark::DoNotOptimize(MiddleFilter::DecodeFrame(*b, decoder, kMask));
        bytes += b->GetSize();
        PacketBuff::ReleaseInstance(b);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

template <class F>
double secondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of enough calls of `f` to fill about a fiftieth of a second.
template <class F>
double fastestCall(F&& f) {
    double fastest = secondsOf(f);
    for (double spent = fastest; spent < 0.02;) {
        const double t = secondsOf(f);
        fastest = std::min(fastest, t);
        spent += t;
    }
    return fastest;
}

void BM_Crc32(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    Bytes data(size);
    std::mt19937 rng(9);
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    const auto zlib = [&] {
        return static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(size)));
    };
    const auto ours = [&] { return CRC::CRC32(data, 0, size); };
    if (ours() != zlib()) {
        state.SkipWithError("the check value differs from zlib's");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    const auto timeOurs = [&] { benchmark::DoNotOptimize(ours()); };
    const auto timeZlib = [&] { benchmark::DoNotOptimize(zlib()); };
    double oursFastest = fastestCall(timeOurs), zlibFastest = fastestCall(timeZlib);
    for (int round = 1; round < 5; ++round) {
        oursFastest = std::min(oursFastest, fastestCall(timeOurs));
        zlibFastest = std::min(zlibFastest, fastestCall(timeZlib));
    }
    state.counters["x_zlib"] = oursFastest / zlibFastest;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_Crc32Zlib(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    Bytes data(size, 0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(size)));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

BENCHMARK(BM_EncodeFrame)->Arg(200)->Arg(16384);
BENCHMARK(BM_DecodeFrame)->Arg(200)->Arg(16384);
BENCHMARK(BM_Crc32)->Arg(200)->Arg(16384);
BENCHMARK(BM_Crc32Zlib)->Arg(200)->Arg(16384);

}  // namespace
}  // namespace zoka
