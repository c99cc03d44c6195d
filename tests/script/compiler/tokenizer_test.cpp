#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exception.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/zls_token_parser.h"
#include "tests/script/token_test_util.h"

namespace zoka {
namespace {

using test::describe;
using test::linesOf;
using test::scriptErrorOf;
using test::u16;

// A tokenizer with the extra type names an environment would register.
ZLS_TokenParser parserWith(std::initializer_list<std::u16string_view> types) {
    ZLS_TokenParser p;
    for (std::u16string_view t : types) p.types().add(std::u16string(t));
    return p;
}

std::string tokensOf(std::string_view source,
                     std::initializer_list<std::u16string_view> types = {u"List", u"Dictionary"}) {
    return describe(parserWith(types).Parse(u16(source)));
}

std::string errorOf(std::string_view source) {
    ZLS_TokenParser p;
    return scriptErrorOf([&] { p.Parse(u16(source)); });
}

struct Case {
    const char* source;
    const char* tokens;
};

void expectTokens(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(tokensOf(c.source), c.tokens) << "source: " << c.source;
}

TEST(Token, PrintsItselfForErrorMessages) {
    const Token t{u"count", 17, 3, TokenType::IDENTIFIER};
    EXPECT_EQ(t.ToString(), u"IDENTIFIER|count|17");
    EXPECT_EQ(t.SourcePos(), u"@line3,pos17");
    EXPECT_EQ((Token{u"\"a b\"", 0, 1, TokenType::STRING}).ToString(), u"STRING|\"a b\"|0");
}

TEST(Token, KindNamesFollowTheirValues) {
    const std::u16string_view names[] = {u"UNKNOWN", u"KEYWORD", u"PUNCTUATION", u"IDENTIFIER",
                                         u"TYPE",    u"COMMENT", u"VALUE",       u"STRING"};
    for (int i = 0; i < kTokenTypeCount; ++i)
        EXPECT_EQ(tokenTypeName(static_cast<TokenType>(i)), names[i]);
    EXPECT_EQ(tokenTypeName(static_cast<TokenType>(kTokenTypeCount)), u"");
    EXPECT_EQ(tokenTypeName(static_cast<TokenType>(-1)), u"");
}

TEST(Tokenizer, StartsWithTheBuiltInTypesAndKeywordsInOrder) {
    ZLS_TokenParser p;
    const std::vector<std::u16string> types{u"void",  u"bool",   u"int",   u"uint",
                                            u"float", u"double", u"string"};
    const std::vector<std::u16string> keywords{
        u"if",      u"as",      u"is",    u"else",   u"break",     u"continue", u"for",
        u"do",      u"while",   u"trace", u"return", u"true",      u"false",    u"null",
        u"new",     u"foreach", u"in",    u"class",  u"interface", u"using",    u"public",
        u"private", u"static",  u"try",   u"catch",  u"throw"};
    EXPECT_EQ(p.types().items(), types);
    EXPECT_EQ(p.keywords().items(), keywords);
    for (const std::u16string& k : keywords)
        EXPECT_EQ(p.Parse(k)[0].type, TokenType::KEYWORD) << test::describe(p.Parse(k));
    for (const std::u16string& t : types) EXPECT_EQ(p.Parse(t)[0].type, TokenType::TYPE);
    // Membership is exact and case-sensitive.
    EXPECT_EQ(describe(p.Parse(u"If Int ints")), "IDENTIFIER If|IDENTIFIER Int|IDENTIFIER ints");
}

TEST(Tokenizer, TypeListOnlyGrowsAndKeepsItsOrder) {
    ZLS_TokenParser p;
    p.types().add(u"Hero");
    EXPECT_EQ(p.types().items().back(), u"Hero");
    EXPECT_EQ(describe(p.Parse(u"Hero h")), "TYPE Hero|IDENTIFIER h");
    p.setTypes(TokenNameList{u"Only"});
    EXPECT_EQ(describe(p.Parse(u"Only int")), "TYPE Only|IDENTIFIER int");
}

TEST(Tokenizer, ReadsOperatorsAndPunctuation) {
    expectTokens({
        {"x/=2 // done", "IDENTIFIER x|PUNCTUATION /=|VALUE 2|COMMENT // done"},
        {"i++;", "IDENTIFIER i|PUNCTUATION ++|PUNCTUATION ;"},
        {"a>=b", "IDENTIFIER a|PUNCTUATION >=|IDENTIFIER b"},
        {"f=>g", "IDENTIFIER f|PUNCTUATION =>|IDENTIFIER g"},
        {"== => = != ! += ++ + -= -- - *= * %= % >= > <= < /= / && ||",
         "PUNCTUATION ==|PUNCTUATION =>|PUNCTUATION =|PUNCTUATION !=|PUNCTUATION !|"
         "PUNCTUATION +=|PUNCTUATION ++|PUNCTUATION +|PUNCTUATION -=|PUNCTUATION --|"
         "PUNCTUATION -|PUNCTUATION *=|PUNCTUATION *|PUNCTUATION %=|PUNCTUATION %|"
         "PUNCTUATION >=|PUNCTUATION >|PUNCTUATION <=|PUNCTUATION <|PUNCTUATION /=|"
         "PUNCTUATION /|PUNCTUATION &&|PUNCTUATION ||"},
        // Two characters are read at most; ">>" stays two tokens for generics.
        {"a>>=b===c",
         "IDENTIFIER a|PUNCTUATION >|PUNCTUATION >=|IDENTIFIER b|PUNCTUATION ==|"
         "PUNCTUATION =|IDENTIFIER c"},
        {"f(a[0]){}.b;:?,#@",
         "IDENTIFIER f|PUNCTUATION (|IDENTIFIER a|PUNCTUATION [|VALUE 0|"
         "PUNCTUATION ]|PUNCTUATION )|PUNCTUATION {|PUNCTUATION }|"
         "PUNCTUATION .|IDENTIFIER b|PUNCTUATION ;|PUNCTUATION :|"
         "PUNCTUATION ?|PUNCTUATION ,|PUNCTUATION #|PUNCTUATION @"},
        // At the end of the text each operator is its single character.
        {"x-", "IDENTIFIER x|PUNCTUATION -"},
        {"x=", "IDENTIFIER x|PUNCTUATION ="},
        {"x<", "IDENTIFIER x|PUNCTUATION <"},
        {"x/", "IDENTIFIER x|PUNCTUATION /"},
        {"x = int", "IDENTIFIER x|PUNCTUATION =|TYPE int"},
    });
}

// A lone "&" or "|" is kept as a token (the compiler refuses it) instead of
// ending the list there and dropping the rest of the text.
TEST(Tokenizer, KeepsLoneAmpersandAndBarAndWhatFollows) {
    expectTokens({
        {"a & b", "IDENTIFIER a|PUNCTUATION &|IDENTIFIER b"},
        {"a | b; c", "IDENTIFIER a|PUNCTUATION ||IDENTIFIER b|PUNCTUATION ;|IDENTIFIER c"},
        {"a&&b||c&",
         "IDENTIFIER a|PUNCTUATION &&|IDENTIFIER b|PUNCTUATION |||IDENTIFIER c|"
         "PUNCTUATION &"},
    });
}

TEST(Tokenizer, ReadsNumbers) {
    expectTokens({
        {"1.5f 2f 10 3. 7", "VALUE 1.5f|VALUE 2f|VALUE 10|VALUE 3.|VALUE 7"},
        // No exponent and no other suffix exists.
        {"1e5 2d 3.5m", "VALUE 1|IDENTIFIER e5|VALUE 2|IDENTIFIER d|VALUE 3.5|IDENTIFIER m"},
        {"1..2 1.f", "VALUE 1.|PUNCTUATION .|VALUE 2|VALUE 1.f"},
        // "0x" takes the decimal digits after it and nothing else.
        {"0x12 0xAB 0x", "VALUE 0x12|VALUE 0x|IDENTIFIER AB|VALUE 0x"},
        {"0x;", "VALUE 0x|PUNCTUATION ;"},
        {"x-1", "IDENTIFIER x|PUNCTUATION -|VALUE 1"},
    });
}

TEST(Tokenizer, ReadsCommentsToTheLineFeed) {
    expectTokens({
        {"a // one\nb", "IDENTIFIER a|COMMENT // one|IDENTIFIER b"},
        {"//", "COMMENT //"},
        {"a /// x // y", "IDENTIFIER a|COMMENT /// x // y"},
        // The comment keeps the carriage return of a CR LF line end.
        {"// x\r\ny", "COMMENT // x\\r|IDENTIFIER y"},
    });
}

TEST(Tokenizer, ReadsLettersDigitsAndPunctuationOfOtherScripts) {
    expectTokens({
        {"名字 = 1；", "IDENTIFIER 名字|PUNCTUATION =|VALUE 1|PUNCTUATION ；"},
        {"a\u3000b\u00A0c\u2028d", "IDENTIFIER a|IDENTIFIER b|IDENTIFIER c|IDENTIFIER d"},
        {"ｘ１２ １２", "IDENTIFIER ｘ１２|VALUE １２"},
        {"价格① Ⅻ", "IDENTIFIER 价格|VALUE ①|VALUE Ⅻ"},
        {"、。「」—…",
         "PUNCTUATION 、|PUNCTUATION 。|PUNCTUATION 「|PUNCTUATION 」|"
         "PUNCTUATION —|PUNCTUATION …"},
        {"_a1 _ é", "IDENTIFIER _a1|IDENTIFIER _|IDENTIFIER é"},
    });
}

// A character that fits no kind becomes an UNKNOWN token of the run up to
// the next blank; scanning always moves on.
TEST(Tokenizer, ReadsUnclassifiedCharactersAsUnknownRuns) {
    expectTokens({
        {"a ^ b", "IDENTIFIER a|UNKNOWN ^|IDENTIFIER b"},
        {"$x+1 ~", "UNKNOWN $x+1|UNKNOWN ~"},
        {"€5;\tq", "UNKNOWN €5;|IDENTIFIER q"},
        // The run never takes in the last character of the text, but it
        // always takes its own first one.
        {"a $$", "IDENTIFIER a|UNKNOWN $|UNKNOWN $"},
        {"$", "UNKNOWN $"},
        {"`", "UNKNOWN `"},
    });
    // Control characters other than tab, line feed and carriage return.
    EXPECT_EQ(describe(ZLS_TokenParser().Parse(std::u16string(u"a\u0001\u0000b", 4))),
              "IDENTIFIER a|UNKNOWN \\x1\\x0|IDENTIFIER b");
}

TEST(Tokenizer, DecodesStringEscapes) {
    ZLS_TokenParser p;
    const std::vector<Token> tokens = p.Parse(u"\"a\\tb\"");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].type, TokenType::STRING);
    EXPECT_EQ(tokens[0].text, u"\"a\tb\"");

