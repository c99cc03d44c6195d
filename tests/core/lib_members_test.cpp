// Members of the language library's static classes and basic types, called
// by name as scripts call them: Convert's rounding and overflow, Math's
// overloads, String's and the scalars' members, and StringBuilder.

#include <gtest/gtest.h>

#include <cmath>

#include "core/array.h"
#include "core/lib_convert.h"
#include "core/lib_math.h"
#include "core/reflection.h"
#include "core/string_builder.h"
#include "core/utf.h"
#include "host_fixtures.h"

namespace zoka {
namespace {

using fixture::errorOf;

// Calls the overload for the arguments' run-time types; a none argument
// stands for a null string.
Var callOn(const HostType& type, const Var& target, std::u16string_view name,
           std::vector<Var> args) {
    // Overloads are chosen from the values passed, so a test picks one by the C++ type it wraps:
    // Var(std::int32_t{7}) and Var(std::int64_t{7}) can reach different methods.
    std::vector<const HostType*> types;
    for (const Var& a : args) types.push_back(a.isNone() ? &types::string() : a.runtimeType());
    const MethodInfo* m = reflect::findMethod(type, name, types);
    // gtest's ASSERT macros can't be used in a function that returns a value, so a missing
    // overload is recorded as a failure and a none value is returned. The caller carries on with
    // that value, and its own check may then fail as well.
    if (!m) {
        ADD_FAILURE() << "no overload of " << utf16ToUtf8(std::u16string(name));
        return {};
    }
    return reflect::invoke(*m, target, args);
}

// Passes an empty target, since a static method has no instance.
Var callStatic(const HostType& type, std::u16string_view name, std::vector<Var> args) {
    return callOn(type, Var(), name, std::move(args));
}

// Looks the member up on the target's own run-time type, so the same helper serves scalars,
// strings and builders.
Var call(const Var& target, std::u16string_view name, std::vector<Var> args = {}) {
    return callOn(*target.runtimeType(), target, name, std::move(args));
}

// Uses the library's own conversion to text, so a comparison through this helper also depends on
// how that prints a number, such as "2" for a whole double.
std::string text(const Var& v) {
    return reflect::textOf(v)->toUtf8();
}
Var str(const char16_t* s) {
    return Var(String::make(s));
}

TEST(ConvertMembers, RoundHalfToEvenAndKeepTheResultKind) {
    // The kind is compared along with the text because the text can't tell an Int32 2 from an
    // Int64 or a Double 2.
    struct Case {
        const char16_t* method;
        Var value;
        Kind kind;
        const char* expected;
    };
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 254.5 gives 254. Rounding comes
    // before the range check, so -2147483648.5 rounds to the smallest Int32 and is accepted. Text
    // may have white space around it, and a character converts to its code.
    const Case cases[] = {
        {u"ToInt32", Var(2.5), Kind::Int32, "2"},
        {u"ToInt32", Var(3.5), Kind::Int32, "4"},
        {u"ToInt32", Var(-2.5), Kind::Int32, "-2"},
        {u"ToInt32", Var(-2147483648.5), Kind::Int32, "-2147483648"},
        {u"ToInt64", Var(9.5f), Kind::Int64, "10"},
        {u"ToByte", Var(Decimal::parse(u"254.5")), Kind::Byte, "254"},
        {u"ToInt16", Var(Decimal::parse(u"-3.5")), Kind::Int16, "-4"},
        {u"ToInt32", str(u" -7 "), Kind::Int32, "-7"},
        {u"ToInt32", Var(u'A'), Kind::Int32, "65"},
        {u"ToInt32", Var(true), Kind::Int32, "1"},
        {u"ToDouble", Var(std::int64_t{3}), Kind::Double, "3"},
        {u"ToSingle", str(u"0.1"), Kind::Single, "0.1"},
        {u"ToDecimal", Var(0.1), Kind::Decimal, "0.1"},
        {u"ToBoolean", Var(0.0), Kind::Bool, "False"},
        {u"ToBoolean", str(u"  true\t"), Kind::Bool, "True"},
        {u"ToChar", Var(std::int32_t{66}), Kind::Char, "B"},
        {u"ToUInt64", Var(std::uint32_t{4000000000u}), Kind::UInt64, "4000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.method) + " " + text(c.value));
        // The value goes in with its own run-time type, so each row also checks that Convert has
        // an overload for that source type.
        const Var r = callStatic(lib::convertType(), c.method, {c.value});
        EXPECT_EQ(r.kind(), c.kind);
        EXPECT_EQ(text(r), c.expected);
    }
}

TEST(ConvertMembers, OverflowBadTextAndUndefinedConversions) {
    struct Case {
        const char16_t* method;
        Var value;
        ErrorKind kind;
        const char16_t* message;
    };
    // 2147483647.5 rounds to the even 2147483648, one past the largest Int32, so it overflows, and
    // NaN is reported as an overflow too. Text isn't rounded as a number would be: "1.5" is a
    // Format error for ToInt32. The last three rows are pairs of types with no conversion between
    // them, which fail with InvalidCast whatever the value.
    const Case cases[] = {
        {u"ToInt32", Var(2147483647.5), ErrorKind::Overflow,
         u"Value was either too large or too small for an Int32."},
        {u"ToInt32", Var(std::nan("")), ErrorKind::Overflow,
         u"Value was either too large or too small for an Int32."},
        {u"ToUInt32", Var(std::int32_t{-1}), ErrorKind::Overflow,
         u"Value was either too large or too small for a UInt32."},
        {u"ToByte", Var(std::int32_t{300}), ErrorKind::Overflow,
         u"Value was either too large or too small for an unsigned byte."},
        {u"ToInt64", Var(1e19), ErrorKind::Overflow,
         u"Value was either too large or too small for an Int64."},
        {u"ToChar", Var(std::int32_t{70000}), ErrorKind::Overflow,
         u"Value was either too large or too small for a character."},
        {u"ToDecimal", Var(1e30), ErrorKind::Overflow,
         u"Value was either too large or too small for a Decimal."},
        {u"ToInt32", str(u"1.5"), ErrorKind::Format, u"Input string was not in a correct format."},
        {u"ToBoolean", str(u"yes"), ErrorKind::Format,
         u"String was not recognized as a valid Boolean."},
        {u"ToChar", str(u"ab"), ErrorKind::Format, u"String must be exactly one character long."},
        {u"ToChar", Var(1.5), ErrorKind::InvalidCast, u"Invalid cast from 'Double' to 'Char'."},
        {u"ToDouble", Var(u'x'), ErrorKind::InvalidCast, u"Invalid cast from 'Char' to 'Double'."},
        {u"ToChar", Var(true), ErrorKind::InvalidCast, u"Invalid cast from 'Boolean' to 'Char'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.method) + " " + text(c.value));
        // Both the kind and the full text are compared, because rows such as those for ToChar fail
        // in three different ways.
        EXPECT_EQ(errorOf(c.kind, [&] { callStatic(lib::convertType(), c.method, {c.value}); }),
                  c.message);
    }
}

TEST(ConvertMembers, BasesAndBase64) {
    const HostType& convert = lib::convertType();
    // A negative number is written as its 32-bit two's complement, so -1 in base 16 is eight f
    // digits. The reading below reverses this: ffffffff gives -1.
    EXPECT_EQ(
        text(callStatic(convert, u"ToString", {Var(std::int32_t{-1}), Var(std::int32_t{16})})),
        "ffffffff");
    EXPECT_EQ(text(callStatic(convert, u"ToString", {Var(std::int32_t{5}), Var(std::int32_t{2})})),
              "101");
    EXPECT_EQ(text(callStatic(convert, u"ToInt32", {str(u"0xFF"), Var(std::int32_t{16})})), "255");
    EXPECT_EQ(text(callStatic(convert, u"ToInt32", {str(u"ffffffff"), Var(std::int32_t{16})})),
              "-1");
    // In base 8, 777 is 7 * 64 + 7 * 8 + 7 = 511.
    EXPECT_EQ(text(callStatic(convert, u"ToInt16", {str(u"777"), Var(std::int32_t{8})})), "511");
    // Base 7 is refused even though the text "1" would be a valid number in it.
    EXPECT_EQ(errorOf(ErrorKind::Argument,
                      [&] {
                          callStatic(convert, u"ToInt32", {str(u"1"), Var(std::int32_t{7})});
                      }),
              u"Invalid Base.");
    EXPECT_EQ(errorOf(ErrorKind::Overflow,
                      [&] {
                          // 1ff in base 16 is 511, which is above the 255 a byte can hold.
                          callStatic(convert, u"ToByte", {str(u"1ff"), Var(std::int32_t{16})});
                      }),
              u"Value was either too large or too small for an unsigned byte.");
    // The trailing space is skipped when reading, so the text written back has only the four
    // characters that carry data.
    const Var bytes = callStatic(convert, u"FromBase64String", {str(u"AQL/ ")});
    EXPECT_EQ(text(callStatic(convert, u"ToBase64String", {bytes})), "AQL/");
    // These fail for different reasons: a length that isn't a multiple of four, too much padding,
    // and a character outside the alphabet. Only the start of the message is compared.
    for (const char16_t* bad : {u"abc", u"a===", u"ab*d"})
        EXPECT_TRUE(errorOf(ErrorKind::Format, [&] {
                        callStatic(convert, u"FromBase64String", {str(bad)});
                    }).starts_with(u"The input is not a valid Base-64 string"));
}

// Text in base 2, 8 or 16 as Mono reads it: a plus sign and "0x" may lead,
// a minus sign is an argument error, and an overflow of the 32 or 64 bits
// read names the unsigned type.
TEST(ConvertMembers, TextInOtherBasesAtTheEdges) {
    struct Case {
        const char16_t* method;
        const char16_t* text;
        std::int32_t base;
        ErrorKind error;  // Exception: no error
        const char16_t* result;
    };
    // The digits are read into 32 bits, or 64 for ToInt64, and then narrowed. So 1FFFFFFFF, which
    // needs 33 bits, names UInt32 even for ToByte, while 10000 fits in 32 bits but not in 16 and
    // names Int16. FFFF fills exactly 16 bits and becomes -1. A minus sign gives the argument
    // error only at the very start, even for "-0"; after "0x" it merely counts as no digit. In
    // "12" base 2 reads the 1 and stops at the 2.
    const Case cases[] = {
        {u"ToInt32", u"+1f", 16, ErrorKind::Exception, u"31"},
        {u"ToInt16", u"+0X1f", 16, ErrorKind::Exception, u"31"},
        {u"ToInt16", u"FFFF", 16, ErrorKind::Exception, u"-1"},
        {u"ToInt32", u"-1", 16, ErrorKind::Argument,
         u"String cannot contain a minus sign if the base is not 10."},
        {u"ToByte", u"-0", 2, ErrorKind::Argument,
         u"String cannot contain a minus sign if the base is not 10."},
        {u"ToInt32", u" 1", 16, ErrorKind::Format, u"Could not find any recognizable digits."},
        {u"ToInt32", u"0x-1", 16, ErrorKind::Format, u"Could not find any recognizable digits."},
        {u"ToInt32", u"+", 8, ErrorKind::Format, u"Could not find any recognizable digits."},
        {u"ToInt32", u"1 ", 16, ErrorKind::Format,
         u"Additional non-parsable characters are at the end of the string."},
        {u"ToInt32", u"12", 2, ErrorKind::Format,
         u"Additional non-parsable characters are at the end of the string."},
        {u"ToInt32", u"1FFFFFFFF", 16, ErrorKind::Overflow,
         u"Value was either too large or too small for a UInt32."},
        {u"ToByte", u"1FFFFFFFF", 16, ErrorKind::Overflow,
         u"Value was either too large or too small for a UInt32."},
        {u"ToInt16", u"10000", 16, ErrorKind::Overflow,
         u"Value was either too large or too small for an Int16."},
        {u"ToInt64", u"1FFFFFFFFFFFFFFFF", 16, ErrorKind::Overflow,
         u"Value was either too large or too small for a UInt64."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.text));
        // Nothing runs until the lambda is called, so the same conversion can be read for its
        // result or handed to errorOf for its error.
        const auto convert = [&] {
            return callStatic(lib::convertType(), c.method, {str(c.text), Var(c.base)});
        };
        // ErrorKind::Exception serves as the mark of a row that succeeds; in the other rows the
        // result field holds the error text.
        if (c.error == ErrorKind::Exception)
            EXPECT_EQ(text(convert()), utf16ToUtf8(c.result));
        else
            EXPECT_EQ(errorOf(c.error, convert), c.result);
    }
}

TEST(MathMembers, OverloadsRoundingAndErrors) {
    const HostType& math = lib::mathType();
    // Two Int32 arguments keep the Int32 overload. With one Int64 among them the other is widened,
    // so the result is an Int64.
    EXPECT_EQ(callStatic(math, u"Max", {Var(std::int32_t{3}), Var(std::int32_t{7})}).kind(),
              Kind::Int32);
    EXPECT_EQ(callStatic(math, u"Max", {Var(std::int32_t{3}), Var(std::int64_t{7})}).kind(),
              Kind::Int64);
    // NaN wins over any number, although every ordered comparison with it is false.
    EXPECT_EQ(text(callStatic(math, u"Max", {Var(std::nan("")), Var(1.0)})), "NaN");
    EXPECT_EQ(text(callStatic(math, u"Round", {Var(2.5)})), "2");
    // The double nearest to 2.345 lies slightly above it, so this is no tie and rounds up to 2.35.
    // 0.125 is exact in binary, so the next check is a true tie and goes to the even 0.12.
    EXPECT_EQ(text(callStatic(math, u"Round", {Var(2.345), Var(std::int32_t{2})})), "2.35");
    EXPECT_EQ(text(callStatic(math, u"Round", {Var(0.125), Var(std::int32_t{2})})), "0.12");
    EXPECT_EQ(
        text(callStatic(math, u"Round", {Var(Decimal::parse(u"2.567")), Var(std::int32_t{2})})),
        "2.57");
    // The same value tells the operations apart: -2.5 rounds to the even -2, but its floor is -3.
    // Truncate drops the fraction towards zero, so even -2.99 gives -2.
    EXPECT_EQ(text(callStatic(math, u"Round", {Var(Decimal::parse(u"-2.5"))})), "-2");
    EXPECT_EQ(text(callStatic(math, u"Floor", {Var(Decimal::parse(u"-2.5"))})), "-3");
    EXPECT_EQ(text(callStatic(math, u"Ceiling", {Var(Decimal::parse(u"2.01"))})), "3");
    EXPECT_EQ(text(callStatic(math, u"Truncate", {Var(Decimal::parse(u"-2.99"))})), "-2");
    // The smallest Int32 has no positive counterpart in 32 bits, so Abs must fail and not wrap
    // back to the same negative number.
    EXPECT_EQ(errorOf(ErrorKind::Overflow,
                      [&] { callStatic(math, u"Abs", {Var(std::int32_t{INT32_MIN})}); }),
              u"Negating the minimum value of a twos complement number is invalid.");
    // NaN is neither negative, zero nor positive, so Sign has no answer to give and raises an
    // error.
    EXPECT_EQ(
        errorOf(ErrorKind::Arithmetic, [&] { callStatic(math, u"Sign", {Var(std::nan(""))}); }),
        u"Function does not accept floating point Not-a-Number values.");
    // The arguments are the value, the minimum and the maximum. A minimum of 3 above a maximum of
    // 1 is an error even though the value 1 lies within the upper limit.
    EXPECT_EQ(errorOf(ErrorKind::Argument,
                      [&] {
                          callStatic(
                              math, u"Clamp",
                              {Var(std::int32_t{1}), Var(std::int32_t{3}), Var(std::int32_t{1})});
                      }),
              u"'3' cannot be greater than 1.");
}

TEST(ScalarMembers, CompareToParseAndConstants) {
    EXPECT_EQ(text(call(Var(u'q'), u"CompareTo", {Var(u'a')})),
              "16");  // the difference, as Char answers
    // Unlike Char, Int32 answers only with the sign: comparing 5 with 900 gives -1, not -895.
    EXPECT_EQ(text(call(Var(std::int32_t{5}), u"CompareTo", {Var(std::int32_t{900})})), "-1");
    // NaN sorts before every number, so that CompareTo still gives an order.
    EXPECT_EQ(text(call(Var(std::nan("")), u"CompareTo", {Var(1.0)})), "-1");
    // A string argument still finds a CompareTo overload; the refusal comes from the method itself
    // when it checks the argument's type.
    EXPECT_EQ(
        errorOf(ErrorKind::Argument, [] { call(Var(std::int32_t{5}), u"CompareTo", {str(u"x")}); }),
        u"Object must be of type Int32.");
    EXPECT_EQ(text(callStatic(*types::scalar(Kind::Int32), u"Parse", {str(u" 42 ")})), "42");
    // An empty Ref passes a null string, which has its own error kind and isn't treated as badly
    // formed text.
    EXPECT_EQ(
        errorOf(ErrorKind::ArgumentNull,
                [] { callStatic(*types::scalar(Kind::Int32), u"Parse", {Var(Ref<String>())}); }),
        u"Value cannot be null.\nParameter name: s");
    EXPECT_EQ(text(callStatic(*types::scalar(Kind::Bool), u"Parse", {str(u" FALSE\0")})), "False");
    // A static field needs no target, hence the empty braces. The text shows 15 significant
    // digits, the default for a double here.
    EXPECT_EQ(
        text(reflect::getField(*reflect::findField(*types::scalar(Kind::Double), u"Epsilon"), {})),
        "4.94065645841247E-324");
    // The number after X is the least count of digits, so FF is padded with zeros to 00FF.
    EXPECT_EQ(text(call(Var(255), u"ToString", {str(u"X4")})), "00FF");
    EXPECT_EQ(text(call(Var(true), u"ToString")), "True");
}

TEST(StringMembers, ChainsOfEditsAndTheirErrors) {
    // One string serves all the calls below: each edit returns a new string, so the later checks
    // still see the original text.
    const Var s = str(u"Hello, World");
    EXPECT_EQ(text(call(s, u"Substring", {Var(std::int32_t{7})})), "World");
    // A null replacement deletes what is found, here both letters o.
    EXPECT_EQ(text(call(s, u"Replace", {str(u"o"), Var(Ref<String>())})), "Hell, Wrld");
    // Split removes only the separator, so the second part keeps its leading space.
    EXPECT_EQ(text(call(s, u"Split", {Var(u',')}).as<Array>()->at(1)), " World");
    // The search runs backwards from index 7, so it misses the o at 8 and finds the one at 4.
    EXPECT_EQ(text(call(s, u"LastIndexOf", {str(u"o"), Var(std::int32_t{7})})), "4");
    EXPECT_EQ(text(call(s, u"ToUpper")), "HELLO, WORLD");
    EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange,
                      [&] { call(s, u"Substring", {Var(std::int32_t{-1})}); }),
              u"StartIndex cannot be less than zero.\nParameter name: startIndex");
    EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange,
                      [&] { call(s, u"PadLeft", {Var(std::int32_t{-1})}); }),
              u"Non-negative number required.\nParameter name: totalWidth");
    EXPECT_EQ(errorOf(ErrorKind::Argument, [&] { call(s, u"CompareTo", {Var(std::int32_t{5})}); }),
              u"Object must be of type String.");
}

