#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/collections.h"
#include "shell/json_ex.h"

namespace zoka {
namespace {

// Each thread reads with a workspace of its own, whose key cache outlives
// the read. Every thread hands each tree it reads to a common queue and
// takes an older one, mostly another thread's, to write and release, while
// the threads go on reading texts with the same keys: the cached key texts
// are counted and hashed on several threads at once. Every tree must still
// be the one its text gives.
TEST(JsonThreads, TreesAreWrittenAndReleasedOnOtherThreadsWhileTheirKeysAreReadAgain) {
    const std::u16string texts[] = {
        u"{\"id\":1,\"name\":\"a\",\"tags\":[\"x\",{\"id\":2}]}",
        u"{\"name\":\"b\",\"id\":3,\"note\":\"\\u00e9\\n\"}",
        u"{\"id\":4,\"bad\":}",
    };
    std::vector<std::optional<std::u16string>> expected;
    for (const std::u16string& text : texts)
        expected.push_back(JsonEx::write(JsonEx::read(text).value));
    struct Handed {
        std::size_t which;
        Var tree;
    };
    std::mutex mutex;
    std::deque<Handed> queue;  // guarded by mutex
    constexpr int kThreads = 8;
    constexpr int kRounds = 500;
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                const std::size_t which = static_cast<std::size_t>(i + t) % std::size(texts);
                JsonEx::Result r = JsonEx::read(texts[which]);
                if (r.ok() == (which == 2)) ++bad;
                std::optional<Handed> older;
                {
                    std::lock_guard lock(mutex);
                    queue.push_back({which, std::move(r.value)});
                    if (queue.size() > static_cast<std::size_t>(kThreads)) {
                        older = std::move(queue.front());
                        queue.pop_front();
                    }
                }
                if (older && JsonEx::write(older->tree) != expected[older->which]) ++bad;
            }
        });
    }
    for (std::thread& th : threads) th.join();
    // The rest outlive the threads and their workspaces.
    for (const Handed& h : queue)
        if (JsonEx::write(h.tree) != expected[h.which]) ++bad;
    queue.clear();
    EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace zoka
