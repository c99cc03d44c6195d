// JsonEx decode and encode of a 1 MB document, next to RapidJSON building
// and writing a DOM of the same text in the same run. Each JsonEx benchmark
// reports x_rapidjson: its time per document divided by RapidJSON's.
//
// The document is compact (the reader takes no blanks between tokens) and
// has no all-number arrays, so the reader's tree can be written back and
// the writer must give the input text exactly.

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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

const std::string& documentUtf8() {
    static const std::string doc = [] {
        std::string s = "[";
        for (int i = 0; s.size() < (1u << 20); ++i) s += (i ? "," : "") + record(i);
        return s + "]";
    }();
    return doc;
}

const std::u16string& documentUtf16() {
    static const std::u16string doc = utf8ToUtf16(documentUtf8());
    return doc;
}

std::size_t recordCount() {
    static const std::size_t count = [] {
        rapidjson::Document d;
        d.Parse(documentUtf8().data(), documentUtf8().size());
        return d.IsArray() ? d.Size() : 0;
    }();
    return count;
}

// Seconds per call of `f`, over at least a quarter of a second.
template <class F>
double secondsPerCall(F f) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    int calls = 0;
    std::chrono::duration<double> spent{};
    do {
        f();
        ++calls;
        spent = clock::now() - start;
    } while (spent.count() < 0.25);
    return spent.count() / calls;
}

double rapidDecodeSeconds() {
    return secondsPerCall([] {
        rapidjson::Document d;
        d.Parse(documentUtf8().data(), documentUtf8().size());
        benchmark::DoNotOptimize(d.Size());
    });
}

double rapidEncodeSeconds() {
    rapidjson::Document d;
    d.Parse(documentUtf8().data(), documentUtf8().size());
    return secondsPerCall([&] {
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> w(out);
        d.Accept(w);
        benchmark::DoNotOptimize(out.GetSize());
    });
}

void reportRatio(benchmark::State& state, std::chrono::duration<double> spent, double peer) {
    state.counters["x_rapidjson"] = spent.count() / static_cast<double>(state.iterations()) / peer;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentUtf8().size()));
}

void BM_JsonExDecode(benchmark::State& state) {
    const std::u16string& text = documentUtf16();
    const JsonEx::Result first = JsonEx::read(text);
    const auto* list = first.value.as<List>();
    if (!first.ok() || !list || list->size() != recordCount() || recordCount() == 0) {
        state.SkipWithError("the document did not decode to its records");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(JsonEx::read(text));
    reportRatio(state, std::chrono::steady_clock::now() - start, rapidDecodeSeconds());
}

void BM_JsonExEncode(benchmark::State& state) {
    const Var tree = JsonEx::read(documentUtf16()).value;
    if (JsonEx::write(tree) != documentUtf16()) {
        state.SkipWithError("the tree did not encode back to the document");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(JsonEx::write(tree));
    reportRatio(state, std::chrono::steady_clock::now() - start, rapidEncodeSeconds());
}

void BM_RapidJsonDecode(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(documentUtf8().data(), documentUtf8().size());
        benchmark::DoNotOptimize(d.Size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentUtf8().size()));
}

void BM_RapidJsonEncode(benchmark::State& state) {
    rapidjson::Document d;
    d.Parse(documentUtf8().data(), documentUtf8().size());
    for (auto _ : state) {
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> w(out);
        d.Accept(w);
        benchmark::DoNotOptimize(out.GetSize());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentUtf8().size()));
}

BENCHMARK(BM_JsonExDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonExEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonEncode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zoka
