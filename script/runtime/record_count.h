#pragma once
// A hook for tests and benchmarks: counts the value records made on the
// calling thread while a counter lives, so that they can report records per
// evaluation. Nothing counts while no counter lives; counters nest, and the
// innermost one counts.

#include <cstdint>

namespace zoka {

class RecordCounter {
public:
    RecordCounter() noexcept;
    ~RecordCounter();
    RecordCounter(const RecordCounter&) = delete;
    RecordCounter& operator=(const RecordCounter&) = delete;

    std::uint64_t count() const noexcept { return count_; }

private:
    friend class Value;

    std::uint64_t count_ = 0;
    RecordCounter* outer_;
};

}  // namespace zoka
