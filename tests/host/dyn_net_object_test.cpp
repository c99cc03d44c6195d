// DynNetObject: construction from tables and JSON, the registry, the typed
// accessors with their conversions and rename tables, masks, nested tables,
// times, text lists, "PRCMask", dumps and sorting.

#include "host/dyn_net_object.h"

#include <cmath>
#include <limits>

#include "core/number_text.h"
#include "tests/host/host_fixtures.h"

namespace zoka {
namespace {

using engine::LogSeverity;
using test::errorOf;
using test::jsonTable;
using test::str;
using test::table;
using test::text;

// Exercises one object type over a key-value table: how it is built, how typed reads convert the
// stored value, and how a registry keyed by id finds it again. Most tests store raw values through
// a table or JSON text and read them back through the accessors, often giving a default that
// differs from the expected result so that a fallback would show. Registration is seen only from
// outside: an update with the same id and class returns the registered object, and any other
// result means it was not there. Rename tables and captured log lines come from the fixture.
class DynNetObjectTest : public test::HostData {};

// Writes a null text as "<null>", so a missing text and an empty one give different results in a
// comparison.
std::string utf8(const Ref<String>& s) {
    return s ? s->toUtf8() : "<null>";
}

// ---- Construction -------------------------------------------------------------------------

TEST_F(DynNetObjectTest, ANewObjectIsEmptyAndUnregistered) {
    auto o = make<DynNetObject>();
    EXPECT_EQ(o->ClassID, 0);
    EXPECT_EQ(utf8(o->RPCNetID), "0,0");
    EXPECT_EQ(o->GetInt(u"a", -1), -1);
    DynNetObject::Delete(o);  // "0,0" is not registered: nothing happens
}

TEST_F(DynNetObjectTest, TheTableConstructorTakesTheCallersTable) {
    // The class arrives as the fraction number 7.0 and is converted to the integer 7.
    Ref<Dictionary> ht = jsonTable(uR"({"RPCNetID":"12,3456","ClassID":7.0,"Gold":10})");
    auto o = make<DynNetObject>(ht);
    EXPECT_EQ(utf8(o->RPCNetID), "12,3456");
    EXPECT_EQ(o->ClassID, 7);
    // One table: a change on either side shows on the other.
    ht->set(text(u"Gold"), Var(20.0));
    EXPECT_EQ(o->GetInt(u"Gold", 0), 20);
    // The write goes into the caller's table, which the next line reads directly.
    o->SetInt(u"Level", 3);
    EXPECT_EQ(ht->get(text(u"Level")).asInt32(), 3);
}

TEST_F(DynNetObjectTest, ATableWithoutAnIdGivesAnAbsentIdNotTheNewObjectsOne) {
    // A fresh object has the id "0,0", but one built from a table takes the id from there, and a
    // missing entry leaves it null.
    auto o = make<DynNetObject>(table({{u"ClassID", Var(2.0)}}));
    EXPECT_EQ(o->RPCNetID, nullptr);
    EXPECT_EQ(o->ClassID, 2);
    EXPECT_EQ(errorOf([] {
                  make<DynNetObject>(table({{u"RPCNetID", Var(5.0)}}));
              }),
              ErrorKind::InvalidCast);
    EXPECT_EQ(errorOf([] { make<DynNetObject>(Ref<Dictionary>()); }), ErrorKind::NullReference);
}

TEST_F(DynNetObjectTest, JsonTextThatIsNoObjectGivesAnEmptyTableAndAWarning) {
    // These cover valid JSON of another kind, broken JSON, an empty text and the null literal.
    // Each leaves an object that can be used, after exactly one warning.
    for (const char16_t* json : {u"[1,2]", u"\"text\"", u"12", u"{\"a\":", u"", u"null"}) {
        SCOPED_TRACE(utf16ToUtf8(json));
        capture_.clear();
        auto o = make<DynNetObject>(str(json));
        EXPECT_EQ(lines(LogSeverity::Warning),
                  std::vector<std::string>{"DynNetObject:Hashtable is null"});
        // Every accessor works on the empty table.
        EXPECT_EQ(o->GetInt(u"a", 4), 4);
        EXPECT_EQ(utf8(o->GetString(u"a", str(u"d"))), "d");
        EXPECT_FALSE(o->GetMask(u"m", 1, false));
        // The write makes the entry in the empty table, so the same read that gave the default
        // false now gives true.
        o->SetMask(u"m", 1, true);
        EXPECT_TRUE(o->GetMask(u"m", 1, false));
        EXPECT_EQ(utf8(o->RPCNetID), "0,0");
    }
    capture_.clear();
    // A null text takes the same path as a text that is no object, with one warning and no error.
    auto none = make<DynNetObject>(Ref<String>());
    EXPECT_EQ(lines(LogSeverity::Warning).size(), 1u);
    auto o = make<DynNetObject>(str(uR"({"RPCNetID":"1,2","Name":"x"})"));
    EXPECT_EQ(utf8(o->GetString(u"Name", {})), "x");
    EXPECT_EQ(utf8(o->RPCNetID), "0,0");  // the JSON form reads no id
}

// ---- Registry -----------------------------------------------------------------------------

TEST_F(DynNetObjectTest, AnUpdateOfTheSameIdAndClassMergesIntoTheRegisteredObject) {
    Ref<DynNetObject> first = DynNetObject::CreateOrUpdate(
        jsonTable(uR"({"RPCNetID":"9,1","ClassID":3,"Gold":100,"Name":"A"})"), true);
    ASSERT_TRUE(first);
    // The merge overwrites Gold, adds Level and leaves Name alone, because the update does not
    // mention it.
    Ref<DynNetObject> second = DynNetObject::CreateOrUpdate(
        jsonTable(uR"({"RPCNetID":"9,1","ClassID":3,"Gold":150,"Level":2})"), true);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetInt(u"Gold", 0), 150);
    EXPECT_EQ(first->GetInt(u"Level", 0), 2);
    EXPECT_EQ(utf8(first->GetString(u"Name", {})), "A");
    // The object's own table as the update merges into itself unchanged.
    Ref<Dictionary> reply = jsonTable(uR"({"RPCNetID":"9,2","ClassID":1,"Gold":5})");
    // The new object keeps `reply` as its own table, so the next call merges that table into
    // itself. It must still hold three entries with their values afterwards.
    Ref<DynNetObject> third = DynNetObject::CreateOrUpdate(reply, true);
    EXPECT_EQ(DynNetObject::CreateOrUpdate(reply, true), third);
    EXPECT_EQ(reply->size(), 3u);
    EXPECT_EQ(third->GetInt(u"Gold", 0), 5);
}

TEST_F(DynNetObjectTest, AnotherClassUnderTheSameIdReplacesTheObject) {
    Ref<DynNetObject> first =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"9,1","ClassID":3,"A":1})"), true);
    Ref<DynNetObject> other =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"9,1","ClassID":4})"), true);
    EXPECT_NE(other, first);
    // Nothing is carried over from the replaced object: A is missing in the new one, so the
    // default comes back.
    EXPECT_EQ(other->GetInt(u"A", -1), -1);
    // The registry now holds the new one: an update of class 4 merges into it.
    EXPECT_EQ(DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"9,1","ClassID":4})"), true),
              other);
    EXPECT_EQ(first->GetInt(u"A", -1), 1);  // the old object stays usable
}

