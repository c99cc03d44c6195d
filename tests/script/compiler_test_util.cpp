/*
 * Turns compiled script trees into short text and runs script snippets, so tests can compare both
 * as plain strings. treeText is the entry point for trees: it handles empty slots and literal
 * values itself, then takes the answer of whichever helper knows the node, and the helpers come
 * back to it for their children. A helper returns empty text for a node it doesn't know. The
 * fixture compiles through one environment and reads results from the logger it shares with that
 * environment. The runners note the log's length just before execution and return only what was
 * traced after that point.
 */
#include "tests/script/compiler_test_util.h"

#include "core/exception.h"
#include "core/reflection.h"
#include "core/utf.h"
#include "script/compiler/detail/node_kinds.h"
#include "script/runtime/nodes_assign_value.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_flow.h"
#include "script/runtime/nodes_member.h"
#include "script/runtime/nodes_operator.h"

namespace zoka::test {
namespace {

std::string u8(std::u16string_view s) {
    return utf16ToUtf8(s);
}

std::string child(const ZLS_Expression& n, std::size_t i) {
    return treeText(n.child(i));
}

// Joins the children from index `from` to the end. A node with no list, or with nothing at `from`,
// gives empty text. The separator depends on `from` rather than zero, so starting at 1 over o, a,
// b gives "a, b" with no leading comma.
std::string children(const ZLS_Expression& n, std::size_t from, std::string_view sep = ", ") {
    std::string out;
    for (std::size_t i = from; n.listParam() && i < n.listParam()->size(); ++i) {
        if (i > from) out += sep;
        out += child(n, i);
    }
    return out;
}

std::string typeName(const ZLType* t) {
    return t ? u8(t->Name()) : "null";
}

// Prints the keyword a type reference carries, where typeName prints the name of the type itself;
// static accesses and `new` use this one, casts and definitions the other.
std::string keywordText(const TypeRef& t) {
    return t ? u8(t->keyword()) : "null";
}

// The type is tested first, so a value without one prints as "null" and its content is never read.
std::string leafText(const IZLS_Value& v) {
    if (!v.type()) return "null";
    return typeName(v.type()) + ":" + u8(reflect::textOf(v.value())->view());
}

std::string operatorText(const ZLS_Expression& e) {
    if (auto* n = detail::nodeAs<ZLS_Expression_Math2Value>(&e))
        return "(" + child(*n, 0) + " " + u8(std::u16string(1, n->mathop)) + " " + child(*n, 1) +
               ")";
    // The operator is held as one character: '&' prints as "&&" and anything else as "||".
    if (auto* n = detail::nodeAs<ZLS_Expression_Math2ValueAndOr>(&e))
        return "(" + child(*n, 0) + (n->mathop == u'&' ? " && " : " || ") + child(*n, 1) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_Math2ValueLogic>(&e)) {
        // Indexed directly by the operator's enum value, so the entries must keep the enum's order
        // and cover all its values.
        static constexpr const char* kOps[] = {"<", "<=", ">", ">=", "==", "!="};
        return "(" + child(*n, 0) + " " + kOps[static_cast<int>(n->mathop)] + " " + child(*n, 1) +
               ")";
    }
    if (auto* n = detail::nodeAs<ZLS_Expression_Math3Value>(&e))
        return "(" + child(*n, 0) + " ? " + child(*n, 1) + " : " + child(*n, 2) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_NegativeValue>(&e))
        return "-(" + child(*n, 0) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_NegativeLogic>(&e))
        return "!(" + child(*n, 0) + ")";
    // The single operator character is doubled, so '+' on i gives "i++". The variable comes from
    // the node's own name, not from a child.
    if (auto* n = detail::nodeAs<ZLS_Expression_SelfOp>(&e))
        return u8(n->value_name.view()) + u8(std::u16string(2, n->mathop));
    if (auto* n = detail::nodeAs<ZLS_Expression_SelfOpWithValue>(&e))
        return "(" + child(*n, 0) + " " + u8(std::u16string(1, n->mathop)) + "= " + child(*n, 1) +
               ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_TypeCheck>(&e))
        return "(" + child(*n, 0) + " is " + typeName(n->targettype) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_TypeConvert>(&e))
        return n->isAs ? "(" + child(*n, 0) + " as " + typeName(n->targettype) + ")"
                       : "(" + typeName(n->targettype) + ")" + child(*n, 0);
    return {};
}

