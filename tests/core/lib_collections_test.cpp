// The collections of the language library, reached as scripts reach them:
// by member name through the reflection operations. The platform's sort, the
// sorted map's order, the queue, the list members with predicates, and the
// enumerator object.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/array.h"
#include "core/comparer.h"
#include "core/delegate.h"
#include "core/enumerator_object.h"
#include "core/list_ops.h"
#include "core/queue.h"
#include "core/reflection.h"
#include "core/sorted_dictionary.h"
#include "core/system_delegates.h"
#include "core/utf.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::errorOf;

// Calls `name` on `target` as a script call site does: the overload for the
// arguments' run-time types.
Var call(const Var& target, std::u16string_view name, std::vector<Var> args = {}) {
    // The target must hold a value, since its run-time type is dereferenced for the lookup.
    std::vector<const HostType*> types;
    // An empty Var has no run-time type and is looked up as object.
    for (const Var& a : args) types.push_back(a.runtimeType() ? a.runtimeType() : &types::object());
    const MethodInfo* m = reflect::findMethod(*target.runtimeType(), name, types);
    // A missing member marks the test as failed but does not stop it; the caller gets an empty
    // Var.
    if (!m) ADD_FAILURE() << "no member " << utf16ToUtf8(std::u16string(name));
    return m ? reflect::invoke(*m, target, args) : Var();
}

// Gives values of any type one textual form, so that expectations can be written as plain
// literals: the integer 5 is "5" and a dictionary entry is "[_x, 95]".
std::string text(const Var& v) {
    return reflect::textOf(v)->toUtf8();
}

Var str(const char16_t* s) {
    return Var(String::make(s));
}

// A host callable standing in for a script lambda.
class Lambda final : public Callable {
    ZOKA_HOST_CLASS(Lambda)

public:
    using Fn = Var (*)(std::span<const Var>);
    // Fn is a plain function pointer, so only lambdas without captures convert to it. Actions that
    // need outside state must reach it through statics, as the ForEach test does.
    explicit Lambda(Fn fn) : fn_(fn) {}
    Var call(std::span<const Var> args) const override { return fn_(args); }

private:
    Fn fn_;
};

const HostType& Lambda::staticType() {
    static const HostType type(u"Test", u"Lambda", TypeFlags::None, nullptr);
    return type;
}

// The delegate type decides how many arguments arrive. The functions read them by index without
// checking the length, so the two must agree: one for a predicate or an action, two for a
// comparison.
Var delegateOf(const HostType& type, Lambda::Fn fn) {
    return Var(Delegate::forCallable(type, make<Lambda>(fn)));
}

std::vector<std::string> texts(const std::vector<Var>& items) {
    std::vector<std::string> out;
    for (const Var& v : items) out.push_back(text(v));
    return out;
}

TEST(PlatformSort, PlacesEqualElementsWhereMonoDoes) {
    // Forty strings sorted by length with a comparison: the order of equal
    // lengths is the platform's introspective sort's, as Mono prints it.
    std::vector<Var> items;
    // 97 is prime and i stays below it, so the forty numbers all differ and each string shows
    // where its element went. i = 1 gives "62x", i = 2 gives "27xx" and i = 3 gives "89xxx".
    for (int i = 0; i < 40; ++i)
        items.push_back(Var(String::make(utf8ToUtf16(std::to_string(i * 7919 % 97)) +
                                         std::u16string(static_cast<std::size_t>(i % 4), u'x'))));
    struct ByLength final : VarComparer {
        int compare(const Var& a, const Var& b) const override {
            // The casts come before the subtraction so that the difference is signed: lengths 1
            // and 3 give -2, not a huge unsigned number.
            return static_cast<int>(a.as<String>()->length()) -
                   static_cast<int>(b.as<String>()->length());
        }
    };
    sortRange(items, 0, items.size(), ByLength());
    std::string joined;
    for (const std::string& s : texts(items)) joined += (joined.empty() ? "" : " ") + s;
    // The sort is not stable. "62x" is the first string of three characters to be made, yet it
    // lands behind "52x". Any change to how the sort picks pivots or swaps can alter this line,
    // even if the lengths stay in order.
    EXPECT_EQ(joined,
              "0 1 87 9x 33 76 22 65 44 54 11 52x 62x 95x 63x 6xx 41x 73x 19x 30x 84x 49xx 28xx "
              "17xx 92xx 71xx 81xx 60xx 27xx 3xxx 38xx 36xxx 14xxx 25xxx 68xxx 57xxx 46xxx 89xxx "
              "79xxx 90xxx");
}

