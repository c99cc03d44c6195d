// Lists and dictionaries over scalar types keep their elements as plain
// bits. Each case runs the same steps on a collection that does and on a twin
// told to keep Vars (the general storage): every step must give the same
// value, kind, bits and error text, and the content, order, room and
// enumeration failures must stay the same, including after host code stores
// a value of another kind, which makes the plain one go over to Vars.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/binder.h"
#include "core/collections.h"
#include "core/enumeration.h"
#include "core/list_ops.h"

namespace zoka {
namespace {

// A value with its kind and, for floating values, its bits (NaN and -0.0
// print like others).
std::string describe(const Var& v) {
    // The kind leads the text, so that an int 1 and a long 1 do not pass for the same value.
    std::string out = std::to_string(static_cast<int>(v.kind())) + ":";
    if (v.kind() == Kind::Double) {
        std::uint64_t bits;
        const double d = v.asDouble();
        // The bits are copied out as an integer because comparing the numbers would mislead: -0.0
        // == 0.0 holds though the bits differ, and a NaN is unequal even to itself.
        std::memcpy(&bits, &d, sizeof bits);
        out += std::to_string(bits) + ":";
    } else if (v.kind() == Kind::Single) {
        std::uint32_t bits;
        const float f = v.asSingle();
        std::memcpy(&bits, &f, sizeof bits);
        out += std::to_string(bits) + ":";
    }
    // Items of a dictionary's enumeration are pairs. Key and value are described one by one, so
    // that the kind and bits of each count, not just the text of the pair.
    if (const auto* kv = v.as<KeyValue>())
        return out + "(" + describe(kv->key()) + "," + describe(kv->value()) + ")";
    return out + reflect::textOf(v)->toUtf8();
}

// What a step gives: its value described, or its error.
std::string outcome(const std::function<Var()>& step) {
    // Only HostError becomes a result; any other exception leaves this function and fails the
    // test. The "error " prefix cannot be mistaken for a described value, which starts with the
    // number of its kind.
    try {
        return describe(step());
    } catch (const HostError& e) {
        return std::string("error ") + e.what();
    }
}

// Everything an enumeration yields, and how it ends.
std::string enumerated(const Var& collection, const std::function<void()>& during = {}) {
    std::unique_ptr<Enumerator> e = enumerate(collection);
    std::string out;
    try {
        // `during` runs after each item, so a change it makes is met by the next moveNext. The
        // items yielded before an error stay in the text, which makes the point of failure part of
        // the comparison.
        for (Var item; e->moveNext(item);) {
            out += describe(item) + ";";
            if (during) during();
        }
    } catch (const HostError& x) {
        out += std::string("error ") + x.what();
    }
    return out;
}

template <class T>
const HostType& typeOf() {
    return hostTypeFor<T>();
}

// A case needs at least two samples, since the steps use samples[0] and samples[1] by index. The
// foreign value must differ in kind from the type, or storing it would not make the list go over
// to Vars and the check for that would fail.
struct ElementCase {
    const char* name;
    const HostType& type;
    std::vector<Var> samples;  // of the element's kind; the first two differ
    Var foreign;               // of another kind, as host code may store it
};

// Foreign values can resemble a sample: byte has the int 255, and ushort has the short -1, whose
// 16 bits are those of 65535. Plain storage that compared bits and forgot the kind could then give
// another answer than the twin.
std::vector<ElementCase> elementCases() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float nanf = std::numeric_limits<float>::quiet_NaN();
    return {
        {"bool", typeOf<bool>(), {Var(true), Var(false), Var(true)}, Var(std::int32_t{1})},
        {"char",
         typeOf<char16_t>(),
         {Var(u'a'), Var(u'\xffff'), Var(u'\0')},
         Var(String::make(u"a"))},
        {"sbyte",
         typeOf<std::int8_t>(),
         {Var(std::int8_t{-128}), Var(std::int8_t{127}), Var(std::int8_t{-1})},
         Var(std::int32_t{-1})},
        {"byte",
         typeOf<std::uint8_t>(),
         {Var(std::uint8_t{255}), Var(std::uint8_t{0})},
         Var(std::int32_t{255})},
        {"short",
         typeOf<std::int16_t>(),
         {Var(std::int16_t{-32768}), Var(std::int16_t{7}), Var(std::int16_t{-1})},
         Var(std::uint16_t{7})},
        {"ushort",
         typeOf<std::uint16_t>(),
         {Var(std::uint16_t{65535}), Var(std::uint16_t{1})},
         Var(std::int16_t{-1})},
        {"int",
         typeOf<std::int32_t>(),
         {Var(std::int32_t{-1}), Var(std::int32_t{2147483647}), Var(std::int32_t{-2147483647 - 1}),
          Var(std::int32_t{0})},
         Var(std::int64_t{-1})},
        {"uint",
         typeOf<std::uint32_t>(),
         {Var(std::uint32_t{4294967295u}), Var(std::uint32_t{0})},
         Var(std::int32_t{-1})},
        {"long",
         typeOf<std::int64_t>(),
         {Var(std::int64_t{-1}), Var(std::int64_t{4294967296}),
          Var(std::numeric_limits<std::int64_t>::min())},
         Var(std::int32_t{-1})},
        {"ulong",
         typeOf<std::uint64_t>(),
         {Var(~std::uint64_t{0}), Var(std::uint64_t{1} << 32)},
         Var(std::int64_t{-1})},
        {"float", typeOf<float>(), {Var(1.5f), Var(-0.0f), Var(nanf), Var(0.0f)}, Var(1.5)},
        {"double",
         typeOf<double>(),
         {Var(0.1), Var(-0.0), Var(nan), Var(0.0), Var(-nan), Var(1e308)},
         Var(0.1f)},
    };
}

// Runs `step` on both lists and checks that they agree.
void same(List& plain, List& general, const std::string& what,
          const std::function<Var(List&)>& step) {
    // A step that throws is a result too, so both lists must fail with the same text. The checks
    // that follow then show whether a failed step left the two alike.
    EXPECT_EQ(outcome([&] { return step(plain); }), outcome([&] { return step(general); })) << what;
    EXPECT_EQ(plain.size(), general.size()) << what;
    EXPECT_EQ(plain.capacity(), general.capacity()) << what;
    // The loop stops at the shorter list, because the failed EXPECT on the sizes above does not
    // end the function.
    for (std::size_t i = 0; i < plain.size() && i < general.size(); ++i)
        EXPECT_EQ(describe(plain.item(i)), describe(general.item(i))) << what << " at " << i;
}

TEST(PlainCollections, ListsKeepScalarsPlainAndBehaveAsOverVars) {
    for (const ElementCase& c : elementCases()) {
        SCOPED_TRACE(c.name);
        Ref<List> plain = List::make(c.type);
        Ref<List> general = List::make(c.type);
        // The twin is switched while still empty, so every step below runs on its general storage.
        general->keepVars();
        // If both lists used the same storage, all comparisons below would agree without proving
        // anything, so the test stops here in that case.
        ASSERT_TRUE(plain->storesPlain());
        ASSERT_FALSE(general->storesPlain());
        const Var plainVar(plain);
        const Var generalVar(general);

        for (const Var& v : c.samples)
            same(*plain, *general, "add", [&](List& l) {
                l.add(v);
                return Var(static_cast<std::int32_t>(l.size()));
            });
        same(*plain, *general, "insert", [&](List& l) {
            l.insert(1, c.samples[1]);
            return Var();
        });
        // The step reads the element back through at, so the value returned by the list is
        // compared as well as the content.
        same(*plain, *general, "set", [&](List& l) {
            l.set(0, c.samples[1]);
            return l.at(0);
        });
        // Repeated values make the two searches differ. The samples of byte are 255 and 0, and
        // after the steps above its list is 0, 0, 0, so 0 is found first at 0 and last at 2, while
        // 255 is missing.
        for (const Var& v : c.samples) {
            same(*plain, *general, "indexOf", [&](List& l) { return Var(l.indexOf(v)); });
            same(*plain, *general, "lastIndexOf",
                 [&](List& l) { return Var(lists::lastIndexOf(l, v)); });
        }
        same(*plain, *general, "indexOf foreign",
             [&](List& l) { return Var(l.indexOf(c.foreign)); });
        // Null is no value of the element type and has no bits to compare, yet the search must
        // answer as the twin does.
        same(*plain, *general, "indexOf null", [&](List& l) { return Var(l.indexOf(Var())); });
        // Both outcomes occur across the cases. For bool the list is now false, false, false,
        // true, so true is taken out at the end; for byte it is 0, 0, 0, and 255 is not there.
        same(*plain, *general, "remove", [&](List& l) { return Var(l.remove(c.samples[0])); });
        same(*plain, *general, "remove missing", [&](List& l) { return Var(l.remove(c.foreign)); });
        // The indexes lie below the list, at its front, inside it and far past it. Insert uses
        // three times the index: at 6, the list of byte has 4 elements, so 6 is past the end,
        // while the list of int has 6, so 6 is exactly the end.
        for (std::int64_t at :
             {std::int64_t{-1}, std::int64_t{0}, std::int64_t{2}, std::int64_t{99}}) {
            same(*plain, *general, "at", [&](List& l) { return l.at(at); });
            same(*plain, *general, "set at", [&](List& l) {
                l.set(at, c.samples[0]);
                return Var();
            });
            same(*plain, *general, "insert at", [&](List& l) {
                l.insert(at * 3, c.samples[1]);
                return Var();
            });
        }
        same(*plain, *general, "removeAt", [&](List& l) {
            l.removeAt(1);
            return Var();
        });
        same(*plain, *general, "removeAt past the end", [&](List& l) {
            // The size is the first index without an element, the nearest one that is out of
            // range.
            l.removeAt(static_cast<std::int64_t>(l.size()));
            return Var();
        });
        same(*plain, *general, "reverse", [&](List& l) {
            lists::reverse(l);
            return Var();
        });
        // A list given back as the result would be described by its text alone, so the step
        // returns where element 2 is found in the range.
        same(*plain, *general, "getRange",
             [&](List& l) { return Var(lists::getRange(l, 1, 2)->indexOf(l.item(2))); });
        EXPECT_EQ(enumerated(plainVar), enumerated(generalVar));
        // Each item yielded adds another, so an enumerator that followed the growing list without
        // failing would never come to an end.
        EXPECT_EQ(enumerated(plainVar, [&] { plain->add(c.samples[0]); }),
                  enumerated(generalVar, [&] { general->add(c.samples[0]); }));
        // Overwriting keeps the size as it is. Whether it breaks an enumeration is for the twin to
        // say; the plain list has to do the same.
        EXPECT_EQ(enumerated(plainVar, [&] { plain->set(0, c.samples[1]); }),
                  enumerated(generalVar, [&] { general->set(0, c.samples[1]); }));
        // Up to here foreign values and null were only searched for or asked to be removed, never
        // stored, so they must not have cost the list its plain storage.
        EXPECT_TRUE(plain->storesPlain());

        // Host code stores a value of another kind: the list goes over to
        // Vars and gives back exactly what it was given.
        same(*plain, *general, "add foreign", [&](List& l) {
            l.add(c.foreign);
            return l.at(static_cast<std::int64_t>(l.size()) - 1);
        });
        // A single foreign element is enough to move the whole list over.
        EXPECT_FALSE(plain->storesPlain());
        same(*plain, *general, "indexOf foreign after",
             [&](List& l) { return Var(l.indexOf(c.foreign)); });
        // What is compared after clear is the size and the room; whether the list returns to plain
        // storage is not checked.
        same(*plain, *general, "clear", [&](List& l) {
            l.clear();
            return Var(static_cast<std::int32_t>(l.size()));
        });
    }
}

TEST(PlainCollections, ListRoomGrowsAsOverVars) {
    Ref<List> plain = List::make(typeOf<std::int32_t>());
    Ref<List> general = List::make(typeOf<std::int32_t>());
    general->keepVars();
    std::vector<std::size_t> plainRoom, generalRoom;
    for (std::int32_t i = 0; i < 40; ++i) {
        // Reserving in the middle of the run tests it on a list that already holds 10 elements,
        // which must survive the move to larger room.
        if (i == 10) {
            plain->reserve(25);
            general->reserve(25);
        }
        plain->add(Var(i));
        general->add(Var(i));
        plainRoom.push_back(plain->capacity());
        generalRoom.push_back(general->capacity());
    }
    EXPECT_EQ(plainRoom, generalRoom);
    EXPECT_EQ(plainRoom.front(), 1u);
    // The 50 comes from doubling: reserve gives room for 25, the 26th element outgrows it, and the
    // doubled room holds all 40.
    EXPECT_EQ(plainRoom.back(), 50u);
    // Going over to Vars keeps the room.
    plain->keepVars();
    EXPECT_EQ(plain->capacity(), 50u);
    EXPECT_EQ(describe(plain->item(39)), describe(Var(std::int32_t{39})));
}

// A case needs at least two keys, because the steps remove keys[0] and keys.back() separately and
// later write to keys[1]. With exactly two, keys[1] is also the last key, which is put back before
// that write.
struct MapCase {
    const char* name;
    const HostType& key;
    const HostType& value;
    std::vector<Var> keys;    // of the key's kind, all different but for value equality
    std::vector<Var> values;  // of the value's kind
    Var foreignKey;           // of another kind than the keys
    Var foreignValue;         // of another kind than the values
};

// The cases string,int and int,string have a scalar on one side only, and the test expects plain
// storage of them too. Null is among the values of int,string, so a missing text must be kept as a
// value like others.
std::vector<MapCase> mapCases() {
    // The keys of double,int include both zeros and NaN with either sign. They differ in bits, so
    // a table that hashed or compared raw bits could keep apart keys that the twin takes for one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Var text = Var(String::make(u"t"));
    return {
        {"int,int",
         typeOf<std::int32_t>(),
         typeOf<std::int32_t>(),
         {Var(0), Var(-1), Var(7), Var(2147483647), Var(-2147483647 - 1), Var(12)},
         {Var(1), Var(-5), Var(3)},
         Var(std::int64_t{7}),
         text},
        {"long,double",
         typeOf<std::int64_t>(),
         typeOf<double>(),
         {Var(std::int64_t{0}), Var(std::int64_t{1} << 32), Var(std::int64_t{1}),
          Var(std::int64_t{-1})},
         {Var(0.5), Var(nan), Var(-0.0)},
         Var(std::int32_t{1}),
         Var(std::int64_t{1})},
        {"double,int",
         typeOf<double>(),
         typeOf<std::int32_t>(),
         {Var(0.0), Var(-0.0), Var(nan), Var(-nan), Var(0.5), Var(1e300)},
         {Var(1), Var(2)},
         Var(0.0f),
         Var(2.0)},
        {"float,uint",
         typeOf<float>(),
         typeOf<std::uint32_t>(),
         {Var(0.0f), Var(-0.0f), Var(2.5f)},
         {Var(4294967295u), Var(0u)},
         Var(2.5),
         Var(1)},
        {"char,bool",
         typeOf<char16_t>(),
         typeOf<bool>(),
         {Var(u'a'), Var(u'b'), Var(u'\xffff')},
         {Var(true), Var(false)},
         text,
         Var(1)},
        {"bool,long",
         typeOf<bool>(),
         typeOf<std::int64_t>(),
         {Var(true), Var(false)},
         {Var(std::int64_t{-1}), Var(std::int64_t{1} << 40)},
         Var(1),
         Var(1.5)},
        {"string,int",
         types::string(),
         typeOf<std::int32_t>(),
         {Var(String::make(u"a")), Var(String::make(u"b")), Var(String::make(u""))},
         {Var(1), Var(2)},
         Var(1),
         Var(std::int16_t{1})},
        {"int,string",
         typeOf<std::int32_t>(),
         types::string(),
         {Var(3), Var(-3), Var(0)},
         {text, Var(), Var(String::make(u"u"))},
         Var(std::uint32_t{3}),
         Var(1)},
        {"ulong,sbyte",
         typeOf<std::uint64_t>(),
         typeOf<std::int8_t>(),
         {Var(~std::uint64_t{0}), Var(std::uint64_t{0})},
         {Var(std::int8_t{-1})},
         Var(-1),
         Var(-1)},
    };
}

// Runs `step` on both dictionaries and checks that they agree, slot by slot.
void same(Dictionary& plain, Dictionary& general, const std::string& what,
          const std::function<Var(Dictionary&)>& step) {
    EXPECT_EQ(outcome([&] { return step(plain); }), outcome([&] { return step(general); })) << what;
    EXPECT_EQ(plain.size(), general.size()) << what;
    // An ASSERT leaves only this helper, not the test. It keeps the loop from reading slots that
    // one of the dictionaries does not have, and the next step still runs.
    ASSERT_EQ(plain.slotCount(), general.slotCount()) << what;
    for (std::size_t i = 0; i < plain.slotCount(); ++i) {
        ASSERT_EQ(plain.usedAt(i), general.usedAt(i)) << what << " at " << i;
        // A free slot has no key or value to compare; that it is free in both was checked just
        // above.
        if (!plain.usedAt(i)) continue;
        EXPECT_EQ(describe(plain.keyAt(i)), describe(general.keyAt(i))) << what << " at " << i;
        EXPECT_EQ(describe(plain.valueAt(i)), describe(general.valueAt(i))) << what << " at " << i;
    }
}

TEST(PlainCollections, DictionariesKeepScalarsPlainAndBehaveAsOverVars) {
    for (const MapCase& c : mapCases()) {
        SCOPED_TRACE(c.name);
        Ref<Dictionary> plain = Dictionary::make(c.key, c.value);
        Ref<Dictionary> general = Dictionary::make(c.key, c.value);
        general->keepVars();
        ASSERT_TRUE(plain->storesPlain());
        ASSERT_FALSE(general->storesPlain());
        const Var plainVar(plain);
        const Var generalVar(general);
        // The index wraps around, so a case may have fewer values than keys: int,int has three,
        // and value(4) is the second, -5. With the single value of ulong,sbyte every index gives
        // the same one.
        auto value = [&c](std::size_t i) { return c.values[i % c.values.size()]; };

        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            same(*plain, *general, "set", [&](Dictionary& d) {
                d.set(c.keys[i], value(i));
                return d.get(c.keys[i]);
            });
            // The key was set just before, so add meets a duplicate. It brings the next value,
            // which differs where the case has more than one, so an overwrite by only one of the
            // two dictionaries would show in the slots.
            same(*plain, *general, "add again", [&](Dictionary& d) {
                d.add(c.keys[i], value(i + 1));
                return Var();
            });
        }
        for (const Var& k : c.keys) {
            same(*plain, *general, "get", [&](Dictionary& d) { return d.get(k); });
            same(*plain, *general, "containsKey",
                 [&](Dictionary& d) { return Var(d.containsKey(k)); });
        }
        // The values of long,double include NaN and -0.0, for which == and equality of bits
        // disagree, so a different way of comparing would show here.
        for (const Var& v : c.values)
            same(*plain, *general, "containsValue",
                 [&](Dictionary& d) { return Var(d.containsValue(v)); });
        same(*plain, *general, "get foreign", [&](Dictionary& d) { return d.get(c.foreignKey); });
        same(*plain, *general, "find foreign",
             [&](Dictionary& d) { return Var(d.find(c.foreignKey).has_value()); });
        // Mixing up kinds would take out a real entry here: int,int holds the int 7 and is asked
        // to remove the long 7.
        same(*plain, *general, "remove foreign",
             [&](Dictionary& d) { return Var(d.remove(c.foreignKey)); });
        same(*plain, *general, "get null", [&](Dictionary& d) { return d.get(Var()); });
        same(*plain, *general, "containsValue foreign",
             [&](Dictionary& d) { return Var(d.containsValue(c.foreignValue)); });
        // Removals free slots that later additions take, last freed first.
        same(*plain, *general, "remove", [&](Dictionary& d) { return Var(d.remove(c.keys[0])); });
        same(*plain, *general, "remove again",
             [&](Dictionary& d) { return Var(d.remove(c.keys[0])); });
        same(*plain, *general, "remove last",
             [&](Dictionary& d) { return Var(d.remove(c.keys.back())); });
        // The last key was removed after the first, so its slot is taken now. In int,int, 0 leaves
        // slot 0 and 12 leaves slot 5, and 0 comes back in slot 5.
        same(*plain, *general, "re-add", [&](Dictionary& d) {
            d.add(c.keys[0], value(2));
            return d.get(c.keys[0]);
        });
        same(*plain, *general, "get removed", [&](Dictionary& d) { return d.get(c.keys.back()); });
        // One slot is still free at this point, so making room has to treat it alike in both; the
        // re-add that follows shows whether they pick the same slot.
        same(*plain, *general, "reserve", [&](Dictionary& d) {
            d.reserve(40);
            return Var(static_cast<std::int32_t>(d.size()));
        });
        same(*plain, *general, "re-add last", [&](Dictionary& d) {
            d.set(c.keys.back(), value(0));
            return Var(static_cast<std::int32_t>(d.size()));
        });
        EXPECT_EQ(enumerated(plainVar), enumerated(generalVar));
        // The key is present again by now, so this replaces a value and adds no entry during the
        // enumeration.
        EXPECT_EQ(enumerated(plainVar, [&] { plain->set(c.keys[1], value(0)); }),
                  enumerated(generalVar, [&] { general->set(c.keys[1], value(0)); }));
        EXPECT_TRUE(plain->storesPlain());

        // Host code stores a key or value of another kind: the dictionary
        // goes over to Vars in the same slots.
        same(*plain, *general, "set foreign value", [&](Dictionary& d) {
            d.set(c.keys[1], c.foreignValue);
            return d.get(c.keys[1]);
        });
        same(*plain, *general, "set foreign key", [&](Dictionary& d) {
            d.set(c.foreignKey, value(1));
            return d.get(c.foreignKey);
        });
        // This comes after both foreign stores and does not tell which of them made the dictionary
        // go over; the slots were compared after each.
        EXPECT_FALSE(plain->storesPlain());
        EXPECT_EQ(enumerated(plainVar), enumerated(generalVar));
        same(*plain, *general, "clear", [&](Dictionary& d) {
            d.clear();
            return Var(static_cast<std::int32_t>(d.size()));
        });
    }
}

