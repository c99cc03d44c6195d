// Native messages posted from several platform threads while frames run:
// each reaches its handler once, on the main thread, in the order its
// thread posted it.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/string.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/native_messages.h"

namespace zoka::engine {
namespace {

// Keeps every text it is sent, checking the thread it runs on.
class Listener final : public Behaviour {
public:
    Listener(std::vector<std::string>& heard, std::thread::id mainThread, bool& wrongThread)
        : heard_(&heard), mainThread_(mainThread), wrongThread_(&wrongThread) {}
    Ref<Attachment> clone() const override { return make<Listener>(*this); }
    const BehaviourTable& table() const override {
        static const BehaviourTable t =
            BehaviourTable::Builder<Listener>().message("OnSdkAnswer", &Listener::answer).build();
        return t;
    }

private:
    void answer(const Var& text) {
        if (std::this_thread::get_id() != mainThread_) *wrongThread_ = true;
        heard_->push_back(utf16ToUtf8(text.as<String>()->text()));
    }
    std::vector<std::string>* heard_;
    std::thread::id mainThread_;
    bool* wrongThread_;
};

TEST(NativeMessageThreads, MessagesFromManyThreadsArriveOnceInPostingOrderOnTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    Engine engine;
    // Written by handlers only, so only on the main thread: no lock.
    std::vector<std::string> heard;
    bool wrongThread = false;
    engine.world()
        .create("SDKBridge")
        .add<Listener>(heard, std::this_thread::get_id(), wrongThread);

    std::atomic<int> posting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                postNativeMessage("SDKBridge", "OnSdkAnswer",
                                  std::to_string(t) + ":" + std::to_string(i));
                if (i % 50 == 0) std::this_thread::yield();
            }
            posting.fetch_sub(1);
        });
    }
    // Bounded: the posters finish long before this many frames.
    for (int frame = 0; frame < 1'000'000 && posting.load() > 0; ++frame) engine.runFrames(1, 0.01);
    for (std::thread& t : threads) t.join();
    engine.runFrames(1, 0.01);

    EXPECT_FALSE(wrongThread);
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::vector<int> next(kThreads, 0);
    for (const std::string& h : heard) {
        const int t = std::stoi(h.substr(0, h.find(':')));
        const int i = std::stoi(h.substr(h.find(':') + 1));
        ASSERT_EQ(i, next[t]) << "thread " << t;
        ++next[t];
    }
}

}  // namespace
}  // namespace zoka::engine
