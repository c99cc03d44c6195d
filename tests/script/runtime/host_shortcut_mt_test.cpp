// Host indexer and property sites never run before, run by several threads at
// once, each on a receiver of a host type of its own: lists of different
// element types share the indexer's C++ code but not its result type, so a
// site that paired one thread's receiver check with another's member would
// answer with the wrong value or handle. Every thread must get its own, also
// where a read is another site's argument, and where a compound assignment
// computes reads in its integer pass.

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "core/collections.h"
#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

// One thread's receiver "o", key "k" and value "v", and what `o[k]`,
// `o[k] = v` then `o[k]`, and `o.Count` must give.
struct Receiver {
    const HostType* list;
    Var item;   // the list's only item, at 0
    Var other;  // the value written over it
};

std::vector<Receiver> receivers() {
    const auto scalar = [](Kind k) { return types::scalar(k); };
    return {
        {scalar(Kind::Int32), Var(std::int32_t{7}), Var(std::int32_t{-7})},
        {scalar(Kind::Int64), Var(std::int64_t{1} << 40), Var(std::int64_t{-3})},
        {scalar(Kind::Double), Var(2.5), Var(-0.25)},
        {scalar(Kind::Int16), Var(std::int16_t{300}), Var(std::int16_t{-300})},
        {scalar(Kind::Byte), Var(std::uint8_t{200}), Var(std::uint8_t{9})},
        {&types::string(), Var(String::make(u"text")), Var(String::make(u"word"))},
    };
}

const ZLType* handleOf(const HostType& t) {
    return ZLType::From(t);
}

// `record` as "value as type".
std::string said(const ValueRef& record) {
    return record ? encode(record->value) + " as " + utf8(record->type->Name()) : "no record";
}

TEST(HostShortcutThreads, ThreadsMakingASitesFirstCallsGetTheirOwnMembers) {
    constexpr int kRounds = 60;
    constexpr int kCalls = 30;
    Ref<TestEnvironment> env = runtimeEnvironment();
    const std::vector<Receiver> all = receivers();
    const int kThreads = static_cast<int>(all.size());
    const ZLType* intHandle = handleOf(*types::scalar(Kind::Int32));
    // Each receiver's list type is registered with the environment first,
    // through a site of its own.
    for (const Receiver& r : all) {
        Ref<ZLS_Content> c = make<ZLS_Content>(env, true);
        Ref<List> l = List::make(*r.list);
        l->add(r.item);
        c->DefineAndSet(Ident::of(u"o"), handleOf(List::typeOf(*r.list)), Var(std::move(l)));
        c->DefineAndSet(Ident::of(u"k"), intHandle, Var(0));
        ASSERT_EQ(said(index(get(u"o"), get(u"k"))->ComputeValue(*c)),
                  encode(r.item) + " as " + utf8(handleOf(*r.list)->Name()));
    }
    std::vector<int> wrong(all.size());
    for (int round = 0; round < kRounds; ++round) {
        const ExprRef read = index(get(u"o"), get(u"k"));
        const ExprRef write = indexSet(get(u"o"), get(u"k"), get(u"v"));
        const ExprRef count = member(get(u"o"), u"Count");
        // A read that is a call's argument, read in place once warm.
        const ExprRef find = memberCall(get(u"o"), u"IndexOf", {index(get(u"o"), get(u"k"))});
        // `s += o[k] + o[k]`: an integer pass over the reads where they give
        // ints or longs, checked against a fresh tree's general path.
        const auto sum = [] {
            return compound(u'+', get(u"s"),
                            math(u'+', index(get(u"o"), get(u"k")), index(get(u"o"), get(u"k"))));
        };
        const ExprRef update = sum();
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                const auto i = static_cast<std::size_t>(t);
                const Receiver& r = all[i];
                const std::string type = utf8(handleOf(*r.list)->Name());
                const std::string first = encode(r.item) + " as " + type;
                const std::string second = encode(r.other) + " as " + type;
                const std::string one =
                    encode(Var(std::int32_t{1})) + " as " + utf8(intHandle->Name());
                const std::string zero =
                    encode(Var(std::int32_t{0})) + " as " + utf8(intHandle->Name());
                Ref<ZLS_Content> c = make<ZLS_Content>(env, true);
                Ref<List> l = List::make(*r.list);
                l->add(r.item);
                c->DefineAndSet(Ident::of(u"o"), handleOf(List::typeOf(*r.list)), Var(l));
                c->DefineAndSet(Ident::of(u"k"), intHandle, Var(0));
                c->DefineAndSet(Ident::of(u"v"), handleOf(*r.list), r.other);
                c->DefineAndSet(Ident::of(u"s"), handleOf(*r.list), r.other);
                Value& s = *c->FindVariable(Ident::of(u"s"));
                start.arrive_and_wait();
                for (int k = 0; k < kCalls; ++k) {
                    l->set(0, r.item);
                    if (said(read->ComputeValue(*c)) != first) ++wrong[i];
                    write->ComputeValue(*c);
                    if (said(read->ComputeValue(*c)) != second) ++wrong[i];
                    if (said(count->ComputeValue(*c)) != one) ++wrong[i];
                    if (said(find->ComputeValue(*c)) != zero) ++wrong[i];
                    s.value = r.other;
                    update->ComputeValue(*c);
                    const std::string shared = encode(s.value) + " as " + utf8(s.type->Name());
                    s.value = r.other;
                    sum()->ComputeValue(*c);
                    if (encode(s.value) + " as " + utf8(s.type->Name()) != shared) ++wrong[i];
                }
            });
        for (std::thread& th : threads) th.join();
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << utf8(all[std::size_t(t)].list->name());
}

}  // namespace
}  // namespace zoka::test
