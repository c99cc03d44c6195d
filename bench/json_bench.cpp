// JsonEx decode and encode next to RapidJSON building and writing a DOM of
// the same text in the same run, on a 1 MB document and on one of its
// records (the size of a typical server reply). Each JsonEx benchmark
// reports x_rapidjson: its time per call divided by RapidJSON's, from the
// fastest call of each over rounds of one and then the other. Load from
// other processes only ever adds time, so the fastest calls compare the two
// codecs rather than the machine's moments, and rounds of several calls let
// each work in the heap and caches it leaves itself.
//
// The documents are compact (the reader takes no blanks between tokens) and
// have no all-number arrays, so the reader's tree can be written back and
// the writer must give the input text exactly.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/collections.h"
#include "core/utf.h"
#include "shell/json_ex.h"

namespace zoka {
namespace {

std::string record(int i) {
    const std::string n = std::to_string(i);
    return "{\"id\":" + n + ",\"name\":\"player_" + n + "\",\"level\":" + std::to_string(i % 100) +
           ",\"score\":" + std::to_string(i) + ".25,\"active\":" + (i % 3 ? "true" : "false") +
           ",\"guild\":null,\"tags\":[\"warrior\",\"elite\",{\"since\":" +
           std::to_string(2000 + i % 20) +
           "}],\"note\":\"line one\\nsays \\\"hi\\\" \\u00e9\\\\ok\",\"stats\":{\"hp\":" +
           std::to_string(100 + i % 900) + ",\"mp\":-" + std::to_string(1 + i % 50) +
           ",\"crit\":0.5,\"title\":\"knight of the order\"}}";
}

struct Document {
    std::string utf8;
    std::u16string utf16;
};

// Argument 0: an array of records of 1 MB in all; 1: the record 12345.
const Document& document(std::int64_t which) {
    static const Document big = [] {
        std::string s = "[";
        for (int i = 0; s.size() < (1u << 20); ++i) {
            if (i > 0) s += ',';
            s += record(i);
        }
        s += ']';
        return Document{s, utf8ToUtf16(s)};
    }();
    static const Document one{record(12345), utf8ToUtf16(record(12345))};
    return which == 0 ? big : one;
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

void rapidDecode(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(d.IsObject());
}

void rapidEncode(const rapidjson::Document& d) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    d.Accept(w);
    benchmark::DoNotOptimize(out.GetSize());
}

// Times `own`, then compares its fastest call with `peer`'s over rounds of
// each in turn.
template <class Own, class Peer>
void timeAgainstPeer(benchmark::State& state, Own own, Peer peer) {
    for (auto _ : state) own();
    double ownFastest = fastestCall(own);
    double peerFastest = fastestCall(peer);
    for (int round = 1; round < 5; ++round) {
        ownFastest = std::min(ownFastest, fastestCall(own));
        peerFastest = std::min(peerFastest, fastestCall(peer));
    }
    state.counters["x_rapidjson"] = ownFastest / peerFastest;
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * document(state.range(0)).utf8.size()));
}

// The tree must have the shape RapidJSON sees: as many elements or members.
bool sameShape(const Var& tree, const rapidjson::Document& d) {
    if (const auto* list = tree.as<List>()) return d.IsArray() && list->size() == d.Size();
    if (const auto* table = tree.as<Dictionary>())
        return d.IsObject() && table->size() == d.MemberCount();
    return false;
}

void BM_JsonExDecode(benchmark::State& state) {
    const Document& doc = document(state.range(0));
    rapidjson::Document d;
    d.Parse(doc.utf8.data(), doc.utf8.size());
    const JsonEx::Result first = JsonEx::read(doc.utf16);
    if (!first.ok() || !sameShape(first.value, d)) {
        state.SkipWithError("the document did not decode to its records");
        return;
    }
    timeAgainstPeer(
        state, [&] { benchmark::DoNotOptimize(JsonEx::read(doc.utf16)); },
        [&] { rapidDecode(doc.utf8); });
}

void BM_JsonExEncode(benchmark::State& state) {
    const Document& doc = document(state.range(0));
    const Var tree = JsonEx::read(doc.utf16).value;
    if (JsonEx::write(tree) != doc.utf16) {
        state.SkipWithError("the tree did not encode back to the document");
        return;
    }
    rapidjson::Document d;
    d.Parse(doc.utf8.data(), doc.utf8.size());
    timeAgainstPeer(
        state, [&] { benchmark::DoNotOptimize(JsonEx::write(tree)); }, [&] { rapidEncode(d); });
}

void BM_RapidJsonDecode(benchmark::State& state) {
    const Document& doc = document(state.range(0));
    for (auto _ : state) rapidDecode(doc.utf8);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.utf8.size()));
}

void BM_RapidJsonEncode(benchmark::State& state) {
    const Document& doc = document(state.range(0));
    rapidjson::Document d;
    d.Parse(doc.utf8.data(), doc.utf8.size());
    for (auto _ : state) rapidEncode(d);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.utf8.size()));
}

BENCHMARK(BM_JsonExDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JsonExEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RapidJsonEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zoka
