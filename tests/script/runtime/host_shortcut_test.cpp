// Host member sites that go through their members' shortcuts give what the
// general path gives: each case runs on a fresh site, where the general path
// answers, and on a site that first answered a warm-up call, where the
// shortcut answers when the receiver and arguments are what the site
// resolved for; the value, the result kind, the receiver afterwards, the
// error and the debug stack a failure leaves must be the same. The host
// types' surfaces count the calls that reach them, which shows which path
// answered.

#include <functional>

#include "core/array.h"
#include "core/collections.h"
#include "core/date_time.h"
#include "core/decimal.h"
#include "core/file_stream.h"
#include "core/string_builder.h"
#include "script/runtime/record_count.h"
#include "script/runtime/reg_helper_type.h"
#include "script/runtime/reg_helper_type_function.h"
#include "tests/script/runtime/operator_trees.h"

namespace zoka::test {
namespace {

int generalCalls = 0;

// A host type's surface that counts what reaches the general path.
class CountingSurface final : public RegHelper_TypeFunction {
public:
    using RegHelper_TypeFunction::RegHelper_TypeFunction;

    ValueRef MemberCall(ZLS_Content& c, const Var& self, std::u16string_view f, Params p,
                        MethodCache* cache) override {
        ++generalCalls;
        return RegHelper_TypeFunction::MemberCall(c, self, f, p, cache);
    }
    ValueRef MemberCallCache(ZLS_Content& c, const Var& self, Params p,
                             MethodCache& cache) override {
        ++generalCalls;
        return RegHelper_TypeFunction::MemberCallCache(c, self, p, cache);
    }
    ValueRef MemberValueGet(ZLS_Content& c, const Var& self, std::u16string_view name) override {
        ++generalCalls;
        return RegHelper_TypeFunction::MemberValueGet(c, self, name);
    }
    ValueRef IndexGet(ZLS_Content& c, const Var& self, const Var& key) override {
        ++generalCalls;
        return RegHelper_TypeFunction::IndexGet(c, self, key);
    }
    void IndexSet(ZLS_Content& c, const Var& self, const Var& key, const Var& value) override {
        ++generalCalls;
        RegHelper_TypeFunction::IndexSet(c, self, key, value);
    }
};

class CountingType final : public RegHelper_Type {
public:
    explicit CountingType(const HostType& t) : RegHelper_Type(t), surface_(t) {}
    IZLS_TypeFunction* function() override { return &surface_; }

private:
    CountingSurface surface_;
};

const HostType& intT() {
    return *types::scalar(Kind::Int32);
}
const HostType& listOf(Kind k) {
    return List::typeOf(*types::scalar(k));
}
const HostType& wordCounts() {
    return Dictionary::typeOf(types::string(), intT());
}

Var str(std::u16string_view s) {
    return Var(String::make(std::u16string(s)));
}
Var listOfInts(std::initializer_list<std::int32_t> items) {
    Ref<List> l = List::make(intT());
    for (std::int32_t i : items) l->add(Var(i));
    return Var(std::move(l));
}
Var counts(std::initializer_list<std::pair<std::u16string_view, std::int32_t>> items) {
    Ref<Dictionary> d = Dictionary::make(types::string(), intT());
    for (const auto& [k, v] : items) d->set(str(k), Var(v));
    return Var(std::move(d));
}

// A variable's record: its handle and value.
struct Slot {
    const ZLType* type;
    Var value;
};
Slot of(const HostType& t, Var v) {
    return {ZLType::From(t), std::move(v)};
}
Slot ofInt(std::int32_t v) {
    return of(intT(), Var(v));
}

// A receiver's content as text: a list's items, a dictionary's pairs.
std::string contentText(const Var& v) {
    std::string s;
    if (const List* l = v.as<List>()) {
        for (const Var& item : l->copyItems()) s += encode(item) + ";";
    } else if (const Dictionary* d = v.as<Dictionary>()) {
        d->forEach([&s](const Var& key, const Var& value) {
            s += encode(key) + "=" + encode(value) + ";";
        });
    } else if (const StringBuilder* b = v.as<StringBuilder>()) {
        s = "text:" + b->toString()->toUtf8();
    } else {
        s = encode(v);
    }
    return s;
}

// The receiver "o", the key or argument "k" and the value "v".
struct Inputs {
    Slot o;
    Slot k;
    Slot v = {nullptr, Var()};
};
using MakeInputs = std::function<Inputs()>;

struct Case {
    MakeInputs in;
    bool answered;
};

class HostShortcutTest : public ::testing::Test {
protected:
    HostShortcutTest() : env(runtimeEnvironment()) {
        env->makeHostType = [](const ZLType* t) -> TypeRef {
            return make<CountingType>(*t->type());
        };
    }

    // The outcome of `site` in a new content holding `in`: the result's
    // encoding and handle and the receiver afterwards, or the error's type
    // and text with the debug stack it left; `general` counts the calls that
    // reached the general path.
    std::string outcome(const ExprRef& site, const Inputs& in, int& general,
                        std::uint64_t* records = nullptr) {
        auto c = make<ZLS_Content>(Ref<IZLS_Environment>(env), true);
        c->DefineAndSet(Ident::of(u"o"), in.o.type, in.o.value);
        c->DefineAndSet(Ident::of(u"k"), in.k.type, in.k.value);
        if (in.v.type) c->DefineAndSet(Ident::of(u"v"), in.v.type, in.v.value);
        const int before = generalCalls;
        std::string s;
        try {
            ValueRef r;
            {
                RecordCounter made;
                r = site->ComputeValue(*c);
                if (records) *records = made.count();
            }
            if (!c->stackExpr().empty()) s = "stack left ";
            s += r ? encode(r->value) + " as " + utf8(r->type->Name()) : "no record";
            s += " | " + contentText(c->FindVariable(Ident::of(u"o"))->value);
            if (in.v.type) s += " | v " + contentText(c->FindVariable(Ident::of(u"v"))->value);
        } catch (const HostError& e) {
            s = utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
            for (const IZLS_Expression* x : c->stackExpr()) s += " | " + utf8(x->ToString());
        }
        general = generalCalls - before;
        return s;
    }

    // Runs the inputs on a fresh site and on one that first answered the
    // warm-up's, each time on new objects; the outcomes must agree, and the
    // warm site must take its shortcut exactly when `answered` (one general
    // call fewer).
    template <class Build>
    void check(Build build, const MakeInputs& warm, const MakeInputs& in, bool answered) {
        int coldCalls = 0, warmCalls = 0, caseCalls = 0;
        const std::string cold = outcome(build(), in(), coldCalls);
        ExprRef site = build();
        const std::string first = outcome(site, warm(), warmCalls);
        ASSERT_EQ(first.find("Exception"), std::string::npos) << first;
        EXPECT_EQ(outcome(site, in(), caseCalls), cold);
        EXPECT_EQ(caseCalls, answered ? coldCalls - 1 : coldCalls) << cold;
    }