// The keys in enumeration order, as "k,k,...,".
std::string keyOrder(const Dictionary& d) {
    std::string out;
    // The order comes from forEach, not from an Enumerator, so the test below sees the slots in
    // both ways.
    d.forEach([&out](const Var& key, const Var&) { out += reflect::textOf(key)->toUtf8() + ","; });
    return out;
}

TEST(PlainCollections, GoingOverToVarsKeepsTheFreeSlotsAndAnEnumerationInProgress) {
    Ref<Dictionary> d = Dictionary::make(typeOf<std::int32_t>(), typeOf<std::int32_t>());
    for (std::int32_t k = 0; k < 6; ++k) d->set(Var(k), Var(k * 10));
    // Keys 0 to 5 fill the slots 0 to 5. Removing 4 and then 1 leaves slot 1 as the next to be
    // taken and slot 4 after it.
    d->remove(Var(4));
    d->remove(Var(1));
    std::unique_ptr<Enumerator> e = enumerate(Var(d));
    Var item;
    // One item is taken first, so that the storage changes while the enumerator stands in the
    // middle.
    ASSERT_TRUE(e->moveNext(item));
    EXPECT_EQ(describe(item.as<KeyValue>()->key()), describe(Var(0)));
    // This replaces the storage under a live enumerator, which must neither lose its place nor
    // take the switch for a change of content.
    d->keepVars();
    EXPECT_FALSE(d->storesPlain());
    // Nothing changed, so the enumeration goes on where it was.
    std::string rest;
    while (e->moveNext(item)) rest += reflect::textOf(item)->toUtf8() + ";";
    // The free slots 1 and 4 are skipped, and 0 was yielded before the switch.
    EXPECT_EQ(rest, "[2, 20];[3, 30];[5, 50];");
    // The slot freed last is taken first.
    d->add(Var(100), Var(1));
    // This one gets slot 4, freed earlier, so 100 and 200 stand where 1 and 4 were. Had the switch
    // lost the free slots, the new keys would come after 5.
    d->add(Var(200), Var(2));
    EXPECT_EQ(keyOrder(*d), "0,100,2,3,200,5,");
    EXPECT_EQ(describe(d->get(Var(200))), describe(Var(2)));
}

}  // namespace
}  // namespace zoka
