#pragma once
// The tokenizer as the environment and scripts see it.

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/memory_stream.h"
#include "core/object.h"
#include "script/runtime/token.h"

namespace zoka {

// A list of names with an exact, case-sensitive membership test. The
// environment registers some hundreds of type names and the tokenizer asks
// about every name it reads, so membership is a hash lookup; the order of the
// list is kept as well, since readers see the list itself.
class TokenNameList {
public:
    TokenNameList() = default;
    TokenNameList(std::initializer_list<std::u16string_view> names);

    void add(std::u16string name);
    bool contains(std::u16string_view name) const { return set_.find(name) != set_.end(); }
    const std::vector<std::u16string>& items() const noexcept { return items_; }
    std::size_t size() const noexcept { return items_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view s) const noexcept {
            return std::hash<std::u16string_view>{}(s);
        }
    };
    std::vector<std::u16string> items_;
    std::unordered_set<std::u16string, Hash, std::equal_to<>> set_;
};

// The tokenizer is a host object, as the engine's other interfaces are:
// loader scripts reach it through the environment.
class IZLS_TokenParser : public Object {
public:
    const HostType& hostType() const override;
    static const HostType& staticType();

    // The type names the tokenizer recognises; the environment adds every
    // type keyword it registers.
    virtual TokenNameList& types() = 0;
    virtual TokenNameList& keywords() = 0;
    // Script text to its tokens, in source order. Fails with a script error.
    virtual std::vector<Token> Parse(std::u16string_view line) = 0;
    // Writes the token-list stream of `tokens` at the stream's position.
    virtual void SaveTokenList(const std::vector<Token>& tokens, MemoryStream& stream) = 0;
    // Reads one token-list stream from the stream's position.
    virtual std::vector<Token> ReadTokenList(MemoryStream& stream) = 0;
};

}  // namespace zoka
