// The main-thread inbox on its own: order, failures, and tasks that post.

#include "engine/main_inbox.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"

namespace zoka::engine {
namespace {

TEST(MainInbox, TasksRunInPostingOrderAndAFailureStopsOnlyItself) {
    CaptureLogSink log;
    ScopedLogSink guard(log);
    MainInbox inbox;
    std::vector<std::string> ran;
    inbox.post([&] { ran.push_back("a"); });
    inbox.post([] { throw std::runtime_error("no reply"); });
    inbox.post([&] {
        ran.push_back("c");
        // Posted while draining: runs in the next drain.
        inbox.post([&] { ran.push_back("later"); });
    });
    EXPECT_EQ(inbox.pending(), 3u);
    EXPECT_EQ(inbox.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(inbox.drain(), 1u);
    EXPECT_EQ(ran.back(), "later");
    const std::vector<CaptureLogSink::Entry> expected = {
        {LogSeverity::Error, "main-thread task failed: no reply"}};
    EXPECT_EQ(log.entries(), expected);
}

}  // namespace
}  // namespace zoka::engine
