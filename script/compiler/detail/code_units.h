#pragma once
// Code units: the compiler does not parse statements top-down; it cuts a
// token list into units (a statement, a loop header or body, a using line)
// by scanning for each unit's end, and then compiles the unit by its first
// tokens.
//
// A finder answers a Unit: where it starts once leading comments are
// skipped, its last index (inclusive), kUnitNotClosed when its brackets do
// not close, or kUnitTooDeep when keyword units nest deeper than a compile
// allows, and its style: ordinary, a group that begins with "(" or "[", or
// a unit that begins with "{". All three bracket kinds share one counter, only
// PUNCTUATION tokens count, and comments are skipped everywhere. A unit that
// begins with "," ";" or a closing bracket is empty: it ends before it
// starts (at -1 when it starts at 0, which callers tell from an unclosed
// unit by its first token).
//
// The finders differ in which keyword units they take whole and in how a
// unit that begins with a bracket ends:
//   FindCodeAny                new for foreach while do if return try; "(" and
//                              "[" units end at their closing bracket
//   FindCodeInBlock            the same keywords but new; a "(" unit goes on to
//   FindCodeAnyInFunc          the "," or ";" that ends an ordinary unit
//   FindCodeAnyWithoutKeyword  no keywords; "(" units end at their ")"; "[" and
//                              "]" are not counted
// A unit of a keyword statement takes its parts whole ("if (a) f(); else
// g();"); the parts that are statements are found as block units are.

#include <cstdint>
#include <span>

#include "script/runtime/token.h"

namespace zoka {

inline constexpr std::int32_t kUnitNotClosed = -1;
inline constexpr std::int32_t kUnitTooDeep = -2;

enum class UnitStyle : std::uint8_t { Ordinary, Group, Braced };

struct Unit {
    std::int32_t start;
    std::int32_t end;
    UnitStyle style;
};

class CodeUnits {
public:
    explicit CodeUnits(std::span<const Token> tokens) : tokens_(tokens) {}

    // The brace balance of the whole list from `pos`: the index before the
    // first "}" that closes more than was opened, the last index when the
    // braces balance, kUnitNotClosed when some stay open.
    std::int32_t FindCodeBlock(std::int32_t pos) const;

    Unit FindCodeAny(std::int32_t pos);
    Unit FindCodeInBlock(std::int32_t pos);
    Unit FindCodeAnyInFunc(std::int32_t pos);
    Unit FindCodeAnyWithoutKeyword(std::int32_t pos);

    // The ends of units that begin with a keyword; `pos` is the keyword.
    std::int32_t FindCodeKeyWord_New(std::int32_t pos);
    std::int32_t FindCodeKeyWord_For(std::int32_t pos);
    std::int32_t FindCodeKeyWord_ForEach(std::int32_t pos) { return FindCodeKeyWord_For(pos); }
    std::int32_t FindCodeKeyWord_While(std::int32_t pos) { return FindCodeKeyWord_For(pos); }
    std::int32_t FindCodeKeyWord_Dowhile(std::int32_t pos);
    std::int32_t FindCodeKeyWord_If(std::int32_t pos);
    std::int32_t FindCodeKeyWord_Return(std::int32_t pos);
    std::int32_t FindCodeKeyWord_Try(std::int32_t pos);

    // The index of the first token from `pos` that is not a comment (the
    // list's size when there is none).
    std::int32_t skipComments(std::int32_t pos) const;

    // How deep keyword units may nest inside each other.
    static constexpr int kMaxDepth = 400;

private:
    struct Profile;
    static const Profile kAny;
    static const Profile kInBlock;
    static const Profile kWithoutKeyword;

    Unit find(const Profile& profile, std::int32_t pos);
    // The end of `unit`, whose style is already known, from its first token.
    std::int32_t unitEnd(const Profile& profile, const Unit& unit);
    std::int32_t keywordUnit(const Profile& profile, std::int32_t pos);
    // The statement part that starts at `pos` (a body, a then- or
    // else-part), found as a block unit.
    Unit statementPart(std::int32_t pos) { return FindCodeInBlock(pos); }
    std::int32_t groupAt(std::int32_t pos) { return FindCodeAny(pos).end; }
    std::int32_t size() const noexcept { return static_cast<std::int32_t>(tokens_.size()); }
    bool isText(std::int32_t i, std::u16string_view text) const;
    bool isKeyword(std::int32_t i, std::u16string_view text) const;

    std::span<const Token> tokens_;
    int depth_ = 0;
};

}  // namespace zoka
