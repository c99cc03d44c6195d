// Descriptors are built and bound lazily, on first use, from whichever thread
// gets there first. These tests start many threads at once on descriptors no
// one has touched yet in this program and check that all of them see one
// descriptor and one member list. CI also runs them under ThreadSanitizer.

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "core/array.h"
#include "core/collections.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

// Also the size of each result vector: thread i writes slot i alone, so the slots need no lock.
constexpr int kThreads = 8;

// Runs `fn(i)` on kThreads threads released together.
template <class F>
void together(F fn) {
    // Each thread counts the latch down once and waits. When the eighth arrives all go on
    // together, which makes them likely to meet on the first use.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            fn(i);
        });
    // Joining before the return keeps start and fn alive for the threads, and lets the caller read
    // the results without further synchronisation.
    for (std::thread& t : threads) t.join();
}

// Compares each entry with the first. For pointers this means the same object, not merely an equal
// one.
template <class T>
void expectAllSame(const std::vector<T>& seen) {
    for (const T& s : seen) EXPECT_EQ(s, seen.front());
}

const HostType& scalar(Kind k) {
    return *types::scalar(k);
}

TEST(GenericsConcurrency, ThreadsConstructingOneTypeGetOneDescriptor) {
    // One vector per way of building a type: generic list, nested generic, generic fixture, array
    // of a constructed type, and array of arrays.
    std::vector<const HostType*> lists(kThreads), dicts(kThreads), arrays(kThreads),
        boxes(kThreads), jagged(kThreads);
    together([&](int i) {
        lists[i] = &List::typeOf(scalar(Kind::Int16));
        dicts[i] = &Dictionary::typeOf(scalar(Kind::UInt16), List::typeOf(scalar(Kind::Int16)));
        const HostType* arg = &scalar(Kind::SByte);
        boxes[i] = &HostType::construct(fixture::boxDefinition(), {&arg, 1});
        // Uses the box this same thread has just stored, so each thread goes through both
        // constructions in order.
        arrays[i] = &HostType::arrayOf(*boxes[i]);
        jagged[i] = &HostType::arrayOf(HostType::arrayOf(scalar(Kind::UInt16)));
    });
    for (const auto* seen : {&lists, &dicts, &arrays, &boxes, &jagged}) expectAllSame(*seen);
    // A lookup after the race has to find the same descriptor the threads received.
    EXPECT_EQ(lists[0], &List::typeOf(scalar(Kind::Int16)));
    EXPECT_EQ(dicts[0]->fullName(),
              u"System.Collections.Generic.Dictionary`2[System.UInt16,"
              u"System.Collections.Generic.List`1[System.Int16]]");
    EXPECT_EQ(arrays[0]->fullName(), u"Test.Box`1[System.SByte][]");
}

TEST(GenericsConcurrency, ThreadsBindingOneDescriptorSeeOneMemberList) {
    // Neither type has been asked about its members in this program yet.
    const HostType& list = List::typeOf(scalar(Kind::UInt64));
    const HostType& gadget = fixture::Gadget::staticType();
    // Holds addresses of the member lists, so two lists with equal content would still fail the
    // comparison.
    std::vector<const std::vector<const MethodInfo*>*> listMethods(kThreads),
        gadgetMethods(kThreads);
    std::vector<std::size_t> counts(kThreads);
    std::vector<const HostType*> paramTypes(kThreads), bases(kThreads);
    together([&](int i) {
        listMethods[i] = &list.methods();
        gadgetMethods[i] = &gadget.methods();
        counts[i] = gadget.methods().size() + list.constructors().size();
        const MethodInfo* add = reflect::findMethod(list, u"Add");
        // A missing method is recorded as null instead of being dereferenced; the comparison with
        // UInt64 after the join then fails.
        paramTypes[i] = add ? add->params.at(0).type : nullptr;
        bases[i] = gadget.base();
    });
    expectAllSame(listMethods);
    expectAllSame(gadgetMethods);
    expectAllSame(counts);
    expectAllSame(paramTypes);
    expectAllSame(bases);
    EXPECT_EQ(paramTypes[0], &scalar(Kind::UInt64));
    EXPECT_EQ(bases[0], &fixture::Widget::staticType());
    // methods() covers inherited members too: Gadget's list is longer than its own by four.
    EXPECT_EQ(gadget.methods().size(), gadget.ownMethods().size() + 4);
}

TEST(GenericsConcurrency, ThreadsMakingOneGenericMethodGetOneMethod) {
    const MethodInfo* zero = reflect::findMethod(fixture::Gadget::staticType(), u"Zero");
    ASSERT_NE(zero, nullptr);
    std::vector<const MethodInfo*> made(kThreads);
    std::vector<Kind> kinds(kThreads);
    together([&](int i) {
        const HostType* arg = &scalar(Kind::Single);
        made[i] = &reflect::makeGenericMethod(*zero, {&arg, 1});
        // Zero is invoked without a target. Its result has the type argument's kind, so Single
        // shows that the argument was applied.
        kinds[i] = reflect::invoke(*made[i], Var(), {}).kind();
    });
    expectAllSame(made);
    expectAllSame(kinds);
    EXPECT_EQ(kinds[0], Kind::Single);
}

TEST(GenericsConcurrency, ExceptionKindsAndStringHashesSettleOnce) {
    // One string shared by all threads, so they ask the same object for its hash at the same time.
    Ref<String> shared = String::make(u"computed once by whoever comes first");
    std::vector<std::size_t> hashes(kThreads);
    std::vector<std::u16string> messages(kThreads);
    together([&](int i) {
        hashes[i] = shared->hashCode();
        try {
            // Each thread throws and catches its own exception; what they share is the descriptors
            // behind the kind.
            throwError(ErrorKind::MissingField);
        } catch (const HostError& e) {
            messages[i] = e.exception()->toString()->text();
            EXPECT_TRUE(e.is(ErrorKind::MemberAccess));
        }
    });
    expectAllSame(hashes);
    expectAllSame(messages);
    EXPECT_EQ(messages[0],
              u"System.MissingFieldException: Attempted to access a non-existing field.");
}

TEST(GenericsConcurrency, SharedObjectsKeepExactCounts) {
    // Two owners remain at the end: s itself and the Var v made from it.
    Ref<String> s = String::make(u"shared");
    Var v(s);
    together([&](int) {
        for (int i = 0; i < 5000; ++i) {
            Ref<String> copy = s;
            // Each round copies the Ref, copies the Var and moves that copy, and drops them all at
            // the closing brace. Over 8 threads and 5000 rounds, one lost or doubled count would
            // show in the final number.
            Var boxed = v;
            Var moved = std::move(boxed);
        }
    });
    EXPECT_EQ(s->useCount(), 2);
}

}  // namespace
}  // namespace zoka