TEST(PlatformSort, OrdersLikeStdSortAndSurvivesABadComparer) {
    // The fixed seed gives the same data on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    for (int round = 0; round < 50; ++round) {
        std::vector<Var> items;
        std::vector<std::int32_t> plain;
        // Lengths run from 0 to 299, so empty and single-element ranges can occur as well.
        const int n = static_cast<int>(rng() % 300);
        for (int i = 0; i < n; ++i) {
            // Few distinct values make many duplicates. Equal integers look the same, so the
            // result can be compared with std::sort although neither sort is stable.
            const auto v = static_cast<std::int32_t>(rng() % 50);
            items.push_back(Var(v));
            plain.push_back(v);
        }
        sortRange(items, 0, items.size(), DefaultComparer());
        std::sort(plain.begin(), plain.end());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(items[static_cast<std::size_t>(i)].asInt32(),
                      plain[static_cast<std::size_t>(i)]);
    }
    // A comparer that answers at random: an argument error or some order,
    // never a walk off the range.
    struct Random final : VarComparer {
        mutable std::mt19937 r{9};
        // Yields -1, 0 or 1; the cast comes first so that 0 can become -1. The generator is
        // mutable because compare is const.
        int compare(const Var&, const Var&) const override { return static_cast<int>(r() % 3) - 1; }
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<Var> items(100, Var(std::int32_t{1}));
        try {
            // Finishing without an error is accepted too. A host error of another kind fails the
            // check below, and any other exception ends the test.
            sortRange(items, 0, items.size(), Random());
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::Argument));
        }
        EXPECT_EQ(items.size(), 100u);
    }
    std::vector<Var> mixed = {Var(std::int32_t{1}), str(u"a")};
    // Keeps the whole error, because errorOf returns just the message and the inner exception is
    // needed as well. If nothing is thrown, the plain Exception made at the end fails the kind
    // check.
    const HostError e = [&] {
        try {
            sortRange(mixed, 0, 2, DefaultComparer());
        } catch (const HostError& err) {
            return err;
        }
        return HostError(Exception::make(ErrorKind::Exception));
    }();
    EXPECT_TRUE(e.is(ErrorKind::InvalidOperation));
    EXPECT_EQ(e.message(), u"Failed to compare two elements in the array.");
    // The comparer's own argument error must survive as the inner exception. This is an ASSERT
    // because the next line dereferences it.
    ASSERT_TRUE(e.exception()->inner());
    EXPECT_TRUE(e.exception()->inner()->is(ErrorKind::Argument));
}

TEST(SortedDictionaryMembers, KeepsKeysInOrderAndReportsAsThePlatform) {
    Var d(make<SortedDictionary>(
        SortedDictionary::typeOf(types::string(), *types::scalar(Kind::Int32))));
    // Each value is the code of the key's first character, so "B" maps to 66 and "_x" to 95.
    for (const char16_t* k : {u"b", u"B", u"a", u"_x", u"10", u"9"})
        call(d, u"set_Item", {str(k), Var(static_cast<std::int32_t>(k[0]))});
    const Var keys = call(d, u"get_Keys");
    // Keys are ordered as text, so "10" precedes "9", and not by character code, which would put
    // "B" before "_x" and "a". Lower case comes before upper case of the same letter.
    EXPECT_EQ(texts(keys.as<List>()->copyItems()),
              (std::vector<std::string>{"_x", "10", "9", "a", "b", "B"}));
    EXPECT_EQ(text(call(d, u"get_Item", {str(u"B")})), "66");
    EXPECT_EQ(errorOf(ErrorKind::KeyNotFound, [&] { call(d, u"get_Item", {str(u"zz")}); }),
              u"The given key 'zz' was not present in the dictionary.");
    EXPECT_EQ(errorOf(ErrorKind::Argument,
                      [&] {
                          // Add refuses a key that set_Item would overwrite. The message shows the
                          // rejected value 5, not the stored 97.
                          call(d, u"Add", {str(u"a"), Var(std::int32_t{5})});
                      }),
              u"An item with the same key has already been added. Key: [a, 5]");
    // Calls the C++ method directly, since call() would look for an overload that takes object
    // when given an empty Var.
    EXPECT_EQ(
        errorOf(ErrorKind::ArgumentNull, [&] { d.as<SortedDictionary>()->containsKey(Var()); }),
        u"Value cannot be null.\nParameter name: key");
    std::unique_ptr<Enumerator> e = enumerate(d);
    Var first;
    ASSERT_TRUE(e->moveNext(first));
    EXPECT_EQ(text(first), "[_x, 95]");
    // The removed key lies ahead of the enumerator, which stands on "_x"; the next step must fail
    // all the same.
    call(d, u"Remove", {str(u"b")});
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { e->moveNext(first); }),
              u"Collection was modified; enumeration operation may not execute.");
}