// Results and errors at the edges of the ranges, as Mono gives them. The
// text form of LastIndexOf takes the length as a start; the platform's
// ToCharArray subtracts the length in 32 wrapping bits before it checks its
// sign, so a very negative length is a bad start.
TEST(StringMembers, EdgesOfSearchesAndCopiesAnswerAsMono) {
    const Var abc = str(u"abc");
    const Var empty = str(u"");
    struct Found {
        Var target;
        std::vector<Var> args;
        const char* index;
    };
    // The start is the last index a match may cover: from 2, "bc" fits at 1. An empty search text
    // is found at the start given, but no later than the last character, so both 3 and no start at
    // all give 2. In an empty string the empty text is found at 0 even with a start of -1.
    const Found found[] = {
        {abc, {str(u"a"), Var(std::int32_t{3})}, "0"},
        {abc, {str(u"bc"), Var(std::int32_t{2})}, "1"},
        {abc, {str(u"abcd"), Var(std::int32_t{3})}, "-1"},
        {abc, {str(u""), Var(std::int32_t{3})}, "2"},
        {abc, {str(u""), Var(std::int32_t{1})}, "1"},
        {abc, {str(u"")}, "2"},
        {empty, {str(u"")}, "0"},
        {empty, {str(u""), Var(std::int32_t{-1})}, "0"},
        {empty, {str(u"a"), Var(std::int32_t{0})}, "-1"},
    };
    for (const Found& c : found) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(text(call(c.target, u"LastIndexOf", c.args)), c.index);
    }
    struct Refused {
        Var target;
        const char16_t* name;
        std::vector<Var> args;
        const char16_t* param;
    };
    // A start of -1 is refused here because the string has characters. With INT32_MIN as the
    // length, 3 - INT32_MIN wraps to -2147483645, which is below the start 0, so startIndex is
    // blamed. With a length of -1 the difference is 4, the start passes, and the length is blamed
    // instead.
    const Refused refused[] = {
        {abc, u"LastIndexOf", {str(u"a"), Var(std::int32_t{4})}, u"startIndex"},
        {abc, u"LastIndexOf", {str(u"a"), Var(std::int32_t{-1})}, u"startIndex"},
        {empty, u"LastIndexOf", {str(u""), Var(std::int32_t{1})}, u"startIndex"},
        {abc, u"ToCharArray", {Var(std::int32_t{0}), Var(INT32_MIN)}, u"startIndex"},
        {abc, u"ToCharArray", {Var(std::int32_t{1}), Var(INT32_MIN + 1)}, u"startIndex"},
        {abc, u"ToCharArray", {Var(std::int32_t{4}), Var(std::int32_t{0})}, u"startIndex"},
        {abc, u"ToCharArray", {Var(std::int32_t{0}), Var(std::int32_t{-1})}, u"length"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(utf16ToUtf8(c.name));
        // The rows share one message and differ only in the parameter named at its end.
        EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange, [&] { call(c.target, c.name, c.args); }),
                  std::u16string(u"Index was out of range. Must be non-negative and less than the "
                                 u"size of the collection.\nParameter name: ") +
                      c.param);
    }
    // A start equal to the length is allowed when nothing is copied, and gives an empty array and
    // not an error.
    EXPECT_EQ(call(abc, u"ToCharArray", {Var(std::int32_t{3}), Var(std::int32_t{0})})
                  .as<Array>()
                  ->length(),
              0u);
}

