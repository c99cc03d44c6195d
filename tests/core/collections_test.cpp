/*
 * Drives the runtime's lists, dictionaries, arrays, key/value pairs and enumerators, and compares
 * their results, types and error texts with fixed expectations. Calls go in two ways: straight to
 * the C++ methods, or through reflect, where a method is looked up on a HostType and invoked with
 * Var arguments. Contents are mostly checked by flattening an enumeration into one
 * comma-terminated string, so order and count are tested together with the values. Steps within a
 * test build on the same collection, so moving or adding one changes the expectations after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/array.h"
#include "core/collections.h"
#include "core/enumeration.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::callNamed;
using fixture::Census;
using fixture::errorOf;
using fixture::Gadget;
using fixture::Point;

using CollectionsTest = fixture::LeakCheck;

// Returned by reference because the tests compare types by address, as in &int32().
const HostType& int32() {
    return *types::scalar(Kind::Int32);
}
// The parameter type fixes the kind to Int32. Tests that need another width build the Var in
// place, as with std::uint8_t{2}.
Var i32(std::int32_t v) {
    return Var(v);
}
Var str(const char16_t* s) {
    return Var(String::make(s));
}

// Everything an enumeration yields, as text.
std::u16string enumerated(const Var& collection) {
    // A null enumerator means the value cannot be enumerated at all. The marker text keeps that
    // apart from a collection that merely has no elements.
    std::unique_ptr<Enumerator> e = enumerate(collection);
    if (!e) return u"<not enumerable>";
    std::u16string out;
    // One Var is reused for every step; its text is copied out before the next moveNext overwrites
    // it.
    Var item;
    while (e->moveNext(item)) out += reflect::textOf(item)->text() + u",";
    return out;
}

constexpr const char16_t* kModified =
    u"Collection was modified; enumeration operation may not execute.";
// The parameter name belongs to the message, so comparing the whole text also checks which
// argument is blamed.
constexpr const char16_t* kIndexRange =
    u"Index was out of range. Must be non-negative and less than the size of the "
    u"collection.\nParameter name: index";

// List<T> and ArrayList through their bound methods, with Mono's texts.
TEST_F(CollectionsTest, ListErrorsAsMonoGivesThem) {
    // The typed and the untyped list share one table of cases; only the two Insert texts differ
    // between them.
    for (const HostType* type : {&List::typeOf(int32()), &List::arrayListType()}) {
        SCOPED_TRACE(type->debugName());
        const bool untyped = type == &List::arrayListType();
        const Var list = reflect::createInstance(*type);
        // The list holds 1, 2, 3, so indexes 0 to 2 can be read, set or removed. Insert also
        // accepts 3, the end, which is why its first case beyond the range is 4.
        for (int i = 1; i <= 3; ++i) callNamed(*type, u"Add", list, {i32(i)});
        const struct {
            const char16_t* method;
            std::vector<Var> args;
            const char16_t* message;
        } cases[] = {
            {u"get_Item", {i32(-1)}, kIndexRange},
            {u"get_Item", {i32(3)}, kIndexRange},
            {u"set_Item", {i32(3), i32(1)}, kIndexRange},
            {u"RemoveAt", {i32(3)}, kIndexRange},
            {u"Insert",
             {i32(4), i32(1)},
             untyped ? u"Insertion index was out of range. Must be non-negative and less than or "
                       u"equal to size.\nParameter name: index"
                     : u"Index must be within the bounds of the List.\nParameter name: index"},
            {u"Insert",
             {i32(-1), i32(1)},
             untyped ? u"Insertion index was out of range. Must be non-negative and less than or "
                       u"equal to size.\nParameter name: index"
                     : u"Index must be within the bounds of the List.\nParameter name: index"},
        };
        for (const auto& c : cases) {
            // The overload is chosen by the runtime types of the arguments. Each argument in the
            // table holds an Int32, so each has a type to match on.
            std::vector<const HostType*> argTypes;
            for (const Var& a : c.args) argTypes.push_back(a.runtimeType());
            const MethodInfo* m = reflect::findMethod(*type, c.method, argTypes);
            // Must stop the test on failure, because m is dereferenced just below.
            ASSERT_NE(m, nullptr) << fixture::u8(c.method);
            EXPECT_EQ(
                errorOf(ErrorKind::ArgumentOutOfRange, [&] { reflect::invoke(*m, list, c.args); }),
                c.message)
                << fixture::u8(c.method);
        }
        // A refused call must leave the list as it was. The check follows the whole table, so a
        // change made by any of the cases would show here.
        EXPECT_EQ(enumerated(list), u"1,2,3,");  // nothing changed
    }
    // Constructors are told apart by parameter types, so a single Int32 selects the one that takes
    // a capacity. It is invoked with an empty Var as target, since there is no object yet.
    const HostType* capacity[] = {&int32()};
    const MethodInfo* ctor = reflect::findConstructor(List::typeOf(int32()), capacity);
    ASSERT_NE(ctor, nullptr);
    const Var minusOne[] = {i32(-1)};
    EXPECT_EQ(
        errorOf(ErrorKind::ArgumentOutOfRange, [&] { reflect::invoke(*ctor, Var(), minusOne); }),
        u"Non-negative number required.\nParameter name: capacity");
}

TEST_F(CollectionsTest, ListOperations) {
    const HostType& type = List::typeOf(types::string());
    const Var list = reflect::createInstance(type);
    // Each str() makes a String of its own, so the searches below pass new strings rather than the
    // stored ones.
    for (const char16_t* s : {u"a", u"b", u"c", u"b"}) callNamed(type, u"Add", list, {str(s)});
    callNamed(type, u"Insert", list, {i32(4), str(u"end")});  // at the end is allowed
    callNamed(type, u"Insert", list, {i32(0), str(u"start")});
    EXPECT_EQ(enumerated(list), u"start,a,b,c,b,end,");
    // The list is start, a, b, c, b, end: the first b sits at 2 and the second at 4.
    EXPECT_EQ(callNamed(type, u"IndexOf", list, {str(u"b")}).asInt32(), 2);  // by value, first
    EXPECT_EQ(callNamed(type, u"IndexOf", list, {str(u"zz")}).asInt32(), -1);
    // Takes out only the first match. The b between c and end survives, as the enumeration below
    // shows.
    EXPECT_TRUE(callNamed(type, u"Remove", list, {str(u"b")}).asBool());
    EXPECT_FALSE(callNamed(type, u"Remove", list, {str(u"zz")}).asBool());
    EXPECT_TRUE(callNamed(type, u"Contains", list, {str(u"c")}).asBool());
    EXPECT_EQ(enumerated(list), u"start,a,c,b,end,");
    callNamed(type, u"RemoveAt", list, {i32(0)});
    // Six elements, less one by Remove and one by RemoveAt, leave four.
    EXPECT_EQ(callNamed(type, u"get_Count", list, {}).asInt32(), 4);
    const Var array = callNamed(type, u"ToArray", list, {});
    EXPECT_EQ(array.runtimeType(), &HostType::arrayOf(types::string()));
    EXPECT_EQ(enumerated(array), u"a,c,b,end,");
    callNamed(type, u"Clear", list, {});
    EXPECT_EQ(enumerated(list), u"");

    const Var al = reflect::createInstance(List::arrayListType());
    // Add on the untyped list returns the index of the new element, so three calls give 0, 1 and
    // 2.
    EXPECT_EQ(callNamed(List::arrayListType(), u"Add", al, {str(u"x")}).asInt32(), 0);
    EXPECT_EQ(callNamed(List::arrayListType(), u"Add", al, {i32(5)}).asInt32(), 1);
    // Looked up by name alone and invoked with one empty Var. That null is a real element and
    // takes index 2.
    const MethodInfo* add = reflect::findMethod(List::arrayListType(), u"Add");
    EXPECT_EQ(reflect::invoke(*add, al, std::vector{Var()}).asInt32(), 2);
    // The untyped list keeps the kind of each element: the 5 is still an Int32 next to a string.
    EXPECT_EQ(al.as<List>()->at(1).kind(), Kind::Int32);
    EXPECT_TRUE(al.as<List>()->at(2).isNone());  // object holds none, not a zero
    EXPECT_EQ(callNamed(List::arrayListType(), u"ToArray", al, {}).runtimeType(),
              &HostType::arrayOf(types::object()));
}

TEST_F(CollectionsTest, DictionaryErrorsAsMonoGivesThem) {
    Ref<Dictionary> d = Dictionary::make(types::string(), int32());
    d->set(str(u"a"), i32(1));
    // A typed dictionary throws for an absent key and puts the key's text in the message. The
    // Hashtable below returns an empty Var instead.
    EXPECT_EQ(errorOf(ErrorKind::KeyNotFound, [&] { d->get(str(u"zz")); }),
              u"The given key 'zz' was not present in the dictionary.");
    // add refuses a key that is present, whereas set replaces its value.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { d->add(str(u"a"), i32(2)); }),
              u"An item with the same key has already been added. Key: a");
    Ref<Dictionary> byInt = Dictionary::make(int32(), types::string());
    byInt->set(i32(5), str(u"x"));
    EXPECT_EQ(errorOf(ErrorKind::KeyNotFound, [&] { byInt->get(i32(7)); }),
              u"The given key '7' was not present in the dictionary.");
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { byInt->add(i32(5), str(u"y")); }),
              u"An item with the same key has already been added. Key: 5");

    Ref<Dictionary> h = Dictionary::makeHashtable();
    h->set(str(u"a"), i32(1));
    EXPECT_TRUE(h->get(str(u"zz")).isNone());
    // The Hashtable names two keys, the stored one and the one being added. They are equal here,
    // so the text shows 'a' twice.
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { h->add(str(u"a"), i32(2)); }),
              u"Item has already been added. Key in dictionary: 'a'  Key being added: 'a'");

    // Every operation refuses a null key.
    for (const Ref<Dictionary>& dict : {d, h}) {
        // Both kinds name the parameter "key", but the sentence before it differs between the
        // typed dictionary and the Hashtable.
        const std::u16string message = dict->isHashtable()
                                           ? u"Key cannot be null.\nParameter name: key"
                                           : u"Value cannot be null.\nParameter name: key";
        // get and remove are included although an absent key is no error for a Hashtable: a null
        // key is refused, not treated as absent. The lambdas capture dict by reference and run
        // within the same pass of the loop.
        const std::function<void()> ops[] = {
            [&] { dict->get(Var()); },         [&] { dict->set(Var(), i32(1)); },
            [&] { dict->add(Var(), i32(1)); }, [&] { dict->remove(Var()); },
            [&] { dict->containsKey(Var()); },
        };
        for (const auto& op : ops) EXPECT_EQ(errorOf(ErrorKind::ArgumentNull, op), message);
    }
    // ... also through the bound methods.
    const MethodInfo* contains = reflect::findMethod(Dictionary::hashtableType(), u"Contains");
    // One argument that is null, not an empty argument list.
    const Var none[] = {Var()};
    EXPECT_EQ(errorOf(ErrorKind::ArgumentNull, [&] { reflect::invoke(*contains, Var(h), none); }),
              u"Key cannot be null.\nParameter name: key");
}

TEST_F(CollectionsTest, DictionaryOperationsThroughBindings) {
    const HostType& type = Dictionary::typeOf(types::string(), int32());
    const Var d = reflect::createInstance(type);
    callNamed(type, u"Add", d, {str(u"one"), i32(1)});
    callNamed(type, u"set_Item", d, {str(u"two"), Var(std::uint8_t{2})});  // widened to int
    callNamed(type, u"set_Item", d, {str(u"one"), i32(11)});               // replaces in place
    // The value went in as a uint8 and comes out as Int32, so the conversion happened on the way
    // in.
    EXPECT_EQ(callNamed(type, u"get_Item", d, {str(u"two")}).kind(), Kind::Int32);
    EXPECT_EQ(callNamed(type, u"get_Count", d, {}).asInt32(), 2);
    EXPECT_TRUE(callNamed(type, u"ContainsKey", d, {str(u"one")}).asBool());
    EXPECT_TRUE(callNamed(type, u"ContainsValue", d, {i32(11)}).asBool());
    // The 1 was overwritten by 11, so the old value must no longer be found.
    EXPECT_FALSE(callNamed(type, u"ContainsValue", d, {i32(1)}).asBool());
    const Var keys = callNamed(type, u"get_Keys", d, {});
    EXPECT_EQ(keys.runtimeType(), &List::typeOf(types::string()));
    // Replacing the value of "one" did not move it behind "two". Keys and values come out in the
    // same order, so the two lists can be matched by position.
    EXPECT_EQ(enumerated(keys), u"one,two,");
    EXPECT_EQ(enumerated(callNamed(type, u"get_Values", d, {})), u"11,2,");
    EXPECT_EQ(enumerated(d), u"[one, 11],[two, 2],");
    EXPECT_TRUE(callNamed(type, u"Remove", d, {str(u"one")}).asBool());
    EXPECT_FALSE(callNamed(type, u"Remove", d, {str(u"one")}).asBool());
    // Finding Add by name alone lets a string stand where the int belongs. The mismatch then
    // reaches invoke, which reports the failed conversion.
    const MethodInfo* add = reflect::findMethod(type, u"Add");
    EXPECT_EQ(errorOf(ErrorKind::Argument,
                      [&] {
                          reflect::invoke(*add, d, std::vector{str(u"x"), str(u"y")});
                      }),
              u"Object of type 'System.String' cannot be converted to type 'System.Int32'.");
    callNamed(type, u"Clear", d, {});
    EXPECT_EQ(enumerated(d), u"");

    const HostType& ht = Dictionary::hashtableType();
    const Var h = reflect::createInstance(ht);
    callNamed(ht, u"set_Item", h, {i32(1), str(u"x")});
    // A null value is accepted; only null keys are refused.
    reflect::invoke(*reflect::findMethod(ht, u"Add"), h, std::vector{str(u"k"), Var()});
    // The untyped table hands out its keys as an ArrayList, while the typed one gives a List of
    // its key type.
    EXPECT_EQ(callNamed(ht, u"get_Keys", h, {}).runtimeType(), &List::arrayListType());
    EXPECT_TRUE(callNamed(ht, u"Contains", h, {str(u"k")}).asBool());
    callNamed(ht, u"Remove", h, {str(u"absent")});  // no error, no change
    // An entry's text is just its type name, so this shows that two entries remain after removing
    // the absent key, not which ones.
    EXPECT_EQ(enumerated(h),
              u"System.Collections.DictionaryEntry,System.Collections.DictionaryEntry,");
}

// Keys compare by value: two strings of the same text are one key; objects
// without value equality are keys by identity.
TEST_F(CollectionsTest, KeysCompareByValue) {
    Ref<Dictionary> d = Dictionary::makeHashtable();
    // Two separate String objects with equal text, so the second set replaces the value of the
    // first.
    d->set(str(u"k"), i32(1));
    d->set(str(u"k"), i32(2));
    EXPECT_EQ(d->size(), 1u);
    Ref<Gadget> g1 = make<Gadget>();
    Ref<Gadget> g2 = make<Gadget>();
    d->set(Var(g1), i32(3));
    d->set(Var(g2), i32(4));
    // One string key plus two gadgets: the gadgets count separately because they are different
    // objects.
    EXPECT_EQ(d->size(), 3u);
    EXPECT_EQ(d->get(Var(g1)).asInt32(), 3);
    // 0.0 and -0.0 are equal but differ in the sign bit, so a lookup that compared bits would miss
    // this entry.
    d->set(Var(0.0), str(u"zero"));
    EXPECT_EQ(reflect::textOf(d->get(Var(-0.0)))->text(), u"zero");
    // A raw pointer that holds no reference. Once g1 is cleared it stays valid only because the
    // dictionary still owns the key.
    Gadget* first = g1.get();
    g1 = nullptr;
    EXPECT_EQ(Census::alive(), 2);  // held as a key
    // The temporary Ref is gone by the end of this statement, so the count below sees only the
    // gadget that g2 and the dictionary still hold.
    EXPECT_TRUE(d->remove(Var(Ref<Gadget>(first))));
    EXPECT_EQ(Census::alive(), 1);  // removal releases the key
}

// The platform's dictionary order: entries in slots in order of addition, a
// freed slot reused by the next addition, last freed first. Expected orders
// from Mono 6.8 running the same steps.
TEST_F(CollectionsTest, EnumerationOrderAfterRemovalsMatchesMono) {
    Ref<Dictionary> d = Dictionary::make(int32(), int32());
    // Reads d by reference, so the same lambda shows the current slot order after each step.
    auto keys = [&] {
        std::u16string out;
        std::unique_ptr<Enumerator> e = d->enumerate();
        Var pair;
        while (e->moveNext(pair)) out += reflect::textOf(pair.as<KeyValue>()->key())->text() + u",";
        return out;
    };
    auto set = [&](std::initializer_list<int> ks) {
        for (int k : ks) d->set(i32(k), i32(0));
    };
    auto remove = [&](std::initializer_list<int> ks) {
        for (int k : ks) d->remove(i32(k));
    };
    set({0, 1, 2, 3, 4, 5});
    // Keys 0 to 5 sit in the slots of the same number. Freeing 1, 4, 2 means that slot 2 is reused
    // first, then 4, then 1: 10 lands between 0 and 3, 11 between 3 and 5, and 12 right after 0.
    remove({1, 4, 2});
    set({10});
    EXPECT_EQ(keys(), u"0,10,3,5,");
    set({11});
    EXPECT_EQ(keys(), u"0,10,3,11,5,");
    set({12});
    EXPECT_EQ(keys(), u"0,12,10,3,11,5,");
    set({13});
    // No freed slot is left, so 13 is appended in slot 6.
    EXPECT_EQ(keys(), u"0,12,10,3,11,5,13,");
    // Frees slot 0, then slot 6. So 20 goes into slot 6, 21 into slot 0, and 22 is appended in
    // slot 7.
    remove({0, 13});
    set({20, 21, 22});
    EXPECT_EQ(keys(), u"21,12,10,3,11,5,20,22,");
    set({30, 31, 32, 33, 34, 35, 36, 37, 38, 39});  // grows the table
    // 30 to 39 took slots 8 to 17. Slot 9 is freed first and slot 8 last, so 41 takes slot 8 and
    // slot 9 stays empty, which enumeration skips.
    remove({31, 30});
    set({41});
    EXPECT_EQ(keys(), u"21,12,10,3,11,5,20,22,41,32,33,34,35,36,37,38,39,");
    // Clearing must also forget the freed slots. If slot 9 were still waiting for reuse, 7 would
    // land there and come out after 3.
    d->clear();
    set({7, 3});
    EXPECT_EQ(keys(), u"7,3,");
    // Slot 0 is free while key 3 in slot 1 gets a new value. The replacement must not use up the
    // free slot, which 8 then takes.
    remove({7});
    d->set(i32(3), i32(1));  // a replacement keeps its slot
    set({8});
    EXPECT_EQ(keys(), u"8,3,");
    EXPECT_EQ(d->get(i32(3)).asInt32(), 1);
}

// setPairs is set() of each pair in turn: the same slots, order and values,
// also over a freed slot and a key given twice.
TEST_F(CollectionsTest, SetPairsActsAsSetInTurn) {
    // Shows values as well as keys, since the two tables must agree in both. An empty value prints
    // as nothing after the equals sign.
    auto entries = [](const Dictionary& d) {
        std::u16string out;
        std::unique_ptr<Enumerator> e = d.enumerate();
        Var entry;
        while (e->moveNext(entry)) {
            const auto* kv = entry.as<KeyValue>();
            out += reflect::textOf(kv->key())->text() + u"=" +
                   reflect::textOf(kv->value())->text() + u",";
        }
        return out;
    };
    Ref<Dictionary> bySet = Dictionary::makeHashtable();
    Ref<Dictionary> byPairs = Dictionary::makeHashtable();
    // Both tables start alike: slot 0 freed, b in slot 1.
    for (Dictionary* d : {bySet.get(), byPairs.get()}) {
        d->set(str(u"a"), i32(1));
        d->set(str(u"b"), i32(2));
        d->remove(str(u"a"));
    }
    // A flat run of key, value, key, value. c takes the freed slot 0, b is replaced in slot 1, d
    // gets slot 2 with an empty value, the second c only changes 3 to 5, and 7 gets slot 3.
    std::vector<Var> pairs = {str(u"c"), i32(3),    str(u"b"), i32(4), str(u"d"),
                              Var(),     str(u"c"), i32(5),    i32(7), str(u"seven")};
    // Has to run before setPairs, which moves the Vars out of the vector and would leave set with
    // empty keys.
    for (std::size_t k = 0; k < pairs.size(); k += 2) bySet->set(pairs[k], pairs[k + 1]);
    byPairs->setPairs(pairs);
    EXPECT_EQ(entries(*byPairs), u"c=5,b=4,d=,7=seven,");
    EXPECT_EQ(entries(*byPairs), entries(*bySet));
    EXPECT_TRUE(pairs.front().isNone());  // moved into the table
    // No pairs at all is valid input and changes nothing.
    byPairs->setPairs({});
    EXPECT_EQ(byPairs->size(), 4u);
}

TEST_F(CollectionsTest, SetPairsRefusesAMissingValueAndANullKey) {
    Ref<Dictionary> d = Dictionary::makeHashtable();
    std::vector<Var> odd = {str(u"a"), i32(1), str(u"b")};
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { d->setPairs(odd); }),
              u"Value does not fall within the expected range.\nParameter name: pairs");
    // The odd count is noticed before anything is stored, so even the complete pair for "a" is
    // absent.
    EXPECT_EQ(d->size(), 0u);
    std::vector<Var> nullKey = {str(u"a"), i32(1), Var(), i32(2)};
    EXPECT_EQ(errorOf(ErrorKind::ArgumentNull, [&] { d->setPairs(nullKey); }),
              u"Key cannot be null.\nParameter name: key");
    EXPECT_EQ(d->size(), 1u);  // the pairs before it stay set, as with set()
}

// Changes during an enumeration, as Mono 6.8 reports them.
TEST_F(CollectionsTest, ChangesDuringEnumerationFailTheNextStep) {
    // Builds a new list on each call, so no case sees the changes of another.
    auto list = [] {
        Ref<List> l = List::make(int32());
        for (int i = 1; i <= 3; ++i) l->add(i32(i));
        return l;
    };
    auto dict = [] {
        Ref<Dictionary> d = Dictionary::make(int32(), int32());
        for (int i = 1; i <= 3; ++i) d->set(i32(i), i32(i));
        return d;
    };
    // make builds the collection, change alters it between two steps of one enumerator, and fails
    // tells whether the second step must throw. What counts is the kind of call, not its effect:
    // clearing an empty collection invalidates the enumerator, while removing an absent item does
    // not.
    const struct {
        const char* label;
        std::function<Var()> make;
        std::function<void(const Var&)> change;
        bool fails;
    } cases[] = {
        {"list add", [&] { return Var(list()); }, [](const Var& c) { c.as<List>()->add(i32(9)); },
         true},
        {"list set", [&] { return Var(list()); },
         [](const Var& c) { c.as<List>()->set(0, i32(9)); }, true},
        {"list remove", [&] { return Var(list()); },
         [](const Var& c) { c.as<List>()->remove(i32(2)); }, true},
        {"list remove absent", [&] { return Var(list()); },
         [](const Var& c) { c.as<List>()->remove(i32(99)); }, false},
        {"list clear empty", [] { return Var(List::make(int32())); },
         [](const Var& c) { c.as<List>()->clear(); }, true},
        {"dict add", [&] { return Var(dict()); },
         [](const Var& c) { c.as<Dictionary>()->add(i32(9), i32(9)); }, true},
        {"dict set existing", [&] { return Var(dict()); },
         [](const Var& c) { c.as<Dictionary>()->set(i32(1), i32(5)); }, true},
        {"dict remove", [&] { return Var(dict()); },
         [](const Var& c) { c.as<Dictionary>()->remove(i32(1)); }, true},
        {"dict remove absent", [&] { return Var(dict()); },
         [](const Var& c) { c.as<Dictionary>()->remove(i32(99)); }, false},
        {"dict clear empty", [] { return Var(Dictionary::make(int32(), int32())); },
         [](const Var& c) { c.as<Dictionary>()->clear(); }, true},
        {"hashtable add", [] { return Var(Dictionary::makeHashtable()); },
         [](const Var& c) { c.as<Dictionary>()->add(str(u"b"), i32(1)); }, true},
        {"arraylist add", [] { return Var(List::makeArrayList()); },
         [](const Var& c) { c.as<List>()->add(i32(1)); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Var collection = c.make();
        std::unique_ptr<Enumerator> e = enumerate(collection);
        ASSERT_TRUE(e);
        Var item;
        // False for the collections that start empty. Even after reaching the end, the enumerator
        // must report a later change instead of returning false again.
        const bool any = e->moveNext(item);
        c.change(collection);
        if (c.fails) {
            EXPECT_EQ(errorOf(ErrorKind::InvalidOperation, [&] { e->moveNext(item); }), kModified);
        } else {
            // The cases that do not fail start with three items, so the second step succeeds just
            // like the first.
            EXPECT_EQ(e->moveNext(item), any);
        }
    }
}

TEST_F(CollectionsTest, PairsAndEntries) {
    const HostType& pairType =
        HostType::construct(KeyValue::pairDefinition(), std::vector{&types::string(), &int32()});
    EXPECT_TRUE(pairType.isValueType());
    const HostType* args[] = {&types::string(), &int32()};
    const MethodInfo* ctor = reflect::findConstructor(pairType, args);
    ASSERT_NE(ctor, nullptr);
    const Var kv[] = {str(u"k"), i32(3)};
    // A constructor call has no target, hence the empty Var; the new pair is the return value.
    const Var pair = reflect::invoke(*ctor, Var(), kv);
    EXPECT_EQ(reflect::textOf(pair)->text(), u"[k, 3]");
    EXPECT_EQ(reflect::textOf(callNamed(pairType, u"get_Key", pair, {}))->text(), u"k");
    EXPECT_EQ(callNamed(pairType, u"get_Value", pair, {}).asInt32(), 3);
    EXPECT_EQ(reflect::findMethod(pairType, u"get_Value")->returnType, &int32());
    // A second pair with the same contents. Equality must look at key and value, and equal pairs
    // must hash alike to work as keys.
    const Var same = reflect::invoke(*ctor, Var(), kv);
    EXPECT_TRUE(reflect::valueEquals(pair, same));
    EXPECT_EQ(reflect::valueHash(pair), reflect::valueHash(same));
    // Built directly with a null key and value: a pair may hold nulls even though a dictionary
    // refuses the key.
    const Var nulls = Var(make<KeyValue>(pairType, Var(), Var()));
    EXPECT_EQ(reflect::textOf(nulls)->text(), u"[, ]");
    EXPECT_FALSE(reflect::valueEquals(pair, nulls));
    const Var entry(make<KeyValue>(KeyValue::dictionaryEntryType(), str(u"k"), i32(3)));
    EXPECT_EQ(reflect::textOf(entry)->text(), u"System.Collections.DictionaryEntry");
    EXPECT_FALSE(reflect::valueEquals(pair, entry));  // another type
    // Enumeration yields pairs of the dictionary's own pair type.
    Ref<Dictionary> d = Dictionary::make(types::string(), int32());
    d->set(str(u"k"), i32(3));
    Var first;
    // The enumerator is a temporary that is destroyed here; the pair lives on in first.
    ASSERT_TRUE(d->enumerate()->moveNext(first));
    // Comparing addresses works because constructing the pair type with the same arguments gives
    // the same HostType object.
    EXPECT_EQ(first.runtimeType(), &pairType);
    EXPECT_TRUE(reflect::valueEquals(first, pair));
}

TEST(Enumeration, StringsYieldTheirCharsAndOtherValuesNothing) {
    // Eight bytes of UTF-8 become five UTF-16 units: one each for h, é and y, and a surrogate pair
    // for the four-byte character.
    std::unique_ptr<Enumerator> e =
        enumerate(Var(String::fromUtf8("h\xC3\xA9"
                                       "y\xF0\x9F\x98\x80")));
    ASSERT_TRUE(e);
    std::vector<char16_t> chars;
    Var c;
    while (e->moveNext(c)) {
        EXPECT_EQ(c.kind(), Kind::Char);
        chars.push_back(c.asChar());
    }
    EXPECT_EQ(chars, (std::vector<char16_t>{u'h', u'\u00E9', u'y', u'\xD83D', u'\xDE00'}));
    // Values that cannot be enumerated give a null enumerator, not an exception.
    EXPECT_EQ(enumerate(Var()), nullptr);
    EXPECT_EQ(enumerate(Var(std::int32_t{3})), nullptr);
    EXPECT_EQ(enumerate(Var(make<fixture::Widget>())), nullptr);
    EXPECT_EQ(enumerated(Var(String::empty())), u"");
}

TEST_F(CollectionsTest, ArraysStoreOnlyWhatTheirElementTypeHolds) {
    Ref<Array> ints = Array::make(int32(), 3);
    EXPECT_EQ(enumerated(Var(ints)), u"0,0,0,");
    ints->set(0, Var(std::int16_t{-4}));  // widened
    EXPECT_EQ(ints->at(0).kind(), Kind::Int32);
    ints->set(1, i32(9));
    ints->set(1, Var());  // none stores the zero
    EXPECT_EQ(ints->at(1).asInt32(), 0);
    const std::u16string cannot = u"Object cannot be stored in an array of this type.";
    // A 64-bit 1 would fit, but the type decides and not the value: widening is done on storing,
    // narrowing is refused.
    EXPECT_EQ(errorOf(ErrorKind::InvalidCast, [&] { ints->set(2, Var(std::int64_t{1})); }), cannot);
    EXPECT_EQ(errorOf(ErrorKind::InvalidCast, [&] { ints->set(2, str(u"1")); }), cannot);
    EXPECT_EQ(errorOf(ErrorKind::IndexOutOfRange, [&] { ints->at(3); }),
              u"Index was outside the bounds of the array.");
    errorOf(ErrorKind::IndexOutOfRange, [&] { ints->set(-1, i32(1)); });

    Ref<Array> widgets = Array::make(fixture::Widget::staticType(), 2);
    widgets->set(0, Var(make<Gadget>()));  // a derived object fits
    EXPECT_EQ(errorOf(ErrorKind::InvalidCast, [&] { widgets->set(1, str(u"x")); }), cannot);
    // The refused store left slot 1 untouched.
    EXPECT_TRUE(widgets->at(1).isNone());
    // The array holds the only reference to the gadget, so overwriting slot 0 with an empty Var
    // must destroy it.
    EXPECT_EQ(Census::alive(), 1);
    widgets->set(0, Var());
    EXPECT_EQ(Census::alive(), 0);

    // Through the bound members.
    const HostType& type = HostType::arrayOf(int32());
    const Var made = reflect::invoke(type.constructors().at(0), Var(), std::vector{i32(2)});
    EXPECT_EQ(made.runtimeType(), &type);
    // SetValue takes the value first and the index second, so this stores 7 at index 1, widened
    // from uint8.
    callNamed(type, u"SetValue", made, {Var(std::uint8_t{7}), i32(1)});
    EXPECT_EQ(callNamed(type, u"GetValue", made, {i32(1)}).asInt32(), 7);
    EXPECT_EQ(callNamed(type, u"get_Length", made, {}).asInt32(), 2);
    // A negative length is reported as an overflow, not as an argument out of range.
    EXPECT_EQ(
        errorOf(ErrorKind::Overflow,
                [&] { reflect::invoke(type.constructors().at(0), Var(), std::vector{i32(-1)}); }),
        u"Arithmetic operation resulted in an overflow.");
}

// Each element of a new struct array is its own boxed value.
TEST(Array, StructElementsAreDistinctValues) {
    Ref<Array> points = Array::make(Point::staticType(), 3);
    ASSERT_NE(points->at(0).as<Point>(), nullptr);
    EXPECT_NE(points->at(0).object(), points->at(1).object());
    // as<Point>() points into the box that the array holds, so the write changes the element
    // itself. If the elements shared one box, the next one would read 5 as well.
    points->at(0).as<Point>()->x = 5;
    EXPECT_EQ(points->at(1).as<Point>()->x, 0);
    // Storing an empty Var in a struct slot puts a box there rather than a null, and not the
    // neighbour's box.
    points->set(2, Var());
    EXPECT_NE(points->at(2).object(), nullptr);
    EXPECT_NE(points->at(2).object(), points->at(1).object());
}

TEST_F(CollectionsTest, ContainersReportTheReferencesTheyHold) {
    // Records raw pointers in the order visited, without taking references of its own.
    struct Collect final : RefVisitor {
        std::vector<Object*> seen;
        void visit(const Ref<Object>& r) override { seen.push_back(r.get()); }
    };
    Ref<Gadget> g = make<Gadget>();
    Ref<String> s = String::make(u"s");
    Ref<List> l = List::makeArrayList();
    l->add(Var(g));
    // A scalar holds no object, so the list reports two references for its three elements.
    l->add(i32(1));
    l->add(Var(s));
    Ref<Dictionary> d = Dictionary::makeHashtable();
    // The key is reported before its value, which fixes the expected order of s and g.
    d->set(Var(s), Var(g));
    d->set(i32(1), i32(2));
    Ref<Array> a = Array::make(types::object(), 2);
    // Slot 0 stays empty and reports nothing. The array reports only the list itself, not the
    // objects inside that list.
    a->set(1, Var(l));
    KeyValue kv(KeyValue::dictionaryEntryType(), i32(1), Var(d));
    const std::pair<const Object*, std::vector<Object*>> cases[] = {
        {l.get(), {g.get(), s.get()}},
        {d.get(), {s.get(), g.get()}},
        {a.get(), {l.get()}},
        {&kv, {d.get()}},
    };
    for (const auto& [container, expected] : cases) {
        Collect c;
        container->visitRefs(c);
        // Comparing whole vectors means that a missing, repeated or reordered reference fails.
        EXPECT_EQ(c.seen, expected);
    }
}

}  // namespace
}  // namespace zoka
