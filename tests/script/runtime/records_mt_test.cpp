// Value records shared between threads. A record's first holder and its last
// one skip the atomic step, so these check that counts stay exact when holders
// come and go on several threads at once, and that the last holder on any
// thread frees the record and what it holds.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/string.h"
#include "script/runtime/value.h"
#include "script/runtime/zl_type.h"

namespace zoka {
namespace {

const ZLType* stringHandle() {
    return ZLType::From(String::staticType());
}

TEST(RecordThreads, CountsStayExactUnderSharedCopies) {
    const Ref<String> text = String::make(u"shared");
    ValueRef record = Value::make(stringHandle(), Var(text));
    constexpr int kThreads = 6;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&record] {
            for (int i = 0; i < kRounds; ++i) {
                ValueRef a = record;
                ValueRef b = a;
                a = nullptr;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(record->useCount(), 1);
    EXPECT_EQ(text->useCount(), 2);  // the test's and the record's
    record = nullptr;
    EXPECT_EQ(text->useCount(), 1);
}

TEST(RecordThreads, TheLastHolderFreesOnItsOwnThread) {
    const Ref<String> text = String::make(u"handed");
    constexpr int kRecords = 2000;
    std::vector<ValueRef> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(Value::make(stringHandle(), Var(text)));
    EXPECT_EQ(text->useCount(), kRecords + 1);
    // Each record has two holders on two threads; whichever drops last
    // frees it, so both orders happen.
    std::vector<ValueRef> copies = records;
    std::thread worker([&copies] { copies.clear(); });
    records.clear();
    worker.join();
    EXPECT_EQ(text->useCount(), 1);
}

}  // namespace
}  // namespace zoka
