#pragma once
// The tokens a compile reads: the source list without its comments, and
// with the generic names the tokenizer merged from comparisons split again
// (f(a < b, c > d) is two comparisons, "a<b,c>" only names a generic method
// when a call follows), while a merged name whose base is a registered type
// is that type ("List<Foo>" from a tokenizer that did not know List). Each
// entry knows the source index it came from, so nodes and error lines carry
// indices into the list the caller gave, and each bracket knows its partner.

#include <cstdint>
#include <span>
#include <vector>

#include "script/runtime/interfaces.h"
#include "script/runtime/token.h"

namespace zoka {

class TokenView {
public:
    // The names a split gives back are types when `env` has them registered.
    TokenView(const TokenList& source, IZLS_Environment& env);

    std::int32_t size() const noexcept { return static_cast<std::int32_t>(tokens_.size()); }
    const Token& operator[](std::int32_t i) const { return tokens_[static_cast<std::size_t>(i)]; }
    std::span<const Token> tokens() const noexcept { return tokens_; }
    const TokenList& source() const noexcept { return source_; }

    // The source index of entry `i`; past the end, the source's size; before
    // the start, `i` itself (ranges such as 0..-1 print as given).
    std::int32_t sourceIndex(std::int32_t i) const;
    // The partner of the bracket at `i`, or -1 when it has none (or `i` is
    // no bracket).
    std::int32_t partner(std::int32_t i) const { return partner_[static_cast<std::size_t>(i)]; }

private:
    void add(const Token& t, std::int32_t sourceIndex);
    static bool isGenericTypeName(const Token& t, IZLS_Environment& env);
    bool splitComparison(const Token& t, std::int32_t sourceIndex, bool callFollows,
                         IZLS_Environment& env);
    void pairBrackets();

    const TokenList& source_;
    std::vector<Token> tokens_;
    std::vector<std::int32_t> origin_;
    std::vector<std::int32_t> partner_;
};

}  // namespace zoka