std::string accessText(const ZLS_Expression& e) {
    // An assignment used as a value shows as "value(...)", its parts as the
    // expressions they stand for.
    if (auto* n = detail::nodeAs<ZLS_Expression_AssignValue>(&e)) return "value" + child(*n, 2);
    if (auto* n = detail::nodeAs<ZLS_Expression_AssignPart>(&e)) return treeText(&n->original());
    if (auto* n = detail::nodeAs<ZLS_Expression_GetValue>(&e)) return u8(n->value_name.view());
    if (auto* n = detail::nodeAs<ZLS_Expression_SetValue>(&e))
        return "(" + u8(n->value_name.view()) + " = " + child(*n, 0) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_MemberFind>(&e))
        return child(*n, 0) + "." + u8(n->membername.view());
    // Child 0 is the object, so the arguments start at 1; in the static and plain calls below they
    // start at 0.
    if (auto* n = detail::nodeAs<ZLS_Expression_MemberFunction>(&e))
        return child(*n, 0) + "." + u8(n->functionName.view()) + "(" + children(*n, 1) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_MemberMath>(&e))
        return child(*n, 0) + "." + u8(n->membername.view()) + u8(std::u16string(2, n->mathop));
    if (auto* n = detail::nodeAs<ZLS_Expression_MemberSetValue>(&e))
        return "(" + child(*n, 0) + "." + u8(n->membername.view()) + " = " + child(*n, 1) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_StaticFind>(&e))
        return keywordText(n->type) + "." + u8(n->staticmembername.view());
    if (auto* n = detail::nodeAs<ZLS_Expression_StaticFunction>(&e))
        return keywordText(n->type) + "." + u8(n->functionName.view()) + "(" + children(*n, 0) +
               ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_StaticMath>(&e))
        return keywordText(n->type) + "." + u8(n->staticmembername.view()) +
               u8(std::u16string(2, n->mathop));
    if (auto* n = detail::nodeAs<ZLS_Expression_StaticSetValue>(&e))
        return "(" + keywordText(n->type) + "." + u8(n->staticmembername.view()) + " = " +
               child(*n, 0) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_IndexFind>(&e))
        return child(*n, 0) + "[" + child(*n, 1) + "]";
    if (auto* n = detail::nodeAs<ZLS_Expression_IndexSetValue>(&e))
        return "(" + child(*n, 0) + "[" + child(*n, 1) + "] = " + child(*n, 2) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_Function>(&e))
        return u8(n->funcname.view()) + "(" + children(*n, 0) + ")";
    if (auto* n = detail::nodeAs<ZLS_Expression_FunctionNew>(&e))
        return "new " + keywordText(n->type) + "(" + children(*n, 0) + ")";
    // Child 0 goes in the round brackets and the remaining children in braces. An empty child 0
    // with elements a and b gives "(_){a, b}" after the type.
    if (auto* n = detail::nodeAs<ZLS_Expression_FunctionNewArray>(&e))
        return "new " + keywordText(n->type) + "(" + child(*n, 0) + "){" + children(*n, 1) + "}";
    // Child 0 holds the parameters as its own children, so it must be present and be a
    // ZLS_Expression; the reference cast throws otherwise.
    if (auto* n = detail::nodeAs<ZLS_Expression_Lambda>(&e))
        return "((" + children(dynamic_cast<const ZLS_Expression&>(*n->child(0)), 0) + ") => " +
               child(*n, 1) + ")";
    return {};
}

