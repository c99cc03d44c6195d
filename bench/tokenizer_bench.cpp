// Tokenizer throughput over a generated script of about 1 MB, and the
// throughput of writing and reading its token-list stream. Each benchmark
// checks its result once before timing.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "core/utf.h"
#include "script/compiler/zls_token_parser.h"

namespace zoka {
namespace {

// One class of the generated script; "#" is replaced by the class number so
// that the text table of the stream grows as it would for a real project.
constexpr std::u16string_view kUnit =
    u"// 第#个背包: counts by id, with a weight limit.\n"
    u"class Bag# {\n"
    u"    private Dictionary<string, int> counts = new Dictionary<string, int>();\n"
    u"    private List<string> order = new List<string>();\n"
    u"    private float weight# = 0.5f;\n"
    u"    public bool Add(string id, int count, float w) {\n"
    u"        if (count <= 0 || id == null) return false;\n"
    u"        if (weight# + w * count > 120.5f) { trace(\"too heavy:\\t\" + id); return false; }\n"
    u"        for (int i = 0; i < count; i++) { order.Add(id); }\n"
    u"        counts[id] += count; weight# += w * count; char c = '\\n';\n"
    u"        return GetValue<int>(counts, id) >= 0 && c != 'x';\n"
    u"    }\n"
    u"}\n";

std::u16string unit(int n) {
    std::u16string text(kUnit);
    const std::u16string number = utf8ToUtf16(std::to_string(n));
    for (std::size_t at = text.find(u'#'); at != std::u16string::npos; at = text.find(u'#', at))
        text.replace(at, 1, number);
    return text;
}

ZLS_TokenParser parser() {
    ZLS_TokenParser p;
    p.types().add(u"List");
    p.types().add(u"Dictionary");
    return p;
}

// Files of the stream benchmarks: 40 classes (about 28,000 tokens) each.
constexpr int kFileCount = 50;

struct Script {
    std::u16string text;
    std::size_t utf8Bytes = 0;
    std::size_t expectedTokens = 0;
};

const Script& script() {
    static const Script s = [] {
        Script made;
        ZLS_TokenParser p = parser();
        for (int n = 1000; made.text.size() < 1'000'000; ++n) {
            const std::u16string one = unit(n);
            made.expectedTokens += p.Parse(one).size();
            made.text += one;
        }
        made.utf8Bytes = utf16ToUtf8(made.text).size();
        return made;
    }();
    return s;
}

void BM_Parse(benchmark::State& state) {
    const Script& s = script();
    ZLS_TokenParser p = parser();
    if (p.Parse(s.text).size() != s.expectedTokens) {
        state.SkipWithError("the script did not give the tokens of its classes");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(p.Parse(s.text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.utf8Bytes));
}

// A stream holds at most 65535 tokens, so the script is stored as files of
// 40 classes each, one stream after the other, as a project stream holds them.
std::vector<std::vector<Token>> fileTokens() {
    ZLS_TokenParser p = parser();
    std::vector<std::vector<Token>> files;
    std::u16string file;
    for (int n = 1000; n < 1000 + kFileCount * 40; ++n) {
        file += unit(n);
        if ((n + 1) % 40 == 0) files.push_back(p.Parse(std::exchange(file, {})));
    }
    return files;
}

void saveAll(ZLS_TokenParser& p, const std::vector<std::vector<Token>>& files, MemoryStream& s) {
    for (const std::vector<Token>& tokens : files) p.SaveTokenList(tokens, s);
}

// Whether the streams of `s` read back as `files`.
bool readsBack(ZLS_TokenParser& p, std::vector<std::vector<Token>> files, MemoryStream& s) {
    s.setPosition(0);
    for (std::vector<Token>& tokens : files) {
        for (Token& t : tokens) t.pos = 0;
        if (p.ReadTokenList(s) != tokens) return false;
    }
    return s.remaining() == 0;
}

void BM_SaveTokenList(benchmark::State& state) {
    ZLS_TokenParser p = parser();
    const std::vector<std::vector<Token>> files = fileTokens();
    MemoryStream s;
    saveAll(p, files, s);
    if (!readsBack(p, files, s)) {
        state.SkipWithError("the streams did not read back as the lists");
        return;
    }
    for (auto _ : state) {
        MemoryStream out;
        saveAll(p, files, out);
        benchmark::DoNotOptimize(out.buffer().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.length()));
}

void BM_ReadTokenList(benchmark::State& state) {
    ZLS_TokenParser p = parser();
    const std::vector<std::vector<Token>> files = fileTokens();
    MemoryStream s;
    saveAll(p, files, s);
    if (!readsBack(p, files, s)) {
        state.SkipWithError("the streams did not read back as the lists");
        return;
    }
    for (auto _ : state) {
        s.setPosition(0);
        for (std::size_t i = 0; i < files.size(); ++i) benchmark::DoNotOptimize(p.ReadTokenList(s));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.length()));
}

BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveTokenList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTokenList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zoka
