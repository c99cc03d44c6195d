// Primary expressions: a name, literal, parenthesised expression, call,
// static access or creation, then any run of member accesses, member calls
// and indexers, and at most one postfix step at the end.

#include <algorithm>

#include "script/compiler/detail/constructor_check.h"
#include "script/compiler/detail/element_fit.h"
#include "script/compiler/detail/expression_compiler.h"
#include "script/compiler/detail/literals.h"
#include "script/compiler/detail/messages.h"
#include "script/compiler/detail/node_kinds.h"
#include "script/compiler/detail/statement_compiler.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/nodes_operator.h"

namespace zoka::detail {
namespace {

using Role = ExpressionCompiler::Item::Role;

// The bound is tested before the item is read, so callers may probe places beyond the end, such as
// i + 3, without a check of their own. A group item runs from its opening bracket at `at` to its
// closing bracket at `end`; what stands inside is at + 1 to end - 1.
bool isGroup(const ExpressionCompiler::Items& items, std::size_t i, std::size_t to,
             const TokenView& v, std::u16string_view open) {
    return i < to && items[i].role == Role::Group && v[items[i].at].text == open;
}

bool isDot(const ExpressionCompiler::Items& items, std::size_t i, std::size_t to,
           const TokenView& v) {
    return i < to && items[i].role == Role::Other &&
           v[items[i].at].type == TokenType::PUNCTUATION && v[items[i].at].text == u".";
}

bool isNameItem(const ExpressionCompiler::Items& items, std::size_t i, std::size_t to,
                const TokenView& v) {
    return i < to && items[i].role == Role::Operand && v[items[i].at].type == TokenType::IDENTIFIER;
}

// A member name after a dot: a name, or a type keyword that is one plain
// name (a member may be called like a type, `reply.RPCNetID`).
bool isMemberNameItem(const ExpressionCompiler::Items& items, std::size_t i, std::size_t to,
                      const TokenView& v) {
    if (isNameItem(items, i, to, v)) return true;
    if (i >= to || items[i].role != Role::Operand || v[items[i].at].type != TokenType::TYPE)
        return false;
    const std::u16string_view text = v[items[i].at].text;
    // A type token can hold a whole compound name in its text. One containing ".", "<" or "[" is
    // refused, because a member name has to be a single plain word.
    return text.find_first_of(u".<[") == std::u16string_view::npos;
}

// The name a type token reads as a value: the text after its last ".".
std::u16string_view lastSegment(std::u16string_view text) {
    // "A.B.C" gives "C"; a text without a dot comes back whole. The result is a view into the
    // token's text and owns nothing.
    const std::size_t dot = text.rfind(u'.');
    return dot == std::u16string_view::npos ? text : text.substr(dot + 1);
}

}  // namespace

// Compiles items from `from` up to but not including `to`, and needs at least one item there. The
// index i is shared by reference: atom and memberAccess move it past what they took, and the loop
// ends when it reaches `to` or a step returns null. Each pass wraps the tree built so far as a
// child of a new node.
ExprRef ExpressionCompiler::compilePrimary(const Items& items, std::size_t from, std::size_t to,
                                           bool statement) {
    const I first = firstToken(items, from);
    // Each access nests the tree one deeper: a.b.c is MemberFind(MemberFind(a)).
    Nesting nesting(c_, first, static_cast<int>(to - from), false);
    std::size_t i = from;
    ExprRef current = atom(items, i, to);
    while (current && i < to) {
        const Item& it = items[i];
        if (isDot(items, i, to, c_.view)) {
            // `first` stays the first token of the whole chain, so in a.b.c both member nodes
            // begin at a, and an error on the outer one shows the full expression.
            current = memberAccess(std::move(current), first, items, i, to);
        } else if (isGroup(items, i, to, c_.view, u"[")) {
            ExprRef key = Compiler_Expression_Math(it.at + 1, it.end - 1, false);
            if (!key) return nullptr;
            auto n = c_.node<ZLS_Expression_IndexFind>(first, it.end);
            // The indexed object is child 0 and the key is child 1. The new node has to take hold
            // of `current` before `current` is made to point at the node.
            n->children() = {std::move(current), std::move(key)};
            current = std::move(n);
            ++i;
        } else if (it.role == Role::Postfix && i + 1 == to) {
            // A postfix operator is accepted as the last item alone, so a++.b falls through to the
            // error below. The operator's first character is what step receives: '+' for ++ and
            // '-' for --.
            return step(std::move(current), first, it.at, c_.tok(it.at).text[0], statement);
        } else {
            c_.LogError(msg::kUnexpectedToken, it.at, it.end);
            return nullptr;
        }
    }
    return current;
}

// Compiles the piece a primary begins with and moves i past it. `it` and `t` are bound before i
// changes, so they still name the opening item after the increments. The cases are ordered: a type
// before a dot, then a name before a parenthesis, then a name or literal alone.
ExprRef ExpressionCompiler::atom(const Items& items, std::size_t& i, std::size_t to) {
    const Item& it = items[i];
    const Token& t = c_.tok(it.at);
    if (isGroup(items, i, to, c_.view, u"(")) {
        ++i;
        // Parentheses leave no node of their own: the inner tree is returned as it is, so what
        // follows, a member access or a step, works directly on the inner node.
        return Compiler_Expression_Math(it.at + 1, it.end - 1, false);
    }
    if (it.role == Role::Operand) {
        // This must come before the lone type case further down, which would read the type token
        // as a value and leave the dot to memberAccess.
        if (t.type == TokenType::TYPE && isDot(items, i + 1, to, c_.view))
            return staticAccess(items, i, to);
        if ((t.type == TokenType::IDENTIFIER || t.type == TokenType::TYPE) &&
            isGroup(items, i + 1, to, c_.view, u"(")) {
            i += 2;
            // i has already moved by two, so items[i - 1] is the parenthesised group: with the
            // name at item 4, i is now 6 and the group is item 5.
            return Compiler_Expression_Function(t.text, it.at, items[i - 1]);
        }
        ++i;
        if (t.type == TokenType::IDENTIFIER || t.type == TokenType::TYPE) {
            auto n = c_.node<ZLS_Expression_GetValue>(it.at, it.at);
            // A type token with neither a dot nor a call after it is read as a variable that
            // shares the type's name. A qualified one is cut to its last part, as lastSegment
            // does.
            n->value_name = Ident::of(t.type == TokenType::TYPE ? lastSegment(t.text) : t.text);
            return n;
        }
        return Compiler_Expression_Value(it.at);
    }
    if (t.type == TokenType::KEYWORD && t.text == u"new")
        return Compiler_Expression_FunctionNew(items, i, to);
    // With a parenthesis, trace is compiled as an ordinary call and may stand inside a larger
    // expression. The form without one is a statement, handled by
    // Compiler_Expression_FunctionTrace.
    if (t.type == TokenType::KEYWORD && t.text == u"trace" &&
        isGroup(items, i + 1, to, c_.view, u"(")) {
        i += 2;
        return Compiler_Expression_Function(t.text, it.at, items[i - 1]);
    }
    c_.LogError(msg::kUnexpectedToken, it.at, it.end);
    return nullptr;
}

// T.name and T.name(...); a further dot goes on as member access.
ExprRef ExpressionCompiler::staticAccess(const Items& items, std::size_t& i, std::size_t to) {
    const I typeAt = items[i].at;
    // The items are type at i, dot at i + 1 and name at i + 2; atom has already seen the dot. The
    // lines below read items[i + 2] without another test, so they rely on raiseAt not returning
    // here.
    if (!isNameItem(items, i + 2, to, c_.view)) c_.raiseAt(msg::kBadStaticAccess, items[i + 1].at);
    IZLS_Type* type = c_.typeNamed(c_.tok(typeAt).text, typeAt, typeAt);
    if (!type) return nullptr;
    const I nameAt = items[i + 2].at;
    const Ident name = Ident::of(c_.tok(nameAt).text);
    if (isGroup(items, i + 3, to, c_.view, u"(")) {
        const Item& group = items[i + 3];
        auto n = c_.node<ZLS_Expression_StaticFunction>(typeAt, group.end);
        n->type = TypeRef(type);
        n->functionName = name;
        // The children of a static call are its arguments alone, starting at child 0. A member
        // call differs: there child 0 is the object.
        if (!groupList(group.at, group.end, false, n->children())) return nullptr;
        // Four items are consumed: type, dot, name and argument group. Without a call it is three.
        // A wrong step here would make the loop in compilePrimary read a token twice or skip one.
        i += 4;
        return n;
    }
    auto n = c_.node<ZLS_Expression_StaticFind>(typeAt, nameAt);
    n->type = TypeRef(type);
    n->staticmembername = name;
    i += 3;
    return n;
}

// object.name and object.name(...).
ExprRef ExpressionCompiler::memberAccess(ExprRef object, I first, const Items& items,
                                         std::size_t& i, std::size_t to) {
    // items[i] is the dot. As in staticAccess, the code after this check reads items[i + 1] freely
    // and depends on raise not coming back.
    if (!isMemberNameItem(items, i + 1, to, c_.view)) {
        // When nothing follows the dot, the dot's own token is named in the message, so no item at
        // or beyond `to` is read.
        const I right = i + 1 < to ? items[i + 1].at : items[i].at;
        c_.raise(std::u16string(msg::kBadMemberAccess) + object->ToString() + u"." +
                 c_.tok(right).text);
    }
    const I nameAt = items[i + 1].at;
    const Ident name = Ident::of(c_.tok(nameAt).text);
    if (isGroup(items, i + 2, to, c_.view, u"(")) {
        const Item& group = items[i + 2];
        auto n = c_.node<ZLS_Expression_MemberFunction>(first, group.end);
        n->functionName = name;
        // The object must go in before groupList runs, since groupList appends: child 0 is the
        // object and the arguments start at child 1.
        n->children().push_back(std::move(object));
        if (!groupList(group.at, group.end, false, n->children())) return nullptr;
        i += 3;
        return n;
    }
    auto n = c_.node<ZLS_Expression_MemberFind>(first, nameAt);
    n->membername = name;
    n->children().push_back(std::move(object));
    i += 2;
    return n;
}

// name++ and name--, and the same on a member or static member, which
// yield the value before the step. An indexer has no step node: as a
// statement it becomes a compound assignment by one.
ExprRef ExpressionCompiler::step(ExprRef target, I first, I last, char16_t mathop, bool statement) {
    // The kind of the finished target node decides the result. For a name, a member and a static
    // member the read node is not kept: its name and, where it has one, its object or type move
    // into a new node that both reads and writes.
    if (auto* v = nodeAs<ZLS_Expression_GetValue>(target.get())) {
        auto n = c_.node<ZLS_Expression_SelfOp>(first, last);
        n->value_name = v->value_name;
        n->mathop = mathop;
        return n;
    }
    if (auto* m = nodeAs<ZLS_Expression_MemberFind>(target.get())) {
        auto n = c_.node<ZLS_Expression_MemberMath>(first, last);
        n->membername = m->membername;
        n->mathop = mathop;
        // The step node takes the object, not the member read, as its child: for a.b++ the child
        // is a and the name b is stored in membername. `m` stays valid because `target` still
        // holds the node.
        n->children() = {m->children()[0]};
        return n;
    }
    if (auto* s = nodeAs<ZLS_Expression_StaticFind>(target.get())) {
        auto n = c_.node<ZLS_Expression_StaticMath>(first, last);
        n->type = s->type;
        n->staticmembername = s->staticmembername;
        n->mathop = mathop;
        return n;
    }
    if (nodeAs<ZLS_Expression_IndexFind>(target.get()) && statement) {
        auto n = c_.node<ZLS_Expression_SelfOpWithValue>(first, last);
        n->mathop = mathop;
        // a[i]-- becomes a node with mathop '-', child 0 a[i] and child 1 the int constant 1. Here
        // the read node itself is kept, as the target of the assignment.
        n->children() = {std::move(target), ZLS_Value_Value::of<std::int32_t>(1)};
        return n;
    }
    // An indexer step used as a value ends here too, with the message for values; other targets,
    // such as a call result, get a message that depends on whether a statement was being compiled.
    c_.LogError(statement ? msg::kUnrecognised : msg::kStepAsValue, first, last);
    return nullptr;
}

ExprRef ExpressionCompiler::Compiler_Expression_Value(I pos) {
    const Token& t = c_.tok(pos);
    // null has to be tested first, because the next line turns any remaining keyword into a bool:
    // "true" gives true and anything else gives false.
    if (t.type == TokenType::KEYWORD && t.text == u"null") return make<ZLS_Value_Null>();
    if (t.type == TokenType::KEYWORD) return ZLS_Value_Value::of<bool>(t.text == u"true");
    const Literal literal = literalOf(t);
    if (literal.value) return literal.value;
    if (literal.refusal == msg::kBadSimpleExpression) {
        // This message goes straight to the logger with the token's own text, so the failed flag
        // is set by hand beside it.
        c_.failed = true;
        c_.logger.Log_Error(std::u16string(msg::kBadSimpleExpression) + c_.tok(pos).ToString());
    } else {
        c_.LogError(literal.refusal, pos, pos);
    }
    return nullptr;
}

// The sign becomes part of the constant, so no negation node is built. The position of the minus
// serves just to start the range of an error.
ExprRef ExpressionCompiler::Compiler_Expression_SubValue(I minus, I pos) {
    const Literal literal = negativeLiteralOf(c_.tok(pos));
    if (literal.value) return literal.value;
    c_.LogError(literal.refusal, minus, pos);
    return nullptr;
}

ExprRef ExpressionCompiler::Compiler_Expression_Function(std::u16string_view name, I pos,
                                                         const Item& group) {
    auto n = c_.node<ZLS_Expression_Function>(pos, group.end);
    n->funcname = Ident::of(name);
    if (!groupList(group.at, group.end, false, n->children())) return nullptr;
    return n;
}

// Compiles the comma separated expressions between two brackets and appends them to `out`. For (a,
// b) with the bracket at token 5: d is 6, its end 6, the comma 7, then d is 8, and the next token,
// 9, is the closing bracket. An empty list succeeds and appends nothing. On failure, elements
// already compiled stay in `out`, so the caller must drop its node.
bool ExpressionCompiler::groupList(I open, I close, bool trailingComma, ExprList& out,
                                   std::vector<Span>* spans) {
    for (I d = open + 1; d < close;) {
        const I end = c_.expressionEnd(d, close - 1);
        // An end before d means no operand stands here, as in "(, a)". The expression compiler is
        // then not called, and the missing operand is reported instead.
        ExprRef value = end < d ? nullptr : Compiler_Expression_Math(d, end, false);
        if (end < d) c_.LogError(msg::kMissingOperand, d, d);
        if (!value) return false;
        out.push_back(std::move(value));
        // One span is stored for each value appended in this call, in the same order, so a caller
        // can match them by index.
        if (spans) spans->push_back({d, end});
        const I comma = end + 1;
        if (comma == close) return true;
        // A comma directly before the closing bracket is an error unless trailingComma is set.
        // When it is set, d becomes `close` and the loop ends in success.
        if (!c_.isPunct(comma, u",") || (comma + 1 == close && !trailingComma)) {
            c_.LogError(c_.isPunct(comma, u",") ? msg::kMissingOperand : msg::kUnexpectedToken,
                        comma, comma);
            return false;
        }
        d = comma + 1;
    }
    return true;
}

bool ExpressionCompiler::constructorTakes(IZLS_Type& type, std::size_t count) const {
    if (auto* cls = dynamic_cast<ZLS_Type_Class*>(&type))
        return c_.inFile || scriptConstructorTakes(*cls, count);
    return hostConstructorTakes(type, count);
}

ExprRef ExpressionCompiler::Compiler_Expression_FunctionNew(const Items& items, std::size_t& i,
                                                            std::size_t to) {
    const I newAt = items[i].at;
    const bool named = i + 1 < to && items[i + 1].role == Role::Operand &&
                       (c_.tok(items[i + 1].at).type == TokenType::TYPE ||
                        c_.tok(items[i + 1].at).type == TokenType::IDENTIFIER);
    if (!named || i + 2 >= to || items[i + 2].role != Role::Group) {
        // The index is held to the last item, so that "new" with nothing after it still gives a
        // valid range.
        c_.LogError(msg::kUnexpectedToken, newAt, items[std::min(i + 2, to - 1)].end);
        return nullptr;
    }
    const I typeAt = items[i + 1].at;
    const Item& group = items[i + 2];
    if (isGroup(items, i + 2, to, c_.view, u"[")) {
        // The array type itself is looked up, not its element type: new byte[4] asks for "byte[]",
        // and newArray receives that type.
        IZLS_Type* type = c_.typeNamed(c_.tok(typeAt).text + u"[]", typeAt, group.end);
        return type ? newArray(items, i, to, *type) : nullptr;
    }
    IZLS_Type* type = c_.typeNamed(c_.tok(typeAt).text, typeAt, typeAt);
    if (!type || !isGroup(items, i + 2, to, c_.view, u"(")) {
        if (type) c_.LogError(msg::kUnexpectedToken, group.at, group.end);
        return nullptr;
    }
    auto n = c_.node<ZLS_Expression_FunctionNew>(newAt, group.end);
    n->type = TypeRef(type);
    if (!groupList(group.at, group.end, false, n->children())) return nullptr;
    // The arguments must be compiled first, because their number is taken from the children that
    // groupList has just filled.
    if (!constructorTakes(*type, n->children().size())) {
        c_.LogError(msg::kNoConstructor, newAt, group.end);
        return nullptr;
    }
    i += 3;
    // Object and collection initialisers are not supported.
    if (isGroup(items, i, to, c_.view, u"{")) {
        c_.LogError(msg::kUnexpectedToken, items[i].at, items[i].end);
        return nullptr;
    }
    return n;
}

// new T[n], new T[] { ... } and new T[n] { ... }.
ExprRef ExpressionCompiler::newArray(const Items& items, std::size_t& i, std::size_t to,
                                     IZLS_Type& type) {
    const I newAt = items[i].at;
    const Item& bracket = items[i + 2];
    ExprRef length;
    // Brackets with nothing between them leave `length` null, which is allowed as long as an
    // initialiser follows.
    if (bracket.end > bracket.at + 1 &&
        !(length = Compiler_Expression_Math(bracket.at + 1, bracket.end - 1, false)))
        c_.raiseAt(msg::kArrayLength, newAt);
    i += 3;
    auto n = c_.node<ZLS_Expression_FunctionNewArray>(newAt, bracket.end);
    n->type = TypeRef(&type);
    // Child 0 is the length even when it is null, so elements begin at child 1 whether or not a
    // length was written. fitElements depends on this, and code that walks the children must
    // expect a null.
    n->children().push_back(std::move(length));
    if (isGroup(items, i, to, c_.view, u"{")) {
        std::vector<Span> spans;
        if (!groupList(items[i].at, items[i].end, true, n->children(), &spans) ||
            !fitElements(type, n->children(), spans))
            return nullptr;
        // The node was made with a range ending at "]"; it is widened so that errors on it cover
        // the braces as well.
        c_.extendTo(*n, items[i].end);
        ++i;
    } else if (!n->children().front()) {
        c_.LogError(msg::kMissingOperand, bracket.at, bracket.end);
        return nullptr;
    }
    return n;
}

// new byte[] { 1, 255 }: each constant element becomes a constant of the
// element type, as C# converts it; new int[] { "s" } does not compile.
bool ExpressionCompiler::fitElements(IZLS_Type& arrayType, ExprList& elements,
                                     const std::vector<Span>& spans) {
    const HostType* array = hostTypeOf(arrayType.type());
    const HostType* element = array ? array->elementType() : nullptr;
    // Without a known host element type there is nothing to convert to, and the elements are
    // accepted as they are.
    if (!element) return true;
    bool fits = true;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        // spans[k] belongs to child k + 1, since child 0 is the length. `e` is a reference, so
        // assigning to it below replaces the child in the tree.
        ExprRef& e = elements[k + 1];
        const auto* constant = dynamic_cast<const IZLS_Value*>(e.get());
        if (!constant) continue;
        ElementFit fit = fitElement(*element, constant->value());
        if (fit.verdict == ElementFit::Verdict::Refuse) {
            c_.LogError(msg::kElementDoesNotConvert, spans[k].first, spans[k].last);
            // The loop goes on after a refusal, so one pass reports each constant that does not
            // convert.
            fits = false;
        } else if (fit.verdict == ElementFit::Verdict::Convert) {
            e = make<ZLS_Value_Value>(*element, std::move(fit.value));
        }
    }
    return fits;
}

}  // namespace zoka::detail
