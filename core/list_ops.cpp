/*
 * Implements the bulk, search, sort and delegate-driven operations on a script List. Operations
 * that rearrange or remove elements check their arguments, work on a copy of the items and write
 * the result back through assign, so an error thrown on the way leaves the list as it was.
 * Delegate searches also walk a copy, which keeps their loops valid if the delegate changes the
 * list. forEach instead walks the live list and uses its version number to detect such changes.
 */
#include "core/list_ops.h"

#include <algorithm>

#include "core/binder.h"
#include "core/comparer.h"
#include "core/messages.h"
#include "core/reflection.h"

namespace zoka::lists {
namespace {

std::int32_t sizeOf(const List& l) {
    return static_cast<std::int32_t>(l.size());
}

// Accepts an index equal to the size when count is 0. The size is reduced by index rather than
// adding index and count, because that sum could overflow for a large count; index is already
// known to be non-negative, so the subtraction cannot.
void checkRange(const List& l, std::int32_t index, std::int32_t count) {
    if (index < 0)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kNonNegative, u"index");
    if (count < 0)
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kNonNegative, u"count");
    if (sizeOf(l) - index < count) throwError(ErrorKind::Argument, core::msg::kBadRange);
}

// The elements of any enumerable value, read before anything changes.
std::vector<Var> elementsOf(const Var& collection) {
    // None is a missing argument, while a value that enumerate gives no enumerator for is a failed
    // cast.
    if (collection.isNone()) throwArgumentError(ErrorKind::ArgumentNull, {}, u"collection");
    std::unique_ptr<Enumerator> e = enumerate(collection);
    if (!e) throwError(ErrorKind::InvalidCast);
    std::vector<Var> items;
    for (Var v; e->moveNext(v);) items.push_back(v);
    return items;
}

// Replaces the whole content, so that enumerations in progress notice.
void assign(List& l, std::vector<Var> items) {
    // The list is emptied first, so `items` must be separate from its storage; callers pass a
    // vector they own.
    l.clear();
    l.reserve(items.size());
    for (Var& v : items) l.add(std::move(v));
}

// The returned reference does not keep the delegate alive. The caller's Ref must outlive its use.
const Delegate& required(const Ref<Delegate>& d, std::u16string_view param) {
    if (!d) throwArgumentError(ErrorKind::ArgumentNull, {}, param);
    return *d;
}

bool matches(const Delegate& match, const Var& item) {
    const Var r = reflect::dynamicInvoke(match, {&item, 1});
    // A predicate has to return a real Bool; a number or none is not read as true or false.
    if (r.kind() != Kind::Bool) throwError(ErrorKind::InvalidCast);
    return r.asBool();
}

class DelegateComparer final : public VarComparer {
public:
    explicit DelegateComparer(const Delegate& d) : d_(d) {}
    int compare(const Var& a, const Var& b) const override {
        const Var args[] = {a, b};
        return FromVar<std::int32_t>::get(reflect::dynamicInvoke(d_, args));
    }

private:
    // Held by reference, so the delegate must outlive the comparer. In sortWith the `comparison`
    // parameter guarantees that for the whole sort.
    const Delegate& d_;
};

void sortBy(List& l, const VarComparer& c) {
    // Sorting a copy means that a comparison that throws midway leaves the list in its old order.
    std::vector<Var> items = l.copyItems();
    sortRange(items, 0, items.size(), c);
    assign(l, std::move(items));
}

}  // namespace

void addRange(List& l, const Var& collection) {
    // elementsOf finishes reading before the first add, so a list can be appended to itself.
    for (Var& v : elementsOf(collection)) l.add(std::move(v));
}

void insertRange(List& l, std::int32_t index, const Var& collection) {
    // The collection is read before the index is checked, so a none collection is reported ahead
    // of a bad index. An index equal to the size appends.
    std::vector<Var> add = elementsOf(collection);
    if (index < 0 || index > sizeOf(l))
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kIndexOutOfRange, u"index");
    std::vector<Var> items = l.copyItems();
    items.insert(items.begin() + index, add.begin(), add.end());
    assign(l, std::move(items));
}

void removeRange(List& l, std::int32_t index, std::int32_t count) {
    checkRange(l, index, count);
    // Removing nothing skips assign, so enumerations in progress are not disturbed.
    if (count == 0) return;
    std::vector<Var> items = l.copyItems();
    items.erase(items.begin() + index, items.begin() + index + count);
    assign(l, std::move(items));
}

// The result has the same host type as the source, so it keeps the element type.
Ref<List> getRange(const List& l, std::int32_t index, std::int32_t count) {
    checkRange(l, index, count);
    Ref<List> out = make<List>(l.hostType());
    for (std::int32_t i = 0; i < count; ++i) out->add(l.item(static_cast<std::size_t>(index + i)));
    return out;
}

void reverse(List& l) {
    reverseRange(l, 0, sizeOf(l));
}

void reverseRange(List& l, std::int32_t index, std::int32_t count) {
    checkRange(l, index, count);
    std::vector<Var> items = l.copyItems();
    std::reverse(items.begin() + index, items.begin() + index + count);
    assign(l, std::move(items));
}

void sort(List& l) {
    sortBy(l, DefaultComparer());
}

void sortWith(List& l, Ref<Delegate> comparison) {
    sortBy(l, DelegateComparer(required(comparison, u"comparison")));
}