TEST_F(DynNetObjectTest, WithoutCreateTheRegistryIsNeverTouched) {
    Ref<DynNetObject> registered =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"5,5","ClassID":1,"A":1})"), true);
    // With create false the result is a separate object, even though an object with the same id
    // and class is registered, and that one keeps its A of 1.
    Ref<DynNetObject> loose =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"5,5","ClassID":1,"A":2})"), false);
    EXPECT_NE(loose, registered);
    EXPECT_EQ(registered->GetInt(u"A", 0), 1);
    EXPECT_EQ(DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"5,5","ClassID":1})"), true),
              registered);
}

TEST_F(DynNetObjectTest, NoOrAnEmptyIdRegistersNothing) {
    // A missing id, an empty one and a stored none all give null instead of an object. An id of
    // the wrong kind is an error instead, as the last check shows.
    EXPECT_EQ(DynNetObject::CreateOrUpdate(jsonTable(uR"({"ClassID":1})"), true), nullptr);
    EXPECT_EQ(DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"","ClassID":1})"), true),
              nullptr);
    EXPECT_EQ(DynNetObject::CreateOrUpdate(table({{u"RPCNetID", Var()}}), true), nullptr);
    EXPECT_EQ(errorOf([] {
                  DynNetObject::CreateOrUpdate(table({{u"RPCNetID", Var(1.0)}}), true);
              }),
              ErrorKind::InvalidCast);
}

TEST_F(DynNetObjectTest, DeleteRemovesWhateverIsRegisteredUnderTheId) {
    Ref<DynNetObject> registered =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"7,7","ClassID":1})"), true);
    // Another object carrying the same id deletes the registered one.
    auto stranger = make<DynNetObject>();
    // Delete goes by the id alone. The stranger was never registered and has another class, yet it
    // removes the object held under "7,7".
    stranger->RPCNetID = str(u"7,7");
    DynNetObject::Delete(stranger);
    // A different object comes back, so the update found nothing to merge into and made a new one.
    EXPECT_NE(DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"7,7","ClassID":1})"), true),
              registered);
}

