// The shortcuts of the collections' indexers and List<T>.Add answer a plain
// collection's own kinds straight from its bits and leave the rest to the
// bound function. Each case calls a member through its shortcut on one
// collection and through the general invoker on a twin: value, kind, error
// text, content afterwards and an enumeration begun before must agree, and
// the fast form must answer exactly the cases it is meant for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "core/binder.h"
#include "core/collections.h"
#include "core/enumeration.h"
#include "core/integer_reads.h"

namespace zoka {
namespace {

// The kind goes in front of the text because the text alone cannot tell an int 5 from a long 5. A
// shortcut that returned the right number in the wrong width would otherwise pass.
std::string describe(const Var& v) {
    return std::to_string(static_cast<int>(v.kind())) + ":" + reflect::textOf(v)->toUtf8();
}

// Folds a result or a HostError into one string, so that two paths can be compared whichever way
// they end. A described value begins with its kind number and therefore never looks like an error.
// Other exceptions pass through and fail the test.
std::string outcome(const std::function<Var()>& step) {
    try {
        return describe(step());
    } catch (const HostError& e) {
        return std::string("error ") + e.what();
    }
}

// Spells out the elements in enumeration order, so two collections with equal elements in a
// different order do not match. Dictionary entries come as KeyValue and are written as key=value.
std::string content(const Var& collection) {
    std::unique_ptr<Enumerator> e = enumerate(collection);
    std::string out;
    for (Var item; e->moveNext(item);) {
        if (const auto* kv = item.as<KeyValue>())
            out += describe(kv->key()) + "=" + describe(kv->value()) + ";";
        else
            out += describe(item) + ";";
    }
    return out;
}

// How the next step of an enumeration begun earlier ends.
std::string nextStep(Enumerator& e) {
    // A step has three endings: an element, the end, or an error because the collection has
    // changed since. The first two are described as a bool, the third by its error text, which
    // makes the effect of a write on a running enumeration comparable.
    return outcome([&e] {
        Var item;
        return Var(e.moveNext(item));
    });
}

// The parameter count is needed beside the name to single out an overload. The exception for a
// missing member is not a HostError, so outcome would not mistake it for a result of the
// collection.
const MethodInfo& member(const HostType& type, std::u16string_view name, std::size_t arity) {
    for (const MethodInfo* m : type.methods())
        if (m->name == name && m->params.size() == arity) return *m;
    throw std::runtime_error("no such member");
}

Var str(const char16_t* text) {
    return Var(String::make(text));
}

// Three-element collections of each storage.
Var intList(bool keptAsVars) {
    // The flag switches the storage after the elements are in, giving a list with the same content
    // that is no longer held as plain bits. The fast forms must decline it while the shortcut
    // still answers.
    Ref<List> l = List::make(hostTypeFor<std::int32_t>());
    for (std::int32_t v : {7, -1, 2147483647}) l->add(Var(v));
    if (keptAsVars) l->keepVars();
    return Var(l);
}
Var longList() {
    Ref<List> l = List::make(hostTypeFor<std::int64_t>());
    // The first value is 2 to the 40th, whose low 32 bits are all zero. A read that handled only
    // an int's width would return 0 and be noticed.
    for (std::int64_t v : {std::int64_t{1} << 40, std::int64_t{-5}, std::int64_t{0}})
        l->add(Var(v));
    return Var(l);
}
Var doubleList() {
    Ref<List> l = List::make(hostTypeFor<double>());
    // A detour through float would show in these values: 1e308 is beyond its range and 0.1 would
    // come back as a different number.
    for (double v : {0.1, -0.0, 1e308}) l->add(Var(v));
    return Var(l);
}
Var stringList() {
    Ref<List> l = List::make(types::string());
    for (const char16_t* v : {u"a", u"b", u"c"}) l->add(str(v));
    return Var(l);
}
Var intMap(bool keptAsVars) {
    Ref<Dictionary> d = Dictionary::make(hostTypeFor<std::int32_t>(), hostTypeFor<std::int32_t>());
    // Each value is twice its key, so 3 leads to 6 and -8 to -16. The cases below use 3 and -8 as
    // present keys, 0 and 5 as missing ones.
    for (std::int32_t k : {3, -8, 100}) d->set(Var(k), Var(k * 2));
    if (keptAsVars) d->keepVars();
    return Var(d);
}
Var longDoubleMap() {
    Ref<Dictionary> d = Dictionary::make(hostTypeFor<std::int64_t>(), hostTypeFor<double>());
    // The key 2 to the 33rd has zero in its low 32 bits, so a lookup that cut keys to an int's
    // width would confuse it with 0.
    for (std::int64_t k : {std::int64_t{1} << 33, std::int64_t{-1}}) d->set(Var(k), Var(0.5));
    return Var(d);
}
Var uintList() {
    Ref<List> l = List::make(hostTypeFor<std::uint32_t>());
    // Above the largest int: the same 32 bits read as signed would be -294967296. This separates a
    // uint read from an int read.
    l->add(Var(std::uint32_t{4000000000}));
    return Var(l);
}
Var longMap() {
    Ref<Dictionary> d = Dictionary::make(hostTypeFor<std::int64_t>(), hostTypeFor<std::int64_t>());
    d->set(Var(std::int64_t{-1}), Var(std::int64_t{1} << 50));
    return Var(d);
}
Var intLongMap() {
    Ref<Dictionary> d = Dictionary::make(hostTypeFor<std::int32_t>(), hostTypeFor<std::int64_t>());
    d->set(Var(std::int32_t{3}), Var(std::int64_t{-1} << 45));
    return Var(d);
}
Var uintIntMap() {
    Ref<Dictionary> d = Dictionary::make(hostTypeFor<std::uint32_t>(), hostTypeFor<std::int32_t>());
    d->set(Var(std::uint32_t{3}), Var(std::int32_t{6}));
    return Var(d);
}
Var intUintMap() {
    Ref<Dictionary> d = Dictionary::make(hostTypeFor<std::int32_t>(), hostTypeFor<std::uint32_t>());
    d->set(Var(std::int32_t{3}), Var(std::uint32_t{4000000000}));
    return Var(d);
}
Var intStringMap() {
    Ref<Dictionary> d = Dictionary::make(hostTypeFor<std::int32_t>(), types::string());
    d->set(Var(std::int32_t{1}), str(u"one"));
    d->set(Var(std::int32_t{2}), str(u"two"));
    return Var(d);
}
Var stringIntMap() {
    Ref<Dictionary> d = Dictionary::make(types::string(), hostTypeFor<std::int32_t>());
    d->set(str(u"one"), Var(std::int32_t{1}));
    return Var(d);
}

// The collection comes as a function, not a value, because a case needs several untouched copies:
// one for the shortcut, one for the general call, and one each to try the fast and the integer
// form alone.
struct Case {
    const char* name;
    std::function<Var()> make;
    const char16_t* member;
    std::vector<Var> args;  // of the parameters' exact types, as call sites give them
    bool fast;              // whether the fast form answers
    bool integer = false;   // whether the integer form answers
};

// The fast form of `name` alone, on a collection of its own.
bool fastAnswers(const Var& c, std::u16string_view name, const std::vector<Var>& args) {
    // Reports whether the form answered and drops the value, which the caller compares elsewhere.
    // Add and set_Item change the collection when they answer, so the caller must pass one it does
    // not need afterwards. A name other than get_Item is taken as Add on a list and set_Item on a
    // dictionary.
    Var out;
    if (const List* l = c.as<List>()) {
        if (name == u"get_Item") return l->plainAt(args[0], out);
        return c.as<List>()->plainAdd(args[0]);
    }
    const Dictionary* d = c.as<Dictionary>();
    if (name == u"get_Item") return d->plainGet(args[0], out);
    return c.as<Dictionary>()->plainSet(args[0], args[1]);
}

// The integer form of a case's member given the case's arguments as
// integers, where it has one: it answers exactly where the case says, with
// the shortcut's value and kind and the same content after (a key written
// is found again as on the general path's twin); where it declines,
// nothing has changed.
void checkIntegerForm(const Case& c, const MethodInfo& m, const std::string& shortcut,
                      const Var& general) {
    // Two slots are enough, since a setter's key and value are the longest argument list in the
    // table. The conversion also runs for cases with string or double arguments, which are all
    // marked as having no integer answer.
    std::int64_t args[2] = {};
    for (std::size_t i = 0; i < c.args.size(); ++i) args[i] = c.args[i].asSigned();
    const Var alone = c.make();
    const std::string untouched = content(alone);
    // A member may have no integer form at all. That is fine as long as the case does not claim an
    // answer from it.
    if (!m.integerShortcut) {
        EXPECT_FALSE(c.integer) << c.name;
        return;
    }
    std::int64_t result = 0;
    bool wide = false;
    const bool answered = m.integerShortcut(*alone.object(), args, result, wide);
    EXPECT_EQ(answered, c.integer) << c.name;
    if (!answered) {
        EXPECT_EQ(content(alone), untouched) << c.name;
        return;
    }
    // The caller has already run the general call on its twin, so both collections are in their
    // final state here. Calling this function earlier would compare against content that was not
    // yet written.
    EXPECT_EQ(content(alone), content(general)) << c.name;
    if (const Dictionary* d = alone.as<Dictionary>()) {
        const Var& key = c.args[0];
        // Equal content does not prove that a new key can be found, so the key is looked up too.
        // Both lookups go through outcome, which lets a missing key appear as a difference instead
        // of ending the test.
        EXPECT_EQ(outcome([&] { return d->get(key); }),
                  outcome([&] { return general.as<Dictionary>()->get(key); }))
            << c.name;
    }
    // A setter returns no scalar, so the number left in result means nothing for it and is not
    // compared.
    if (m.returnType->scalarKind() != Kind::None) {
        // The form delivers a 64-bit number and a flag for its width. Rebuilding the Var with that
        // width makes its kind part of the comparison: a long result reported as narrow fails even
        // if the number is small.
        EXPECT_EQ(describe(wide ? Var(result) : Var(static_cast<std::int32_t>(result))), shortcut)
            << c.name;
    }
}

TEST(CollectionShortcuts, AgreeWithTheGeneralCall) {
    const Var i0(std::int32_t{0}), i2(std::int32_t{2}), i3(std::int32_t{3}), iNeg(std::int32_t{-1});
    // A row that leaves out its last entry expects no integer answer. Integer forms are expected
    // for reads and dictionary writes whose keys and values are int or long, not for Add, uint,
    // double or string. An index out of range, a missing key, a string key or storage as Vars
    // makes the fast form decline as well.
    const std::vector<Case> cases = {
        {"List<int>[0]", [] { return intList(false); }, u"get_Item", {i0}, true, true},
        {"List<int>[2]", [] { return intList(false); }, u"get_Item", {i2}, true, true},
        {"List<int>[3]", [] { return intList(false); }, u"get_Item", {i3}, false},
        {"List<int>[-1]", [] { return intList(false); }, u"get_Item", {iNeg}, false},
        {"List<int> as Vars[1]", [] { return intList(true); }, u"get_Item", {i2}, false},
        {"List<long>[0]", longList, u"get_Item", {i0}, true, true},
        {"List<double>[1]", doubleList, u"get_Item", {Var(std::int32_t{1})}, true},
        {"List<string>[1]", stringList, u"get_Item", {Var(std::int32_t{1})}, false},
        {"List<int>.Add", [] { return intList(false); }, u"Add", {Var(std::int32_t{-9})}, true},
        {"List<int> as Vars.Add", [] { return intList(true); }, u"Add", {i0}, false},
        {"List<long>.Add", longList, u"Add", {Var(std::int64_t{-1})}, true},
        {"List<double>.Add", doubleList, u"Add", {Var(-0.0)}, true},
        {"List<string>.Add", stringList, u"Add", {str(u"d")}, false},
        {"Dictionary<int,int>[present]",
         [] { return intMap(false); },
         u"get_Item",
         {i3},
         true,
         true},
        {"Dictionary<int,int>[missing]", [] { return intMap(false); }, u"get_Item", {i0}, false},
        {"Dictionary<int,int> as Vars[present]",
         [] { return intMap(true); },
         u"get_Item",
         {i3},
         false},
        {"Dictionary<long,double>[present]",
         longDoubleMap,
         u"get_Item",
         {Var(std::int64_t{-1})},
         true},
        {"Dictionary<int,string>[present]", intStringMap, u"get_Item", {i2}, true},
        {"Dictionary<int,string>[missing]", intStringMap, u"get_Item", {i3}, false},
        {"Dictionary<string,int>[present]", stringIntMap, u"get_Item", {str(u"one")}, false},
        {"Dictionary<string,int>[missing]", stringIntMap, u"get_Item", {str(u"two")}, false},
        {"Dictionary<int,int>[present] =",
         [] { return intMap(false); },
         u"set_Item",
         {Var(std::int32_t{-8}), i0},
         true,
         true},
        {"Dictionary<int,int>[new] =",
         [] { return intMap(false); },
         u"set_Item",
         {Var(std::int32_t{5}), iNeg},
         true,
         true},
        {"List<uint>[0]", uintList, u"get_Item", {i0}, true},
        {"List<uint>.Add", uintList, u"Add", {Var(std::uint32_t{4})}, true},
        {"Dictionary<long,long>[present]",
         longMap,
         u"get_Item",
         {Var(std::int64_t{-1})},
         true,
         true},
        {"Dictionary<long,long>[missing]", longMap, u"get_Item", {Var(std::int64_t{1})}, false},
        {"Dictionary<long,long>[new] =",
         longMap,
         u"set_Item",
         {Var(std::int64_t{1} << 35), Var(std::int64_t{-1} << 40)},
         true,
         true},
        {"Dictionary<int,long>[present]", intLongMap, u"get_Item", {i3}, true, true},
        {"Dictionary<uint,int>[present]", uintIntMap, u"get_Item", {Var(std::uint32_t{3})}, true},
        {"Dictionary<uint,int>[new] =", uintIntMap, u"set_Item", {Var(std::uint32_t{5}), i2}, true},
        {"Dictionary<int,uint>[present]", intUintMap, u"get_Item", {i3}, true},
        {"Dictionary<int,uint>[present] =",
         intUintMap,
         u"set_Item",
         {i3, Var(std::uint32_t{7})},
         true},
        {"Dictionary<int,int> as Vars[new] =",
         [] { return intMap(true); },
         u"set_Item",
         {Var(std::int32_t{5}), iNeg},
         false},
        {"Dictionary<long,double>[new] =",
         longDoubleMap,
         u"set_Item",
         {Var(std::int64_t{7}), Var(-0.0)},
         true},
        {"Dictionary<int,string>[present] =", intStringMap, u"set_Item", {i2, str(u"deux")}, true},
        {"Dictionary<string,int>[new] =", stringIntMap, u"set_Item", {str(u"two"), i2}, false},
    };
    for (const Case& c : cases) {
        const Var viaShortcut = c.make(), viaGeneral = c.make();
        // Looked up once on the first twin and used on both, which works because the two come from
        // the same maker and have the same host type.
        const MethodInfo& m = member(viaShortcut.object()->hostType(), c.member, c.args.size());
        ASSERT_NE(m.shortcut, nullptr) << c.name;
        // Both enumerations must begin before the member is called. Started later, they would not
        // notice a change made by the call, and the comparison of their next steps would prove
        // nothing.
        std::unique_ptr<Enumerator> before = enumerate(viaShortcut), twin = enumerate(viaGeneral);
        // The shortcut takes pointers to its arguments. They point into the case itself, which
        // outlives the calls made in this round.
        std::vector<const Var*> args;
        for (const Var& a : c.args) args.push_back(&a);
        const std::string shortcut = outcome([&] {
            Var result;
            // The shortcut has to report true in each row, also where the fast form declines,
            // because it then goes on to the bound function. When that one throws, the line is
            // left early and outcome records the error text.
            EXPECT_TRUE(m.shortcut(viaShortcut, args, result)) << c.name;
            return result;
        });
        EXPECT_EQ(shortcut, outcome([&] { return m.invoker->invoke(m, viaGeneral, c.args); }))
            << c.name;
        EXPECT_EQ(content(viaShortcut), content(viaGeneral)) << c.name;
        // Run after both calls, so it tells whether a write through the shortcut disturbs a
        // running enumeration just as the general one does.
        EXPECT_EQ(nextStep(*before), nextStep(*twin)) << c.name;
        const Var alone = c.make();
        const std::string untouched = content(alone);
        // Tried on a third collection, since the first two have been changed by now. A fast form
        // that declines must leave no trace: the general path runs after it and would otherwise
        // apply the change twice.
        EXPECT_EQ(fastAnswers(alone, c.member, c.args), c.fast) << c.name;
        if (!c.fast) {
            EXPECT_EQ(content(alone), untouched) << c.name;
        }
        checkIntegerForm(c, m, shortcut, viaGeneral);
    }
}

// Host code may hand the fast forms a value of another kind than the one
// kept (the call sites never do): they decline, and nothing changes.
TEST(CollectionShortcuts, FastFormsDeclineOtherKinds) {
    const Var list = intList(false), map = intMap(false);
    const std::string listBefore = content(list), mapBefore = content(map);
    Var out;
    // The index 0 is in range and would be answered as an int; the long kind alone makes the form
    // decline. The same holds for the key 3 below, which the map does contain.
    EXPECT_FALSE(list.as<List>()->plainAt(Var(std::int64_t{0}), out));
    EXPECT_FALSE(list.as<List>()->plainAdd(Var(std::int64_t{1})));
    EXPECT_FALSE(list.as<List>()->plainAdd(Var()));
    EXPECT_FALSE(map.as<Dictionary>()->plainGet(Var(std::int64_t{3}), out));
    EXPECT_FALSE(map.as<Dictionary>()->plainGet(Var(), out));
    EXPECT_FALSE(map.as<Dictionary>()->plainSet(Var(std::int32_t{1}), Var(std::int64_t{1})));
    EXPECT_FALSE(map.as<Dictionary>()->plainSet(Var(), Var(std::int32_t{1})));
    // A declined read must leave the caller's variable alone, and none of the calls above may have
    // filled it.
    EXPECT_TRUE(out.isNone());
    EXPECT_EQ(content(list), listBefore);
    EXPECT_EQ(content(map), mapBefore);
    // Declining must not move the elements to storage as Vars either. The content would look the
    // same, but the fast forms would decline from then on.
    EXPECT_TRUE(list.as<List>()->storesPlain());
    EXPECT_TRUE(map.as<Dictionary>()->storesPlain());
}

// Each inline read, given a receiver and the host type its caller learnt,
// answers as the receiver's own get_Item's integer form (value and width)
// where the receiver is of that host type and that member's form is the
// read's own, and declines every other receiver: one of the other class,
// one of another host type of its class, one that declines the form. The
// number of reads answered, so that a read answering none shows.
template <class Read>
std::size_t checkInlineRead(const std::vector<Var>& receivers) {
    std::size_t answered = 0;
    for (const Var& receiver : receivers) {
        Object& object = *receiver.object();
        const MethodInfo& own = member(object.hostType(), u"get_Item", 1);
        // Each receiver is paired with each host type, its own included. With 11 receivers and 7
        // keys that makes 847 reads for one kind of read, most of which have to be declined.
        for (const Var& learnt : receivers) {
            const HostType& type = learnt.object()->hostType();
            // Picked to hit and miss in both classes: 0 to 2 are valid indexes of a three-element
            // list, 3 is just past its end but a key of several maps, -8 and -1 are keys in some
            // maps and invalid indexes, and 5 is found nowhere.
            for (std::int64_t key : {-8, -1, 0, 1, 2, 3, 5}) {
                const std::int64_t args[] = {key};
                std::int64_t expected = 0, result = 0;
                bool expectedWide = false, wide = false;
                // The order of the conditions matters. The member's form is called only after it
                // has been found equal to the read's own, so a member without an integer form is
                // not called through a null pointer.
                const bool answers = &type == &object.hostType() &&
                                     own.integerShortcut == Read::form &&
                                     own.integerShortcut(object, args, expected, expectedWide);
                const std::string what = std::string(typeid(Read).name()) + " of " +
                                         content(receiver) + " as " + content(learnt) + " at " +
                                         std::to_string(key);
                const bool read = Read::read(object, type, args, result, wide);
                EXPECT_EQ(read, answers) << what;
                // If either side declined there is no value to compare, and a disagreement has
                // already been reported by the line above.
                if (!read || !answers) continue;
                ++answered;
                EXPECT_EQ(result, expected) << what;
                EXPECT_EQ(wide, expectedWide) << what;
            }
        }
    }
    return answered;
}

TEST(CollectionShortcuts, InlineReadsAnswerAsTheirMembersForms) {
    // One set serves all the reads, because get_Item leaves a collection as it was. A read for a
    // further type of collection needs a receiver of that type here, or its count stays at zero.
    const std::vector<Var> receivers = {intList(false), intList(true), longList(),     doubleList(),
                                        uintList(),     intMap(false), intMap(true),   longMap(),
                                        intLongMap(),   uintIntMap(),  longDoubleMap()};
    const auto check = [&](auto read) {
        using Read = decltype(read);
        // Without this, a read whose form belongs to none of the receivers would pass unnoticed:
        // it declines, a decline is expected, and nothing is compared.
        EXPECT_GT(checkInlineRead<Read>(receivers), 0u) << typeid(Read).name();
    };
    // Goes through the tuple of reads by type, so a read added to that tuple is tested without a
    // change here. The comma fold runs the checks one after another.
    std::apply([&](auto... reads) { (check(reads), ...); }, InlineIntegerReads{});
}

}  // namespace
}  // namespace zoka
