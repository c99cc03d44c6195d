#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/string.h"
#include "shell/global_data.h"

namespace zoka {
namespace {

// The thread-object map is where background script threads and the main
// thread meet: writers and readers of the same and of different names run
// at once, and every value read is one that some writer stored.
TEST(GlobalDataThreads, TheThreadObjectMapServesManyThreadsAtOnce) {
    GlobalData store{ClientSettings{}};
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::u16string own = u"own" + std::u16string(1, static_cast<char16_t>(u'a' + t));
            for (int i = 0; i < kRounds; ++i) {
                store.SetThreadObject(own, Var(std::int32_t{i}));
                store.SetThreadObject(u"shared", Var(String::make(own)));
                const Var mine = store.GetThreadObject(own);
                if (mine.kind() != Kind::Int32 || mine.asInt32() != i) ++bad;
                const Var shared = store.GetThreadObject(u"shared");
                const auto* s = shared.as<String>();
                if (!s || !s->text().starts_with(u"own")) ++bad;
            }
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(bad.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        const std::u16string own = u"own" + std::u16string(1, static_cast<char16_t>(u'a' + t));
        EXPECT_EQ(store.GetThreadObject(own).asInt32(), kRounds - 1);
    }
    EXPECT_TRUE(store.GetThreadObject(u"never").isNone());
}

}  // namespace
}  // namespace zoka