    const std::vector<Token> all = p.Parse(u"\"\\\"\\'\\0\\\\\\a\\b\\f\\n\\r\\t\\v\"");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].text, std::u16string(u"\"\"'\0\\\a\b\f\n\r\t\v\"", 13));

    expectTokens({
        {"s = \"a b // c\";", "IDENTIFIER s|PUNCTUATION =|STRING \"a b // c\"|PUNCTUATION ;"},
        {"\"\"", "STRING \"\""},
        {"\"中文\r\"", "STRING \"中文\\r\""},
    });
}

TEST(Tokenizer, ReadsCharacterLiterals) {
    expectTokens({
        {"'a'", "VALUE 'a'"},
        {"'\\n'", "VALUE '\\n'"},
        {"'\\''", "VALUE '''"},
        {"'\\\"'", "VALUE '\"'"},
        {"'中'", "VALUE '中'"},
        {"''", "VALUE ''"},
        // The literal of a backslash: escapes are decoded in one pass.
        {"c = '\\\\';", "IDENTIFIER c|PUNCTUATION =|VALUE '\\'|PUNCTUATION ;"},
        // A line feed between the quotes is the character itself.
        {"'\n'", "VALUE '\\n'"},
    });
}

TEST(Tokenizer, ReportsBadLiteralsWithTheirTexts) {
    const struct {
        const char* source;
        std::u16string error;
    } cases[] = {
        {"s = \"a\\qb\";", u"不可识别的转义序列:\"a"},
        {"s = \"x\\ty\\z\"", u"不可识别的转义序列:\"x\ty"},
        {"s = \"abc", u"查找字符串失败"},
        {"s = \"ab\ncd\";", u"查找字符串失败"},
        {"s = \"ab\\", u"查找字符串失败"},
        {"c = 'a", u"查找字符失败"},
        {"c = '\\", u"查找字符失败"},
        {"c = '\\'", u"查找字符失败"},
        {"c = '\\q';", u"不可识别的转义序列:\\q'"},
        {"c = '\\n\\q';", u"不可识别的转义序列:\\q'"},
        {"c = 'ab';", u"char 不可超过一个字节(1)"},
        {"\n// 'x\n\nc = '\\n\\t';", u"char 不可超过一个字节(4)"},
        {"c = '\\\\n';", u"char 不可超过一个字节(1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(u16(errorOf(c.source)), c.error) << "source: " << c.source;
}

TEST(Tokenizer, FailuresAreTheGeneralScriptErrorAndReturnNoList) {
    ZLS_TokenParser p;
    try {
        p.Parse(u"a = 1; b = \"open");
        FAIL() << "no error";
    } catch (const HostError& e) {
        EXPECT_EQ(&e.exception()->hostType(), &Exception::typeOf(ErrorKind::Exception));
        EXPECT_EQ(e.message(), msg::kStringNotClosed);
    }
}

TEST(Tokenizer, MergesTheGenericArgumentsOfTypeNames) {
    expectTokens({
        {"List<int> x", "TYPE List<int>|IDENTIFIER x"},
        {"List < int > x", "TYPE List<int>|IDENTIFIER x"},
        {"Dictionary<string, int> d;", "TYPE Dictionary<string,int>|IDENTIFIER d|PUNCTUATION ;"},
        {"List<List<int>> x", "TYPE List<List<int>>|IDENTIFIER x"},
        {"new List<int>();",
         "KEYWORD new|TYPE List<int>|PUNCTUATION (|PUNCTUATION )|"
         "PUNCTUATION ;"},
        // A ";", "(" or "{" before the count is back to zero, or the end of
        // the text, leaves the bare name.
        {"List<int; x", "TYPE List|PUNCTUATION <|TYPE int|PUNCTUATION ;|IDENTIFIER x"},
        {"List<f(x)>",
         "TYPE List|PUNCTUATION <|IDENTIFIER f|PUNCTUATION (|IDENTIFIER x|"
         "PUNCTUATION )|PUNCTUATION >"},
        {"List<int", "TYPE List|PUNCTUATION <|TYPE int"},
        {"List<{>", "TYPE List|PUNCTUATION <|PUNCTUATION {|PUNCTUATION >"},
    });
}

TEST(Tokenizer, MergesGenericNamesOfOtherNames) {
    expectTokens({
        {"GetValue<int>(x)", "IDENTIFIER GetValue<int>|PUNCTUATION (|IDENTIFIER x|PUNCTUATION )"},
        {"Pair<Hero, int> p", "IDENTIFIER Pair<Hero,int>|IDENTIFIER p"},
        {"Call<List<int>>()", "IDENTIFIER Call<List<int>>|PUNCTUATION (|PUNCTUATION )"},
        {"Outer<Inner<int>, string>", "IDENTIFIER Outer<Inner<int>,string>"},
        {"First<T>(List<T> items)",
         "IDENTIFIER First<T>|PUNCTUATION (|TYPE List<T>|"
         "IDENTIFIER items|PUNCTUATION )"},
        // Comparisons stay apart: a token of another kind ends the merge.
        {"a < b;", "IDENTIFIER a|PUNCTUATION <|IDENTIFIER b|PUNCTUATION ;"},
        {"if (a < b && c > d)",
         "KEYWORD if|PUNCTUATION (|IDENTIFIER a|PUNCTUATION <|"
         "IDENTIFIER b|PUNCTUATION &&|IDENTIFIER c|PUNCTUATION >|"
         "IDENTIFIER d|PUNCTUATION )"},
        {"a < 1", "IDENTIFIER a|PUNCTUATION <|VALUE 1"},
        {"a<b", "IDENTIFIER a|PUNCTUATION <|IDENTIFIER b"},
        // A ">" must come directly after the last name, so this merges
        // and that does not.
        {"a <b> c", "IDENTIFIER a<b>|IDENTIFIER c"},
        {"a < b > c", "IDENTIFIER a|PUNCTUATION <|IDENTIFIER b|PUNCTUATION >|IDENTIFIER c"},
    });
    // A merged name that is registered is a type.
    EXPECT_EQ(tokensOf("Pair<int> p", {u"Pair<int>"}), "TYPE Pair<int>|IDENTIFIER p");
}

TEST(Tokenizer, JoinsNeighbouringTokens) {
    // 1. A registered nested type name.
    ZLS_TokenParser nested = parserWith({u"Outer", u"Outer.Inner"});
    const std::vector<Token> joined = nested.Parse(u"\n  Outer.Inner x");
    EXPECT_EQ(describe(joined), "TYPE Outer.Inner|IDENTIFIER x");
    EXPECT_EQ(joined[0].pos, 3);
    EXPECT_EQ(joined[0].line, 2);
    EXPECT_EQ(tokensOf("Outer.Other", {u"Outer"}), "TYPE Outer|PUNCTUATION .|IDENTIFIER Other");
    // 2. A generic name the merge did not take (a blank before ">").
    ZLS_TokenParser plain;
    const std::vector<Token> generic = plain.Parse(u"x = Foo<int >;");
    EXPECT_EQ(describe(generic), "IDENTIFIER x|PUNCTUATION =|IDENTIFIER Foo<int>|PUNCTUATION ;");
    EXPECT_EQ(generic[2].pos, 4);
    // 3. A member name after a dot; 4. a variable named like a type.
    expectTokens({
        {"a.int", "IDENTIFIER a|PUNCTUATION .|IDENTIFIER int"},
        {"List.string", "TYPE List|PUNCTUATION .|IDENTIFIER string"},
        {"(a).int", "PUNCTUATION (|IDENTIFIER a|PUNCTUATION )|PUNCTUATION .|TYPE int"},
        {"int string", "TYPE int|IDENTIFIER string"},
        {"List<int> int", "TYPE List<int>|IDENTIFIER int"},
        {"int string float", "TYPE int|IDENTIFIER string|TYPE float"},
    });
}

TEST(Tokenizer, GivesEachTokenItsLineAcrossCommentsStringsAndMerges) {
    ZLS_TokenParser p = parserWith({u"List"});
    const std::vector<Token> tokens = p.Parse(
        u"a\r\n"
        u"// one 'x\r\n"
        u"b \"s\\n\" 'x'\n"
        u"\n"
        u"'\n' c\n"
        u"List<\nint> d\n"
        u"Foo<\nint> e\n"
        u"f <\n g\n;h");
    EXPECT_EQ(describe(tokens),
              "IDENTIFIER a|COMMENT // one 'x\\r|IDENTIFIER b|STRING \"s\\n\"|VALUE 'x'|"
              "VALUE '\\n'|IDENTIFIER c|TYPE List<\\nint>|IDENTIFIER d|IDENTIFIER Foo<int>|"
              "IDENTIFIER e|IDENTIFIER f|PUNCTUATION <|IDENTIFIER g|PUNCTUATION ;|IDENTIFIER h");
    EXPECT_EQ(linesOf(tokens),
              (std::vector<std::int32_t>{1, 2, 3, 3, 3, 5, 6, 7, 8, 9, 10, 11, 11, 12, 13, 13}));
    EXPECT_EQ(p.line(), 13);
    // A new Parse starts again from line 1.
    EXPECT_EQ(linesOf(p.Parse(u"x\ny")), (std::vector<std::int32_t>{1, 2}));
}

TEST(Tokenizer, GivesEachTokenItsPosition) {
    ZLS_TokenParser p;
    std::vector<std::int32_t> positions;
    for (const Token& t : p.Parse(u"ab  = \"x\";\n  // c\n'y'")) positions.push_back(t.pos);
    EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 4, 6, 9, 13, 18}));
}

