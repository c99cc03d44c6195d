// Expressions: a range is read once into its items at bracket depth 0, and
// split at its loosest operator (operator_table.h): first the leftmost
// assignment, lambda arrow or "?", which group to the right; then the
// loosest two-operand level present, whose operand run folds from the left;
// then prefix operators and casts; then a primary expression with its
// member accesses, calls and indexers (compile_primary.cpp).
//
// Whether a "-" or "+" is a sign or an operator, and whether "(T)" is a
// cast, is read from what comes before it: after an operand it is an
// operator, elsewhere a sign (so c ? -1 : x, (int)-x and a - -b read as C#
// reads them).

#include "script/compiler/detail/expression_compiler.h"
#include "script/compiler/detail/literals.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/detail/node_kinds.h"
#include "script/compiler/detail/statement_compiler.h"
#include "script/runtime/nodes_assign_value.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/nodes_operator.h"

namespace zoka::detail {

namespace {

using Role = ExpressionCompiler::Item::Role;

// Checks the type as well as the text, so that a token of another type that reads "(" is not taken
// for a bracket.
bool isPunctText(const Token& t, std::u16string_view text) {
    return t.type == TokenType::PUNCTUATION && t.text == text;
}

// scan() uses this to set Role::Operand, and so to decide whether a following "-" or "+" is an
// operator. Of the keywords, only true, false and null are values by themselves; new is not, since
// its operand is still to come.
bool isOperandToken(const Token& t) {
    switch (t.type) {
        case TokenType::IDENTIFIER:
        case TokenType::TYPE:
        case TokenType::VALUE:
        case TokenType::STRING:
            return true;
        case TokenType::KEYWORD:
            return t.text == u"true" || t.text == u"false" || t.text == u"null";
        default:
            return false;
    }
}

// What may follow a cast: the start of an operand.
bool startsOperand(const Token& t) {
    // "*" and the other operators are not in this list, so "(T) * x" stays a group and an
    // operator, while "(T) - x" is read as a cast of -x.
    if (isOperandToken(t)) return true;
    if (t.type == TokenType::KEYWORD) return t.text == u"new" || t.text == u"trace";
    for (std::u16string_view s : {u"(", u"-", u"+", u"!", u"++", u"--"})
        if (isPunctText(t, s)) return true;
    return false;
}

// "(T)" or "(T[])".
bool isTypeGroup(const TokenView& v, I open, I close) {
    // The group is closed, so close is at least open + 1 and this read stays inside it. The
    // bracket reads below happen only once close == open + 4 is known: with "(" at 3 and ")" at 7,
    // they look at 5 and 6.
    if (v[open + 1].type != TokenType::TYPE) return false;
    return close == open + 2 ||
           (close == open + 4 && isPunctText(v[open + 2], u"[") && isPunctText(v[open + 3], u"]"));
}

}  // namespace

// Reads the tokens into items once; every later step works on index ranges of that one list. Token
// ranges include their last index, item ranges (from, to) exclude it. `statement` says that the
// result is not used as a value, which changes what an assignment or a step compiles to.
ExprRef ExpressionCompiler::Compiler_Expression_Math(I pos, I posend, bool statement) {
    if (pos > posend) {
        // An empty range has no token of its own to name, so the error points at the token just
        // before it.
        c_.LogError(msg::kMissingOperand, pos - 1, pos - 1);
        return nullptr;
    }
    Nesting nesting(c_, pos);
    Items items;
    if (!scan(pos, posend, items)) return nullptr;
    return compileItems(items, 0, items.size(), statement);
}

// Makes one pass and turns each bracket group into a single item, so operators inside brackets
// cannot split the expression around them. "a - (b + c) * -d" gives six items: Operand, Binary,
// Group, Binary, Prefix, Operand. The second "-" is a prefix because "*" came before it.
bool ExpressionCompiler::scan(I pos, I posend, Items& items) {
    bool afterOperand = false;
    for (I d = pos; d <= posend; ++d) {
        const Token& t = c_.tok(d);
        const bool open = isPunctText(t, u"(") || isPunctText(t, u"[") || isPunctText(t, u"{");
        if (open) {
            const I close = c_.groupEnd(d, posend);
            if (close < 0) {
                c_.LogError(msg::kUnmatchedBracket, d, d);
                return false;
            }
            // A cast needs something after it, and close < posend also keeps the read of close + 1
            // within the range. After an operand the same tokens are a plain group, as in a call.
            const bool cast = isPunctText(t, u"(") && !afterOperand &&
                              isTypeGroup(c_.view, d, close) && close < posend &&
                              startsOperand(c_.tok(close + 1));
            items.push_back({d, close, cast ? Role::Cast : Role::Group, nullptr});
            // A group ends an operand, but a cast still waits for one, which makes the "-" in
            // "(int)-x" a sign.
            afterOperand = !cast;
            // Jumps to the closing bracket, and the loop's ++d then passes it. Without this the
            // group's contents would be listed a second time as items of this level.
            d = close;
            continue;
        }
        // Groups are skipped together with their closing bracket, so one met here has no opening
        // bracket in this range.
        if (isPunctText(t, u")") || isPunctText(t, u"]") || isPunctText(t, u"}")) {
            c_.LogError(msg::kUnmatchedBracket, d, d);
            return false;
        }
        // `op` is read later without a null check, but only from items whose role is Binary. The
        // signs get that role below without a test of `op`, so the operator table has to hold "-"
        // and "+".
        Item item{d, d, Role::Other, findOperator(t)};
        if (isPunctText(t, u"-") || isPunctText(t, u"+"))
            item.role = afterOperand ? Role::Binary : Role::Prefix;
        else if (isPunctText(t, u"++") || isPunctText(t, u"--"))
            item.role = afterOperand ? Role::Postfix : Role::Prefix;
        else if (isPunctText(t, u"!"))
            item.role = Role::Prefix;
        else if (item.op)
            item.role = Role::Binary;
        else if (isOperandToken(t))
            item.role = Role::Operand;
        // A postfix step ends an operand too: in "a++ - b" the "-" is an operator.
        afterOperand = item.role == Role::Operand || item.role == Role::Postfix;
        items.push_back(item);
    }
    return true;
}

// Translates an item index into the token index that nodes and errors use.
I ExpressionCompiler::firstToken(const Items& items, std::size_t from) const {
    return items[from].at;
}

// `to` is exclusive, and the item's end is taken rather than its start, so a range that closes
// with a group includes the closing bracket.
I ExpressionCompiler::lastToken(const Items& items, std::size_t to) const {
    return items[to - 1].end;
}

// Splits at the first right-grouping operator found from the left, which leaves all later ones to
// the right-hand side: "a = b = c" becomes a = (b = c). The range must not be empty; callers check
// that first.
ExprRef ExpressionCompiler::compileItems(const Items& items, std::size_t from, std::size_t to,
                                         bool statement) {
    for (std::size_t i = from; i < to; ++i)
        if (items[i].role == Role::Binary && isRightAssociative(items[i].op->level))
            return compileLoosest(items, from, i, to, statement);
    return compileLevel(items, from, to, static_cast<int>(OperatorLevel::LogicalOr), statement);
}

// An operand of an operator at `level`: the items from..to compiled from
// the next level on (from the top for a right-hand side of level 1).
ExprRef ExpressionCompiler::operand(const Items& items, std::size_t from, std::size_t to,
                                    int level) {
    if (from >= to) {
        // For "a +" nothing follows the operator, so the end of the last item is named; for "* b"
        // the empty range starts at item 0, and the operator itself is named.
        const I at = from < items.size() ? items[from].at : items.back().end;
        c_.LogError(msg::kMissingOperand, at, at);
        return nullptr;
    }
    ExprRef value = level == static_cast<int>(OperatorLevel::Assignment)
                        ? compileItems(items, from, to, false)
                        : compileLevel(items, from, to, level, false);
    // Logged on top of the error from further in, so a nested failure leaves one line for each
    // enclosing operand.
    if (!value) c_.LogError(msg::kOperandFailed, firstToken(items, from), lastToken(items, to));
    return value;
}

ExprRef ExpressionCompiler::compileLoosest(const Items& items, std::size_t from, std::size_t at,
                                           std::size_t to, bool statement) {
    // Each of these nests its right-hand side: a = b = c, x => y => z.
    Nesting nesting(c_, items[at].at);
    // Only right-grouping operators arrive here. The default takes both plain and compound
    // assignment, which compileAssignment tells apart by op.node.
    switch (items[at].op->node) {
        case OperatorNode::Conditional:
            return compileConditional(items, from, at, to);
        case OperatorNode::Lambda:
            return Compiler_Expression_Lambda(items, from, at, to);
        default:
            return compileAssignment(items, from, at, to, statement);
    }
}

// c ? x : y, where the ":" is the one that closes this "?" and the part
// after it may hold further conditionals.
ExprRef ExpressionCompiler::compileConditional(const Items& items, std::size_t from, std::size_t at,
                                               std::size_t to) {
    // Zero can stand for "not found", since the ":" comes after the "?" at `at`. In "a ? b ? 1 : 2
    // : 3" the inner "?" raises open to 2, the first ":" lowers it to 1 and the second to 0, so
    // colon is 7, the second one.
    std::size_t colon = 0;
    int open = 1;
    for (std::size_t j = at + 1; j < to && colon == 0; ++j) {
        if (items[j].role == Role::Binary && items[j].op->node == OperatorNode::Conditional)
            ++open;
        else if (items[j].role == Role::Other && c_.isPunct(items[j].at, u":") && --open == 0)
            colon = j;
    }
    if (colon == 0) c_.raiseAt(msg::kBadConditional, items[at].at);
    // The "?" is the leftmost right-grouping operator, so the condition can hold none and starts
    // at the tighter level. The two branches start from the top and may be assignments, lambdas or
    // further conditionals.
    const int tighter = static_cast<int>(OperatorLevel::LogicalOr);
    const int whole = static_cast<int>(OperatorLevel::Assignment);
    ExprRef condition = operand(items, from, at, tighter);
    if (!condition) return nullptr;
    ExprRef whenTrue = operand(items, at + 1, colon, whole);
    if (!whenTrue) return nullptr;
    ExprRef whenFalse = operand(items, colon + 1, to, whole);
    if (!whenFalse) return nullptr;
    auto n = c_.node<ZLS_Expression_Math3Value>(firstToken(items, from), lastToken(items, to));
    n->children() = {std::move(condition), std::move(whenTrue), std::move(whenFalse)};
    return n;
}

namespace {

// The reads an assignment can write through.
bool isAssignable(const IZLS_Expression& target) {
    // Keep this list in step with assignmentNode, which needs a matching write for each kind
    // accepted here. prefixStepValue relies on it too.
    switch (nodeKind(target)) {
        case NodeKind::GetValue:
        case NodeKind::MemberFind:
        case NodeKind::StaticFind:
        case NodeKind::IndexFind:
            return true;
        default:
            return false;
    }
}

}  // namespace

ExprRef ExpressionCompiler::compileAssignment(const Items& items, std::size_t from, std::size_t at,
                                              std::size_t to, bool statement) {
    const OperatorInfo& op = *items[at].op;
    // The target is compiled as an ordinary read and only then checked and turned into a write. In
    // "a + b = c" the target is the whole sum, which is not assignable and raises before the value
    // is compiled.
    ExprRef target = operand(items, from, at, static_cast<int>(OperatorLevel::LogicalOr));
    if (!target) return nullptr;
    // Named where it begins, as other raised compile errors are.
    if (!isAssignable(*target))
        c_.raise(std::u16string(msg::kBadAssignTarget) + target->ToString() +
                 c_.tok(firstToken(items, from)).SourcePos());
    ExprRef value = operand(items, at + 1, to, static_cast<int>(OperatorLevel::Assignment));
    if (!value) return nullptr;
    const I first = firstToken(items, from);
    const I last = lastToken(items, to);
    ExprRef n;
    if (op.node == OperatorNode::CompoundAssign) {
        auto compound = c_.node<ZLS_Expression_SelfOpWithValue>(first, last);
        compound->mathop = op.mathop;
        // `target` is copied here, not moved, because Wrap below still needs it.
        compound->children() = {target, std::move(value)};
        n = std::move(compound);
    } else {
        n = assignmentNode(*target, std::move(value), first, last);
    }
    // As a statement an assignment yields nothing, as it always has; as an
    // operand (a = b = 5, if ((x = F()) != 0)) it yields what it stored.
    if (statement) return n;
    return ZLS_Expression_AssignValue::Wrap(n, target);
}

// The write that matches a read: x = v, a.x = v, T.x = v, a[k] = v.
ExprRef ExpressionCompiler::assignmentNode(IZLS_Expression& target, ExprRef value, I first,
                                           I last) {
    // Takes the names, types and child expressions of the read node over into the new node, so the
    // object or index is not compiled again. "a[k] = v" gets the children a, k and v, in that
    // order.
    if (auto* v = nodeAs<ZLS_Expression_GetValue>(&target)) {
        auto n = c_.node<ZLS_Expression_SetValue>(first, last);
        n->value_name = v->value_name;
        n->children() = {std::move(value)};
        return n;
    }
    if (auto* m = nodeAs<ZLS_Expression_MemberFind>(&target)) {
        auto n = c_.node<ZLS_Expression_MemberSetValue>(first, last);
        n->membername = m->membername;
        n->children() = {m->children()[0], std::move(value)};
        return n;
    }
    if (auto* s = nodeAs<ZLS_Expression_StaticFind>(&target)) {
        auto n = c_.node<ZLS_Expression_StaticSetValue>(first, last);
        n->type = s->type;
        n->staticmembername = s->staticmembername;
        n->children() = {std::move(value)};
        return n;
    }
    // This cast is unchecked. It holds because isAssignable has already limited the target to four
    // kinds and three are handled above; a new kind there needs its own branch before this line.
    auto& index = static_cast<ZLS_Expression_IndexFind&>(target);  // the last assignable kind
    auto n = c_.node<ZLS_Expression_IndexSetValue>(first, last);
    n->children() = {index.children()[0], index.children()[1], std::move(value)};
    return n;
}

// (a, int b) => body and x => body; the body is compiled as a block.
ExprRef ExpressionCompiler::Compiler_Expression_Lambda(const Items& items, std::size_t from,
                                                       std::size_t at, std::size_t to) {
    const I first = firstToken(items, from);
    const I arrow = items[at].at;
    const Item& head = items[from];
    // at == from + 1 means that exactly one item stands before the arrow, so "f(x) => y" is
    // refused.
    const bool group = at == from + 1 && head.role == Role::Group && c_.isPunct(head.at, u"(");
    const bool name = at == from + 1 && head.role == Role::Operand &&
                      c_.tok(head.at).type == TokenType::IDENTIFIER;
    if (!group && !name) {
        c_.LogError(msg::kUnexpectedToken, first, arrow);
        return nullptr;
    }
    auto params = c_.node<ZLS_Expression_Block>(head.at, head.end);
    // The bounds exclude the parentheses. A bare name is passed as a range of one token, so both
    // forms share the same loop.
    if (!lambdaParameters(group ? head.at + 1 : head.at, group ? head.end : head.at + 1, *params))
        return nullptr;
    if (at + 1 >= to) {
        c_.LogError(msg::kMissingOperand, arrow, arrow);
        return nullptr;
    }
    // A braced body is a block; any other is one expression, read from the
    // items already at hand. Its value is the lambda's result, so a prefix
    // step there (which would yield the value before the step) is refused.
    ExprRef body;
    const Item& start = items[at + 1];
    if (at + 2 == to && start.role == Role::Group && c_.isPunct(start.at, u"{")) {
        std::optional<ExprRef> block = statements_.Compiler_Expression_Block(start.at, start.end);
        // Only an empty optional is a failure. A block that compiled to a null expression goes on
        // and becomes the lambda's body.
        if (!block) return nullptr;
        body = std::move(*block);
    } else if (!(body = compileItems(items, at + 1, to, false))) {
        return nullptr;
    }
    auto n = c_.node<ZLS_Expression_Lambda>(first, lastToken(items, to));
    n->children() = {std::move(params), std::move(body)};
    return n;
}

// The parameters open..close-1, separated by commas: each a bare name
// (a GetValue) or a type and a name (a Define).
bool ExpressionCompiler::lambdaParameters(I open, I close, ZLS_Expression_Block& params) {
    // "()" gives open == close, so the loop does not run and the lambda has no parameters.
    for (I p = open; p < close;) {
        I end = p;
        while (end < close && !c_.isPunct(end, u",")) ++end;
        const bool bare = end == p + 1 && c_.isKind(p, TokenType::IDENTIFIER);
        const bool typed = end == p + 2 && c_.isKind(p, TokenType::TYPE) &&
                           c_.isKind(p + 1, TokenType::IDENTIFIER);
        if (!bare && !typed) {
            // On a leading or doubled comma end equals p, and max keeps the reported range from
            // running backwards.
            c_.LogError(msg::kUnexpectedToken, p, std::max(p, end - 1));
            return false;
        }
        if (bare) {
            auto v = c_.node<ZLS_Expression_GetValue>(p, p);
            v->value_name = Ident::of(c_.tok(p).text);
            params.children().push_back(std::move(v));
        } else {
            const ZLType* type = c_.handleNamed(c_.tok(p).text, p, p);
            if (!type) return false;
            params.children().push_back(statements_.defineNode(p, p + 1, p + 1, type));
        }
        // After the last parameter end is close, so p becomes close + 1. It can land on close
        // itself only after a trailing comma: in "(a,)" the comma is at 2, p becomes 3 and close
        // is 3, which is refused.
        p = end + 1;
        if (c_.isPunct(end, u",") && p == close) {
            c_.LogError(msg::kMissingOperand, end, end);
            return false;
        }
    }
    return true;
}

// Tries the levels from `level` towards the tighter ones and stops at the first that has an
// operator in the range. Only with none left does `statement` reach compileUnary, because operands
// of an operator are values.
ExprRef ExpressionCompiler::compileLevel(const Items& items, std::size_t from, std::size_t to,
                                         int level, bool statement) {
    std::vector<std::size_t> ops;
    for (int l = level; l < kOperatorLevelCount; ++l) {
        for (std::size_t i = from; i < to; ++i)
            if (items[i].role == Role::Binary && static_cast<int>(items[i].op->level) == l)
                ops.push_back(i);
        if (!ops.empty()) return compileChain(items, from, to, ops, l);
    }
    return compileUnary(items, from, to, statement);
}

// An operand run a op b op c at one level, folded from the left.
ExprRef ExpressionCompiler::compileChain(const Items& items, std::size_t from, std::size_t to,
                                         const std::vector<std::size_t>& ops, int level) {
    // The left fold builds a tree as deep as the run is long, so the nesting is charged with the
    // number of operators although this loop does not recurse.
    Nesting nesting(c_, items[from].at, static_cast<int>(ops.size()));
    const I first = firstToken(items, from);
    // Operands start one level tighter, since the operators of this level in the range are all in
    // `ops`. Past the last level, compileLevel goes straight to compileUnary.
    ExprRef left = operand(items, from, ops.front(), level + 1);
    if (!left) return nullptr;
    for (std::size_t k = 0; k < ops.size(); ++k) {
        const std::size_t at = ops[k];
        // Each right operand runs up to the next operator of the run, the last one up to `to`.
        const std::size_t end = k + 1 < ops.size() ? ops[k + 1] : to;
        const OperatorInfo& op = *items[at].op;
        // The right side of these two is a type name and not an expression, so it is checked here
        // and never goes through operand(). It must be one TYPE token, and the role alone does not
        // prove that, as names and literals are operands too.
        if (op.node == OperatorNode::TypeCheck || op.node == OperatorNode::TypeAs) {
            const bool oneType = end == at + 2 && items[at + 1].role == Role::Operand &&
                                 c_.tok(items[at + 1].at).type == TokenType::TYPE;
            if (!oneType) {
                c_.LogError(msg::kUnexpectedToken, items[at].at, lastToken(items, end));
                return nullptr;
            }
            if (!(left = compileTypeOperator(op, std::move(left), first, items[at + 1])))
                return nullptr;
            continue;
        }
        ExprRef right = operand(items, at + 1, end, level + 1);
        if (!right) return nullptr;
        // The node just built is the next left operand: "a - b - c" makes a - b first, then (a -
        // b) - c. Each span starts at the run's first token.
        left = binaryNode(op, std::move(left), std::move(right), first, lastToken(items, end));
    }
    return left;
}

ExprRef ExpressionCompiler::binaryNode(const OperatorInfo& op, ExprRef left, ExprRef right, I first,
                                       I last) {
    // A comparison takes its operator from op.logic, the other two kinds from op.mathop.
    Ref<ZLS_Expression> n;
    if (op.node == OperatorNode::AndOr) {
        auto andOr = c_.node<ZLS_Expression_Math2ValueAndOr>(first, last);
        andOr->mathop = op.mathop;
        n = std::move(andOr);
    } else if (op.node == OperatorNode::Compare) {
        auto compare = c_.node<ZLS_Expression_Math2ValueLogic>(first, last);
        compare->mathop = op.logic;
        n = std::move(compare);
    } else {
        auto math = c_.node<ZLS_Expression_Math2Value>(first, last);
        math->mathop = op.mathop;
        n = std::move(math);
    }
    n->children() = {std::move(left), std::move(right)};
    return n;
}

ExprRef ExpressionCompiler::compileTypeOperator(const OperatorInfo& op, ExprRef left, I first,
                                                const Item& type) {
    // The type is resolved now, so the node holds a handle and not a name, and an unresolved name
    // fails the whole expression.
    const ZLType* handle = c_.handleNamed(c_.tok(type.at).text, type.at, type.at);
    if (!handle) return nullptr;
    if (op.node == OperatorNode::TypeCheck) {
        auto n = c_.node<ZLS_Expression_TypeCheck>(first, type.at);
        n->targettype = handle;
        n->children() = {std::move(left)};
        return n;
    }
    auto n = c_.node<ZLS_Expression_TypeConvert>(first, type.at);
    n->targettype = handle;
    // castNode builds the same node type without setting this flag; it is what separates "x as T"
    // from "(T)x".
    n->isAs = true;
    n->children() = {std::move(left)};
    return n;
}

// Peels one prefix or cast from the left and recurses on the rest, so the one nearest the operand
// applies first: "(int)-x" negates x, then converts. Member accesses, calls and indexers stay with
// the operand, so "-a.b" negates a.b. The range must hold at least one item.
ExprRef ExpressionCompiler::compileUnary(const Items& items, std::size_t from, std::size_t to,
                                         bool statement) {
    const Item& head = items[from];
    if (head.role != Role::Prefix && head.role != Role::Cast)
        return compilePrimary(items, from, to, statement);
    Nesting nesting(c_, head.at);
    const I last = lastToken(items, to);
    if (from + 1 >= to) {
        c_.LogError(msg::kMissingOperand, head.at, head.at);
        return nullptr;
    }
    const std::u16string& sign = c_.tok(head.at).text;
    const Item& next = items[from + 1];
    // Only a sign and a single literal that make up the whole range go this way. In "-5.x" or
    // "-(5)" the sign is applied to the compiled operand instead, and so it is for a character
    // literal.
    if (head.role == Role::Prefix && sign == u"-" && from + 2 == to && next.role == Role::Operand &&
        c_.tok(next.at).type == TokenType::VALUE && !isCharLiteral(c_.tok(next.at)))
        return Compiler_Expression_SubValue(head.at, next.at);
    const bool prefixStep = head.role == Role::Prefix && (sign == u"++" || sign == u"--");
    // Passes false because the operand's value is needed here, even when the whole expression is a
    // statement.
    ExprRef value = compileUnary(items, from + 1, to, false);
    if (!value) {
        const bool minus = head.role == Role::Prefix && sign == u"-";
        const bool negation = head.role == Role::Prefix && sign == u"!";
        c_.LogError(minus      ? msg::kBadNegative
                    : negation ? msg::kBadNot
                               : msg::kOperandFailed,
                    next.at, last);
        return nullptr;
    }
    // The cast has to be handled before the sign tests, since for a cast `sign` holds the text
    // "(".
    if (head.role == Role::Cast) return castNode(head, std::move(value), last);
    // A plus sign makes no node; the operand itself is the result.
    if (sign == u"+") return value;
    if (sign == u"-" || sign == u"!") return signNode(sign[0], std::move(value), head.at, last);
    // sign[0] turns "++" into "+" and "--" into "-", the operator of the step. As a statement the
    // result is not needed, so step() below is used instead.
    if (prefixStep && !statement) return prefixStepValue(std::move(value), head.at, last, sign[0]);
    return step(std::move(value), head.at, last, sign[0], true);
}

// ++x and --x as a value: x += 1 (or -= 1), yielding what it stored, as C#
// gives the stepped value.
ExprRef ExpressionCompiler::prefixStepValue(ExprRef target, I first, I last, char16_t mathop) {
    // The step writes back to its operand, so "++f()" is refused. Unlike a bad assignment target,
    // this is logged and answered with null, not raised.
    if (!isAssignable(*target)) {
        c_.LogError(msg::kUnrecognised, first, last);
        return nullptr;
    }
    auto compound = c_.node<ZLS_Expression_SelfOpWithValue>(first, last);
    compound->mathop = mathop;
    // `target` serves twice, as the operand of the step and again in Wrap, so it is copied here.
    compound->children() = {target, ZLS_Value_Value::of<std::int32_t>(1)};
    return ZLS_Expression_AssignValue::Wrap(compound, target);
}

// (T)value and (T[])value.
ExprRef ExpressionCompiler::castNode(const Item& cast, ExprRef value, I last) {
    // scan() marks only "(T)" and "(T[])" as casts, so the group's length alone tells them apart.
    // The array form looks up the joined name, such as "int[]", and the range passed with it
    // leaves out the parentheses.
    const std::u16string& typeText = c_.tok(cast.at + 1).text;
    const bool array = cast.end == cast.at + 4;
    const ZLType* handle =
        c_.handleNamed(array ? typeText + u"[]" : typeText, cast.at + 1, cast.end - 1);
    if (!handle) return nullptr;
    auto n = c_.node<ZLS_Expression_TypeConvert>(cast.at, last);
    n->targettype = handle;
    n->children() = {std::move(value)};
    return n;
}

// -value and !value.
ExprRef ExpressionCompiler::signNode(char16_t sign, ExprRef value, I first, I last) {
    // compileUnary sends only "-" and "!" here, so the else branch stands for "!".
    Ref<ZLS_Expression> n;
    if (sign == u'-')
        n = c_.node<ZLS_Expression_NegativeValue>(first, last);
    else
        n = c_.node<ZLS_Expression_NegativeLogic>(first, last);
    n->children() = {std::move(value)};
    return n;
}

}  // namespace zoka::detail
