#include "shell/json_ex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/collections.h"
#include "core/exception.h"
#include "core/number_text.h"
#include "core/utf.h"
#include "shell/invariant_number.h"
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
        d->forEach([&](const Var& key, const Var& value) {
            out += (first ? "" : ",") + dump(key) + ":" + dump(value);
            first = false;
        });
        return out + "}";
    }
    if (auto* l = v.as<List>()) {
        std::string out = &l->hostType() == &List::arrayListType() ? "[" : "int[";
        for (std::size_t i = 0; i < l->size(); ++i) out += (i ? "," : "") + dump(l->item(i));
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
        {u"\"\\ud83dx\"", u"\xD83Dx"},           // a lone half stays that unit
        {u"\"\\udc00\"", u"\xDC00"},
        {u"\"\\ude00\\ud83d\"", u"\xDE00\xD83D"},  // so does a reversed pair
        {u"\"\\udbff\\udbff\\udfff\"", u"\xDBFF\U0010FFFF"},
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

// Strings are scanned several units at a time: a quote or an escape must be
// found wherever it stands in such a step and in the tail after the last one,
// and units whose bytes look like a quote or a backslash (U+2222, U+5C5C)
// must not be taken for one.
TEST(JsonRead, StringEndsAndEscapesAreFoundAtEveryPosition) {
    const std::u16string fillers[] = {u"x", u"\u2222", u"\u5C5C", u"\u225C"};
    for (const std::u16string& filler : fillers) {
        for (std::size_t n = 0; n < 26; ++n) {
            const std::u16string body(n, filler[0]);
            SCOPED_TRACE(std::to_string(n) + " units of " + std::to_string(filler[0]));
            for (std::size_t p = 0; p <= n; ++p) {
                std::u16string escaped = body;
                escaped.insert(p, u"\\n");
                std::u16string expected = body;
                expected.insert(p, u"\n");
                const JsonEx::Result value = JsonEx::read(u"\"" + escaped + u"\"");
                ASSERT_NE(value.value.as<String>(), nullptr) << p;
                EXPECT_EQ(value.value.as<String>()->text(), expected) << p;
            }
            const JsonEx::Result plain = JsonEx::read(u"{\"" + body + u"\":1}");
            ASSERT_NE(plain.value.as<Dictionary>(), nullptr);
            EXPECT_TRUE(plain.value.as<Dictionary>()->find(Var(String::make(body))).has_value());
            // Unterminated, the scan runs to the end of the text.
            EXPECT_EQ(decoded(u"\"" + body), "fail@" + std::to_string(n + 1));
            EXPECT_EQ(decoded(u"{\"" + body), "fail@" + std::to_string(n + 2));
        }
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

// The writer scans texts a block of units at a time; wherever in a block or
// in a text a unit that needs an escape stands, the text must be the one the
// rule gives unit by unit, and reading it back must give the units again.
TEST(JsonWrite, EveryUnitIsEscapedWhereverItStands) {
    const auto byRule = [](std::u16string_view s) {
        std::u16string out = u"\"";
        for (char16_t c : s) {
            const std::u16string_view shortForm = c == u'\b'   ? u"\\b"
                                                  : c == u'\t' ? u"\\t"
                                                  : c == u'\n' ? u"\\n"
                                                  : c == u'\f' ? u"\\f"
                                                  : c == u'\r' ? u"\\r"
                                                  : c == u'"'  ? u"\\\""
                                                  : c == u'\\' ? u"\\\\"
                                                               : u"";
            if (!shortForm.empty()) {
                out += shortForm;
            } else if (c >= 32 && c <= 126) {
                out += c;
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
                out += utf8ToUtf16(hex);
            }
        }
        return out + u"\"";
    };
    const std::u16string units =
        u"abc /~\"\\\b\t\n\f\r\x01\x1f\x7f\u00e9\u4e2d\uffff\xD800\xDBFF\xDC00\xDFFF";
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text(rng() % 40, u'x');
        for (char16_t& c : text) c = units[rng() % 4 ? rng() % 3 : rng() % units.size()];
        SCOPED_TRACE(utf16ToUtf8(text));
        const std::optional<std::u16string> written = JsonEx::write(Var(String::make(text)));
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(*written, byRule(text));
        const JsonEx::Result back = JsonEx::read(*written);
        ASSERT_NE(back.value.as<String>(), nullptr);
        EXPECT_EQ(back.value.as<String>()->text(), text);
    }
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

// Texts are UTF-16 and may hold surrogate halves in any order. Each must
// read back as the same units, as a key and as a value, and a lone half must
// not become U+FFFD, which would merge it with a key already there.
TEST(JsonRoundTrip, SurrogateHalvesReadBackAsTheSameUnits) {
    const std::u16string texts[] = {
        u"\xD800",                    // a lone high half
        u"\xDC00",                    // a lone low half
        u"\xDFFF\xDBFF",              // a reversed pair
        u"\U0001F600",                // a pair
        u"a\xD83D",                   // a high half at the end
        u"\xDBFF\U0010FFFFb",         // a high half before a pair
        u"\xDC00\xDC00\xD800\xD800",  // halves repeated
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(utf16ToUtf8(text));
        Ref<Dictionary> table = Dictionary::makeHashtable();
        table->set(Var(String::make(text)), Var(String::make(text)));
        table->set(Var(String::make(u"\uFFFD")), Var(2.0));
        const std::optional<std::u16string> written = JsonEx::write(Var(table));
        ASSERT_TRUE(written.has_value());
        const Var back = JsonEx::read(*written).value;
        ASSERT_NE(back.as<Dictionary>(), nullptr);
        EXPECT_EQ(dump(back), dump(Var(table)));
        EXPECT_EQ(back.as<Dictionary>()->size(), 2u);
        const std::optional<Var> value = back.as<Dictionary>()->find(Var(String::make(text)));
        ASSERT_TRUE(value.has_value());
        ASSERT_NE(value->as<String>(), nullptr);
        EXPECT_EQ(value->as<String>()->text(), text);
    }
}

// The reader takes short decimal texts on a path of its own; each value must
// be the very double the invariant parser gives, sign of zero included.
TEST(JsonRead, NumbersAreTheDoublesTheInvariantParserGives) {
    std::mt19937_64 rng(7);
    // Signs of zero, leading zeros, no digit after the point, exponents, and
    // digit counts on both sides of the limit of the fast path.
    std::vector<std::u16string> texts = {u"0",
                                         u"-0",
                                         u"0.0",
                                         u"-0.0",
                                         u"00.50",
                                         u"1.",
                                         u"-1.",
                                         u"0.1",
                                         u"0.3",
                                         u"2.675",
                                         u"1e5",
                                         u"1.5E-3",
                                         u"0.000001",
                                         u"9007199254740993",
                                         u"123456789012345",
                                         u"1234567890123456",
                                         u"12345678901234.5",
                                         u"99999999999999.9",
                                         u"999999999999999.9",
                                         u"1234567890123.45678"};
    for (int i = 0; i < 20000; ++i) {
        // Up to 20 digits, of which `places` (maybe none) after a point.
        const std::string digits = std::to_string(rng() >> (rng() % 64));
        const std::size_t places = rng() % (digits.size() + 1);
        std::u16string text = rng() % 2 ? u"-" : u"";
        if (places == digits.size()) text += u'0';
        for (std::size_t k = 0; k < digits.size(); ++k) {
            if (places > 0 && k == digits.size() - places) text += u'.';
            text += static_cast<char16_t>(digits[k]);
        }
        texts.push_back(text);
    }
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(utf16ToUtf8(text));
        const JsonEx::Result r = JsonEx::read(text);
        ASSERT_EQ(r.value.kind(), Kind::Double);
        const double expected = parseDouble(text);
        EXPECT_EQ(r.value.asDouble(), expected);
        EXPECT_EQ(std::signbit(r.value.asDouble()), std::signbit(expected));
    }
}

// The writer prints most numbers without the general formatter; every text
// must still be the one the formatter gives.
TEST(JsonWrite, NumbersAreTheGeneralFormatsText) {
    std::mt19937_64 rng(11);
    std::vector<double> values = {0.1 + 0.2,
                                  2.9999999999999996,
                                  1e15 - 0.5,
                                  999999999999999.9,
                                  0.0001,
                                  0.00009999999999999999,
                                  0.00010000000000000002,
                                  123456789012345.6,
                                  0.1234567890123456,
                                  1.0000000000000002,
                                  0.5,
                                  -0.25,
                                  1e-5,
                                  12.345e-3,
                                  5e-324,
                                  1.7976931348623157e308};
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, static_cast<double>(rng() % 14));
        values.push_back(
            static_cast<double>(static_cast<std::int64_t>(rng() % 2000000001) - 1000000000) /
            scale);
        values.push_back(std::pow(10.0, static_cast<double>(rng() % 2400) / 100.0 - 6.0));
        const std::uint64_t bits = rng();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(JsonEx::write(Var(v)), formatDouble(v));
    }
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