TEST(Tokenizer, ExposesItsTwoSteps) {
    ZLS_TokenParser p;
    p.Parse(u"");
    EXPECT_EQ(p.line(), 1);
    EXPECT_EQ(p.FindStart(u" \n\t\r\n x", 0), 6);
    EXPECT_EQ(p.line(), 3);
    EXPECT_EQ(p.FindStart(u"  \n ", 0), -1);
    EXPECT_EQ(p.FindStart(u"ab", 2), -1);

    Token t;
    EXPECT_EQ(p.GetToken(u"ab cd", 3, t), 5);
    EXPECT_EQ(t, (Token{u"cd", 3, 4, TokenType::IDENTIFIER}));
    EXPECT_EQ(p.GetToken(u"ab", -1, t), -1);
    EXPECT_EQ(t, (Token{u" ", -1, 4, TokenType::UNKNOWN}));
}

TEST(Tokenizer, EmptyAndBlankTextsHaveNoTokens) {
    ZLS_TokenParser p;
    EXPECT_TRUE(p.Parse(u"").empty());
    EXPECT_TRUE(p.Parse(u" \t\r\n\u3000\n").empty());
}

// Merges call the tokenizer for the names inside them; long or deep chains
// of "<" must neither take quadratic time nor exhaust the stack.
TEST(Tokenizer, PathologicalGenericChainsFinish) {
    ZLS_TokenParser p = parserWith({u"List"});
    std::u16string chain;
    for (int i = 0; i < 20000; ++i) chain += u"a<";
    EXPECT_EQ(p.Parse(chain + u";").size(), 40001u);
    std::u16string types;
    for (int i = 0; i < 20000; ++i) types += u"List<";
    EXPECT_EQ(p.Parse(types).size(), 40000u);
    std::u16string wide = u"a<";
    for (int i = 0; i < 20000; ++i) wide += u"b, ";
    EXPECT_EQ(p.Parse(wide + u"c;").size(), 40004u);
}

TEST(Tokenizer, MergesNestedGenericNamesUpToADepthLimit) {
    ZLS_TokenParser p;
    const auto nested = [](int depth) {
        std::u16string s;
        for (int i = 0; i < depth; ++i) s += u"a<";
        s += u"int";
        for (int i = 0; i < depth; ++i) s += u">";
        return s;
    };
    const std::vector<Token> ten = p.Parse(nested(10));
    ASSERT_EQ(ten.size(), 1u);
    EXPECT_EQ(ten[0].text, nested(10));
    // Past the limit the merge fails, and so do the 64 around it: those
    // names, their "<" and the last 65 ">" stay apart; the inner 35 levels,
    // read again when scanning resumes, merge.
    const std::vector<Token> deep = p.Parse(nested(100));
    ASSERT_EQ(deep.size(), 65u * 3 + 1);
    EXPECT_EQ(deep[0].text, u"a");
    EXPECT_EQ(deep[130].text, nested(35));
    EXPECT_EQ(deep.back().text, u">");
}

}  // namespace
}  // namespace zoka