std::int32_t indexOfFrom(const List& l, const Var& item, std::int32_t start) {
    // List<T> calls a start past the end "index" and a negative one
    // "startIndex"; ArrayList calls both "startIndex".
    const bool untyped = &l.hostType() == &List::arrayListType();
    // A start equal to the size is valid and finds nothing.
    if (start < 0 || start > sizeOf(l))
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kIndexOutOfRange,
                           start < 0 || untyped ? u"startIndex" : u"index");
    for (std::size_t i = static_cast<std::size_t>(start); i < l.size(); ++i)
        if (reflect::valueEquals(l.item(i), item)) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t lastIndexOf(const List& l, const Var& item) {
    // The test happens before the decrement, so the body sees size - 1 down to 0 and an empty list
    // never enters it, although the index is unsigned.
    for (std::size_t i = l.size(); i-- > 0;)
        if (reflect::valueEquals(l.item(i), item)) return static_cast<std::int32_t>(i);
    return -1;
}

// The list must already be in the order of compareDefault. With duplicates the first one hit is
// returned, not the lowest: in 2, 2, 2 a search for 2 gives index 1.
std::int32_t binarySearch(const List& l, const Var& item) {
    std::int32_t lo = 0;
    std::int32_t hi = sizeOf(l) - 1;
    try {
        while (lo <= hi) {
            const std::int32_t mid = lo + ((hi - lo) >> 1);
            const int c = compareDefault(l.item(static_cast<std::size_t>(mid)), item);
            if (c == 0) return mid;
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
    } catch (const HostError& e) {
        throwFailedCompare(e);
    }
    // `lo` is now where the item would be inserted. Searching 1, 3, 5 for 4 ends with lo = 2 and
    // returns -3. The complement stays negative even for position 0, which gives -1, so it cannot
    // be mistaken for a hit.
    return ~lo;
}

std::int32_t capacity(const List& l) {
    return static_cast<std::int32_t>(l.capacity());
}

void setCapacity(List& l, std::int32_t n) {
    // This also rejects a negative n, which would become a huge value in the cast to size_t.
    if (n < sizeOf(l))
        throwArgumentError(ErrorKind::ArgumentOutOfRange, core::msg::kCapacityBelowSize, u"value");
    l.reserve(static_cast<std::size_t>(n));
}

Var find(const List& l, Ref<Delegate> match) {
    const Delegate& m = required(match, u"match");
    for (const Var& v : l.copyItems())
        if (matches(m, v)) return v;
    // No match gives the element type's zero value, which an element could also hold; findIndex or
    // exists tells the two cases apart.
    return l.elementType().zeroValue();
}

Ref<List> findAll(const List& l, Ref<Delegate> match) {
    const Delegate& m = required(match, u"match");
    Ref<List> out = make<List>(l.hostType());
    for (const Var& v : l.copyItems())
        if (matches(m, v)) out->add(v);
    return out;
}

std::int32_t findIndex(const List& l, Ref<Delegate> match) {
    const Delegate& m = required(match, u"match");
    const std::vector<Var> items = l.copyItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (matches(m, items[i])) return static_cast<std::int32_t>(i);
    return -1;
}

Var findLast(const List& l, Ref<Delegate> match) {
    const Delegate& m = required(match, u"match");
    const std::vector<Var> items = l.copyItems();
    for (std::size_t i = items.size(); i-- > 0;)
        if (matches(m, items[i])) return items[i];
    return l.elementType().zeroValue();
}

std::int32_t findLastIndex(const List& l, Ref<Delegate> match) {
    const Delegate& m = required(match, u"match");
    const std::vector<Var> items = l.copyItems();
    for (std::size_t i = items.size(); i-- > 0;)
        if (matches(m, items[i])) return static_cast<std::int32_t>(i);
    return -1;
}

bool exists(const List& l, Ref<Delegate> match) {
    // A missing delegate is reported by findIndex, under the same parameter name.
    return findIndex(l, std::move(match)) >= 0;
}

bool trueForAll(const List& l, Ref<Delegate> match) {
    const Delegate& m = required(match, u"match");
    // Stops at the first item that fails, and an empty list gives true.
    for (const Var& v : l.copyItems())
        if (!matches(m, v)) return false;
    return true;
}

std::int32_t removeAll(List& l, Ref<Delegate> match) {
    const Delegate& m = required(match, u"match");
    std::vector<Var> kept;
    const std::vector<Var> items = l.copyItems();
    // The predicate has run on every item before the list is touched. Removing the even numbers
    // from 1, 2, 3, 4 keeps 1, 3 and returns 2; when nothing matches, the list is not rewritten.
    for (const Var& v : items)
        if (!matches(m, v)) kept.push_back(v);
    const auto removed = static_cast<std::int32_t>(items.size() - kept.size());
    if (removed > 0) assign(l, std::move(kept));
    return removed;
}

void forEach(const List& l, Ref<Delegate> action) {
    const Delegate& a = required(action, u"action");
    // The platform stops with an error when an action changes the list, the
    // last one included.
    const std::uint32_t version = l.version();
    for (std::size_t i = 0; i < l.size() && l.version() == version; ++i) {
        // The item is held by value, so the argument stays valid even if the action removes it
        // from the list.
        const Var v = l.item(i);
        reflect::dynamicInvoke(a, {&v, 1});
    }
    if (l.version() != version) throwCollectionModified();
}

}  // namespace zoka::lists
