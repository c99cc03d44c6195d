#pragma once
// The operators an expression is split at, with their priority, as C# has
// them. An expression is split at its loosest operator outside brackets:
//   1. assignments and the lambda arrow, right-associative (a = b = c,
//      x => y => z), and the conditional operator, also right-associative
//      (a ? b : c ? d : e is a ? b : (c ? d : e)); of these the leftmost one
//      splits, so o.x = c ? 1 : 2 assigns the conditional's value;
//   2. the two-operand levels below, each left-associative: an operand run
//      a - b - c folds to (a - b) - c.
// Unary minus, logical not and casts bind tighter than every level here and
// member access, indexing and calls tighter still; they are not split at.

#include <array>
#include <cstdint>
#include <string_view>

#include "script/runtime/interfaces.h"
#include "script/runtime/token.h"

namespace zoka {

// Loosest first.
enum class OperatorLevel : std::int8_t {
    Assignment,      // = += -= *= /= %= =>
    Conditional,     // ?
    LogicalOr,       // ||
    LogicalAnd,      // &&
    Equality,        // == !=
    Relational,      // < > <= >= is as
    Additive,        // + -
    Multiplicative,  // * / %
};
inline constexpr int kOperatorLevelCount = static_cast<int>(OperatorLevel::Multiplicative) + 1;

// The node an operator makes.
enum class OperatorNode : std::int8_t {
    Assign,          // SetValue, MemberSetValue, StaticSetValue, IndexSetValue
    CompoundAssign,  // SelfOpWithValue
    Lambda,          // Lambda
    Conditional,     // Math3Value
    AndOr,           // Math2ValueAndOr
    Compare,         // Math2ValueLogic
    Arithmetic,      // Math2Value
    TypeCheck,       // TypeCheck (is)
    TypeAs,          // TypeConvert (as)
};

struct OperatorInfo {
    std::u16string_view text;
    TokenType kind;  // PUNCTUATION, or KEYWORD for is and as
    OperatorLevel level;
    OperatorNode node;
    char16_t mathop;   // the node's operator character, where it has one
    logictoken logic;  // the comparison code of Compare
};

inline constexpr std::array<OperatorInfo, 23> kOperators{{
    {u"=", TokenType::PUNCTUATION, OperatorLevel::Assignment, OperatorNode::Assign, u'=',
     logictoken::equal},
    {u"+=", TokenType::PUNCTUATION, OperatorLevel::Assignment, OperatorNode::CompoundAssign, u'+',
     logictoken::equal},
    {u"-=", TokenType::PUNCTUATION, OperatorLevel::Assignment, OperatorNode::CompoundAssign, u'-',
     logictoken::equal},
    {u"*=", TokenType::PUNCTUATION, OperatorLevel::Assignment, OperatorNode::CompoundAssign, u'*',
     logictoken::equal},
    {u"/=", TokenType::PUNCTUATION, OperatorLevel::Assignment, OperatorNode::CompoundAssign, u'/',
     logictoken::equal},
    {u"%=", TokenType::PUNCTUATION, OperatorLevel::Assignment, OperatorNode::CompoundAssign, u'%',
     logictoken::equal},
    {u"=>", TokenType::PUNCTUATION, OperatorLevel::Assignment, OperatorNode::Lambda, u'=',
     logictoken::equal},
    {u"?", TokenType::PUNCTUATION, OperatorLevel::Conditional, OperatorNode::Conditional, u'?',
     logictoken::equal},
    {u"||", TokenType::PUNCTUATION, OperatorLevel::LogicalOr, OperatorNode::AndOr, u'|',
     logictoken::equal},
    {u"&&", TokenType::PUNCTUATION, OperatorLevel::LogicalAnd, OperatorNode::AndOr, u'&',
     logictoken::equal},
    {u"==", TokenType::PUNCTUATION, OperatorLevel::Equality, OperatorNode::Compare, u'=',
     logictoken::equal},
    {u"!=", TokenType::PUNCTUATION, OperatorLevel::Equality, OperatorNode::Compare, u'!',
     logictoken::not_equal},
    {u"<", TokenType::PUNCTUATION, OperatorLevel::Relational, OperatorNode::Compare, u'<',
     logictoken::less},
    {u"<=", TokenType::PUNCTUATION, OperatorLevel::Relational, OperatorNode::Compare, u'<',
     logictoken::less_equal},
    {u">", TokenType::PUNCTUATION, OperatorLevel::Relational, OperatorNode::Compare, u'>',
     logictoken::more},
    {u">=", TokenType::PUNCTUATION, OperatorLevel::Relational, OperatorNode::Compare, u'>',
     logictoken::more_equal},
    {u"is", TokenType::KEYWORD, OperatorLevel::Relational, OperatorNode::TypeCheck, u'i',
     logictoken::equal},
    {u"as", TokenType::KEYWORD, OperatorLevel::Relational, OperatorNode::TypeAs, u'a',
     logictoken::equal},
    {u"+", TokenType::PUNCTUATION, OperatorLevel::Additive, OperatorNode::Arithmetic, u'+',
     logictoken::equal},
    {u"-", TokenType::PUNCTUATION, OperatorLevel::Additive, OperatorNode::Arithmetic, u'-',
     logictoken::equal},
    {u"*", TokenType::PUNCTUATION, OperatorLevel::Multiplicative, OperatorNode::Arithmetic, u'*',
     logictoken::equal},
    {u"/", TokenType::PUNCTUATION, OperatorLevel::Multiplicative, OperatorNode::Arithmetic, u'/',
     logictoken::equal},
    {u"%", TokenType::PUNCTUATION, OperatorLevel::Multiplicative, OperatorNode::Arithmetic, u'%',
     logictoken::equal},
}};

// The operator a token is, or none.
const OperatorInfo* findOperator(const Token& token) noexcept;

// Levels 1 (assignment and conditional) group to the right.
constexpr bool isRightAssociative(OperatorLevel level) noexcept {
    return level <= OperatorLevel::Conditional;
}

}  // namespace zoka
