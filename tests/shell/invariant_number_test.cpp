/*
 * Checks the parsers that turn UTF-16 text into int32, double and single values. Table rows pair a
 * text with either a value or the error kind expected, and one helper turns a thrown HostError
 * into a comparable optional. Each row is parsed once for its error and, where none is expected,
 * again for its value. The last test repeats a few parses under a comma locale.
 */
#include "shell/invariant_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/exception.h"
#include "core/utf.h"
#include "tests/support/comma_locale.h"

namespace zoka {
namespace {

// The error kind a call raises, or nothing.
template <class F>
std::optional<ErrorKind> raised(F f) {
    try {
        f();
    } catch (const HostError& e) {
        // Any kind other than these two falls through to Exception, so it can't match a row that
        // expects Format or Overflow. An exception that is not a HostError leaves the helper and
        // fails the test.
        for (ErrorKind k : {ErrorKind::Format, ErrorKind::Overflow})
            if (e.is(k)) return k;
        return ErrorKind::Exception;
    }
    return std::nullopt;
}

TEST(InvariantNumber, Integers) {
    struct Case {
        std::u16string text;
        std::int32_t value;
        std::optional<ErrorKind> error;
    };
    // Syntax outranks range: 99999999999x is far above INT32_MAX, yet its trailing letter makes it
    // Format, not Overflow. The value in error rows is never compared.
    const Case cases[] = {
        {u"12", 12, {}},
        {u" \t-7 \r\n", -7, {}},
        {u"+3", 3, {}},
        {u"-0", 0, {}},
        {u"2147483647", INT32_MAX, {}},
        {u"-2147483648", INT32_MIN, {}},
        {u"2147483648", 0, ErrorKind::Overflow},
        {u"99999999999999999999", 0, ErrorKind::Overflow},
        {u"", 0, ErrorKind::Format},
        {u" ", 0, ErrorKind::Format},
        {u"1.0", 0, ErrorKind::Format},
        {u"1 2", 0, ErrorKind::Format},
        {u"--1", 0, ErrorKind::Format},
        {u"0x10", 0, ErrorKind::Format},
        {u"99999999999x", 0, ErrorKind::Format},
        {u"\uff11", 0, ErrorKind::Format},  // a full-width digit is not a digit here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        EXPECT_EQ(raised([&] { (void)parseInt32(c.text); }), c.error);
        if (!c.error) {
            EXPECT_EQ(parseInt32(c.text), c.value);
        }
    }
}

TEST(InvariantNumber, Doubles) {
    struct Case {
        std::u16string text;
        double value;
        std::optional<ErrorKind> error;
    };
    // Range errors are one-sided: 1e400 raises Overflow, but 1e-400 quietly becomes 0.
    const Case cases[] = {
        {u"2.5", 2.5, {}},
        {u" -.5 ", -0.5, {}},
        {u"1.", 1.0, {}},
        {u"+3e2", 300.0, {}},
        {u"1E-5", 1e-5, {}},
        {u"1e-400", 0.0, {}},
        {u"4.9e-324", 4.9e-324, {}},
        {u"Infinity", std::numeric_limits<double>::infinity(), {}},
        {u"-Infinity", -std::numeric_limits<double>::infinity(), {}},
        {u"1e400", 0, ErrorKind::Overflow},
        {u"-1e400", 0, ErrorKind::Overflow},
        {u"2,5", 0, ErrorKind::Format},
        {u"-", 0, ErrorKind::Format},
        {u"1e", 0, ErrorKind::Format},
        {u"1-2", 0, ErrorKind::Format},
        {u"inf", 0, ErrorKind::Format},
        {u"0x1p3", 0, ErrorKind::Format},
        {u"+-1", 0, ErrorKind::Format},
        {u"", 0, ErrorKind::Format},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        EXPECT_EQ(raised([&] { (void)parseDouble(c.text); }), c.error);
        if (!c.error) {
            EXPECT_EQ(parseDouble(c.text), c.value);
        }
    }
    // NaN is unequal to itself, so it can't be a table row compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(parseDouble(u"NaN")));
}

TEST(InvariantNumber, SinglesOverflowAboveTheirOwnRange) {
    EXPECT_EQ(parseSingle(u"0.1"), 0.1f);
    EXPECT_EQ(parseSingle(u"3.4e38"), 3.4e38f);
    // 1e39 fits a double but exceeds the largest float, about 3.4028e38.
    EXPECT_EQ(raised([] { (void)parseSingle(u"1e39"); }), ErrorKind::Overflow);
}

TEST(InvariantNumber, ACommaLocaleChangesNothing) {
    ZOKA_ENTER_COMMA_LOCALE(locale);
    EXPECT_EQ(parseDouble(u"2.5"), 2.5);
    EXPECT_EQ(parseSingle(u"-1.25"), -1.25f);
    EXPECT_EQ(raised([] { (void)parseDouble(u"2,5"); }), ErrorKind::Format);
    EXPECT_EQ(raised([] { (void)parseDouble(u"1e400"); }), ErrorKind::Overflow);
}

}  // namespace
}  // namespace zoka
