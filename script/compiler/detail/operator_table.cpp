#include "script/compiler/detail/operator_table.h"

namespace zoka {
namespace {

// The table runs from the loosest level to the tightest, and every level has
// an operator: the splitter walks the levels in this order.
constexpr bool levelsInOrder() {
    for (std::size_t i = 1; i < kOperators.size(); ++i)
        if (kOperators[i - 1].level > kOperators[i].level) return false;
    return true;
}
constexpr bool everyLevelUsed() {
    for (int level = 0; level < kOperatorLevelCount; ++level) {
        bool used = false;
        for (const OperatorInfo& op : kOperators)
            used = used || static_cast<int>(op.level) == level;
        if (!used) return false;
    }
    return true;
}
static_assert(levelsInOrder());
static_assert(everyLevelUsed());

}  // namespace

const OperatorInfo* findOperator(const Token& token) noexcept {
    if (token.type != TokenType::PUNCTUATION && token.type != TokenType::KEYWORD) return nullptr;
    for (const OperatorInfo& op : kOperators)
        if (op.kind == token.type && op.text == token.text) return &op;
    return nullptr;
}

}  // namespace zoka
