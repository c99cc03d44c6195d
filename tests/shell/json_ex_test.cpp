#include "shell/json_ex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/array.h"
#include "core/collections.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/utf.h"
#include "tests/support/comma_locale.h"

namespace zoka {
namespace {

// A value tree as text that names each kind: {k:v} Hashtable, int[..]
// List<int>, [..] ArrayList, "s" String, numbers as their double text.
std::string dump(const Var& v) {
    if (v.isNone()) return "null";
    if (v.kind() == Kind::Bool) return v.asBool() ? "true" : "false";
    if (v.kind() == Kind::Double) return utf16ToUtf8(formatDouble(v.asDouble()));
    if (v.kind() == Kind::Int32) return std::to_string(v.asInt32());
    if (auto* s = v.as<String>()) return "\"" + s->toUtf8() + "\"";
    if (auto* d = v.as<Dictionary>()) {
        std::string out = d->isHashtable() ? "{" : "dict{";
        bool first = true;
        for (std::size_t i = 0; i < d->map().slotCount(); ++i) {
            const auto& slot = d->map().slot(i);
            if (!slot.used) continue;
            out += (first ? "" : ",") + dump(slot.key) + ":" + dump(slot.value);
            first = false;
        }
        return out + "}";
    }
    if (auto* l = v.as<List>()) {
        std::string out = &l->hostType() == &List::arrayListType() ? "[" : "int[";
        for (std::size_t i = 0; i < l->size(); ++i) out += (i ? "," : "") + dump(l->items()[i]);
        return out + "]";
    }
    return "?";
}

std::string decoded(std::u16string_view text) {
    const JsonEx::Result r = JsonEx::read(text);
    return r.ok() ? dump(r.value) : "fail@" + std::to_string(r.errorIndex);
}

Var decodeText(std::u16string_view text) {
    return JsonEx::decode(String::make(std::u16string(text)));
}

TEST(JsonRead, ValueKindsAndShapes) {
    struct Case {
        std::u16string text;
        std::string tree;
    };
    const Case cases[] = {
        {u"{\"a\":1,\"b\":\"x\",\"c\":true,\"d\":false,\"e\":null}",
         "{\"a\":1,\"b\":\"x\",\"c\":true,\"d\":false,\"e\":null}"},
        {u"[1,2.5,3]", "int[1,2,3]"},  // 2.5 goes to the even neighbour
        {u"[0.5,1.5,-2.5]", "int[0,2,-2]"},
        {u"[1,\"a\",2]", "[\"a\"]"},  // numbers leave a mixed array
        {u"[]", "int[]"},
        {u"[1,null]", "[null]"},
        {u"{\"a\":1,\"a\":2}", "{\"a\":2}"},  // the last value of a repeated key
        {u"{,}", "{}"},
        {u"{\"a\":1\"b\":2,,}", "{\"a\":1,\"b\":2}"},  // missing, repeated and trailing commas
        {u"{1\":1}", "{\"\":1}"},                      // a key's first character is stepped over
        {u"{x\":1}", "fail@1"},                        // unless it is no token at all
        {u"-12.5e1", "-125"},
        {u"123456789012345678", "1.23456789012346E+17"},
        {u"1e-400", "0"},
        {u"{\"a\":\t[\r\n{\"b\":[[]]}]}", "{\"a\":[{\"b\":[int[]]}]}"},
        {u"\"tail\"xyz", "\"tail\""},  // text after the first value is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        EXPECT_EQ(decoded(c.text), c.tree);
    }
}

TEST(JsonRead, StringEscapes) {
    struct Case {
        std::u16string text;
        std::u16string value;
    };
    const Case cases[] = {
        {u"\"a\\\"b\\/c\\\\d\"", u"a\"b/c\\d"},
        {u"\"\\b\\f\\n\\r\\t\"", u"\b\f\n\r\t"},
        {u"\"\\u00e9\\u4E2D\"", u"\u00e9\u4e2d"},
        {u"\"\\ud83d\\ude00\"", u"\U0001F600"},  // an escaped pair stays a pair
        {u"\"\\ud83dx\"", u"\uFFFDx"},           // lone halves read as U+FFFD
        {u"\"\\ude00\\ud83d\"", u"\uFFFD\uFFFD"},
        {u"\"a\\qb\"", u"ab"},  // an unknown escape drops both characters
        {u"\"raw\ttab\x01\"", u"raw\ttab\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        const JsonEx::Result r = JsonEx::read(c.text);
        ASSERT_TRUE(r.ok());
        ASSERT_NE(r.value.as<String>(), nullptr);
        EXPECT_EQ(r.value.as<String>()->text(), c.value);
    }
}

TEST(JsonRead, FailuresAnywhereGiveNothingAndTheirIndex) {
    struct Case {
        std::u16string text;
        std::int32_t index;
    };
    const Case cases[] = {
        {u"", 0},
        {u"tru", 0},
        {u"True", 0},
        {u"\ttrue", -1},
        {u"{\"a\": 1}", 5},  // a blank is not whitespace: the value fails there
        {u"{\"a\":1", 6},    // the object never closes
        {u"[1,2", 4},
        {u"\"abc", 4},  // the string never closes
        {u"\"ab\\", 4},
        {u"\"\\u12\"", 3},              // fewer than four digits
        {u"{\"a\":[1,{\"b\":}]}", 13},  // nested failures fail the decode too
        {u"{\"a\"1}", 4},               // no colon
        {u"[1,]]", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        const JsonEx::Result r = JsonEx::read(c.text);
        EXPECT_EQ(r.errorIndex, c.index);
        if (!r.ok()) {
            EXPECT_TRUE(r.value.isNone());
        }
    }
}

TEST(JsonRead, BadNumbersAndEscapesRaiseWithTheirIndexRecorded) {
    struct Case {
        std::u16string text;
        ErrorKind kind;
        std::int32_t index;
    };
    const Case cases[] = {
        {u"[1,-]", ErrorKind::Format, 3},
        {u"{\"a\":1e}", ErrorKind::Format, 5},
        {u"1-2", ErrorKind::Format, 0},
        {u"\"\\u00zz\"", ErrorKind::Format, 3},
        {u"[2147483648]", ErrorKind::Overflow, 1},
        {u"1e400", ErrorKind::Overflow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        try {
            (void)decodeText(c.text);
            ADD_FAILURE() << "no error";
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(c.kind)) << e.what();
        }
        EXPECT_FALSE(JsonEx::lastDecodeSuccessful());
        EXPECT_EQ(JsonEx::getLastErrorIndex(), c.index);
    }
}

TEST(JsonRead, ArrayNumbersAtTheEdgesOfTheIntegerRange) {
    EXPECT_EQ(decoded(u"[2147483647,-2147483648,-2147483648.5]"),
              "int[2147483647,-2147483648,-2147483648]");
    EXPECT_THROW((void)JsonEx::read(u"[2147483647.5]"), HostError);
}

TEST(JsonRead, NestingDeeperThanTheLimitFails) {
    const auto nested = [](int depth) {
        return std::u16string(static_cast<std::size_t>(depth), u'[') +
               std::u16string(static_cast<std::size_t>(depth), u']');
    };
    EXPECT_TRUE(JsonEx::read(nested(JsonEx::kMaxDepth)).ok());
    EXPECT_EQ(JsonEx::read(nested(JsonEx::kMaxDepth + 1)).errorIndex, JsonEx::kMaxDepth);
    EXPECT_FALSE(JsonEx::read(nested(200000)).ok());
    std::u16string objects;
    for (int i = 0; i < 100000; ++i) objects += u"{\"a\":";
    EXPECT_FALSE(JsonEx::read(objects).ok());
}

TEST(JsonDecode, RecordsTheLastDecodeAndItsErrorContext) {
    (void)decodeText(u"{\"a\":1}");
    EXPECT_TRUE(JsonEx::lastDecodeSuccessful());
    EXPECT_EQ(JsonEx::getLastErrorIndex(), -1);
    EXPECT_EQ(JsonEx::getLastErrorContext(), u"");

    EXPECT_TRUE(decodeText(u"tru").isNone());
    EXPECT_FALSE(JsonEx::lastDecodeSuccessful());
    EXPECT_EQ(JsonEx::getLastErrorIndex(), 0);
    EXPECT_EQ(JsonEx::getLastErrorContext(), u"tru");

    (void)decodeText(u"True and a long tail of text");
    EXPECT_EQ(JsonEx::getLastErrorContext(), u"True and a long ");  // 16 units from 0

    (void)decodeText(u"{\"key\":\"value\",\"k2\": 12345678901234567890}");
    EXPECT_EQ(JsonEx::getLastErrorIndex(), 20);
    EXPECT_EQ(JsonEx::getLastErrorContext(), u"\"k2\": 123456789012345");

    // A top-level object that fails reports the failure, not success.
    EXPECT_TRUE(decodeText(u"{\"a\":1").isNone());
    EXPECT_FALSE(JsonEx::lastDecodeSuccessful());

    // A null text changes nothing but the text.
    EXPECT_TRUE(JsonEx::decode(nullptr).isNone());
    EXPECT_EQ(JsonEx::getLastErrorIndex(), 6);
    EXPECT_EQ(JsonEx::getLastErrorContext(), u"");
}

TEST(JsonWrite, ValueKinds) {
    Ref<Dictionary> table = Dictionary::makeHashtable();
    table->set(Var(String::make(u"n")), Var(12.0));
    table->set(Var(std::int32_t{7}), Var(true));
    Ref<List> list = List::makeArrayList();
    list->add(Var());
    list->add(Var(String::make(u"s")));
    list->add(Var(table));
    Ref<Array> texts = Array::make(types::string(), 2);
    texts->set(0, Var(String::make(u"a")));
    texts->set(1, Var(String::make(u"b")));
    Ref<Dictionary> textMap = Dictionary::make(types::string(), types::string());
    textMap->set(Var(String::make(u"k")), Var(String::make(u"v")));

    struct Case {
        Var value;
        std::u16string text;
    };
    const Case cases[] = {
        {Var(), u"null"},
        {Var(list), u"[null,\"s\",{\"n\":12,\"7\":true}]"},
        {Var(texts), u"[\"a\",\"b\"]"},
        {Var(textMap), u"{\"k\":\"v\"}"},
        {Var(char16_t{u'q'}), u"\"q\""},
        {Var(false), u"false"},
        {Var(std::uint8_t{200}), u"200"},
        {Var(std::int64_t{-3}), u"-3"},
        {Var(2.5f), u"2.5"},
        {Var(0.1), u"0.1"},
        {Var(1e15), u"1E+15"},
        {Var(999999999999999.0), u"999999999999999"},
        {Var(-0.0), u"0"},
        {Var(std::int64_t{9007199254740993}), u"9.00719925474099E+15"},  // through a double
        {Var(std::uint64_t{18446744073709551615u}), u"1.84467440737096E+19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        const std::optional<std::u16string> text = JsonEx::write(c.value);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.text);
    }
}

TEST(JsonWrite, StringForms) {
    EXPECT_EQ(JsonEx::write(Var(String::make(u"\"\\/\b\t\n\f\r~\x7f\u00e9\U0001F600\x01"))),
              u"\"\\\"\\\\/\\b\\t\\n\\f\\r~\\u007f\\u00e9\\ud83d\\ude00\\u0001\"");
}

TEST(JsonWrite, UnwritableValuesMakeTheWholeEncodeGiveNothing) {
    Ref<Dictionary> withIntList = Dictionary::makeHashtable();
    withIntList->set(Var(String::make(u"a")), JsonEx::read(u"[1,2]").value);
    Ref<Dictionary> nullText = Dictionary::make(types::string(), types::string());
    nullText->set(Var(String::make(u"k")), Var());
    Ref<List> cycle = List::makeArrayList();
    cycle->add(Var(cycle));
    const Var cases[] = {
        Var(Decimal{}),
        Var(withIntList),
        Var(nullText),
        Var(std::numeric_limits<double>::infinity()),
        Var(std::numeric_limits<double>::quiet_NaN()),
        Var(cycle),
        Var(List::make(types::string())),
    };
    for (const Var& v : cases) {
        EXPECT_FALSE(JsonEx::write(v).has_value()) << dump(v);
        EXPECT_EQ(JsonEx::encode(v), nullptr);
    }
    cycle->clear();  // breaks the cycle so the list is freed
}

TEST(JsonRoundTrip, EncodeThenDecodeKeepsTextsAndStructure) {
    const std::u16string text =
        u"{\"name\":\"\u00e9\U0001F600\\\"q\",\"list\":[\"a\",{\"n\":-2.5}],\"nums\":[1,2],"
        u"\"t\":true,\"z\":null}";
    const Var tree = JsonEx::read(text).value;
    const std::optional<std::u16string> written = JsonEx::write(tree);
    // The reader's own List<int> cannot be written back, as the scripts know.
    EXPECT_FALSE(written.has_value());
    Ref<Dictionary> d(tree.as<Dictionary>());
    d->remove(Var(String::make(u"nums")));
    const std::optional<std::u16string> again = JsonEx::write(Var(d));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(dump(JsonEx::read(*again).value), dump(Var(d)));
}

TEST(JsonLocale, NumbersUseAPointUnderACommaLocale) {
    ZOKA_ENTER_COMMA_LOCALE(locale);
    EXPECT_EQ(decoded(u"{\"a\":2.5,\"b\":[1.5]}"), "{\"a\":2.5,\"b\":int[2]}");
    EXPECT_EQ(JsonEx::write(Var(2.5)), u"2.5");
    EXPECT_EQ(JsonEx::write(Var(-1.25e-7)), u"-1.25E-07");
}

TEST(JsonFuzz, RandomAndTruncatedTextsGiveAValueAFailureOrAHostError) {
    const std::u16string seed =
        u"{\"a\":[1,2.5,{\"b\":\"x\\u00e9\\n\"}],\"c\":true,\"d\":null,\"e\":-1e3,\"f\":[\"s\",[]]"
        u"}";
    const std::u16string alphabet = u"{}[]:,\"\\u0123456789abcdefnrt.-+eE \t\r\n\xD800\xDC00";
    std::mt19937 rng(12345);
    auto check = [](std::u16string_view text) {
        try {
            const JsonEx::Result r = JsonEx::read(text);
            if (r.ok()) {
                (void)JsonEx::write(r.value);
            } else {
                EXPECT_TRUE(r.value.isNone());
                EXPECT_LE(static_cast<std::size_t>(r.errorIndex), text.size());
            }
        } catch (const HostError& e) {
            EXPECT_TRUE(e.is(ErrorKind::Format) || e.is(ErrorKind::Overflow)) << e.what();
        }
    };
    for (std::size_t n = 0; n <= seed.size(); ++n) check(std::u16string_view(seed).substr(0, n));
    for (int round = 0; round < 3000; ++round) {
        std::u16string text = seed;
        for (int edits = 1 + rng() % 4; edits > 0; --edits) {
            const std::size_t at = rng() % text.size();
            text[at] = alphabet[rng() % alphabet.size()];
        }
        check(text);
        std::u16string noise(rng() % 64, u' ');
        for (char16_t& c : noise) c = static_cast<char16_t>(rng() % 0x10000);
        check(noise);
    }
    check(u"[" + std::u16string(5000, u'9') + u"]");
    check(u"1" + std::u16string(400, u'0'));
}

}  // namespace
}  // namespace zoka