TEST_F(DynNetObjectTest, DeleteOfAnAbsentIdOrOfNoObjectIsANoOp) {
    Ref<DynNetObject> registered =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"7,7","ClassID":1})"), true);
    auto noId = make<DynNetObject>(table({}));
    ASSERT_EQ(noId->RPCNetID, nullptr);
    EXPECT_EQ(errorOf([&] { DynNetObject::Delete(noId); }), std::nullopt);
    EXPECT_EQ(errorOf([] { DynNetObject::Delete({}); }), std::nullopt);
    // Neither call may disturb other entries: the object under "7,7" is still the one found.
    EXPECT_EQ(DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"7,7","ClassID":1})"), true),
              registered);
}

TEST_F(DynNetObjectTest, ClearAllEmptiesTheRegistry) {
    Ref<DynNetObject> registered =
        DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"1,1","ClassID":1})"), true);
    DynNetObject::ClearAll();
    EXPECT_NE(DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"1,1","ClassID":1})"), true),
              registered);
}

TEST_F(DynNetObjectTest, SetDataAndCloneCopyOneLevel) {
    Ref<Dictionary> ht = jsonTable(uR"({"ClassID":5,"A":1,"Map":{"x":1}})");
    auto o = make<DynNetObject>();
    // SetData copies the top level of the table, so the later change of A in `ht` does not reach
    // the object. This differs from the constructor, which keeps the table it is given.
    o->SetData(ht);
    ht->set(text(u"A"), Var(2.0));
    EXPECT_EQ(o->GetInt(u"A", 0), 1);  // a copy of the table...
    EXPECT_EQ(o->ClassID, 0);          // ...that leaves the fields alone
    o->ClassID = 5;
    // The clone keeps the class but gets the fixed id "clone".
    Ref<DynNetObject> c = o->Clone();
    EXPECT_EQ(utf8(c->RPCNetID), "clone");
    EXPECT_EQ(c->ClassID, 5);
    // Not registered: an update under its id and class makes another object.
    EXPECT_NE(DynNetObject::CreateOrUpdate(jsonTable(uR"({"RPCNetID":"clone","ClassID":5})"), true),
              c);
    // Top-level values are separate after cloning, so the source keeps its A of 1.
    c->SetInt(u"A", 9);
    EXPECT_EQ(o->GetInt(u"A", 0), 1);
    // ...whose nested tables stay shared.
    c->SetMapObject(u"Map", u"y", Var(std::int32_t{2}));
    EXPECT_EQ(o->GetMapInt(u"Map", u"y", 0), 2);
    EXPECT_EQ(errorOf([&] { o->SetData({}); }), ErrorKind::ArgumentNull);
}

// ---- Conversions --------------------------------------------------------------------------

