// The closed value format of the central behaviour's SerializeObject and
// DeserializeObject: round trips keep kinds and collection types, anything
// else is refused on writing, and bad bytes read as none with a warning,
// never a crash or a partly built value.

#include "shell/value_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "core/array.h"
#include "core/collections.h"
#include "core/date_time.h"
#include "core/exception.h"
#include "core/reflection.h"
#include "shell/host_values.h"
#include "shell/main.h"
#include "tests/shell/table_sources.h"

namespace zoka {
namespace {

using engine::LogSeverity;

// The element type the tests below use for typed lists, arrays and dictionaries.
const HostType& intType() {
    return *types::scalar(Kind::Int32);
}

Var text(std::u16string_view s) {
    return Var(String::make(std::u16string(s)));
}

// Writes and reads back in one step. A failed read is recorded without stopping the test, and the
// value it returns then goes on to the caller's own comparison.
Var roundTrip(const Var& v) {
    const valueformat::ReadResult r = valueformat::read(valueformat::write(v));
    EXPECT_TRUE(r.ok()) << r.error;
    return r.value;
}

// Values equal as the platform compares them, collections item by item.
bool same(const Var& a, const Var& b);

// The size check comes first, so b[i] stays in range. Items go back through same(), so nested
// collections are compared to any depth.
bool sameItems(const std::vector<Var>& a, const std::vector<Var>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

// Kind and runtime type are compared before anything else: a List<int> and an ArrayList with equal
// items differ, and the branches below may cast b to the type found in a without checking it.
// Entry order in dictionaries is not compared.
bool same(const Var& a, const Var& b) {
    if (a.kind() != b.kind()) return false;
    if (a.runtimeType() != b.runtimeType()) return false;
    // Floating-point values compare by bit pattern, so a NaN equals itself and -0.0 differs from
    // 0.0. An ordinary == would give the opposite answer in both cases.
    if (a.kind() == Kind::Single)
        return std::bit_cast<std::uint32_t>(a.asSingle()) ==
               std::bit_cast<std::uint32_t>(b.asSingle());
    if (a.kind() == Kind::Double)
        return std::bit_cast<std::uint64_t>(a.asDouble()) ==
               std::bit_cast<std::uint64_t>(b.asDouble());
    if (const auto* l = a.as<List>()) return sameItems(l->copyItems(), b.as<List>()->copyItems());
    if (const auto* x = a.as<Array>()) return sameItems(x->items(), b.as<Array>()->items());
    if (const auto* d = a.as<Dictionary>()) {
        const Dictionary& e = *b.as<Dictionary>();
        // Keys are unique, so equal sizes plus every key of d found in e means that the key sets
        // are the same; no second pass over e is needed.
        if (d->size() != e.size()) return false;
        bool all = true;
        d->forEach([&](const Var& key, const Var& value) {
            // The callback cannot end the walk, so `all` guards the rest: after one mismatch
            // nothing more is looked up, and get() runs only for a key that e holds.
            all = all && e.containsKey(key) && same(value, e.get(key));
        });
        return all;
    }
    return reflect::valueEquals(a, b);
}

TEST(ValueFormat, ScalarsAndTextKeepTheirKinds) {
    Decimal money = Decimal::parse(u"-1234.5600");
    // Mostly the extremes of each kind, where a wrong width or sign would show. The lone surrogate
    // has no valid UTF-8 form, so it survives only if text is kept as UTF-16 units.
    for (const Var& v :
         {Var(), Var(true), Var(false), Var(u'\uFFFF'), Var(std::int8_t{-128}),
          Var(std::uint8_t{255}), Var(std::int16_t{-32768}), Var(std::uint16_t{65535}),
          Var(std::int32_t{INT_MIN}), Var(std::uint32_t{UINT_MAX}), Var(std::int64_t{LLONG_MIN}),
          Var(std::uint64_t{ULLONG_MAX}), Var(-0.0f), Var(std::numeric_limits<double>::quiet_NaN()),
          Var(1e308), Var(money), text(u""), text(u"中文 \xD800 lone"),
          text(std::u16string(1000, u'x'))}) {
        const Var back = roundTrip(v);
        EXPECT_TRUE(same(v, back)) << reflect::textOf(v)->toUtf8();
    }
    // The decimal keeps its scale: "-1234.5600", not "-1234.56".
    EXPECT_EQ(roundTrip(Var(money)).asDecimal().toString(), u"-1234.5600");
}

// The values are built from the inside out and nested in each other: the array holds the
// hashtable, which holds the loose list, then the map, the nested list and the ints. Writing the
// array alone thus passes through six collections.
TEST(ValueFormat, CollectionsKeepTheirTypes) {
    Ref<List> ints = List::make(intType());
    ints->add(Var(std::int32_t{1}));
    ints->add(Var(std::int32_t{-2}));
    // The element type is the list type itself, so this is a list of int lists, and the type must
    // be written recursively too. Its second item is none.
    Ref<List> nested = List::make(ints->hostType());
    nested->add(Var(ints));
    nested->add(Var());
    Ref<Dictionary> map = Dictionary::make(types::string(), nested->hostType());
    map->set(text(u"b"), Var(nested));
    map->set(text(u"a"), Var());
    Ref<List> loose = List::makeArrayList();
    loose->add(Var(1.5f));
    loose->add(text(u"x"));
    loose->add(Var(map));
    Ref<Dictionary> table = Dictionary::makeHashtable();
    table->set(Var(std::int64_t{7}), Var(loose));
    table->set(text(u"k"), Var(true));
    // Slot 1 is never set, so the array also covers a gap between filled slots.
    Ref<Array> array = Array::make(types::object(), 3);
    array->set(0, Var(table));
    array->set(2, Var(true));
    Ref<Array> bytes = byteArray(std::vector<std::uint8_t>{0, 255});

    // The last two are empty: with no elements to infer from, their element type can only come
    // from the written bytes.
    for (const Var& v :
         {Var(ints), Var(nested), Var(map), Var(loose), Var(table), Var(array), Var(bytes),
          Var(List::make(types::string())), Var(Array::make(intType(), 0))}) {
        const Var back = roundTrip(v);
        EXPECT_TRUE(same(v, back)) << v.runtimeType()->debugName();
    }
    // Map order is kept.
    const Var back = roundTrip(Var(map));
    // "b" was added before "a", so sorted keys would fail here, while same() would not notice the
    // change.
    EXPECT_EQ(reflect::textOf(back.as<Dictionary>()->keyAt(0))->toUtf8(), "b");
}

// The list of dates and the dictionary with date keys are empty, so they must be refused for their
// declared types alone, not for an item met on the way.
TEST(ValueFormat, WritingRefusesEverythingElse) {
    Ref<List> self = List::makeArrayList();
    self->add(Var(self));  // reaches the depth limit instead of looping
    Ref<List> dates = List::make(DateTime::staticType());
    const Var refused[] = {Var(DateTime::make(0)), Var(dates),
                           Var::enumValue(hostEnumType(DayOfWeek{}), 1), Var(self),
                           Var(Dictionary::make(DateTime::staticType(), intType()))};
    // Each value must raise NotSupported. A write that returns is recorded as a failure and the
    // loop goes on, so one run shows all values wrongly accepted.
    for (const Var& v : refused) {
        try {
            valueformat::write(v);
            ADD_FAILURE() << "written: " << v.runtimeType()->debugName();
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::NotSupported)) << e.what();
        }
    }
    self->clear();  // breaks the cycle the test made
}

// Four letters and the version make five bytes, so a body put after them starts at offset 5. The
// offsets expected in the tests below count from the first header byte.
std::vector<std::uint8_t> header() {
    return {'Z', 'K', 'V', 'F', valueformat::kVersion};
}

std::vector<std::uint8_t> withHeader(std::initializer_list<std::uint8_t> body) {
    std::vector<std::uint8_t> out = header();
    out.reserve(out.size() + body.size());
    out.insert(out.end(), body);
    return out;
}

// Each row pairs bytes with the exact error text, offset included, so a change to the reader's
// wording or to the point where it reports shows up here.
TEST(ValueFormat, BadBytesReadAsAReasonAndNoValue) {
    struct Row {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // When bytes run out, the offset is where the missing item starts: after tag 0x07 at 5, its
    // four bytes should begin at 6, but only two follow. When an item was read and then rejected,
    // the offset is just past it: the truth value 2 sits at 6 and is reported at 7. Counts take
    // four bytes, low byte first. In the repeated key row the count fills 6 to 9, the first key 10
    // and 11, its value 12 and the second key 13 and 14, hence 15.
    const std::vector<Row> rows = {
        {{}, "the bytes are not a value of our format"},
        {{'Z', 'K', 'V', 'F'}, "the bytes are not a value of our format"},
        // The platform's own serialisation header is just foreign bytes here.
        {{0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
         "the bytes are not a value of our format"},
        {{'Z', 'K', 'V', 'F', 2, 0x00}, "unknown format version 2"},
        {header(), "the value ends early at offset 5"},
        {withHeader({0x41}), "unknown tag 0x41 at offset 5"},
        {withHeader({0x0E}), "unknown tag 0x0E at offset 5"},
        {withHeader({0x21, 0x30, 0, 0, 0, 0}), "unknown tag 0x30 at offset 6"},
        {withHeader({0x07, 1, 2}), "the value ends early at offset 6"},
        {withHeader({0x00, 0x00}), "bytes after the value at offset 6"},
        {withHeader({0x01, 2}), "a truth value other than 0 or 1 at offset 7"},
        {withHeader({0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0}),
         "a decimal with a bad sign or scale at offset 22"},
        {withHeader({0x10, 0xFF, 0xFF, 0xFF, 0xFF}),
         "a count larger than the bytes left at offset 10"},
        {withHeader({0x22, 0x00, 0x00, 0x00, 0x10}),
         "a count larger than the bytes left at offset 10"},
        // List<int> holding a text; int[] holding none.
        {withHeader({0x21, 0x07, 1, 0, 0, 0, 0x10, 0, 0, 0, 0}),
         "an element its collection cannot hold at offset 16"},
        {withHeader({0x20, 0x07, 1, 0, 0, 0, 0x00}),
         "an element its collection cannot hold at offset 12"},
        // Hashtable: a null key, then a repeated key.
        {withHeader({0x24, 1, 0, 0, 0, 0x00, 0x00}), "a null key at offset 11"},
        {withHeader({0x24, 2, 0, 0, 0, 0x01, 1, 0x00, 0x01, 1, 0x00}),
         "a repeated key at offset 15"},
    };
    for (const Row& r : rows) {
        const valueformat::ReadResult result = valueformat::read(r.bytes);
        EXPECT_EQ(result.error, r.reason);
        EXPECT_TRUE(result.value.isNone());
    }
}

TEST(ValueFormat, NestingIsBoundedBothWays) {
    // 600 lists inside each other, written by hand.
    std::vector<std::uint8_t> deep = header();
    // Each level is a list tag and a count of 1, five bytes in all, and the none pushed afterwards
    // is the innermost item. 600 levels pass the limit of 512.
    for (int i = 0; i < 600; ++i) deep.insert(deep.end(), {0x22, 1, 0, 0, 0});
    deep.push_back(0x00);
    EXPECT_NE(valueformat::read(deep).error.find("nesting deeper than 512 levels"),
              std::string::npos);
    // A type nested as deep.
    std::vector<std::uint8_t> deepType = header();
    // Each 0x21 takes the next tag as its element type, so this run is one type 600 levels deep.
    // The count of zero after it leaves no items, so only the reading of types can hit the limit.
    for (int i = 0; i < 600; ++i) deepType.push_back(0x21);
    deepType.insert(deepType.end(), {0x07, 0, 0, 0, 0});
    EXPECT_NE(valueformat::read(deepType).error.find("nesting deeper than 512 levels"),
              std::string::npos);
}

// Damages one good value in two ways: cut at every length short of the whole, then with one byte
// replaced at random.
TEST(ValueFormat, EveryCutAndFlipOfAGoodValueReadsWithoutHarm) {
    Ref<Dictionary> map = Dictionary::make(types::string(), List::typeOf(intType()));
    Ref<List> ints = List::make(intType());
    for (std::int32_t i = 0; i < 5; ++i) ints->add(Var(i * 1000));
    map->set(text(u"numbers"), Var(ints));
    map->set(text(u"none"), Var());
    const std::vector<std::uint8_t> good = valueformat::write(Var(map));
    for (std::size_t n = 0; n < good.size(); ++n) {
        const auto r = valueformat::read(std::span(good).first(n));
        EXPECT_FALSE(r.ok()) << n;
        EXPECT_TRUE(r.value.isNone());
    }
    // The fixed seed gives the same 2000 changes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        // The new byte may equal the old one, about once in 256 rounds; the value is then
        // unchanged and must simply read and write back as it was.
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        // Either refused with nothing built, or read as a value whose bytes
        // are exactly these: an accepted form is the one way to write it.
        const auto r = valueformat::read(bytes);
        if (r.ok())
            EXPECT_EQ(valueformat::write(r.value), bytes);
        else
            EXPECT_TRUE(r.value.isNone());
    }
}

// The fixture is needed for its log capture, through which the second half of the test sees the
// warning.
class MainValues : public test::TableSources {};

TEST_F(MainValues, SerializeAndDeserializeThroughMain) {
    // None and a null array stand for each other, so no bytes are made for none.
    EXPECT_EQ(Main::SerializeObject(Var()), nullptr);
    EXPECT_TRUE(Main::DeserializeObject(nullptr).isNone());
    const Ref<Array> bytes = Main::SerializeObject(text(u"kept"));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(&bytes->elementType(), types::scalar(Kind::Byte));
    EXPECT_EQ(Main::DeserializeObject(bytes.get()).as<String>()->text(), u"kept");
    // Checked before the bad bytes are read, so the single warning counted below can only come
    // from them.
    EXPECT_TRUE(logTexts(LogSeverity::Warning).empty());

    const Ref<Array> foreign = byteArray(std::vector<std::uint8_t>{'Z', 'K', 'V', 'F', 1, 0x99});
    EXPECT_TRUE(Main::DeserializeObject(foreign.get()).isNone());
    const std::vector<std::string> warnings = logTexts(LogSeverity::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The text from " at 20" onward is cut off before comparing. The earlier " at offset 5" does
    // not match that pattern and stays.
    EXPECT_EQ(warnings[0].substr(0, warnings[0].find(" at 20")),
              "DeserializeObject: unknown tag 0x99 at offset 5");
}

}  // namespace
}  // namespace zoka