TEST(StringBuilderMembers, AppendsChainAndEditsCheckTheirRanges) {
    Var sb(make<StringBuilder>(u"ab"));
    // Each Append returns the builder, so the next call can use the result as its target. The
    // check on sb below shows that the chain changed the one builder and not copies of it.
    call(call(call(sb, u"Append", {Var(u'c')}), u"Append", {Var(1.5)}), u"AppendLine", {str(u"!")});
    EXPECT_EQ(text(sb), "abc1.5!\n");
    // Inserting 7 at the front gives "7abc1.5!" and a line end. Removing two characters from index
    // 1 then takes out the a and the b.
    call(sb, u"Insert", {Var(std::int32_t{0}), Var(std::int32_t{7})});
    call(sb, u"Remove", {Var(std::int32_t{1}), Var(std::int32_t{2})});
    EXPECT_EQ(text(sb), "7c1.5!\n");
    // A property is reached through its accessor method. Setting a shorter length cuts the text
    // off after two characters.
    call(sb, u"set_Length", {Var(std::int32_t{2})});
    EXPECT_EQ(text(sb), "7c");
    // The builder now holds two characters, so five from index 1 run past the end. The start is
    // valid, so the error names the length.
    EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange,
                      [&] {
                          call(sb, u"Remove", {Var(std::int32_t{1}), Var(std::int32_t{5})});
                      }),
              u"Index was out of range. Must be non-negative and less than the size of the "
              u"collection.\nParameter name: length");
    // Index 2 is just past the end. Reading an item raises IndexOutOfRange, not the
    // ArgumentOutOfRange that the editing methods use.
    EXPECT_EQ(
        errorOf(ErrorKind::IndexOutOfRange, [&] { call(sb, u"get_Item", {Var(std::int32_t{2})}); }),
        u"Index was outside the bounds of the array.");
}