TEST_F(DynNetObjectTest, IntConversionRoundsHalfToEvenAndRefusesWhatIsNoInt) {
    struct Case {
        Var value;
        std::optional<std::int32_t> result;  // none: the error below
        ErrorKind error = ErrorKind::Exception;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. A text must be
    // a whole number, with blanks allowed around it, so "4.0" is a format error although the
    // number 4.0 would convert. A stored none counts as 0. Numbers just past either end of the
    // 32-bit range overflow, as does NaN.
    const Case cases[] = {
        {Var(2.5), 2},
        {Var(3.5), 4},
        {Var(-2.5), -2},
        {Var(-3.5), -4},
        {Var(2.4999), 2},
        {text(u"42"), 42},
        {text(u" -7 "), -7},
        {Var(true), 1},
        {Var(false), 0},
        {Var(), 0},
        {Var(2147483647.0), 2147483647},
        {text(u"4.0"), std::nullopt, ErrorKind::Format},
        {text(u""), std::nullopt, ErrorKind::Format},
        {Var(2147483648.0), std::nullopt, ErrorKind::Overflow},
        {Var(-2147483649.0), std::nullopt, ErrorKind::Overflow},
        {text(u"2147483648"), std::nullopt, ErrorKind::Overflow},
        {Var(std::nan("")), std::nullopt, ErrorKind::Overflow},
        {Var(table({})), std::nullopt, ErrorKind::InvalidCast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(reflect::textOf(c.value)));
        auto o = make<DynNetObject>(table({{u"v", c.value}}));
        if (c.result) {
            // The default -99 is no case's result, so a read that fell back to it would fail here.
            EXPECT_EQ(o->GetInt(u"v", -99), *c.result);
        } else {
            EXPECT_EQ(errorOf([&] { o->GetInt(u"v", 0); }), c.error);
        }
    }
}

TEST_F(DynNetObjectTest, FloatAndTextConversions) {
    auto o = make<DynNetObject>(
        jsonTable(uR"({"d":0.1,"t":"1.5","b":true,"n":null,"s":"abc","x":1,"e":"1e3"})"));
    EXPECT_EQ(o->GetFloat(u"d", 0), 0.1f);
    EXPECT_EQ(o->GetFloat(u"t", 0), 1.5f);
    // A text with an exponent is accepted for floats, unlike the plain whole-number texts needed
    // for ints.
    EXPECT_EQ(o->GetFloat(u"e", 0), 1000.0f);
    EXPECT_EQ(o->GetFloat(u"b", 0), 1.0f);
    // The key exists with a none, so the result is 0 and not the default 7. Only a missing key
    // gives the default.
    EXPECT_EQ(o->GetFloat(u"n", 7), 0.0f);
    EXPECT_EQ(o->GetFloat(u"missing", 7), 7.0f);
    EXPECT_EQ(utf8(o->GetString(u"s", {})), "abc");
    EXPECT_EQ(o->GetString(u"n", str(u"d")), nullptr);  // none is a null text, not the default
    EXPECT_EQ(utf8(o->GetString(u"missing", str(u"d"))), "d");
    // Text reads do not convert: a stored number is a cast error, not "1".
    EXPECT_EQ(errorOf([&] { o->GetString(u"x", {}); }), ErrorKind::InvalidCast);
}

TEST_F(DynNetObjectTest, SettersStoreTheirKindsAndReplace) {
    auto o = make<DynNetObject>();
    o->SetInt(u"i", 5);
    o->SetInt(u"i", 6);
    o->SetFloat(u"f", 1.25f);
    o->SetString(u"s", str(u"x"));
    o->SetObject(u"o", Var(std::uint64_t{9}));
    // The setters keep the kind they were given, so an int stays Int32 and a float stays Single
    // instead of becoming a wider number.
    EXPECT_EQ(o->GetObject(u"i", {}).kind(), Kind::Int32);
    EXPECT_EQ(o->GetInt(u"i", 0), 6);
    EXPECT_EQ(o->GetObject(u"f", {}).kind(), Kind::Single);
    EXPECT_EQ(o->GetObject(u"o", {}).kind(), Kind::UInt64);
    EXPECT_EQ(utf8(o->GetString(u"s", {})), "x");
    EXPECT_EQ(o->GetObject(u"missing", Var(std::int32_t{3})).asInt32(), 3);
}

TEST_F(DynNetObjectTest, TypedAccessorsRenameTheirKeysEachByItsOwnTable) {
    rename(RenameSection::Ints, {{u"gold", u"g"}});
    rename(RenameSection::Strings, {{u"name", u"n"}});
    rename(RenameSection::Floats, {{u"speed", u"sp"}});
    rename(RenameSection::Objects, {{u"bag", u"b"}});
    // Both "g" and "gold" are stored with different values, so the result tells which key was
    // read. The unrenamed "gold" also serves the text read, which fails on the number, and the
    // mask read at the end, where 1 has bit 0 set.
    auto o = make<DynNetObject>(jsonTable(uR"({"g":10,"gold":1,"n":"Ann","sp":1.5,"b":"B"})"));
    EXPECT_EQ(o->GetInt(u"gold", 0), 10);
    EXPECT_EQ(utf8(o->GetString(u"name", {})), "Ann");
    EXPECT_EQ(o->GetFloat(u"speed", 0), 1.5f);
    EXPECT_EQ(utf8(reflect::textOf(o->GetObject(u"bag", {}))), "B");
    // Each kind has its own table: "gold" as a text is not renamed.
    EXPECT_EQ(errorOf([&] { o->GetString(u"gold", {}); }), ErrorKind::InvalidCast);
    o->SetInt(u"gold", 11);
    // The setter renames as well: "gold" was written under "g", a key that has no rename of its
    // own.
    EXPECT_EQ(o->GetInt(u"g", 0), 11);
    // The mask operations take their key as it is.
    EXPECT_TRUE(o->GetMask(u"gold", 0, false));
}

// ---- Masks --------------------------------------------------------------------------------

TEST_F(DynNetObjectTest, MaskBitsAreTakenAsThePlatformMasksShiftCounts) {
    struct Case {
        std::int32_t bit;
        std::uint32_t mask32;
        std::uint64_t mask64;
    };
    // The bit number is reduced by & 31 for the 32-bit mask and by & 63 for the 64-bit one. So 33
    // is bit 1 in the first and bit 33 in the second, while -1 becomes bit 31 and bit 63. For -32
    // the results are bit 0 and bit 32.
    const Case cases[] = {
        {0, 0x1u, 0x1u},
        {3, 0x8u, 0x8u},
        {31, 0x80000000u, 0x80000000u},
        {32, 0x1u, 0x100000000u},
        {33, 0x2u, 0x200000000u},
        {63, 0x80000000u, 0x8000000000000000u},
        {64, 0x1u, 0x1u},
        {-1, 0x80000000u, 0x8000000000000000u},
        {-32, 0x1u, 0x100000000u},
        {std::numeric_limits<std::int32_t>::min(), 0x1u, 0x1u},
        {std::numeric_limits<std::int32_t>::max(), 0x80000000u, 0x8000000000000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        auto o = make<DynNetObject>();
        o->SetMask(u"m", c.bit, true);
        o->SetMask64(u"w", c.bit, true);
        // Mask writes store an unsigned value of the mask's own width.
        EXPECT_EQ(o->GetObject(u"m", {}).kind(), Kind::UInt32);
        EXPECT_EQ(o->GetObject(u"m", {}).asUnsigned(), c.mask32);
        EXPECT_EQ(o->GetObject(u"w", {}).kind(), Kind::UInt64);
        EXPECT_EQ(o->GetObject(u"w", {}).asUnsigned(), c.mask64);
        EXPECT_TRUE(o->GetMask(u"m", c.bit, false));
        EXPECT_TRUE(o->GetMask64(u"w", c.bit, false));
        o->SetMask(u"m", c.bit, false);
        o->SetMask64(u"w", c.bit, false);
        // Clearing the last bit leaves an entry holding 0; it does not remove the key.
        EXPECT_EQ(o->GetObject(u"m", {}).asUnsigned(), 0u);
        EXPECT_EQ(o->GetObject(u"w", {}).asUnsigned(), 0u);
    }
}

TEST_F(DynNetObjectTest, MaskReadsAndWritesOnStoredValues) {
    auto o = make<DynNetObject>(jsonTable(uR"({"m":6,"neg":-1})"));
    // The stored 6 is binary 110, so bits 1 and 2 are set and bit 0 is not. The defaults here are
    // the opposite of the expected answers.
    EXPECT_TRUE(o->GetMask(u"m", 1, false));
    EXPECT_FALSE(o->GetMask(u"m", 0, true));
    EXPECT_TRUE(o->GetMask(u"m", 33, false));  // 33 & 31 = 1
    EXPECT_TRUE(o->GetMask(u"missing", 5, true));
    // Setting bit 0 gives 6 | 1 = 7. Clearing bit 1 then gives 7 & ~2 = 5.
    o->SetMask(u"m", 0, true);
    EXPECT_EQ(o->GetObject(u"m", {}).asUnsigned(), 7u);
    o->SetMask(u"m", 1, false);
    EXPECT_EQ(o->GetObject(u"m", {}).asUnsigned(), 5u);
    // Clearing a bit of a missing key makes no entry; setting one makes 0x8.
    o->SetMask(u"new", 3, false);
    EXPECT_TRUE(o->GetObject(u"new", Var(std::int32_t{-1})).asInt32() == -1);
    o->SetMask(u"new", 3, true);
    EXPECT_EQ(o->GetObject(u"new", {}).asUnsigned(), 0x00000008u);
    // A negative number is no unsigned value.
    EXPECT_EQ(errorOf([&] { o->GetMask(u"neg", 0, false); }), ErrorKind::Overflow);
}

TEST_F(DynNetObjectTest, ExtendedMasksSpreadOverWordsOf63Bits) {
    struct Case {
        std::int32_t bit;
        const char16_t* entry;
        std::uint64_t word;
    };
    // The entry name is the key followed by bit / 63 + 1, and the place in that word is bit % 63.
    // So 62 is the last place used in "m1", 63 starts "m2", and 125 = 63 + 62 ends "m2".
    const Case cases[] = {
        {0, u"m1", 0x1u},
        {62, u"m1", 0x4000000000000000u},
        {63, u"m2", 0x1u},
        {125, u"m2", 0x4000000000000000u},
        {126, u"m3", 0x1u},
        {-1, u"m1", 0x8000000000000000u},  // -1 / 63 = 0, -1 % 63 = -1, & 63 = 63
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        auto o = make<DynNetObject>();
        o->SetMaskEx(u"m", c.bit, true);
        EXPECT_EQ(o->GetObject(c.entry, {}).asUnsigned(), c.word);
        EXPECT_TRUE(o->GetMaskEx(u"m", c.bit, false));
        // The next bit must read as clear. For 62 that is bit 63, in the entry "m2" that was never
        // made, so the default false comes back.
        EXPECT_FALSE(o->GetMaskEx(u"m", c.bit + 1, false));
    }
    auto o = make<DynNetObject>();
    // Bit 200 falls in the fourth word, since 200 / 63 = 3. That entry does not exist, so the
    // default is returned.
    EXPECT_TRUE(o->GetMaskEx(u"m", 200, true));
}

// ---- Nested tables ------------------------------------------------------------------------

TEST_F(DynNetObjectTest, NestedTablesByTextAndIntKeys) {
    auto o = make<DynNetObject>(jsonTable(uR"({"items":{"3":5,"a":"x","nul":null},"s":"t"})"));
    EXPECT_EQ(o->GetMapInt(u"items", u"3", 0), 5);
    EXPECT_EQ(o->GetMapInt(u"items", u"4", -1), -1);
    EXPECT_EQ(utf8(o->GetMapString(u"items", u"a", {})), "x");
    EXPECT_EQ(utf8(o->GetMapString(u"items", u"3", {})), "5");  // any value's text
    // For a stored none the text read gives the default, while the object read on the next line
    // returns the none itself.
    EXPECT_EQ(utf8(o->GetMapString(u"items", u"nul", str(u"d"))), "d");
    EXPECT_TRUE(o->GetMapObject(u"items", u"nul", Var(std::int32_t{1})).isNone());
    // A missing outer table is no error: the read gives the default, as it does for a missing
    // inner key.
    EXPECT_EQ(o->GetMapObject(u"none", u"a", Var(std::int32_t{1})).asInt32(), 1);
    EXPECT_TRUE(o->getBoolMapInKey(u"items", u"3"));
    // The key is present but holds none, which counts as not there.
    EXPECT_FALSE(o->getBoolMapInKey(u"items", u"nul"));
    // The outer entry "s" holds a text and no table. Reading fails with a cast error, and the
    // write below fails the same way instead of replacing the text.
    EXPECT_EQ(errorOf([&] { o->GetMapObject(u"s", u"a", {}); }), ErrorKind::InvalidCast);
    EXPECT_EQ(errorOf([&] { o->SetMapObject(u"s", u"a", {}); }), ErrorKind::InvalidCast);
}

TEST_F(DynNetObjectTest, SetMapObjectMakesTheNestedTableWhenMissingOrEmpty) {
    // The outer key exists here with a none in it, which must be treated like a missing key when a
    // nested value is set.
    auto o = make<DynNetObject>(table({{u"empty", Var()}}));
    o->SetMapObject(u"empty", u"k", Var(std::int32_t{1}));
    o->SetMapObject(u"fresh", u"k", Var(std::int32_t{2}));
    // The second write must go into the table made by the first one. A new table each time would
    // lose "k".
    o->SetMapObject(u"fresh", u"j", Var(std::int32_t{3}));
    o->SetMapString(u"fresh", u"k", str(u"t"));
    EXPECT_EQ(o->GetMapInt(u"empty", u"k", 0), 1);
    EXPECT_EQ(utf8(o->GetMapString(u"fresh", u"k", {})), "t");
    EXPECT_EQ(o->GetMapInt(u"fresh", u"j", 0), 3);
    auto* nested = o->GetObject(u"empty", {}).as<Dictionary>();
    ASSERT_NE(nested, nullptr);
    // The nested table made on demand is a hashtable and holds only the one entry that was set.
    EXPECT_TRUE(nested->isHashtable());
    EXPECT_EQ(nested->size(), 1u);
}

TEST_F(DynNetObjectTest, NestedIntKeysPassTheMapTablesAndTimesPassBoth) {
    rename(RenameSection::MapInts, {{u"hero", u"h"}, {u"t", u"tm"}});
    // A time read goes through two tables in turn: "cd" becomes "t" here, and "t" becomes "tm" in
    // the map-int table above. The test therefore stores its value under "tm".
    rename(RenameSection::MapTimes, {{u"cd", u"t"}});
    auto o = make<DynNetObject>();
    // The int setter renames the outer key, so the value lands under "h", where the next line
    // finds it.
    o->SetMapInt(u"hero", u"1", 4);
    EXPECT_EQ(o->GetMapInt(u"h", u"1", 0), 4);
    EXPECT_TRUE(o->getBoolMapInKey(u"hero", u"1"));
    // GetMapTimeLeft("cd"): the map-time table gives "t", GetMapInt's table "tm".
    o->SetMapObject(u"tm", u"1", Var(std::int32_t{0}));
    EXPECT_EQ(o->GetMapTimeLeft(u"cd", u"1", -5), -5);  // a stored 0 gives the default
    // "tm" has no entry "2", so this default comes from a missing key, not from a stored 0 as in
    // the check before.
    EXPECT_EQ(o->GetMapTimeLeft(u"cd", u"2", -6), -6);
}

// ---- Times --------------------------------------------------------------------------------

// The Unix time that the server clock shows `seconds` from now.
std::uint32_t serverTimeIn(std::int64_t seconds) {
    // Takes the server offset off the local time and counts whole seconds since the Unix epoch.
    // The division drops the fraction, which is why the callers below allow one second of
    // difference.
    const std::int64_t now = (GlobalData::LocalNowTicks() - GlobalData::kUnixEpochTicks -
                              GlobalData::serviceTimeDiff.load()) /
                             GlobalData::kTicksPerSecond;
    return static_cast<std::uint32_t>(now - 28800 + seconds);
}

TEST_F(DynNetObjectTest, TimeLeftCountsWholeSecondsOnTheServerClock) {
    auto o = make<DynNetObject>();
    o->SetObject(u"ahead", Var(static_cast<double>(serverTimeIn(90))));
    o->SetObject(u"past", Var(static_cast<double>(serverTimeIn(-90))));
    const std::int32_t left = o->GetTimeLeft(u"ahead", 0);
    // The clock is read once to build the stored time and again by GetTimeLeft. If a second passes
    // in between, 90 becomes 89.
    EXPECT_TRUE(left == 90 || left == 89) << left;
    // A time already past gives a negative count, not 0 and not the default.
    EXPECT_LT(o->GetTimeLeft(u"past", 0), -88);
    EXPECT_EQ(o->GetTimeLeft(u"missing", 12), 12);
    // Nested: the stored time under key2.
    o->SetMapObject(u"cd", u"7", Var(static_cast<std::int32_t>(serverTimeIn(30))));
    // The nested time is stored as a signed int this time, not as a fraction number, and must give
    // the same kind of count.
    const std::int32_t nested = o->GetMapTimeLeft(u"cd", u"7", 0);
    EXPECT_TRUE(nested == 30 || nested == 29) << nested;
}

TEST_F(DynNetObjectTest, DateTimeOfAStoredTimeAndNowWhenMissing) {
    auto o = make<DynNetObject>(jsonTable(uR"({"t":0})"));
    Ref<DateTime> d = o->GetDateTime(u"t");
    EXPECT_EQ(d->ticks(), GlobalData::UnixTimeToDateTime(0));
    EXPECT_EQ(d->kind(), dates::DateKind::Local);
    // Readings taken before and after the call enclose it, so the result for a missing key must be
    // the current time, without relying on a tolerance.
    const std::int64_t before = DateTime::now()->ticks();
    const std::int64_t missing = o->GetDateTime(u"missing")->ticks();
    EXPECT_GE(missing, before);
    EXPECT_LE(missing, DateTime::now()->ticks());
}

// ---- Text lists and "PRCMask" -------------------------------------------------------------

std::string dictionaryText(const Ref<Dictionary>& d) {
    // Reads both sides as integers, so a dictionary holding the pieces as texts would not pass.
    // Pairs come out in the dictionary's own order, each followed by a blank.
    std::string out;
    d->forEach([&out](const Var& key, const Var& value) {
        out += std::to_string(key.asInt32()) + ":" + std::to_string(value.asInt32()) + " ";
    });
    return out;
}

std::string listText(const Ref<List>& l) {
    std::string out;
    // Each number is followed by a blank, so an empty list gives an empty string.
    for (const Var& v : l->copyItems()) out += std::to_string(v.asInt32()) + " ";
    return out;
}

TEST_F(DynNetObjectTest, DictionaryTextKeepsTheFirstPairOfAKeyAndSkipsOtherPieces) {
    struct Case {
        const char16_t* text;
        const char* pairs;  // null: a format error
    };
    // Blanks separate the pieces and a comma splits each piece. Pieces without exactly two parts
    // are skipped, such as "7" or "1,2,3". "1," does have two parts, and the empty second one is a
    // format error. In "1,2 1,3" the key 1 keeps its first value 2.
    const Case cases[] = {
        {u"1,2 1,3 4,5", "1:2 4:5 "},
        {u"1,2,3", ""},
        {u"", ""},
        {u"1,2  3,4", "1:2 3:4 "},
        {u"7 8,9", "8:9 "},
        {u"-1,+2", "-1:2 "},
        {u"1,", nullptr},
        {u"a,1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        auto o = make<DynNetObject>(table({{u"d", text(c.text)}}));
        if (c.pairs)
            EXPECT_EQ(dictionaryText(o->getDictionary(u"d", {})), c.pairs);
        else
            EXPECT_EQ(errorOf([&] { o->getDictionary(u"d", {}); }), ErrorKind::Format);
    }
    auto o = make<DynNetObject>();
    // The default is a text in the same form and is parsed like a stored one. A null default gives
    // an empty dictionary.
    EXPECT_EQ(dictionaryText(o->getDictionary(u"missing", str(u"2,3"))), "2:3 ");
    EXPECT_EQ(dictionaryText(o->getDictionary(u"missing", {})), "");
}

TEST_F(DynNetObjectTest, IntListText) {
    auto o = make<DynNetObject>(
        jsonTable(uR"({"l":"1,2,-3","e":"","gap":"1,,2","end":"1,","one":"5"})"));
    EXPECT_EQ(listText(o->getList(u"l", {})), "1 2 -3 ");
    // An empty text is an empty list, though an empty piece inside a list, as in "1,,2" or "1,",
    // is a format error.
    EXPECT_EQ(listText(o->getList(u"e", {})), "");
    EXPECT_EQ(listText(o->getList(u"one", {})), "5 ");
    EXPECT_EQ(listText(o->getList(u"missing", str(u"4,4"))), "4 4 ");
    EXPECT_EQ(errorOf([&] { o->getList(u"gap", {}); }), ErrorKind::Format);
    EXPECT_EQ(errorOf([&] { o->getList(u"end", {}); }), ErrorKind::Format);
}

TEST_F(DynNetObjectTest, PrcMaskPiecesCompareAsText) {
    struct Case {
        const char16_t* text;
        std::int32_t mask;
        bool has;
    };
    // Whole pieces are compared as text with the number written out. So " 7" and "07" do not match
    // 7, 1 is not found inside "17", and an empty text does not contain 0.
    const Case cases[] = {
        {u"17,7", 7, true},  {u"17, 7", 7, false}, {u"17,7", 1, false}, {u"7", 7, true},
        {u"-3,4", -3, true}, {u"07", 7, false},    {u"", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        auto o = make<DynNetObject>(table({{u"PRCMask", text(c.text)}}));
        EXPECT_EQ(o->HasPRCMask(c.mask), c.has);
    }
    auto o = make<DynNetObject>(table({{u"PRCMask", text(u"17,7")}}));
    // The list form parses its pieces to integers, unlike the comparison above, so the two can
    // disagree on "17, 7".
    EXPECT_EQ(listText(o->GetPRCMaskList()), "17 7 ");
    auto spaced = make<DynNetObject>(table({{u"PRCMask", text(u"17, 7")}}));
    EXPECT_EQ(listText(spaced->GetPRCMaskList()), "17 7 ");  // int parsing allows blanks
    auto none = make<DynNetObject>();
    // There is no default for this key: a missing entry is an error in both methods, and a stored
    // number is a cast error.
    EXPECT_EQ(errorOf([&] { none->HasPRCMask(1); }), ErrorKind::NullReference);
    EXPECT_EQ(errorOf([&] { none->GetPRCMaskList(); }), ErrorKind::NullReference);
    auto number = make<DynNetObject>(table({{u"PRCMask", Var(1.0)}}));
    EXPECT_EQ(errorOf([&] { number->HasPRCMask(1); }), ErrorKind::InvalidCast);
}

// ---- Dump and sorting ---------------------------------------------------------------------

TEST_F(DynNetObjectTest, DumpWritesOneLineAtTheLevelAsked) {
    auto o = make<DynNetObject>();
    o->SetInt(u"i", 3);
    o->SetString(u"s", str(u"x"));
    o->SetObject(u"n", Var());
    // The typed readers turn the default text into a real list, and on the next line into a
    // dictionary, so the dump has to write containers and not texts.
    o->SetObject(u"l", Var(o->getList(u"missing", str(u"1,2,3"))));
    o->SetObject(u"d", Var(o->getDictionary(u"missing", str(u"1,2 3,4"))));
    o->SetFloat(u"f", 0.5f);
    o->Dump(0);
    o->Dump(1);
    o->Dump(2);
    o->Dump(-1);
    // Entries appear in the order they were set. A none leaves nothing after the equals sign, list
    // items are joined by commas, and dictionary pairs by blanks.
    const std::string line = "[i=3][s=x][n=][l=1,2,3][d=1,2 3,4][f=0.5]";
    EXPECT_EQ(lines(LogSeverity::Information), std::vector<std::string>{line});
    EXPECT_EQ(lines(LogSeverity::Warning), std::vector<std::string>{line});
    // Level 0 is information and 1 a warning. Both 2 and -1 went to the error log, which therefore
    // holds the line twice.
    EXPECT_EQ(lines(LogSeverity::Error), (std::vector<std::string>{line, line}));
}

TEST_F(DynNetObjectTest, SortingBySortNameBothWays) {
    Ref<List> list = List::make(DynNetObject::staticType());
    // The names come in mixed order, with "b" and "B" differing only in case to fix how such a
    // pair is ordered.
    for (const char16_t* name : {u"0103", u"0001", u"0020", u"b", u"B", u"a"}) {
        auto o = make<DynNetObject>();
        o->SetString(u"SortName", str(name));
        list->add(Var(o));
    }
    auto names = [&] {
        std::string out;
        for (const Var& v : list->copyItems())
            out += utf8(v.as<DynNetObject>()->GetString(u"SortName", {})) + " ";
        return out;
    };
    DynNetObject::SortListByNameASC(list);
    // This is not an order by character code, which would put "B" before "a". Letters sort
    // alphabetically first, and the lower case form of the same letter comes before the upper case
    // one.
    EXPECT_EQ(names(), "0001 0020 0103 a b B ");
    DynNetObject::SortListByNameDESC(list);
    // The descending order is the exact reverse, the pair "B" and "b" included.
    EXPECT_EQ(names(), "B b a 0103 0020 0001 ");
    // A name that is no text fails the sort as a comparer failure does.
    list->at(0).as<DynNetObject>()->SetObject(u"SortName", Var(1.0));
    // The caller sees InvalidOperation, not the InvalidCast that GetString gives for a stored
    // number.
    EXPECT_EQ(errorOf([&] { DynNetObject::SortListByNameASC(list); }), ErrorKind::InvalidOperation);
}

}  // namespace
}  // namespace zoka
