#pragma once
// Literal constants: number, character and string tokens, and a minus
// directly followed by a number.
//
// Integer literals take the C# literal type: the first of int, uint, long
// and ulong that holds the value; a negative literal takes the first of int
// and long that holds it (so -2147483648 is an int and -2147483649 a long).
// A literal that no type holds is refused, never wrapped. Texts that end in
// "f" are floats, texts with a "." doubles, both read in the invariant
// culture; one outside its type's range is refused.
//
// The leaves keep their source range at 0: folded constants take the range
// of the operands they came from.

#include <string_view>

#include "script/runtime/constants.h"
#include "script/runtime/token.h"

namespace zoka {

struct Literal {
    Ref<IZLS_Value> value;        // none when refused
    std::u16string_view refusal;  // the message of a refusal
};

// A VALUE or STRING token.
Literal literalOf(const Token& token);
// A minus and the VALUE token after it (not a character literal).
Literal negativeLiteralOf(const Token& token);

// Whether a VALUE token is a character literal.
inline bool isCharLiteral(const Token& token) {
    return !token.text.empty() && token.text.front() == u'\'';
}

}  // namespace zoka