// The range checks of a substring and of appending part of a text, in
// Mono's order and with its texts: appending nothing is no error anywhere.
TEST(StringBuilderMembers, SubstringAndPartialAppendAtTheEdges) {
    // Fixes the argument type to Int32, which the choice of overload depends on.
    const auto i32 = [](std::int32_t v) { return Var(v); };
    Var sb(make<StringBuilder>(u"abc"));
    // Start 4 lies beyond the three characters of the text, yet a count of zero makes the call do
    // nothing. The next call adds the two characters from index 1.
    call(sb, u"Append", {str(u"xyz"), i32(4), i32(0)});
    call(sb, u"Append", {str(u"xyz"), i32(1), i32(2)});
    EXPECT_EQ(text(sb), "abcyz");
    // A start equal to the length of five is still valid for an empty piece; the first refused row
    // shows that six is not.
    EXPECT_EQ(text(call(sb, u"ToString", {i32(5), i32(0)})), "");
    struct Refused {
        const char16_t* name;
        std::vector<Var> args;
        const char16_t* error;
    };
    // With a count of INT32_MAX, start plus count would overflow 32 bits, so the range check can't
    // rely on a plain 32-bit sum. Append with start 1 and count 3 passes the end of "xyz" and
    // names startIndex, where ToString in the same situation names length.
    const Refused refused[] = {
        {u"ToString",
         {i32(6), i32(0)},
         u"startIndex cannot be larger than length of string.\nParameter name: startIndex"},
        {u"ToString",
         {i32(1), i32(INT32_MAX)},
         u"Index and length must refer to a location within the string.\nParameter name: length"},
        {u"ToString",
         {i32(-1), i32(0)},
         u"StartIndex cannot be less than zero.\nParameter name: startIndex"},
        {u"ToString",
         {i32(0), i32(-1)},
         u"Length cannot be less than zero.\nParameter name: length"},
        {u"Append",
         {str(u"xyz"), i32(1), i32(3)},
         u"Index was out of range. Must be non-negative and less than the size of the "
         u"collection.\nParameter name: startIndex"},
    };
    for (const Refused& c : refused) {
        // The error text labels the row because the method names repeat.
        SCOPED_TRACE(utf16ToUtf8(c.error));
        // The rows share one builder and count on it still holding "abcyz", so a refused call must
        // leave its length unchanged.
        EXPECT_EQ(errorOf(ErrorKind::ArgumentOutOfRange, [&] { call(sb, c.name, c.args); }),
                  c.error);
    }
}

}  // namespace
}  // namespace zoka
