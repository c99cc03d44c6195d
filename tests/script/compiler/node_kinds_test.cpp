// The node-kind lookup names every node class by its own kind and text, and
// anything else as Other.

#include <gtest/gtest.h>

#include "core/utf.h"
#include "script/compiler/detail/node_kinds.h"
#include "tests/support/tree_builders.h"

namespace zoka::detail {
namespace {

using namespace zoka::test;

// One row: a node, the kind it must give and the text of that kind. The ExprRef keeps the node
// alive while the table is walked.
struct KindCase {
    ExprRef node;
    NodeKind kind;
    const char* text;
};

// Each builder makes one real node, so two kinds swapped in the lookup show up here as a mismatch
// in both of their rows.
TEST(NodeKinds, EachNodeHasItsOwnKindAndText) {
    const KindCase cases[] = {
        {get(u"x"), NodeKind::GetValue, "ZLS_Expression_GetValue"},
        {set(u"x", lit(1)), NodeKind::SetValue, "ZLS_Expression_SetValue"},
        {define(intType(), u"x"), NodeKind::Define, "ZLS_Expression_Define"},
        {block(), NodeKind::Block, "ZLS_Expression_Block"},
        {ret(), NodeKind::LoopReturn, "ZLS_Expression_LoopReturn"},
        {brk(), NodeKind::LoopBreak, "ZLS_Expression_LoopBreak"},
        {math(u'+', lit(1), lit(2)), NodeKind::Math2Value, "ZLS_Expression_Math2Value"},
        {logic(logictoken::less, lit(1), lit(2)), NodeKind::Math2ValueLogic,
         "ZLS_Expression_Math2ValueLogic"},
        {andOr(u'&', lit(true), lit(false)), NodeKind::Math2ValueAndOr,
         "ZLS_Expression_Math2ValueAndOr"},
        {conditional(lit(true), lit(1), lit(2)), NodeKind::Math3Value, "ZLS_Expression_Math3Value"},
        {member(get(u"a"), u"x"), NodeKind::MemberFind, "ZLS_Expression_MemberFind"},
        {index(get(u"a"), lit(0)), NodeKind::IndexFind, "ZLS_Expression_IndexFind"},
        {step(u"i"), NodeKind::SelfOp, "ZLS_Expression_SelfOp"},
        {call(u"F"), NodeKind::Function, "ZLS_Expression_Function"},
        {lit(1), NodeKind::ValueValue, "ZLS_Value_Value"},
        {null(), NodeKind::ValueNull, "ZLS_Value_Null"},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(nodeKind(*c.node), c.kind) << c.text;
        // The text is looked up from the kind the node gave, not from c.kind, so this checks the
        // two lookups chained. EXPECT lets the remaining rows run after a bad one.
        EXPECT_EQ(utf16ToUtf8(nodeKindText(nodeKind(*c.node))), c.text);
    }
}

// A match must give back the same pointer, another class gives null, and a null pointer gives
// null, so a caller can test the result alone.
TEST(NodeKinds, NodeAsAnswersOnlyItsOwnClass) {
    const ExprRef read = get(u"x");
    EXPECT_EQ(nodeAs<ZLS_Expression_GetValue>(read.get()), read.get());
    EXPECT_EQ(nodeAs<ZLS_Expression_SetValue>(read.get()), nullptr);
    EXPECT_EQ(nodeAs<ZLS_Expression_GetValue>(static_cast<IZLS_Expression*>(nullptr)), nullptr);
}

// A node class outside the table.
class Stranger final : public ZLS_Expression {
public:
    // The base arguments and the two overrides only make the class concrete; no test here
    // evaluates the node.
    Stranger() : ZLS_Expression(0, 0, 0, 0, false) {}
    ValueRef ComputeValue(ZLS_Content&) override { return nullptr; }
    std::u16string ToString() const override { return u"Stranger"; }
};

// Other is an ordinary answer with a text of its own, not an error. nodeAs must then refuse the
// node, because using a Stranger as a GetValue would be undefined behaviour.
TEST(NodeKinds, AnyOtherNodeIsOther) {
    const Stranger s;
    EXPECT_EQ(nodeKind(s), NodeKind::Other);
    EXPECT_EQ(utf16ToUtf8(nodeKindText(NodeKind::Other)), "Other");
    EXPECT_EQ(nodeAs<ZLS_Expression_GetValue>(&s), nullptr);
}

}  // namespace
}  // namespace zoka::detail