TEST(QueueMembers, FirstInFirstOut) {
    Var q(make<Queue>(Queue::typeOf(*types::scalar(Kind::Int32))));
    for (std::int32_t i = 1; i <= 3; ++i) call(q, u"Enqueue", {Var(i)});
    EXPECT_EQ(text(call(q, u"Dequeue")), "1");
    EXPECT_EQ(text(call(q, u"Peek")), "2");
    // Dequeue took 1 away and Peek left 2 in place, so 2 and 3 remain.
    const Var items = call(q, u"ToArray");
    EXPECT_EQ(texts(items.as<Array>()->items()), (std::vector<std::string>{"2", "3"}));
    call(q, u"Clear");
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { call(q, u"Dequeue"); }), u"Queue empty.");
    const HostType* capacity[] = {types::scalar(Kind::Int32)};
    const Var minusOne[] = {Var(std::int32_t{-1})};
    // The type list picks the constructor that takes an int. It is invoked with an empty target,
    // as there is no object yet.
    const MethodInfo* ctor = reflect::findConstructor(*q.runtimeType(), capacity);
    ASSERT_NE(ctor, nullptr);
    EXPECT_EQ(
        errorOf(ErrorKind::ArgumentOutOfRange, [&] { reflect::invoke(*ctor, Var(), minusOne); }),
        u"Non-negative number required.\nParameter name: capacity\nActual value was -1.");
}

TEST(ListMembers, RangesAndPredicates) {
    const HostType& element = *types::scalar(Kind::Int32);
    Var l(List::make(element));
    for (std::int32_t v : {5, 3, 8, 1, 9, 3}) call(l, u"Add", {Var(v)});
    // True for 5, 8 and 9, at indexes 0, 2 and 4. That gives Find 5, FindLastIndex 4 and three
    // matches, and RemoveAll leaves 3, 1, 3 in their old order.
    const Var isBig = delegateOf(delegates::predicateOf(element),
                                 [](std::span<const Var> a) { return Var(a[0].asInt32() > 4); });
    EXPECT_EQ(text(call(l, u"Find", {isBig})), "5");
    EXPECT_EQ(text(call(l, u"FindLastIndex", {isBig})), "4");
    EXPECT_EQ(call(l, u"FindAll", {isBig}).as<List>()->size(), 3u);
    EXPECT_EQ(text(call(l, u"RemoveAll", {isBig})), "3");
    EXPECT_EQ(texts(l.as<List>()->copyItems()), (std::vector<std::string>{"3", "1", "3"}));
    const Var descending = delegateOf(delegates::comparisonOf(element), [](std::span<const Var> a) {
        // The operands are swapped to sort downwards: comparing 3 with 1 gives -2, so 3 goes
        // first.
        return Var(a[1].asInt32() - a[0].asInt32());
    });
    call(l, u"Sort", {descending});
    EXPECT_EQ(texts(l.as<List>()->copyItems()), (std::vector<std::string>{"3", "3", "1"}));
    EXPECT_EQ(errorOf(ErrorKind::Argument,
                      [&] {
                          // The list has three elements by now, so from index 1 there are two left
                          // and a count of 5 does not fit.
                          call(l, u"GetRange", {Var(std::int32_t{1}), Var(std::int32_t{5})});
                      }),
              u"Offset and length were out of bounds for the array or count is greater than the "
              u"number of elements from index to the end of the source collection.");
    EXPECT_EQ(errorOf(ErrorKind::ArgumentNull, [&] { lists::find(*l.as<List>(), nullptr); }),
              u"Value cannot be null.\nParameter name: match");
    // A miss returns the complement of the index where the search ended. The list is 3, 3, 1 here;
    // looking for 2 meets 3 in the middle, moves left and ends at 0, and ~0 is -1.
    EXPECT_EQ(text(call(l, u"BinarySearch", {Var(std::int32_t{2})})), "-1");
}

