// The code-unit finders: where a statement, an argument, a header or a
// keyword statement ends.

#include <gtest/gtest.h>

#include "core/utf.h"
#include "script/compiler/detail/code_units.h"
#include "script/compiler/zls_token_parser.h"
#include "tests/script/token_test_util.h"

namespace zoka::test {
namespace {

// Runs the finders of CodeUnits on tokenized sources and compares the unit found as text; nothing
// is compiled. Finder picks the finder, a Case adds the source and the token to start from, and
// unitOf runs the pair and prints the result. FindCodeBlock returns an index for the balance of a
// list instead of a unit, so it has a test of its own.
enum class Finder { Any, InBlock, InFunc, WithoutKeyword };

// The texts of the unit found from `start`, joined by blanks; "<not closed>"
// or "<too deep>" for the failures, "<empty>" for an end before the start.
std::string unitOf(std::string_view source, Finder finder, std::int32_t start = 0) {
    ZLS_TokenParser parser;
    // The indices of a unit refer to this list, which is also the one its texts are read from.
    const std::vector<Token> tokens = parser.Parse(u16(source));
    CodeUnits units(tokens);
    Unit unit{};
    switch (finder) {
        case Finder::Any:
            unit = units.FindCodeAny(start);
            break;
        case Finder::InBlock:
            unit = units.FindCodeInBlock(start);
            break;
        case Finder::InFunc:
            unit = units.FindCodeAnyInFunc(start);
            break;
        case Finder::WithoutKeyword:
            unit = units.FindCodeAnyWithoutKeyword(start);
            break;
    }
    // Failures are marks stored in end, so they are tested before end is compared with start or
    // used as an index.
    if (unit.end == kUnitNotClosed) return "<not closed>";
    if (unit.end == kUnitTooDeep) return "<too deep>";
    if (unit.end < unit.start) return "<empty>";
    // The number in front is the style of the unit. In the cases below 0 is an ordinary unit, 1 a
    // bracketed group on its own and 2 a block in braces.
    std::string text = std::to_string(static_cast<int>(unit.style)) + ":";
    // end is the last token of the unit, not one past it.
    for (std::int32_t i = unit.start; i <= unit.end; ++i) text += " " + utf16ToUtf8(tokens[i].text);
    return text;
}

// start is a token index: in f(a, (b + c) * 2) the arguments begin at 2 and 4.
struct Case {
    const char* source;
    Finder finder;
    std::int32_t start;
    const char* unit;
};

TEST(CodeUnitsTest, UnitEnds) {
    // A separator that ends a unit, such as a semicolon, a comma or an unmatched closing
    // parenthesis, is not part of it, but the semicolon before an else or the while of a do is.
    // For (a + b) * c FindCodeAny stops after the bracket, where FindCodeInBlock goes on to c.
    // Starting on a comma gives an end before the start.
    const Case cases[] = {
        {"(a).f(); x;", Finder::InBlock, 0, "0: ( a ) . f ( )"},
        {"(a + b); x;", Finder::InBlock, 0, "0: ( a + b )"},
        {"(a + b) * c; x;", Finder::InBlock, 0, "0: ( a + b ) * c"},
        {"(a + b) * c;", Finder::Any, 0, "1: ( a + b )"},
        {"if (a) f(); else if (b) g(); else h(); x;", Finder::InBlock, 0,
         "0: if ( a ) f ( ) ; else if ( b ) g ( ) ; else h ( )"},
        {"if (a) { f(); } x;", Finder::InBlock, 0, "0: if ( a ) { f ( ) ; }"},
        {"try { f(); } catch (E e) { g(); } x = 1;", Finder::InBlock, 0,
         "0: try { f ( ) ; } catch ( E e ) { g ( ) ; }"},
        {"try { } catch { } catch (E) { } x;", Finder::InBlock, 0,
         "0: try { } catch { } catch ( E ) { }"},
        {"f(a, (b + c) * 2)", Finder::InFunc, 2, "0: a"},
        {"f(a, (b + c) * 2)", Finder::InFunc, 4, "0: ( b + c ) * 2"},
        {"return;", Finder::InBlock, 0, "0: return"},
        {"return a[1]; x;", Finder::InBlock, 0, "0: return a [ 1 ]"},
        {"return (a) + b; x;", Finder::InBlock, 0, "0: return ( a ) + b"},
        {"do { x++; } while (x < 3); y;", Finder::InBlock, 0, "0: do { x ++ ; } while ( x < 3 )"},
        {"do x++; while (x < 3); y;", Finder::InBlock, 0, "0: do x ++ ; while ( x < 3 )"},
        {"for (i = 0; i < 3; i++) s += i; y;", Finder::InBlock, 0,
         "0: for ( i = 0 ; i < 3 ; i ++ ) s += i"},
        {"foreach (var x in l) { } y;", Finder::InBlock, 0, "0: foreach ( var x in l ) { }"},
        {"while (a) b(); y;", Finder::InBlock, 0, "0: while ( a ) b ( )"},
        {"new int[] { 1, 2 }; y;", Finder::Any, 0, "0: new int [ ] { 1 , 2 }"},
        {"new int[3]; y;", Finder::Any, 0, "0: new int [ 3 ]"},
        {"{ a; b; } c;", Finder::InBlock, 0, "2: { a ; b ; }"},
        {"[a, b] c", Finder::Any, 0, "1: [ a , b ]"},
        {"// lead\nx = 1; y;", Finder::InBlock, 0, "0: x = 1"},
        {"a, b", Finder::InBlock, 0, "0: a"},
        {"x , b", Finder::InBlock, 1, "<empty>"},
        {"a) b", Finder::InBlock, 0, "0: a"},
        {"f(a", Finder::InBlock, 0, "<not closed>"},
        {"if (a", Finder::InBlock, 0, "<not closed>"},
        {"x = a[1]; y;", Finder::WithoutKeyword, 0, "0: x = a [ 1 ]"},
    };
    for (const Case& c : cases) EXPECT_EQ(unitOf(c.source, c.finder, c.start), c.unit) << c.source;
}

TEST(CodeUnitsTest, BraceBalanceOfAList) {
    ZLS_TokenParser parser;
    const auto balance = [&](std::string_view source) {
        const std::vector<Token> tokens = parser.Parse(u16(source));
        return CodeUnits(tokens).FindCodeBlock(0);
    };
    // With the braces in balance the result is the last index of the list, here 5; for the empty
    // list below that is -1.
    EXPECT_EQ(balance("{ a; } b;"), 5);
    // The stray brace is token 2, and the result is the index before it.
    EXPECT_EQ(balance("a; } b;"), 1);
    EXPECT_EQ(balance("{ a;"), kUnitNotClosed);
    EXPECT_EQ(balance(""), -1);
}

// Keyword units nest their parts; past the finder's depth the answer is
// kUnitTooDeep, before the C++ stack could run out.
TEST(CodeUnitsTest, DeepKeywordUnits) {
    std::string deep;
    // One level fewer than kMaxDepth must still give a unit, which pins the limit from below.
    for (int i = 0; i < CodeUnits::kMaxDepth - 1; ++i) deep += "if (a) ";
    EXPECT_NE(unitOf(deep + "f();", Finder::InBlock), "<too deep>");
    // The string already holds the first levels, so the total is well past kMaxDepth.
    for (int i = 0; i < 10000; ++i) deep += "if (a) ";
    EXPECT_EQ(unitOf(deep + "f();", Finder::InBlock), "<too deep>");
}

}  // namespace
}  // namespace zoka::test
