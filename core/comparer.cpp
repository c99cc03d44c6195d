/*
 * Gives values one total order and sorts vectors by it. compareDefault settles none and mismatched
 * kinds first, then compares within the one kind left, handing objects to compareObjects.
 * sortRange drives IntroSort, which reaches the caller's comparer through cmp and picks insertion,
 * heap or quick sort by size and remaining depth. Failures leave by exception: BadComparer stays
 * private to the sort, while a comparer's HostError is wrapped by throwFailedCompare.
 */
#include "core/comparer.h"

#include "core/date_time.h"
#include "core/exception.h"
#include "core/messages.h"
#include "core/text_compare.h"
#include "core/time_span.h"

namespace zoka {
namespace {

template <class T>
int ordered(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A NaN fails all three plain comparisons, so only pairs holding one reach the last line. There
// two NaNs are equal, and a single NaN sorts below every number, negative infinity included, which
// keeps the order total.
int compareFloating(double a, double b) {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    return a != a ? (b != b ? 0 : -1) : 1;  // NaN first
}

// Names a's type only when the kinds differ and a is a number; other mismatches get the general
// text.
[[noreturn]] void notComparable(const Var& a, const Var& b) {
    if (a.kind() != b.kind() && a.kind() != Kind::Object && isNumericKind(a.kind()))
        throwError(ErrorKind::Argument, core::msg::notOfType(a.runtimeType()->name()));
    throwError(ErrorKind::Argument, core::msg::kNoComparable);
}

// Each cast pair needs both sides to be of the same class. A String against a DateTime therefore
// falls through every test and ends in notComparable. Neither side is none here, because
// compareDefault has dealt with that.
int compareObjects(const Var& a, const Var& b) {
    Object* x = a.object();
    Object* y = b.object();
    if (auto* s = dynamic_cast<String*>(x))
        if (auto* t = dynamic_cast<String*>(y)) return text::compareCulture(s->view(), t->view());
    if (auto* s = dynamic_cast<DateTime*>(x))
        if (auto* t = dynamic_cast<DateTime*>(y)) return ordered(s->ticks(), t->ticks());
    if (auto* s = dynamic_cast<TimeSpan*>(x))
        if (auto* t = dynamic_cast<TimeSpan*>(y)) return ordered(s->ticks(), t->ticks());
    notComparable(a, b);
}

// A comparer whose answers contradict each other (the platform notices it
// as an index outside the range and reports it unwrapped).
struct BadComparer {};

// The platform's introspective sort (insertion sort below 17 elements,
// heap sort past the depth limit, median-of-three partitions).
class IntroSort {
public:
    // Holds references only, so the vector and the comparer must outlive the sorter, and the
    // vector must not be resized during a sort.
    IntroSort(std::vector<Var>& keys, const VarComparer& c) : keys_(keys), c_(c) {}

    void run(std::size_t index, std::size_t count) {
        // Also keeps index + count - 1 from wrapping when both are zero.
        if (count < 2) return;
        int depth = 0;
        // Counts the halvings down to one: 17 gives 17, 8, 4, 2, 1, so depth is 5 and the limit
        // passed on is 10.
        for (std::size_t n = count; n >= 1; n /= 2) ++depth;
        sort(static_cast<long>(index), static_cast<long>(index + count - 1), 2 * depth);
    }

private:
    int cmp(const Var& a, const Var& b) { return c_.compare(a, b); }
    // Runs before the element is read, so a scan that leaves lo..hi throws instead of indexing
    // outside the range.
    static long checked(long i, long lo, long hi) {
        if (i < lo || i > hi) throw BadComparer();
        return i;
    }
    void swapIfGreater(long a, long b) {
        if (a != b && cmp(keys_[a], keys_[b]) > 0) std::swap(keys_[a], keys_[b]);
    }

    void sort(long lo, long hi, int depthLimit) {
        while (hi > lo) {
            const long size = hi - lo + 1;
            if (size <= 16) {
                if (size == 2) {
                    swapIfGreater(lo, hi);
                } else if (size == 3) {
                    // Three fixed exchanges order three elements; their sequence decides where
                    // equal ones land.
                    swapIfGreater(lo, hi - 1);
                    swapIfGreater(lo, hi);
                    swapIfGreater(hi - 1, hi);
                } else {
                    insertionSort(lo, hi);
                }
                return;
            }
            // Too many partitions without reaching a small range means bad pivots; heap sort caps
            // the cost from here.
            if (depthLimit == 0) {
                heapSort(lo, hi);
                return;
            }
            --depthLimit;
            const long p = partition(lo, hi);
            // Recurses into the right part and loops on the left, so the stack grows by at most
            // depthLimit frames.
            sort(p + 1, hi, depthLimit);
            hi = p - 1;
        }
    }

    long partition(long lo, long hi) {
        const long middle = lo + ((hi - lo) >> 1);
        // Leaves the low, median and high values at lo, middle and hi, so both ends already lie on
        // their proper side of the pivot.
        swapIfGreater(lo, middle);
        swapIfGreater(lo, hi);
        swapIfGreater(middle, hi);
        // A copy, since the swaps below move the elements while the pivot is still being compared.
        const Var pivot = keys_[middle];
        std::swap(keys_[middle], keys_[hi - 1]);
        long left = lo;
        long right = hi - 1;
        // The pivot at hi - 1 stops both scans for any consistent comparer;
        // an inconsistent one must not walk them off the range.
        while (left < right) {
            while (cmp(keys_[checked(++left, lo, hi)], pivot) < 0) {
            }
            while (cmp(pivot, keys_[checked(--right, lo, hi)]) < 0) {
            }
            if (left >= right) break;
            std::swap(keys_[left], keys_[right]);
        }
        // Brings the pivot from hi - 1 to its final place; sort leaves that index out of both
        // parts.
        std::swap(keys_[left], keys_[hi - 1]);
        return left;
    }

    // Heap positions count from 1, so position i lives at keys_[lo + i - 1] and its children are
    // 2i and 2i + 1. The first loop builds a heap with the largest on top; the second moves the
    // top behind the shrinking heap.
    void heapSort(long lo, long hi) {
        const long n = hi - lo + 1;
        for (long i = n >> 1; i >= 1; --i) downHeap(i, n, lo);
        for (long i = n; i > 1; --i) {
            std::swap(keys_[lo], keys_[lo + i - 1]);
            downHeap(1, i - 1, lo);
        }
    }

    void downHeap(long i, long n, long lo) {
        // d is held aside while larger children move up into the gap, and is written once at the
        // end.
        Var d = keys_[lo + i - 1];
        while (i <= n >> 1) {
            long child = 2 * i;
            // The child < n test comes first because the last parent may have one child: with n =
            // 4, position 2 has only position 4.
            if (child < n && cmp(keys_[lo + child - 1], keys_[lo + child]) < 0) ++child;
            if (!(cmp(d, keys_[lo + child - 1]) < 0)) break;
            keys_[lo + i - 1] = keys_[lo + child - 1];
            i = child;
        }
        keys_[lo + i - 1] = std::move(d);
    }

    void insertionSort(long lo, long hi) {
        for (long i = lo; i < hi; ++i) {
            long j = i;
            Var t = keys_[i + 1];
            // The strict test stops at an equal element, so this pass keeps equal elements in
            // order. j may end at lo - 1, which puts t at lo.
            while (j >= lo && cmp(t, keys_[j]) < 0) {
                keys_[j + 1] = keys_[j];
                --j;
            }
            keys_[j + 1] = std::move(t);
        }
    }

    std::vector<Var>& keys_;
    const VarComparer& c_;
};

}  // namespace

int compareDefault(const Var& a, const Var& b) {
    if (a.isNone()) return b.isNone() ? 0 : -1;
    if (b.isNone()) return 1;
    if (a.kind() != b.kind()) notComparable(a, b);
    switch (a.kind()) {
        case Kind::Bool:
            return ordered(a.asBool(), b.asBool());
        case Kind::Char:
            return ordered(a.asChar(), b.asChar());
        case Kind::Single:
            return compareFloating(a.asSingle(), b.asSingle());
        case Kind::Double:
            return compareFloating(a.asDouble(), b.asDouble());
        case Kind::Decimal:
            return a.asDecimal().compareTo(b.asDecimal());
        case Kind::Enum:
            // Enumeration types are told apart by the address of their descriptor, so equal
            // numbers from two types do not compare.
            if (&a.enumType() != &b.enumType()) notComparable(a, b);
            return ordered(a.enumValue(), b.enumValue());
        case Kind::Object:
            return compareObjects(a, b);
        default:
            // Unsigned kinds are read as unsigned, so values above the signed maximum do not sort
            // as negative.
            return isSignedKind(a.kind()) ? ordered(a.asSigned(), b.asSigned())
                                          : ordered(a.asUnsigned(), b.asUnsigned());
    }
}

void sortRange(std::vector<Var>& items, std::size_t index, std::size_t count,
               const VarComparer& comparer) {
    try {
        IntroSort(items, comparer).run(index, count);
    } catch (const BadComparer&) {
        // Raised without an inner exception, as no comparer error stands behind it.
        throwError(ErrorKind::Argument, core::msg::kInconsistentComparer);
    } catch (const HostError& e) {
        throwFailedCompare(e);
    }
}

void throwFailedCompare(const HostError& cause) {
    throwError(make<Exception>(Exception::typeOf(ErrorKind::InvalidOperation),
                               String::make(std::u16string(core::msg::kFailedCompare)),
                               cause.exception()));
}

}  // namespace zoka