// ForEach fails once an action has changed the list, by replacing an
// element too, and also when the change comes with the last element.
TEST(ListMembers, ForEachNoticesEveryChange) {
    const HostType& element = *types::scalar(Kind::Int32);
    Var l(List::make(element));
    for (std::int32_t v : {1, 2, 3}) call(l, u"Add", {Var(v)});
    // The actions reach the list and count their calls through these.
    static List* list = nullptr;
    static int calls = 0;
    // A raw pointer into l, set again on each run of the test because the static keeps its old
    // value. It must not be used after l is gone.
    list = l.as<List>();
    const auto run = [&](Lambda::Fn action) {
        // Reset on every run, so the count after a failed run is that run's alone.
        calls = 0;
        call(l, u"ForEach", {delegateOf(delegates::actionOf(element), action)});
    };
    run([](std::span<const Var>) {
        ++calls;
        return Var();
    });
    EXPECT_EQ(calls, 3);
    const Lambda::Fn replaceLaterElement = [](std::span<const Var> a) {
        ++calls;
        // Replacing an element leaves the size as it was, so a check that compared sizes would
        // miss this change.
        if (a[0].asInt32() == 1) list->set(2, Var(std::int32_t{9}));
        return Var();
    };
    const Lambda::Fn replaceAtTheEnd = [](std::span<const Var> a) {
        ++calls;
        // The 9 is the last element, put there by the first action, so the change comes when no
        // element is left to visit.
        if (a[0].asInt32() == 9) list->set(0, Var(std::int32_t{0}));
        return Var();
    };
    // The order matters: the first action turns 1, 2, 3 into 1, 2, 9, and the second one waits for
    // that 9.
    for (Lambda::Fn action : {replaceLaterElement, replaceAtTheEnd}) {
        EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { run(action); }),
                  u"Collection was modified; enumeration operation may not execute.");
    }
    // Counts the second run: all three elements were visited before the error was raised.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(texts(list->copyItems()), (std::vector<std::string>{"0", "2", "9"}));
}

// A bad search start is "index" past the end of a List<T> and "startIndex"
// below zero; ArrayList says "startIndex" for both.
TEST(ListMembers, SearchStartsAreNamedAsMonoNamesThem) {
    Var typed(List::make(*types::scalar(Kind::Int32)));
    Var untyped(List::makeArrayList());
    for (const Var* l : {&typed, &untyped}) call(*l, u"Add", {Var(std::int32_t{1})});
    struct Case {
        const Var* list;
        std::int32_t start;
        const char16_t* param;
    };
    // Both lists hold one element, so 2 is the first start that is out of range; 1 is still
    // allowed.
    const Case cases[] = {
        {&typed, 2, u"index"},
        {&typed, -1, u"startIndex"},
        {&untyped, 2, u"startIndex"},
        {&untyped, -1, u"startIndex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange,
                          [&] {
                              call(*c.list, u"IndexOf", {Var(std::int32_t{1}), Var(c.start)});
                          }),
                  std::u16string(u"Index was out of range. Must be non-negative and less than the "
                                 u"size of the collection.\nParameter name: ") +
                      c.param);
    }
    // A start equal to the size is valid and searches nothing, so the result is -1 and not an
    // error.
    EXPECT_EQ(text(call(typed, u"IndexOf", {Var(std::int32_t{1}), Var(std::int32_t{1})})), "-1");
}

TEST(EnumeratorObjects, WalkResetAndReportTheirState) {
    Var l(List::make(types::string()));
    call(l, u"Add", {str(u"x")});
    Var e = call(l, u"GetEnumerator");
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { call(e, u"get_Current"); }),
              u"Enumeration has either not started or has already finished.");
    EXPECT_TRUE(call(e, u"MoveNext").asBool());
    EXPECT_EQ(text(call(e, u"get_Current")), "x");
    EXPECT_FALSE(call(e, u"MoveNext").asBool());
    // A second call past the end must stay false and not start over or throw.
    EXPECT_FALSE(call(e, u"MoveNext").asBool());
    call(e, u"Reset");
    EXPECT_TRUE(call(e, u"MoveNext").asBool());
    Var a(List::makeArrayList());
    // Without a MoveNext the untyped enumerator complains that it has not started, in other words
    // than the typed one, though the list is empty.
    Var ae = call(a, u"GetEnumerator");
    EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { call(ae, u"get_Current"); }),
              u"Enumeration has not started. Call MoveNext.");
    EXPECT_TRUE(reflect::isInstanceOf(EnumeratorObject::enumeratorInterface(), e));
    EXPECT_TRUE(
        reflect::isAssignableFrom(EnumeratorObject::enumerableInterface(), *l.runtimeType()));
}

}  // namespace
}  // namespace zoka