    Ref<TestEnvironment> env;
};

ExprRef readAt() {
    return index(get(u"o"), get(u"k"));
}
ExprRef writeAt() {
    return indexSet(get(u"o"), get(u"k"), get(u"v"));
}
ExprRef stepAt() {
    return compound(u'+', readAt(), lit(5));
}
ExprRef calls(std::u16string_view name) {
    return memberCall(get(u"o"), name, {get(u"k")});
}
ExprRef count() {
    return member(get(u"o"), u"Count");
}
// The call alone, and as a block's statement: followed by another (whose
// value is then the block's) and as the last (the call's value is the
// block's; a void call's is a record of void).
std::vector<std::function<ExprRef()>> callStatements(std::u16string_view name) {
    const std::u16string n(name);
    return {
        [n] { return calls(n); },
        [n] {
            return block({calls(n), get(u"k")});
        },
        [n] {
            return block({get(u"k"), calls(n)});
        },
    };
}

// Receivers and keys, made anew for each run.
Slot ints() {
    return of(listOf(Kind::Int32), listOfInts({7, 8}));
}
Slot words() {
    return of(wordCounts(), counts({{u"a", 1}, {u"b", 2}}));
}
Slot word(std::u16string_view w) {
    return of(types::string(), str(w));
}
Slot nullOf(const HostType& t) {
    return of(t, Var());
}
Slot byteOne() {
    return of(*types::scalar(Kind::Byte), Var(std::uint8_t{1}));
}
Slot longOne() {
    return of(*types::scalar(Kind::Int64), Var(std::int64_t{1}));
}
Slot longs() {
    return of(listOf(Kind::Int64), Var(List::make(*types::scalar(Kind::Int64))));
}
// A record whose handle says List<int> but whose list holds strings.
Slot mislabelled() {
    return of(listOf(Kind::Int32), Var(List::make(types::string())));
}

// Receivers and keys a site warmed on int lists or maps leaves to the
// general path: a byte key, a null list, a list of strings labelled
// List<int> and a List<long>, each with the value 3.
std::vector<Case> listSiteMisses() {
    return {
        Case{[] {
                 return Inputs{ints(), byteOne(), ofInt(3)};
             },
             false},
        Case{[] {
                 return Inputs{nullOf(listOf(Kind::Int32)), ofInt(0), ofInt(3)};
             },
             false},
        Case{[] {
                 return Inputs{mislabelled(), ofInt(0), ofInt(3)};
             },
             false},
        Case{[] {
                 return Inputs{longs(), ofInt(0), ofInt(3)};
             },
             false},
    };
}

TEST_F(HostShortcutTest, ListIndexerReads) {
    const MakeInputs warm = [] { return Inputs{ints(), ofInt(0)}; };
    for (const Case& c : {
             Case{[] {
                      return Inputs{ints(), ofInt(1)};
                  },
                  true},
             // The bound operation's own errors, from the shortcut.
             Case{[] {
                      return Inputs{ints(), ofInt(2)};
                  },
                  true},
             Case{[] {
                      return Inputs{of(listOf(Kind::Int32), listOfInts({})), ofInt(-1)};
                  },
                  true},
             // A key of another kind is converted by the general path.
             Case{[] {
                      return Inputs{ints(), byteOne()};
                  },
                  false},
             Case{[] {
                      return Inputs{ints(), longOne()};
                  },
                  false},
             Case{[] {
                      return Inputs{ints(), nullOf(types::object())};
                  },
                  false},
             // A null receiver, and one of another type than its handle says.
             Case{[] {
                      return Inputs{nullOf(listOf(Kind::Int32)), ofInt(0)};
                  },
                  false},
             Case{[] {
                      return Inputs{mislabelled(), ofInt(0)};
                  },
                  false},
             // Another receiver type: the site resolves afresh.
             Case{[] {
                      return Inputs{
                          of(listOf(Kind::Int64), Var(List::make(*types::scalar(Kind::Int64)))),
                          ofInt(0)};
                  },
                  false},
         })
        check(readAt, warm, c.in, c.answered);
}

TEST_F(HostShortcutTest, ListIndexerWritesAndSteps) {
    const MakeInputs warm = [] { return Inputs{ints(), ofInt(0), ofInt(1)}; };
    for (const Case& c : {
             Case{[] {
                      return Inputs{ints(), ofInt(1), ofInt(9)};
                  },
                  true},
             Case{[] {
                      return Inputs{ints(), ofInt(2), ofInt(9)};
                  },
                  true},
             // A value of another kind is converted; a null one made zero.
             Case{[] {
                      return Inputs{ints(), ofInt(1),
                                    of(*types::scalar(Kind::Int16), Var(std::int16_t{3}))};
                  },
                  false},
             Case{[] {
                      return Inputs{ints(), ofInt(1), nullOf(types::object())};
                  },
                  false},
             Case{[] {
                      return Inputs{nullOf(listOf(Kind::Int32)), ofInt(0), ofInt(1)};
                  },
                  false},
             Case{[] {
                      return Inputs{mislabelled(), ofInt(0), ofInt(1)};
                  },
                  false},
         })
        check(writeAt, warm, c.in, c.answered);
    // A step reads and writes back through the indexer: general calls on a
    // fresh site, none once warm, also when the read fails.
    for (std::int32_t i : {1, -1}) {
        int coldCalls = 0, warmCalls = 0, caseCalls = 0;
        const std::string cold = outcome(stepAt(), Inputs{ints(), ofInt(i)}, coldCalls);
        ExprRef site = stepAt();
        outcome(site, Inputs{ints(), ofInt(0)}, warmCalls);
        EXPECT_EQ(outcome(site, Inputs{ints(), ofInt(i)}, caseCalls), cold);
        EXPECT_GT(coldCalls, 0);
        EXPECT_EQ(caseCalls, 0) << cold;
    }
}

TEST_F(HostShortcutTest, DictionaryIndexerAndCalls) {
    const MakeInputs warm = [] { return Inputs{words(), word(u"a"), ofInt(2)}; };
    for (const Case& c : {
             Case{[] {
                      return Inputs{words(), word(u"b")};
                  },
                  true},
             Case{[] {
                      return Inputs{words(), word(u"zz")};
                  },
                  true},
             Case{[] {
                      return Inputs{words(), nullOf(types::string())};
                  },
                  false},
         }) {
        check(readAt, warm, c.in, c.answered);
        check([] { return calls(u"ContainsKey"); }, warm, c.in, c.answered);
    }
    for (const Case& c : {
             Case{[] {
                      return Inputs{words(), word(u"c"), ofInt(3)};
                  },
                  true},
             Case{[] {
                      return Inputs{words(), word(u"a"), ofInt(3)};
                  },
                  true},
             Case{[] {
                      return Inputs{words(), nullOf(types::string()), ofInt(3)};
                  },
                  false},
         })
        check(writeAt, warm, c.in, c.answered);
    // Add with two arguments, and its duplicate key.
    const auto add = [] { return memberCall(get(u"o"), u"Add", {get(u"k"), get(u"v")}); };
    const MakeInputs fresh = [] { return Inputs{words(), word(u"n"), ofInt(4)}; };
    check(
        add, fresh,
        [] {
            return Inputs{words(), word(u"m"), ofInt(5)};
        },
        true);
    check(
        add, fresh,
        [] {
            return Inputs{words(), word(u"a"), ofInt(5)};
        },
        true);
}

// Dictionary<int,int> keeps plain bits, which its shortcuts read and store
// straight; one gone over to Vars, a missing key and keys of other kinds
// take the bound function's ways. An enum-keyed dictionary checks its key's
// enum type.
Slot intMap(bool keptAsVars) {
    Ref<Dictionary> d = Dictionary::make(intT(), intT());
    d->set(Var(std::int32_t{1}), Var(std::int32_t{10}));
    d->set(Var(std::int32_t{-2}), Var(std::int32_t{20}));
    if (keptAsVars) d->keepVars();
    return of(Dictionary::typeOf(intT(), intT()), Var(std::move(d)));
}
const HostType& days() {
    return hostEnumType(DayOfWeek{});
}
Slot day(DayOfWeek d) {
    return of(days(), Var::enumValue(days(), static_cast<std::int64_t>(d)));
}
Slot dayMap() {
    Ref<Dictionary> d = Dictionary::make(days(), intT());
    d->set(day(DayOfWeek::Monday).value, Var(std::int32_t{1}));
    return of(Dictionary::typeOf(days(), intT()), Var(std::move(d)));
}

TEST_F(HostShortcutTest, PlainDictionaries) {
    struct PlainCase {
        MakeInputs in;
        bool read, write;  // whether the warm read and write sites answer
    };
    const MakeInputs warm = [] { return Inputs{intMap(false), ofInt(1), ofInt(3)}; };
    const PlainCase cases[] = {
        {[] {
             return Inputs{intMap(false), ofInt(-2), ofInt(5)};
         },
         true, true},
        {[] {
             return Inputs{intMap(false), ofInt(7), ofInt(5)};
         },
         true, true},
        {[] {
             return Inputs{intMap(true), ofInt(-2), ofInt(5)};
         },
         true, true},
        {[] {
             return Inputs{intMap(true), ofInt(7), ofInt(5)};
         },
         true, true},
        {[] {
             return Inputs{intMap(false), longOne(), ofInt(5)};
         },
         false, false},
        {[] {
             return Inputs{intMap(false), byteOne(), ofInt(5)};
         },
         false, false},
        // A read takes no value.
        {[] {
             return Inputs{intMap(false), ofInt(1), longOne()};
         },
         true, false},
        {[] {
             return Inputs{intMap(false), nullOf(types::object()), ofInt(5)};
         },
         false, false},
        {[] {
             return Inputs{nullOf(Dictionary::typeOf(intT(), intT())), ofInt(1), ofInt(5)};
         },
         false, false},
    };
    for (const PlainCase& c : cases) {
        check(readAt, warm, c.in, c.read);
        check(writeAt, warm, c.in, c.write);
    }
    // A step through a warm site: the read and the write back answer.
    for (std::int32_t k : {1, 7}) {
        int coldCalls = 0, warmCalls = 0, caseCalls = 0;
        const std::string cold = outcome(stepAt(), Inputs{intMap(false), ofInt(k)}, coldCalls);
        ExprRef site = stepAt();
        outcome(site, Inputs{intMap(false), ofInt(1)}, warmCalls);
        EXPECT_EQ(outcome(site, Inputs{intMap(false), ofInt(k)}, caseCalls), cold);
        EXPECT_GT(coldCalls, 0);
        EXPECT_EQ(caseCalls, 0) << cold;
    }
    const MakeInputs warmDays = [] { return Inputs{dayMap(), day(DayOfWeek::Monday), ofInt(2)}; };
    for (const Case& c : {
             Case{[] {
                      return Inputs{dayMap(), day(DayOfWeek::Monday), ofInt(4)};
                  },
                  true},
             Case{[] {
                      return Inputs{dayMap(), day(DayOfWeek::Friday), ofInt(4)};
                  },
                  true},
             // An int or another enum where the key is a DayOfWeek: the
             // general path converts or refuses it.
             Case{[] {
                      return Inputs{dayMap(), ofInt(1), ofInt(4)};
                  },
                  false},
             Case{[] {
                      const HostType& modes = hostEnumType(FileMode{});
                      return Inputs{dayMap(), of(modes, Var::enumValue(modes, 1)), ofInt(4)};
                  },
                  false},
         }) {
        check(readAt, warmDays, c.in, c.answered);
        check(writeAt, warmDays, c.in, c.answered);
    }
}

// An indexer write of integer arithmetic: a warm site writes what a fresh
// one writes, through its shortcut where the value is an int of the
// element type; every other value, receiver and key fails or converts as
// on the general path. Each shape is warmed once, then runs every case,
// then the warm-up again.
TEST_F(HostShortcutTest, IndexerWritesOfIntegerArithmetic) {
    const std::function<ExprRef()> shapes[] = {
        [] { return indexSet(get(u"o"), get(u"k"), math(u'*', get(u"v"), lit(2))); },
        [] {
            return indexSet(get(u"o"), get(u"k"),
                            math(u'+', math(u'*', get(u"v"), lit(2)), get(u"k")));
        },
        [] { return indexSet(get(u"o"), get(u"k"), math(u'-', lit(7), get(u"v"))); },
        // A key that is no variable read is peeked (the last shape: it
        // makes any integer key an int, so only int keys are run on it).
        [] {
            return indexSet(get(u"o"), math(u'+', get(u"k"), lit(0)),
                            math(u'*', get(u"v"), lit(2)));
        },
    };
    // Overflows in every shape; in range in every shape.
    const auto lowest = [] { return ofInt(INT32_MIN); };
    const auto large = [] { return ofInt(INT32_MAX / 2); };
    std::vector<Case> otherKinds = {
        Case{[] {
                 return Inputs{ints(), ofInt(1), longOne()};
             },
             false},
        Case{[] {
                 return Inputs{ints(), ofInt(1), of(*types::scalar(Kind::Double), Var(0.5))};
             },
             false},
        Case{[] {
                 return Inputs{ints(), ofInt(1), nullOf(types::object())};
             },
             false},
        // A dictionary of long keys, one of string keys and a list of
        // objects at a site warmed on ints.
        Case{[] {
                 Ref<Dictionary> d = Dictionary::make(*types::scalar(Kind::Int64), intT());
                 return Inputs{
                     of(Dictionary::typeOf(*types::scalar(Kind::Int64), intT()), Var(std::move(d))),
                     ofInt(1), ofInt(3)};
             },
             false},
        Case{[] {
                 return Inputs{words(), ofInt(1), ofInt(3)};
             },
             false},
        Case{[] {
                 Ref<List> l = List::make(types::object());
                 l->add(Var(std::int32_t{4}));
                 l->add(str(u"x"));
                 return Inputs{of(List::typeOf(types::object()), Var(std::move(l))), ofInt(1),
                               ofInt(3)};
             },
             false},
        // A key that is no int.
        Case{[] {
                 return Inputs{ints(), word(u"a"), ofInt(3)};
             },
             false},
    };
    const std::vector<Case> receiverMisses = listSiteMisses();
    otherKinds.insert(otherKinds.end(), receiverMisses.begin(), receiverMisses.end());
    struct Run {
        MakeInputs warm;
        std::vector<Case> cases;
    };
    const Run runs[] = {
        {[] {
             return Inputs{ints(), ofInt(0), ofInt(1)};
         },
         {
             Case{[] {
                      return Inputs{ints(), ofInt(1), ofInt(-4)};
                  },
                  true},
             Case{[=] {
                      return Inputs{ints(), ofInt(1), large()};
                  },
                  true},
             Case{[=] {
                      return Inputs{ints(), ofInt(1), lowest()};
                  },
                  false},
             // The bound operation's own error, from the shortcut.
             Case{[] {
                      return Inputs{ints(), ofInt(2), ofInt(3)};
                  },
                  true},
             Case{[] {
                      return Inputs{intMap(false), ofInt(1), ofInt(3)};
                  },
                  false},
         }},
        {[] {
             return Inputs{intMap(false), ofInt(1), ofInt(1)};
         },
         {
             Case{[] {
                      return Inputs{intMap(false), ofInt(-2), ofInt(6)};
                  },
                  true},
             // A missing key is added.
             Case{[] {
                      return Inputs{intMap(false), ofInt(5), ofInt(6)};
                  },
                  true},
             Case{[] {
                      return Inputs{intMap(true), ofInt(5), ofInt(6)};
                  },
                  true},
             Case{[=] {
                      return Inputs{intMap(false), ofInt(1), large()};
                  },
                  true},
             Case{[=] {
                      return Inputs{intMap(false), ofInt(5), lowest()};
                  },
                  false},
             Case{[] {
                      return Inputs{ints(), ofInt(1), ofInt(3)};
                  },
                  false},
         }},
    };
    for (const auto& shape : shapes) {
        const bool keyArithmetic = &shape == &shapes[std::size(shapes) - 1];
        for (const Run& run : runs) {
            ExprRef site = shape();
            int calls = 0;
            const std::string first = outcome(site, run.warm(), calls);
            ASSERT_EQ(first.find("Exception"), std::string::npos) << first;
            std::vector<Case> cases = run.cases;
            cases.insert(cases.end(), otherKinds.begin(), otherKinds.end());
            for (const Case& c : cases) {
                if (keyArithmetic && c.in().k.value.kind() != Kind::Int32) continue;
                int coldCalls = 0, caseCalls = 0;
                const std::string cold = outcome(shape(), c.in(), coldCalls);
                std::uint64_t records = 0;
                EXPECT_EQ(outcome(site, c.in(), caseCalls, &records), cold);
                EXPECT_EQ(caseCalls, c.answered ? coldCalls - 1 : coldCalls) << cold;
                // An answer written in place makes no record (the general
                // path's shortcut makes the operands').
                if (c.answered && cold.find("Exception") == std::string::npos) {
                    EXPECT_EQ(records, 0u) << cold;
                }
                // Warm again after the case, on the same site (one that met
                // another receiver type learns the first one again).
                EXPECT_EQ(outcome(site, run.warm(), calls), first);
            }
        }
    }
}

TEST_F(HostShortcutTest, ListCallsAndCount) {
    const MakeInputs warm = [] { return Inputs{ints(), ofInt(7)}; };
    for (const char16_t* name : {u"Add", u"Contains", u"IndexOf"})
        for (const Case& c : {
                 Case{[] {
                          return Inputs{ints(), ofInt(8)};
                      },
                      true},
                 Case{[] {
                          return Inputs{ints(), ofInt(9)};
                      },
                      true},
                 // A null receiver fails in the general path, and so does a
                 // list of another type than its handle says.
                 Case{[] {
                          return Inputs{nullOf(listOf(Kind::Int32)), ofInt(8)};
                      },
                      false},
                 Case{[] {
                          return Inputs{mislabelled(), ofInt(8)};
                      },
                      false},
                 // Not a list at all under the list's handle: the shortcut,
                 // which takes its receiver as the site's test left it, is
                 // never reached.
                 Case{[] {
                          return Inputs{of(listOf(Kind::Int32), counts({{u"a", 1}})), ofInt(8)};
                      },
                      false},
                 // An argument of another kind is converted there or fails
                 // there: a byte, a long, a double, a null and an int held
                 // as an object.
                 Case{[] {
                          return Inputs{ints(), byteOne()};
                      },
                      false},
                 Case{[] {
                          return Inputs{ints(), longOne()};
                      },
                      false},
                 Case{[] {
                          return Inputs{ints(), of(*types::scalar(Kind::Double), Var(8.0))};
                      },
                      false},
                 Case{[] {
                          return Inputs{ints(), nullOf(types::object())};
                      },
                      false},
                 Case{[] {
                          return Inputs{ints(), of(types::object(), Var(8))};
                      },
                      false},
                 // An ArrayList has the same members under another type.
                 Case{[] {
                          Ref<List> l = List::makeArrayList();
                          l->add(Var(7));
                          return Inputs{of(List::arrayListType(), Var(std::move(l))), ofInt(7)};
                      },
                      false},
                 // A receiver of another handle resolves afresh, though its
                 // method has a shortcut too (a List<long>, a List<object>),
                 // and so does the same list held as an object.
                 Case{[] {
                          return Inputs{longs(), longOne()};
                      },
                      false},
                 Case{[] {
                          return Inputs{
                              of(List::typeOf(types::object()), Var(List::make(types::object()))),
                              ofInt(8)};
                      },
                      false},
                 Case{[] {
                          return Inputs{of(types::object(), listOfInts({7, 8})), ofInt(8)};
                      },
                      false},
             })
            for (const auto& build : callStatements(name)) check(build, warm, c.in, c.answered);
    for (const Case& c : {
             Case{[] {
                      return Inputs{ints(), ofInt(0)};
                  },
                  true},
             Case{[] {
                      return Inputs{nullOf(listOf(Kind::Int32)), ofInt(0)};
                  },
                  false},
             Case{[] {
                      return Inputs{mislabelled(), ofInt(0)};
                  },
                  false},
         })
        check(count, warm, c.in, c.answered);
}

// A loop whose body is a plain block runs its call and indexer write
// statements over the records found when the run begins; against the same
// block run through its own call: the same results, receivers, variables,
// error and debug stack, fresh (the sites learn in the first pass) and warm.
// The receivers are replaced mid-loop (`o = p; m = q;` in a nested block),
// the value is retyped by a probe, break and continue leave the body, and a
// shortcut fails.
TEST_F(HostShortcutTest, PlainLoopBodiesRunTheirSitesAsTheBlockDoes) {
    const auto at = [](std::int32_t pass, ExprRef then) {
        return block({node<ZLS_Expression_LoopIf>(
            {logic(logictoken::equal, get(u"k"), lit(pass)), std::move(then)})});
    };
    const auto add = [] { return memberCall(get(u"o"), u"Add", {get(u"v")}); };
    const auto write = [] {
        return indexSet(get(u"m"), get(u"k"), math(u'+', math(u'*', get(u"k"), get(u"v")), lit(1)));
    };
    // From the second pass on, v holds what w holds, under w's handle.
    const auto retype = [] {
        return probe([](ZLS_Content& c) -> ValueRef {
            if (c.FindVariable(Ident::of(u"k"))->value.asSigned() == 1) {
                const Value* w = c.FindVariable(Ident::of(u"w"));
                Value* v = c.FindVariable(Ident::of(u"v"));
                v->type = w->type;
                v->value = w->value;
            }
            return nullptr;
        });
    };
    const std::function<ExprRef()> bodies[] = {
        [&] {
            return block({add(), write()});
        },
        [&] {
            return block(
                {add(), at(1, block({set(u"o", get(u"p")), set(u"m", get(u"q"))})), write()});
        },
        [&] {
            return block({write(), retype(), add()});
        },
        [&] {
            return block({add(), at(2, brk()), write()});
        },
        [&] {
            return block({add(), write(), at(1, cont()), step(u"v")});
        },
        [&] {
            return block({add(), brk(), write()});
        },
        [&] {
            return block({write(), cont(), add()});
        },
        // The second pass adds the key v again: the shortcut's own error.
        [&] {
            return block({add(), memberCall(get(u"m"), u"Add", {get(u"v"), get(u"k")})});
        },
    };
    const auto dictionary = [](const HostType& key, const HostType& value) {
        return of(Dictionary::typeOf(key, value), Var(Dictionary::make(key, value)));
    };
    const auto intList = [] { return of(listOf(Kind::Int32), listOfInts({})); };
    const auto intDictionary = [&] { return dictionary(intT(), intT()); };
    const HostType& longT = *types::scalar(Kind::Int64);
    struct Case {
        Slot p, q, v, w;
    };
    // p and q replace o and m; v is the argument and factor, w what it is
    // retyped to.
    const auto cases = [&] {
        return std::vector<Case>{
            {intList(), intDictionary(), ofInt(3), ofInt(5)},
            {nullOf(listOf(Kind::Int32)), intDictionary(), ofInt(3), ofInt(5)},
            {longs(), intDictionary(), ofInt(3), longOne()},
            {of(listOf(Kind::Int32), Var(Dictionary::make(intT(), intT()))), intDictionary(),
             ofInt(3), ofInt(5)},
            {intList(), nullOf(Dictionary::typeOf(intT(), intT())), ofInt(3), ofInt(5)},
            {intList(), dictionary(intT(), longT), ofInt(3), of(types::object(), Var(4))},
            {intList(), dictionary(longT, intT()), ofInt(3), byteOne()},
            {intList(), of(listOf(Kind::Int32), listOfInts({1, 2, 3, 4})), ofInt(3), ofInt(5)},
            {intList(), of(listOf(Kind::Int32), listOfInts({1})), ofInt(3), ofInt(5)},
            {intList(), intDictionary(), ofInt(INT32_MAX / 2), ofInt(INT32_MAX)},
            {intList(), intDictionary(), longOne(), longOne()},
            {intList(), intDictionary(), of(longT, Var(std::int64_t{1} << 40)), longOne()},
            {intList(), dictionary(intT(), longT), ofInt(3), of(longT, Var(std::int64_t{1} << 40))},
            {intList(), intDictionary(), of(*types::scalar(Kind::Double), Var(0.5)), ofInt(5)},
            {intList(), intDictionary(), nullOf(intT()), ofInt(5)},
        };
    };
    const auto run = [&](const ExprRef& loop, const Case& c) {
        auto content = make<ZLS_Content>(Ref<IZLS_Environment>(env), true);
        const Slot o = intList(), m = intDictionary();
        const std::pair<const char16_t*, const Slot*> variables[] = {
            {u"o", &o}, {u"m", &m}, {u"p", &c.p}, {u"q", &c.q}, {u"v", &c.v}, {u"w", &c.w}};
        for (const auto& [name, slot] : variables)
            content->DefineAndSet(Ident::of(name), slot->type, slot->value);
        content->DefineAndSet(Ident::of(u"k"), ZLType::From(intT()), Var(0));
        std::string text;
        try {
            loop->ComputeValue(*content);
            text = "done";
        } catch (const HostError& e) {
            text = utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
        }
        for (const IZLS_Expression* x : content->stackExpr()) text += " | " + utf8(x->ToString());
        for (const char16_t* name : {u"o", u"m", u"v", u"k"}) {
            const Value* r = content->FindVariable(Ident::of(name));
            text += " | " + encode(r->value) + " " + contentText(r->value);
        }
        return text;
    };
    const auto loopOf = [](ExprRef body) {
        return node<ZLS_Expression_LoopFor>(
            {ExprRef(), logic(logictoken::less, get(u"k"), lit(4)), step(u"k"), std::move(body)});
    };
    // A warm site's general path may convert where a fresh one fails (a
    // long past int's range to an int), so warm is checked against warm.
    int failed = 0;
    for (const auto& body : bodies) {
        const ExprRef warm = loopOf(body()), warmThrough = loopOf(throughItsCall(body()));
        ASSERT_EQ(run(warm, cases()[0]), withoutThrough(run(warmThrough, cases()[0])));
        // Each run on new objects.
        for (std::size_t i = 0; i < cases().size(); ++i) {
            const std::string general =
                withoutThrough(run(loopOf(throughItsCall(body())), cases()[i]));
            EXPECT_EQ(run(loopOf(body()), cases()[i]), general);
            EXPECT_EQ(run(warm, cases()[i]), withoutThrough(run(warmThrough, cases()[i])));
            if (general.rfind("done", 0) != 0) ++failed;
        }
    }
    EXPECT_GT(failed, 10);
}

// A method's object parameter takes any non-null argument as it is, under
// the handle the site resolved for; an enum parameter only its own enum.
// A followed call answered by its shortcut makes no record: the block makes
// one fewer than with the call last, where it gives its record of void.
TEST_F(HostShortcutTest, AFollowedCallMakesNoRecord) {
    const MakeInputs warm = [] { return Inputs{ints(), ofInt(7)}; };
    std::string text[2];
    std::uint64_t records[2] = {};
    for (const bool followed : {true, false}) {
        ExprRef add = memberCall(get(u"o"), u"Add", {get(u"k")});
        ExprRef site = followed ? block({add, lit(1)}) : block({lit(1), add});
        int calls = 0;
        outcome(site, warm(), calls);
        text[followed] = outcome(site, Inputs{ints(), ofInt(9)}, calls, &records[followed]);
        EXPECT_EQ(calls, 0) << text[followed];
    }
    EXPECT_EQ(text[true], "Int32:1 as Int32 | Int32:7;Int32:8;Int32:9;");
    EXPECT_EQ(text[false], "null as Void | Int32:7;Int32:8;Int32:9;");
    EXPECT_EQ(records[true] + 1, records[false]);
}

TEST_F(HostShortcutTest, ObjectAndEnumParameters) {
    const auto objects = [] {
        Ref<List> l = List::make(types::object());
        l->add(str(u"a"));
        l->add(Var(std::int32_t{7}));
        return of(List::typeOf(types::object()), Var(std::move(l)));
    };
    const auto asObject = [](Var v) { return of(types::object(), std::move(v)); };
    const MakeInputs warmInt = [&] { return Inputs{objects(), ofInt(7)}; };
    const MakeInputs warmObject = [&] { return Inputs{objects(), asObject(str(u"a"))}; };
    struct ParamCase {
        const MakeInputs* warm;
        MakeInputs in;
        bool answered;
    };
    const ParamCase cases[] = {
        {&warmInt,
         [&] {
             return Inputs{objects(), ofInt(9)};
         },
         true},
        // The same value under another handle resolves afresh.
        {&warmInt,
         [&] {
             return Inputs{objects(), asObject(Var(std::int32_t{7}))};
         },
         false},
        {&warmInt,
         [&] {
             return Inputs{objects(), of(intT(), Var())};
         },
         false},
        {&warmObject,
         [&] {
             return Inputs{objects(), asObject(Var(std::int32_t{7}))};
         },
         true},
        {&warmObject,
         [&] {
             return Inputs{objects(), asObject(str(u"b"))};
         },
         true},
        {&warmObject,
         [&] {
             return Inputs{objects(), asObject(Var(true))};
         },
         true},
        {&warmObject,
         [&] {
             return Inputs{objects(), asObject(Var())};
         },
         false},
    };
    for (const char16_t* name : {u"Add", u"Contains", u"IndexOf"})
        for (const ParamCase& c : cases)
            for (const auto& build : callStatements(name)) check(build, *c.warm, c.in, c.answered);
    const MakeInputs warmDays = [] { return Inputs{dayMap(), day(DayOfWeek::Monday)}; };
    for (const Case& c : {
             Case{[] {
                      return Inputs{dayMap(), day(DayOfWeek::Friday)};
                  },
                  true},
             // Another enum's value under the DayOfWeek handle.
             Case{[] {
                      const HostType& modes = hostEnumType(FileMode{});
                      return Inputs{dayMap(), of(days(), Var::enumValue(modes, 1))};
                  },
                  false},
             Case{[] {
                      return Inputs{dayMap(), of(days(), Var())};
                  },
                  false},
         })
        check([] { return calls(u"ContainsKey"); }, warmDays, c.in, c.answered);
}

// Indexer and host call sites read their children in place where they are
// variables, constants or arithmetic, and evaluate any other child: the
// outcome is the same either way, also where the key's arithmetic fails.
TEST_F(HostShortcutTest, ChildrenReadInPlaceOrEvaluated) {
    using Build = ExprRef (*)();
    // A conditional is evaluated, never read in place.
    const Build objects[] = {
        [] { return get(u"o"); },
        [] { return conditional(lit(true), get(u"o"), null()); },
    };
    // Whether the shortcut takes a child: always, never (a long, which the
    // general path converts or rejects), or but for a key of 0.
    enum class Takes { Always, Never, NotZero };
    struct Child {
        Build build;
        Takes takes;
    };
    const Child keys[] = {
        {[] { return get(u"k"); }, Takes::Always},
        {[] { return math(u'+', get(u"k"), lit(0)); }, Takes::Always},
        {[] { return conditional(lit(true), get(u"k"), null()); }, Takes::Always},
        // k / k * k is k, and fails for 0.
        {[] { return math(u'*', math(u'/', get(u"k"), get(u"k")), get(u"k")); }, Takes::NotZero},
        {[] { return math(u'+', get(u"k"), num(Var(std::int64_t{0}))); }, Takes::Never},
    };
    const Child values[] = {
        {[] { return get(u"v"); }, Takes::Always},
        {[] { return math(u'*', get(u"v"), lit(3)); }, Takes::Always},
        {[] { return lit(5); }, Takes::Always},
        {[] { return conditional(lit(true), get(u"v"), null()); }, Takes::Always},
        {[] { return math(u'*', get(u"v"), num(Var(std::int64_t{3}))); }, Takes::Never},
    };
    const auto takes = [](const Child& c, std::int32_t at) {
        return c.takes == Takes::Always || (c.takes == Takes::NotZero && at != 0);
    };
    static Build object, key, value;
    const MakeInputs warm = [] { return Inputs{ints(), ofInt(1), ofInt(1)}; };
    for (Build o : objects) {
        object = o;
        check([] { return ExprRef(member(object(), u"Count")); }, warm, warm, true);
        check([] { return ExprRef(member(object(), u"Count")); }, warm,
              [] {
                  return Inputs{nullOf(listOf(Kind::Int32)), ofInt(1)};
              },
              false);
    }
    for (Build o : objects)
        for (const Child& k : keys) {
            object = o;
            key = k.build;
            for (std::int32_t at : {1, 2, -1, 0}) {
                const MakeInputs in = [at] { return Inputs{ints(), ofInt(at), ofInt(4)}; };
                const bool answered = takes(k, at);
                check([] { return index(object(), key()); }, warm, in, answered);
                for (Build call : {
                         +[] { return ExprRef(memberCall(object(), u"Add", {key()})); },
                         +[] { return ExprRef(memberCall(object(), u"IndexOf", {key()})); },
                     })
                    check(call, warm, in, answered);
                for (const Child& v : values) {
                    value = v.build;
                    check([] { return indexSet(object(), key(), value()); }, warm, in,
                          answered && takes(v, at));
                }
            }
        }
    // An array's reads have a shortcut, its writes (value before index) none:
    // those sites never read their children in place.
    const auto array = [] {
        Ref<Array> a = Array::make(intT(), 2);
        a->set(0, Var(7));
        a->set(1, Var(8));
        const HostType& t = a->hostType();
        return of(t, Var(std::move(a)));
    };
    static Slot (*makeArray)() = array;
    const MakeInputs warmArray = [] { return Inputs{makeArray(), ofInt(1), ofInt(1)}; };
    for (Build o : objects)
        for (const Child& k : keys)
            for (std::int32_t at : {1, 2, 0}) {
                object = o;
                key = k.build;
                const MakeInputs in = [at] { return Inputs{makeArray(), ofInt(at), ofInt(4)}; };
                check([] { return index(object(), key()); }, warmArray, in, takes(k, at));
                value = values[1].build;
                check([] { return indexSet(object(), key(), value()); }, warmArray, in, false);
            }
    // A dictionary's missing and present keys, read in place or evaluated.
    const MakeInputs warmWords = [] { return Inputs{words(), word(u"a"), ofInt(2)}; };
    for (Build o : objects)
        for (const Child& k : {keys[0], keys[2]})
            for (std::u16string_view w : {u"b", u"zz"}) {
                object = o;
                key = k.build;
                const MakeInputs in = [w] { return Inputs{words(), word(w), ofInt(4)}; };
                check([] { return index(object(), key()); }, warmWords, in, true);
                for (const Child& v : values) {
                    value = v.build;
                    const bool answered = takes(v, 1);
                    check([] { return indexSet(object(), key(), value()); }, warmWords, in,
                          answered);
                    // Add meets a present key ("b") and a new one.
                    check(
                        [] {
                            return ExprRef(memberCall(object(), u"Add", {key(), value()}));
                        },
                        [] {
                            return Inputs{words(), word(u"n"), ofInt(2)};
                        },
                        in, answered);
                }
            }
}

// Indexer reads that are operands of arithmetic, comparisons, compound
// assignments, calls, writes and other reads are read in place on a warm
// site, with no record: the outcome is the general path's, the failures
// too, and a read the shortcut declines is evaluated as before.
TEST_F(HostShortcutTest, IndexerReadsInsideOtherNodes) {
    struct Shape {
        ExprRef (*build)();
        std::uint64_t records;  // made on a warm site whose reads all answer
    };
    const auto at = [] { return index(get(u"o"), get(u"k")); };
    static ExprRef (*read)() = at;
    const Shape lists[] = {
        {[] { return math(u'+', read(), get(u"v")); }, 1},
        {[] { return math(u'-', get(u"v"), read()); }, 1},
        {[] { return logic(logictoken::less, read(), get(u"v")); }, 1},
        {[] { return compound(u'+', get(u"v"), math(u'+', read(), read())); }, 0},
        {[] { return compound(u'*', get(u"v"), read()); }, 0},
        {[] { return ExprRef(memberCall(get(u"o"), u"IndexOf", {read()})); }, 1},
        {[] { return indexSet(get(u"o"), get(u"k"), math(u'+', read(), lit(1))); }, 0},
        {[] { return index(get(u"o"), math(u'-', read(), lit(7))); }, 1},
    };
    const MakeInputs warm = [] { return Inputs{ints(), ofInt(0), ofInt(1)}; };
    std::vector<Case> cases = {
        Case{[] {
                 return Inputs{ints(), ofInt(1), ofInt(3)};
             },
             true},
        // Out of range: the indexer's own error, from the shortcut.
        Case{[] {
                 return Inputs{ints(), ofInt(2), ofInt(3)};
             },
             true},
    };
    const std::vector<Case> receiverMisses = listSiteMisses();
    cases.insert(cases.end(), receiverMisses.begin(), receiverMisses.end());
    for (const Case& c : cases)
        for (const Shape& shape : lists) {
            int coldCalls = 0, warmCalls = 0, caseCalls = 0;
            const Inputs in = c.in();
            const std::string cold = outcome(shape.build(), c.in(), coldCalls);
            ExprRef site = shape.build();
            const std::string first = outcome(site, warm(), warmCalls);
            ASSERT_EQ(first.find("Exception"), std::string::npos) << first;
            std::uint64_t records = 0;
            EXPECT_EQ(outcome(site, c.in(), caseCalls, &records), cold);
            EXPECT_GT(coldCalls, 0) << cold;
            if (c.answered) {
                EXPECT_EQ(caseCalls, 0) << cold;
                if (cold.find("Exception") == std::string::npos) {
                    EXPECT_EQ(records, shape.records) << cold;
                }
            } else {
                EXPECT_GT(caseCalls, 0) << cold;
            }
        }
    // A dictionary's present and missing keys.
    const MakeInputs warmWords = [] { return Inputs{words(), word(u"a"), ofInt(1)}; };
    for (std::u16string_view w : {u"b", u"zz"})
        for (const Shape& shape : {lists[0], lists[3], lists[6]}) {
            int coldCalls = 0, warmCalls = 0, caseCalls = 0;
            const MakeInputs in = [w] { return Inputs{words(), word(w), ofInt(3)}; };
            const std::string cold = outcome(shape.build(), in(), coldCalls);
            ExprRef site = shape.build();
            outcome(site, warmWords(), warmCalls);
            EXPECT_EQ(outcome(site, in(), caseCalls), cold);
            EXPECT_EQ(caseCalls, 0) << cold;
        }
}

// Integer arithmetic over two indexer reads, and a compound assignment of
// one to a variable, answer on a warm site as on a fresh one: ints and
// longs at their limits (an overflow or a zero divisor leaves the integer
// step to the type's path), mixed widths, an int target taking a long, and
// elements that are no integers.
TEST_F(HostShortcutTest, IntegerArithmeticOnIndexerReads) {
    struct Elements {
        Kind kind;
        Var first, second;
    };
    const auto list = [](const Elements& e) {
        Ref<List> l = List::make(*types::scalar(e.kind));
        l->add(e.first);
        l->add(e.second);
        return of(listOf(e.kind), Var(std::move(l)));
    };
    const auto i32 = [](std::int32_t v) { return Var(v); };
    const auto i64 = [](std::int64_t v) { return Var(v); };
    const Elements cases[] = {
        {Kind::Int32, i32(7), i32(-3)},
        {Kind::Int32, i32(7), i32(0)},
        {Kind::Int32, i32(INT32_MAX), i32(1)},
        {Kind::Int32, i32(INT32_MIN), i32(-1)},
        {Kind::Int64, i64(5000000000), i64(3)},
        {Kind::Int64, i64(INT64_MAX), i64(2)},
        {Kind::Int64, i64(INT64_MIN), i64(-1)},
        {Kind::Int64, i64(-9), i64(0)},
        {Kind::Double, Var(1.5), Var(2.0)},
        {Kind::Byte, Var(std::uint8_t{200}), Var(std::uint8_t{100})},
    };
    const Slot targets[] = {ofInt(5), ofInt(INT32_MAX), longOne(),
                            of(*types::scalar(Kind::Int64), Var(std::int64_t{INT64_MIN}))};
    for (char16_t op : {u'+', u'-', u'*', u'/', u'%'}) {
        const auto sum = [op] {
            return math(op, index(get(u"o"), get(u"k")), index(get(u"o"), lit(1)));
        };
        const auto update = [op] { return compound(op, get(u"v"), index(get(u"o"), lit(1))); };
        for (const Elements& e : cases)
            for (const Slot& t : targets) {
                const MakeInputs warm = [&] {
                    return Inputs{list({e.kind, e.first, e.second}), ofInt(0), t};
                };
                for (const std::function<ExprRef()>& build :
                     {std::function<ExprRef()>(sum), std::function<ExprRef()>(update)}) {
                    int coldCalls = 0, warmCalls = 0, caseCalls = 0;
                    const std::string cold = outcome(build(), warm(), coldCalls);
                    ExprRef site = build();
                    outcome(site, warm(), warmCalls);
                    EXPECT_EQ(outcome(site, warm(), caseCalls), cold)
                        << utf8(std::u16string(1, op)) << " " << encode(e.first);
                    EXPECT_GT(coldCalls, 0) << cold;
                    // Both reads answer warm, whichever step combines them.
                    EXPECT_EQ(caseCalls, 0) << cold;
                }
            }
    }
}

// A compound assignment to a variable whose value is integer arithmetic over
// indexer reads is one integer pass over the reads: on a warm site it gives
// what a fresh site's evaluation gives, value, error and debug stack alike
// (a failing read leaves every arithmetic node it sits in), over ints and
// longs at their limits, a dictionary's present and missing keys, a key of
// another kind, a null or retyped receiver, elements that are no integers,
// and a target retyped between passes.
TEST_F(HostShortcutTest, UpdatesOverIndexerReadsInOnePass) {
    const auto at = [](ExprRef key) { return index(get(u"o"), std::move(key)); };
    const std::function<ExprRef()> shapes[] = {
        [&] { return compound(u'+', get(u"v"), math(u'+', at(get(u"k")), at(lit(1)))); },
        [&] {
            return compound(u'-', get(u"v"),
                            math(u'-', math(u'*', at(get(u"k")), lit(3)), at(lit(1))));
        },
        [&] {
            return compound(u'*', get(u"v"),
                            math(u'*', math(u'+', at(get(u"k")), lit(1)), at(lit(1))));
        },
        [&] { return compound(u'+', get(u"v"), math(u'+', lit(2), at(get(u"k")))); },
        [&] {
            return compound(u'+', get(u"v"),
                            math(u'+', get(u"k"), math(u'*', at(get(u"k")), lit(2))));
        },
        [&] { return compound(u'/', get(u"v"), math(u'%', at(get(u"k")), at(lit(1)))); },
        [&] { return compound(u'-', get(u"v"), at(get(u"k"))); },
    };
    const auto list = [](Kind kind, Var first, Var second) {
        Ref<List> l = List::make(*types::scalar(kind));
        l->add(std::move(first));
        l->add(std::move(second));
        return of(listOf(kind), Var(std::move(l)));
    };
    const auto table = [] {
        Ref<Dictionary> d = Dictionary::make(intT(), intT());
        d->set(Var(0), Var(40));
        d->set(Var(1), Var(-6));
        return of(Dictionary::typeOf(intT(), intT()), Var(std::move(d)));
    };
    const auto i64 = [](std::int64_t v) { return Var(v); };
    const MakeInputs warm = [&] {
        return Inputs{list(Kind::Int32, Var(7), Var(3)), ofInt(0), ofInt(5)};
    };
    const MakeInputs cases[] = {
        [&] {
            return Inputs{list(Kind::Int32, Var(9), Var(-4)), ofInt(1), ofInt(5)};
        },
        [&] {
            return Inputs{list(Kind::Int32, Var(9), Var(4)), ofInt(2), ofInt(5)};
        },
        [&] {
            return Inputs{list(Kind::Int32, Var(INT32_MAX), Var(1)), ofInt(0), ofInt(5)};
        },
        [&] {
            return Inputs{list(Kind::Int32, Var(INT32_MIN), Var(-1)), ofInt(0), ofInt(-1)};
        },
        [&] {
            return Inputs{list(Kind::Int32, Var(9), Var(0)), ofInt(0), ofInt(5)};
        },
        [&] {
            return Inputs{list(Kind::Int32, Var(9), Var(4)), ofInt(0), ofInt(INT32_MAX)};
        },
        [&] {
            return Inputs{list(Kind::Int32, Var(9), Var(4)), ofInt(0), longOne()};
        },
        [&] {
            return Inputs{list(Kind::Int64, i64(INT64_MAX), i64(2)), ofInt(0), longOne()};
        },
        [&] {
            return Inputs{list(Kind::Int64, i64(6000000000), i64(2)), ofInt(0), ofInt(5)};
        },
        [&] {
            return Inputs{list(Kind::Double, Var(1.5), Var(2.0)), ofInt(0), ofInt(5)};
        },
        [&] {
            return Inputs{list(Kind::Int32, Var(9), Var(4)), ofInt(0),
                          of(*types::scalar(Kind::Double), Var(0.5))};
        },
        [&] {
            return Inputs{list(Kind::Int32, Var(9), Var(4)), byteOne(), ofInt(5)};
        },
        [&] {
            return Inputs{nullOf(listOf(Kind::Int32)), ofInt(0), ofInt(5)};
        },
        [&] {
            return Inputs{mislabelled(), ofInt(0), ofInt(5)};
        },
        [&] {
            return Inputs{table(), ofInt(0), ofInt(5)};
        },
        [&] {
            return Inputs{table(), ofInt(7), ofInt(5)};
        },
    };
    for (const std::function<ExprRef()>& shape : shapes) {
        ExprRef site = shape();
        int calls = 0;
        const std::string first = outcome(site, warm(), calls);
        ASSERT_EQ(first.find("Exception"), std::string::npos) << first;
        Ident target;
        ASSERT_NE(static_cast<ZLS_Expression_SelfOpWithValue&>(*site).IntegerUpdate(target),
                  nullptr);
        for (const MakeInputs& in : cases) {
            const std::string cold = outcome(shape(), in(), calls);
            EXPECT_EQ(outcome(site, in(), calls), cold);
            // Warm again after the case, on the same site.
            EXPECT_EQ(outcome(site, warm(), calls), first);
        }
    }
}

// One update site over indexer reads, `v += o[k] + o[k]`, run four times in
// one content while its receiver changes between the runs: an element added
// and read, the variable given another receiver "p", then that receiver
// cleared. Where the site answered the first run, the later ones go through
// the members' integer forms where the receivers keep plain ints or longs;
// every outcome (v, the receivers, the error and the debug stack) must be
// what a site that answers each run afresh gives, and the warm site must
// reach the general path less often.
TEST_F(HostShortcutTest, IntegerReadsFollowTheirReceiverBetweenRuns) {
    const auto update = [] {
        return compound(u'+', get(u"v"),
                        math(u'+', index(get(u"o"), get(u"k")), index(get(u"o"), get(u"k"))));
    };
    const auto body = [&](bool shared) {
        const ExprRef one = update();
        const auto run = [&] { return shared ? one : update(); };
        return block({run(), memberCall(get(u"o"), u"Add", {get(u"v")}), set(u"k", lit(2)), run(),
                      set(u"o", get(u"p")), run(), memberCall(get(u"o"), u"Clear", {}), run()});
    };
    const auto list = [](Kind kind, std::initializer_list<Var> items, bool keptAsVars = false) {
        Ref<List> l = List::make(*types::scalar(kind));
        for (const Var& item : items) l->add(item);
        if (keptAsVars) l->keepVars();
        return of(listOf(kind), Var(std::move(l)));
    };
    const auto table = [](bool keptAsVars) {
        Ref<Dictionary> d = Dictionary::make(intT(), intT());
        d->set(Var(0), Var(40));
        d->set(Var(2), Var(-6));
        if (keptAsVars) d->keepVars();
        return of(Dictionary::typeOf(intT(), intT()), Var(std::move(d)));
    };
    const auto i64 = [](std::int64_t v) { return Var(v); };
    const std::function<Slot()> others[] = {
        [&] {
            return list(Kind::Int32, {Var(1), Var(2), Var(3)});
        },
        [&] {
            return list(Kind::Int32, {Var(1), Var(2), Var(INT32_MAX)});
        },
        [&] {
            return list(Kind::Int32, {Var(1), Var(2), Var(3)}, true);
        },
        [&] {
            return list(Kind::Int64, {i64(1), i64(2), i64(int64_t{1} << 40)});
        },
        [&] {
            return list(Kind::Double, {Var(1.0), Var(2.0), Var(0.5)});
        },
        [&] { return table(false); },
        [&] { return table(true); },
        [&] { return nullOf(listOf(Kind::Int32)); },
    };
    // "o" is a List<int>: a receiver of another type assigned to it leaves it
    // null.
    const auto outcomeOf = [&](const ExprRef& site, const Slot& other, int& general) {
        auto c = make<ZLS_Content>(Ref<IZLS_Environment>(env), true);
        c->DefineAndSet(Ident::of(u"o"), ZLType::From(listOf(Kind::Int32)), listOfInts({7, 8}));
        c->DefineAndSet(Ident::of(u"k"), ZLType::From(intT()), Var(0));
        c->DefineAndSet(Ident::of(u"v"), ZLType::From(intT()), Var(1));
        c->DefineAndSet(Ident::of(u"p"), other.type, other.value);
        const int before = generalCalls;
        std::string text;
        try {
            site->ComputeValue(*c);
            text = "v " + contentText(c->FindVariable(Ident::of(u"v"))->value);
        } catch (const HostError& e) {
            text = utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
            for (const IZLS_Expression* x : c->stackExpr()) text += " | " + utf8(x->ToString());
            text += " | v " + contentText(c->FindVariable(Ident::of(u"v"))->value);
        }
        text += " | o " + contentText(c->FindVariable(Ident::of(u"o"))->value);
        text += " | p " + contentText(c->FindVariable(Ident::of(u"p"))->value);
        general = generalCalls - before;
        return text;
    };
    for (const std::function<Slot()>& other : others) {
        int freshCalls = 0, warmCalls = 0;
        const std::string fresh = outcomeOf(body(false), other(), freshCalls);
        EXPECT_NE(fresh.find("Exception"), std::string::npos) << fresh;
        EXPECT_EQ(outcomeOf(body(true), other(), warmCalls), fresh);
        EXPECT_LT(warmCalls, freshCalls) << fresh;
    }
}

// A loop whose body is one update over indexer reads, `for (; k < 4; k++)
// v += o[k] * 2 + m[k]` (and the same with *= and -=), with `o = p` run in
// its step when k reaches 2, on a fresh tree and on one warm from an earlier
// run: every outcome (v, the receivers, the error and the debug stack) must
// be what the same update and step give run pass by pass, each pass on a
// fresh tree (the general path), with the loop's own node under the
// update's on a failure. The other
// receiver is a list of ints, a shorter one, another list kept as Vars,
// longs, doubles, a dictionary and null, or a list of longs or a dictionary
// held under the list of ints' own type; the dictionary misses a key, keeps
// Vars or keeps longs past int's range, and v is an int near its limit or a
// long.
TEST_F(HostShortcutTest, LoopUpdatesReadTheirIndexersOffTheRunsRecords) {
    char16_t op = u'+';
    const auto update = [&] {
        return compound(op, get(u"v"),
                        math(u'+', math(u'*', index(get(u"o"), get(u"k")), lit(2)),
                             index(get(u"m"), get(u"k"))));
    };
    const auto stepped = [] {
        return block(
            {step(u"k"), node<ZLS_Expression_LoopIf>(
                             {logic(logictoken::equal, get(u"k"), lit(2)), set(u"o", get(u"p"))})});
    };
    const auto loop = [&] {
        return node<ZLS_Expression_LoopFor>(
            {ExprRef(), logic(logictoken::less, get(u"k"), lit(4)), stepped(), update()});
    };
    const auto list = [](Kind kind, std::initializer_list<Var> items, bool keptAsVars = false) {
        Ref<List> l = List::make(*types::scalar(kind));
        for (const Var& item : items) l->add(item);
        if (keptAsVars) l->keepVars();
        return of(listOf(kind), Var(std::move(l)));
    };
    const HostType& longT = *types::scalar(Kind::Int64);
    const auto table = [&](std::int32_t keys, bool keptAsVars = false, bool longs = false) {
        const HostType& value = longs ? longT : intT();
        Ref<Dictionary> d = Dictionary::make(intT(), value);
        for (std::int32_t k = 0; k < keys; ++k)
            d->set(Var(k), longs ? Var((std::int64_t{k} << 33) - 3) : Var(10 * k - 3));
        if (keptAsVars) d->keepVars();
        return of(Dictionary::typeOf(intT(), value), Var(std::move(d)));
    };
    // `slot`'s object held under the list of ints' type.
    const auto asIntList = [](Slot slot) { return of(listOf(Kind::Int32), std::move(slot.value)); };
    struct Case {
        Slot other;
        std::int32_t keys;
        Slot v;
        bool mapAsVars = false;
        bool mapOfLongs = false;
    };
    const auto cases = [&] {
        return std::vector<Case>{
            {list(Kind::Int32, {Var(5), Var(6), Var(7), Var(8)}), 4, ofInt(1)},
            {list(Kind::Int32, {Var(5), Var(6), Var(7)}), 4, ofInt(1)},
            {list(Kind::Int32, {Var(5), Var(6), Var(7), Var(8)}, true), 4, ofInt(1)},
            {list(Kind::Int64, {Var(std::int64_t{5}), Var(std::int64_t{6}),
                                Var(std::int64_t{1} << 40), Var(std::int64_t{8})}),
             4, ofInt(1)},
            {list(Kind::Double, {Var(0.5), Var(1.5), Var(2.5), Var(3.5)}), 4, ofInt(1)},
            {nullOf(listOf(Kind::Int32)), 4, ofInt(1)},
            {table(4), 4, ofInt(1)},
            {list(Kind::Int32, {Var(5), Var(6), Var(7), Var(8)}), 3, ofInt(1)},
            {list(Kind::Int32, {Var(5), Var(6), Var(7), Var(8)}), 4, ofInt(1), true},
            {list(Kind::Int32, {Var(5), Var(6), Var(7), Var(8)}), 4, ofInt(INT32_MAX - 40)},
            {list(Kind::Int32, {Var(5), Var(6), Var(7), Var(8)}), 4,
             of(*types::scalar(Kind::Int64), Var(std::int64_t{1} << 40))},
            {asIntList(list(Kind::Int64, {Var(std::int64_t{5}), Var(std::int64_t{6}),
                                          Var(std::int64_t{7}), Var(std::int64_t{8})})),
             4, ofInt(1)},
            {asIntList(table(4)), 4, ofInt(1)},
            {list(Kind::Int32, {Var(5), Var(6), Var(7), Var(8)}), 4, ofInt(1), false, true},
            {list(Kind::Int32, {Var(5), Var(6), Var(7), Var(8)}), 4,
             of(*types::scalar(Kind::Int64), Var(std::int64_t{-1} << 40)), false, true},
        };
    };
    const auto contentOf = [&](const Case& c) {
        auto content = make<ZLS_Content>(Ref<IZLS_Environment>(env), true);
        content->DefineAndSet(Ident::of(u"o"), ZLType::From(listOf(Kind::Int32)),
                              listOfInts({1, 2, 3, 4}));
        const Slot map = table(c.keys, c.mapAsVars, c.mapOfLongs);
        content->DefineAndSet(Ident::of(u"m"), c.keys ? map.type : nullptr, map.value);
        content->DefineAndSet(Ident::of(u"k"), ZLType::From(intT()), Var(0));
        content->DefineAndSet(Ident::of(u"v"), c.v.type, c.v.value);
        content->DefineAndSet(Ident::of(u"p"), c.other.type, c.other.value);
        return content;
    };
    // `outer` heads the debug stack: the loop's node, where the passes are
    // run one by one.
    const auto textOf = [](ZLS_Content& c, const std::string& error, const char* outer = "") {
        std::string text = error + outer;
        for (const IZLS_Expression* x : c.stackExpr()) text += " | " + utf8(x->ToString());
        for (const char16_t* name : {u"v", u"k", u"o", u"p"}) {
            const Value* r = c.FindVariable(Ident::of(name));
            text += " | " + encode(r->value) + " " + contentText(r->value);
        }
        return text;
    };
    const auto errorOf = [](const HostError& e) {
        return utf8(e.exception()->hostType().name()) + ": " + utf8(e.message());
    };
    const auto looped = [&](const ExprRef& tree, const Case& c) {
        auto content = contentOf(c);
        try {
            tree->ComputeValue(*content);
            return textOf(*content, "done");
        } catch (const HostError& e) {
            return textOf(*content, errorOf(e));
        }
    };
    const auto passByPass = [&](const Case& c) {
        auto content = contentOf(c);
        std::vector<ExprRef> run;  // held while the debug stack names them
        try {
            while (content->FindVariable(Ident::of(u"k"))->value.asSigned() < 4) {
                for (const ExprRef& part : {update(), stepped()}) {
                    run.push_back(part);
                    part->ComputeValue(*content);
                }
            }
            return textOf(*content, "done");
        } catch (const HostError& e) {
            return textOf(*content, errorOf(e), " | For|");
        }
    };
    const std::vector<Case> all = cases();
    for (const char16_t updateOp : {u'+', u'*', u'-'}) {
        op = updateOp;
        const ExprRef warm = loop();
        ASSERT_EQ(looped(warm, all[0]).rfind("done", 0), 0u);
        for (const Case& c : all) {
            const std::string general = passByPass(c);
            EXPECT_EQ(looped(loop(), c), general) << static_cast<char>(op);
            EXPECT_EQ(looped(warm, c), general) << static_cast<char>(op);
        }
    }
}

// A compound assignment evaluates its target before its value: where the
// target is no variable, a failing target read is the error even when the
// value's read would fail too, warm or fresh.
TEST_F(HostShortcutTest, CompoundTargetFailsBeforeItsValue) {
    const auto build = [] {
        return compound(u'+', index(get(u"o"), lit(5)), index(get(u"v"), get(u"k")));
    };
    const auto six = [] { return of(listOf(Kind::Int32), listOfInts({0, 0, 0, 0, 0, 0})); };
    int calls = 0;
    ExprRef site = build();
    const std::string first = outcome(site, Inputs{six(), word(u"a"), words()}, calls);
    ASSERT_EQ(first.find("Exception"), std::string::npos) << first;
    const std::string cold = outcome(build(), Inputs{ints(), word(u"zz"), words()}, calls);
    EXPECT_NE(cold.find("ArgumentOutOfRangeException"), std::string::npos) << cold;
    EXPECT_EQ(outcome(site, Inputs{ints(), word(u"zz"), words()}, calls), cold);
}

// A host call's object is read in place too, here an indexer read of a
// List<string>: its failure comes before the call's, a null element fails in
// the general path, and a warm call that answers makes only its result.
TEST_F(HostShortcutTest, CallOnAnIndexerRead) {
    const auto build = [] {
        return ExprRef(memberCall(index(get(u"o"), get(u"k")), u"Substring", {get(u"v")}));
    };
    const auto texts = [] {
        Ref<List> l = List::make(types::string());
        l->add(str(u"hello"));
        l->add(Var());
        return of(List::typeOf(types::string()), Var(std::move(l)));
    };
    static Slot (*made)() = texts;
    struct Given {
        std::int32_t at, from;
        std::uint64_t records;  // on the warm site, where it answers
    };
    for (const Given& g : {Given{0, 1, 1}, Given{0, 5, 1}, Given{0, 6, 0}, Given{2, 1, 0},
                           Given{1, 1, 0}, Given{-1, 0, 0}}) {
        int calls = 0;
        const Inputs in{made(), ofInt(g.at), ofInt(g.from)};
        const std::string cold = outcome(build(), in, calls);
        ExprRef site = build();
        outcome(site, Inputs{made(), ofInt(0), ofInt(2)}, calls);
        std::uint64_t records = 0;
        EXPECT_EQ(outcome(site, Inputs{made(), ofInt(g.at), ofInt(g.from)}, calls, &records), cold);
        if (g.records) {
            EXPECT_EQ(records, g.records) << cold;
        }
    }
}

// StringBuilder.Append through its shortcuts: each scalar kind and a string
// append the same text as the general path; a null string, another
// receiver type or another argument kind resolve there.
TEST_F(HostShortcutTest, StringBuilderAppends) {
    const auto builder = [] {
        Ref<StringBuilder> b = make<StringBuilder>();
        b->append(u"x");
        const HostType& t = b->hostType();
        return of(t, Var(std::move(b)));
    };
    static Slot (*sb)() = builder;
    const auto append = [] { return ExprRef(memberCall(get(u"o"), u"Append", {get(u"k")})); };
    struct Arg {
        Slot (*warm)();
        Slot (*given)();
        const char* text;  // the builder's text afterwards; none for a failure
    };
    const Arg args[] = {
        {[] { return ofInt(1); }, [] { return ofInt(-42); }, "x-42"},
        {[] { return of(*types::scalar(Kind::Char), Var(u'a')); },
         [] { return of(*types::scalar(Kind::Char), Var(u',')); }, "x,"},
        {[] { return of(*types::scalar(Kind::Bool), Var(false)); },
         [] { return of(*types::scalar(Kind::Bool), Var(true)); }, "xTrue"},
        {[] { return of(*types::scalar(Kind::Double), Var(1.0)); },
         [] { return of(*types::scalar(Kind::Double), Var(0.1)); }, "x0.1"},
        {[] { return longOne(); },
         [] { return of(*types::scalar(Kind::Int64), Var(std::int64_t{-9000000000})); },
         "x-9000000000"},
        {[] { return byteOne(); },
         [] { return of(*types::scalar(Kind::Byte), Var(std::uint8_t{255})); }, "x255"},
        {[] { return of(*types::scalar(Kind::Decimal), Var(Decimal::parse(u"1"))); },
         [] { return of(*types::scalar(Kind::Decimal), Var(Decimal::parse(u"1.50"))); }, "x1.50"},
        {[] { return word(u"a"); }, [] { return word(u"bc"); }, "xbc"},
    };
    for (const Arg& a : args) {
        static const Arg* arg;
        arg = &a;
        check(
            append,
            [] {
                return Inputs{sb(), arg->warm()};
            },
            [] {
                return Inputs{sb(), arg->given()};
            },
            true);
        int calls = 0;
        const std::string out = outcome(append(), Inputs{sb(), a.given()}, calls);
        EXPECT_NE(out.find(std::string("text:") + a.text), std::string::npos) << out;
    }
    // Declined: a null string, an int site meeting a char, a null receiver.
    const MakeInputs warm = [] { return Inputs{sb(), word(u"a")}; };
    check(
        append, warm,
        [] {
            return Inputs{sb(), nullOf(types::string())};
        },
        false);
    check(
        append,
        [] {
            return Inputs{sb(), ofInt(1)};
        },
        [] {
            return Inputs{sb(), of(*types::scalar(Kind::Char), Var(u'q'))};
        },
        false);
    check(
        append,
        [] {
            return Inputs{sb(), ofInt(1)};
        },
        [] {
            return Inputs{nullOf(StringBuilder::staticType()), ofInt(1)};
        },
        false);
}

// Strings' members come from the built-in string type, whose surface is not
// counted here: only the outcomes are compared.
TEST_F(HostShortcutTest, StringMembers) {
    const auto text = [] { return word(u"hello"); };
    for (const Inputs& in : std::initializer_list<Inputs>{
             {text(), ofInt(4)},
             {text(), ofInt(5)},
             {text(), ofInt(-1)},
             {text(), longOne()},
             {nullOf(types::string()), ofInt(0)},
         }) {
        int ignored = 0;
        for (ExprRef (*build)() : {+[] { return readAt(); }, +[] { return calls(u"Substring"); },
                                   +[]() -> ExprRef { return member(get(u"o"), u"Length"); }}) {
            const std::string cold = outcome(build(), in, ignored);
            ExprRef site = build();
            outcome(site, Inputs{text(), ofInt(1)}, ignored);
            EXPECT_EQ(outcome(site, in, ignored), cold);
        }
    }
}

}  // namespace
}  // namespace zoka::test
