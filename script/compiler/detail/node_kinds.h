#pragma once
// The kinds of expression node the runtime builds, told apart by one lookup
// instead of a chain of casts. The table below is the one list: the
// enumeration, each kind's debug text (its class name) and the lookup by
// C++ type are all generated from it, as Wren generates its opcodes. Every
// class in it is final, so its exact type is the whole answer; a node of any
// other class (a test's probe) is `Other`.

#include <cstdint>
#include <string_view>

#include "script/runtime/class_type.h"
#include "script/runtime/constants.h"
#include "script/runtime/nodes_assign_value.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_flow.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/nodes_operator.h"

namespace zoka::detail {

// X(kind, class)
#define ZOKA_NODE_KINDS(X)                               \
    X(AssignPart, ZLS_Expression_AssignPart)             \
    X(AssignValue, ZLS_Expression_AssignValue)           \
    X(Block, ZLS_Expression_Block)                       \
    X(Define, ZLS_Expression_Define)                     \
    X(Function, ZLS_Expression_Function)                 \
    X(FunctionNew, ZLS_Expression_FunctionNew)           \
    X(FunctionNewArray, ZLS_Expression_FunctionNewArray) \
    X(GetValue, ZLS_Expression_GetValue)                 \
    X(IndexFind, ZLS_Expression_IndexFind)               \
    X(IndexSetValue, ZLS_Expression_IndexSetValue)       \
    X(Lambda, ZLS_Expression_Lambda)                     \
    X(LoopBreak, ZLS_Expression_LoopBreak)               \
    X(LoopContinue, ZLS_Expression_LoopContinue)         \
    X(LoopDowhile, ZLS_Expression_LoopDowhile)           \
    X(LoopFor, ZLS_Expression_LoopFor)                   \
    X(LoopForEach, ZLS_Expression_LoopForEach)           \
    X(LoopIf, ZLS_Expression_LoopIf)                     \
    X(LoopReturn, ZLS_Expression_LoopReturn)             \
    X(LoopTry, ZLS_Expression_LoopTry)                   \
    X(LoopWhile, ZLS_Expression_LoopWhile)               \
    X(Math2Value, ZLS_Expression_Math2Value)             \
    X(Math2ValueAndOr, ZLS_Expression_Math2ValueAndOr)   \
    X(Math2ValueLogic, ZLS_Expression_Math2ValueLogic)   \
    X(Math3Value, ZLS_Expression_Math3Value)             \
    X(MemberFind, ZLS_Expression_MemberFind)             \
    X(MemberFunction, ZLS_Expression_MemberFunction)     \
    X(MemberMath, ZLS_Expression_MemberMath)             \
    X(MemberSetValue, ZLS_Expression_MemberSetValue)     \
    X(NegativeLogic, ZLS_Expression_NegativeLogic)       \
    X(NegativeValue, ZLS_Expression_NegativeValue)       \
    X(SelfOp, ZLS_Expression_SelfOp)                     \
    X(SelfOpWithValue, ZLS_Expression_SelfOpWithValue)   \
    X(SetValue, ZLS_Expression_SetValue)                 \
    X(StaticFind, ZLS_Expression_StaticFind)             \
    X(StaticFunction, ZLS_Expression_StaticFunction)     \
    X(StaticMath, ZLS_Expression_StaticMath)             \
    X(StaticSetValue, ZLS_Expression_StaticSetValue)     \
    X(Throw, ZLS_Expression_Throw)                       \
    X(TypeCheck, ZLS_Expression_TypeCheck)               \
    X(TypeConvert, ZLS_Expression_TypeConvert)           \
    X(ValueNull, ZLS_Value_Null)                         \
    X(ValueObject, ZLS_Value_Object)                     \
    X(ValueScriptValue, ZLS_Value_ScriptValue)           \
    X(ValueValue, ZLS_Value_Value)

enum class NodeKind : std::uint8_t {
#define ZOKA_NODE_KIND_ENUM(kind, cls) kind,
    ZOKA_NODE_KINDS(ZOKA_NODE_KIND_ENUM)
#undef ZOKA_NODE_KIND_ENUM
        Other,
};

inline constexpr std::size_t kNodeKindCount = static_cast<std::size_t>(NodeKind::Other) + 1;

// The debug text of each kind, in the order of the enumeration.
inline constexpr std::u16string_view kNodeKindTexts[] = {
#define ZOKA_NODE_KIND_TEXT(kind, cls) u"" #cls,
    ZOKA_NODE_KINDS(ZOKA_NODE_KIND_TEXT)
#undef ZOKA_NODE_KIND_TEXT
        u"Other",
};
static_assert(std::size(kNodeKindTexts) == kNodeKindCount, "a kind without its text");

// The kind of each class, for `nodeAs`.
template <class N>
struct NodeKindOf;
#define ZOKA_NODE_KIND_OF(kind, cls)                                                     \
    template <>                                                                          \
    struct NodeKindOf<cls> {                                                             \
        static constexpr NodeKind value = NodeKind::kind;                                \
    };                                                                                   \
    static_assert(std::is_final_v<cls>, #cls " must be final for its kind to be exact"); \
    static_assert(std::is_base_of_v<IZLS_Expression, cls>, #cls " is not a node");
ZOKA_NODE_KINDS(ZOKA_NODE_KIND_OF)
#undef ZOKA_NODE_KIND_OF

NodeKind nodeKind(const IZLS_Expression& node) noexcept;

inline std::u16string_view nodeKindText(NodeKind kind) noexcept {
    return kNodeKindTexts[static_cast<std::size_t>(kind)];
}

// The node as class N when it is one, or none (for no node too).
template <class N>
N* nodeAs(IZLS_Expression* node) noexcept {
    return node && nodeKind(*node) == NodeKindOf<N>::value ? static_cast<N*>(node) : nullptr;
}
template <class N>
const N* nodeAs(const IZLS_Expression* node) noexcept {
    return node && nodeKind(*node) == NodeKindOf<N>::value ? static_cast<const N*>(node) : nullptr;
}

}  // namespace zoka::detail