std::string statementText(const ZLS_Expression& e) {
    if (auto* n = detail::nodeAs<ZLS_Expression_Block>(&e))
        return "{" + children(*n, 0, "; ") + "}";
    // Without an initialiser child 0 is null and the " = " part is left out, instead of showing
    // "_".
    if (auto* n = detail::nodeAs<ZLS_Expression_Define>(&e))
        return typeName(n->value_type) + " " + u8(n->value_name.view()) +
               (n->child(0) ? " = " + child(*n, 0) : "");
    struct Flow {
        const char* name;
        detail::NodeKind kind;
    };
    // These statements share one shape, the keyword and then all children in brackets. An empty
    // child still prints as "_", so the later ones keep their positions.
    static constexpr Flow kFlows[] = {
        {"if", detail::NodeKind::LoopIf},           {"for", detail::NodeKind::LoopFor},
        {"foreach", detail::NodeKind::LoopForEach}, {"while", detail::NodeKind::LoopWhile},
        {"do", detail::NodeKind::LoopDowhile},      {"try", detail::NodeKind::LoopTry},
        {"return", detail::NodeKind::LoopReturn},   {"throw", detail::NodeKind::Throw},
    };
    const detail::NodeKind kind = detail::nodeKind(e);
    for (const Flow& f : kFlows)
        if (kind == f.kind) return std::string(f.name) + "(" + children(e, 0) + ")";
    if (kind == detail::NodeKind::LoopBreak) return "break";
    if (kind == detail::NodeKind::LoopContinue) return "continue";
    return {};
}

}  // namespace

std::string treeText(const IZLS_Expression* e) {
    if (!e) return "_";
    if (auto* leaf = dynamic_cast<const IZLS_Value*>(e)) return leafText(*leaf);
    const auto& n = dynamic_cast<const ZLS_Expression&>(*e);
    // All three texts are built before the loop starts, and the first non-empty one wins. A new
    // node kind should therefore be handled in just one helper.
    for (auto text : {operatorText(n), accessText(n), statementText(n)})
        if (!text.empty()) return text;
    // The leading "?" marks a node that none of the helpers recognises.
    return "?" + u8(n.ToString());
}

// logger_ is declared before env and so is initialised first, which matters because env is built
// from it.
CompilerFixture::CompilerFixture()
    : logger_(make<CaptureLogger>()),
      env(make<ZLS_Environment>(logger_, [](std::u16string_view) {})) {}

TokenList CompilerFixture::tokens(std::string_view source) {
    return env->ParserToken(utf8ToUtf16(source));
}

std::string CompilerFixture::block(std::string_view source) {
    ExprRef e = env->Expr_CompileToken(tokens(source));
    return e ? treeText(e.get()) : "<none>";
}

std::string CompilerFixture::single(std::string_view source) {
    ExprRef e = env->Expr_CompileToken(tokens(source), true);
    return e ? treeText(e.get()) : "<none>";
}

namespace {

// Keeps only plain lines from index `from` on. The line break depends on `out` having text, not on
// the index, because skipped lines may come first.
std::string traceLines(const CaptureLogger& log, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < log.lines.size(); ++i) {
        if (log.lines[i].level != CaptureLogger::Level::Plain) continue;
        if (!out.empty()) out += "\n";
        out += utf16ToUtf8(log.lines[i].text);
    }
    return out;
}

}  // namespace

std::string CompilerFixture::eval(std::string_view statements) {
    ExprRef e = env->Expr_CompileToken(tokens(statements));
    if (!e) return "<compile error>";
    // Taken after the compile, so lines from compiling or from earlier calls on the same fixture
    // stay out of the result. Error lines are left out too; errors() gives those.
    const std::size_t from = log().lines.size();
    env->Expr_Execute(e);
    return traceLines(log(), from);
}

std::string CompilerFixture::runProject(const std::vector<std::string_view>& files) {
    ProjectMap project;
    // Files are named by position, so index 0 is "a.cs" and index 2 is "c.cs"; the letters last
    // for 26 files.
    for (std::size_t i = 0; i < files.size(); ++i)
        project.set(utf8ToUtf16(std::string(1, static_cast<char>('a' + i)) + ".cs"),
                    tokens(files[i]));
    try {
        env->Project_Compile(project, true);
    } catch (const HostError&) {
        return "<compile error>";
    }
    const std::size_t from = log().lines.size();
    // The cast gives null both when the lookup finds nothing and when Program is another kind of
    // type.
    auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
    if (!program) return "<no Program>";
    try {
        program->stype().StaticCall(*env->CreateContent(), u"Main", {}, nullptr);
    } catch (const HostError& e) {
        // Lines traced before the error are not part of this result, but they remain in log().
        return "<error> " + utf16ToUtf8(e.message());
    }
    return traceLines(log(), from);
}

}  // namespace zoka::test
