#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/collections.h"
#include "shell/json_ex.h"

namespace zoka {
namespace {

// Each thread reads with a workspace of its own, whose key cache outlives
// the read: keys cached on one thread end up in trees that other threads
// write and release, while every thread keeps reading texts with the same
// keys. Every tree must still be the one its text gives.
TEST(JsonThreads, TreesReadOnManyThreadsAreWrittenAndReleasedOnOthers) {
    const std::u16string texts[] = {
        u"{\"id\":1,\"name\":\"a\",\"tags\":[\"x\",{\"id\":2}]}",
        u"{\"name\":\"b\",\"id\":3,\"note\":\"\\u00e9\\n\"}",
        u"{\"id\":4,\"bad\":}",
    };
    std::vector<std::optional<std::u16string>> expected;
    for (const std::u16string& text : texts)
        expected.push_back(JsonEx::write(JsonEx::read(text).value));
    constexpr int kThreads = 8;
    constexpr int kRounds = 500;
    std::vector<std::vector<Var>> trees(kThreads);
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t) {
        readers.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                const std::size_t which = static_cast<std::size_t>(i + t) % std::size(texts);
                JsonEx::Result r = JsonEx::read(texts[which]);
                if (r.ok() == (which == 2)) ++bad;
                trees[static_cast<std::size_t>(t)].push_back(std::move(r.value));
            }
        });
    }
    for (std::thread& th : readers) th.join();
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            // The trees of the next thread, written and then released here.
            std::vector<Var> mine = std::move(trees[static_cast<std::size_t>((t + 1) % kThreads)]);
            for (std::size_t i = 0; i < mine.size(); ++i) {
                const std::size_t which =
                    (i + static_cast<std::size_t>((t + 1) % kThreads)) % std::size(texts);
                if (JsonEx::write(mine[i]) != expected[which]) ++bad;
            }
            mine.clear();
            (void)JsonEx::read(texts[0]);  // this thread's own cache, too
        });
    }
    for (std::thread& th : writers) th.join();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace zoka
