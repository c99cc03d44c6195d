/*
 * Reads a script function made of blocks, ifs and returns over int and long values into a tree of
 * nodes, along with the functions it calls, and runs that tree on plain integers.
 * IntegerFunctionReader builds the tree and refuses all of it at the first expression it does not
 * accept. IntegerFunction::call checks that the form still fits the class, reads the arguments
 * into a frame and runs the first function. No node writes to the frame or to a script variable,
 * so a run can stop anywhere as a miss with nothing to undo. IntegerFunctions owns the finished
 * forms and adds to them under a lock.
 */
#include "script/runtime/detail/integer_function.h"

#include <unordered_map>
#include <utility>

#include "script/runtime/call_guard.h"
#include "script/runtime/constants.h"
#include "script/runtime/detail/node_support.h"
#include "script/runtime/nodes_block.h"
#include "script/runtime/nodes_call.h"
#include "script/runtime/nodes_flow.h"
#include "script/runtime/nodes_operator.h"

namespace zoka {

// One shape serves all kinds, and kind decides which fields mean anything. The pointers to other
// nodes own nothing: the form's nodes_ holds every node, so they are good for as long as the form
// lives.
struct IntegerFunction::Node {
    enum class Kind : std::uint8_t {
        // Values.
        Constant,
        Parameter,
        Step,  // a parameter op a constant
        Arithmetic,
        Call,
        // Conditions.
        Compare,
        And,
        Or,
        Not,
        // Statements.
        Block,
        If,
        Return,
    };
    Kind kind = Kind::Constant;
    char16_t op = 0;  // an arithmetic's or a step's
    // A comparison's answers for a left side below, at and above the right.
    bool below = false, at = false, above = false;
    Number constant{};     // a constant's or a step's
    std::size_t slot = 0;  // a parameter's or a step's
    const Node* first = nullptr;
    const Node* second = nullptr;   // an if's then-part, none for an empty one
    const Node* third = nullptr;    // an if's else-part, or none
    std::vector<const Node*> list;  // a block's statements, a call's arguments
    const Function* callee = nullptr;
};

// A function as it stood when it was read. holds compares body and parametersVersion with the live
// function to notice a change. entry is null until the body has been read, though a recursive call
// may point here earlier.
struct IntegerFunction::Function {
    const SType::Function* function = nullptr;
    const IZLS_Expression* body = nullptr;
    std::uint32_t parametersVersion = 0;
    std::size_t parameters = 0;
    bool wide[kMostParameters] = {};  // each parameter's width: a long, else an int
    bool returnsWide = false;
    const Node* entry = nullptr;  // the body
};

namespace {

using Node = IntegerFunction::Node;
using Function = IntegerFunction::Function;
using Number = IntegerPass::Number;

// Fell means the statement ended without a return, so the next one runs. Missed ends the whole
// run, through every nested call.
enum class Flow : std::uint8_t { Fell, Returned, Missed };

bool integerHandle(const ZLType* handle, bool& wide) noexcept {
    wide = handle == IntegerTypes::longHandle();
    return wide || handle == IntegerTypes::intHandle();
}

template <class T>
const T* exactly(const IZLS_Expression& e) {
    // Only the exact class matches. A class derived from T could evaluate differently, so it is
    // not read as a T.
    return &typeid(e) == &typeid(T) ? static_cast<const T*>(&e) : nullptr;
}

bool isArithmetic(char16_t op) noexcept {
    return op == u'+' || op == u'-' || op == u'*' || op == u'/' || op == u'%';
}

bool invoke(const Function& g, const std::int64_t* frame, Number& out);
bool value(const Node& n, const std::int64_t* frame, const Function& in, Number& out);
Flow run(const Node& n, const std::int64_t* frame, const Function& in, Number& out);

// A value whose leaves and steps are computed inline: most operands are
// parameters, constants and `n - 1`.
[[gnu::always_inline]] inline bool operand(const Node& n, const std::int64_t* frame,
                                           const Function& in, Number& out) {
    switch (n.kind) {
        case Node::Kind::Parameter:
            out = {frame[n.slot], in.wide[n.slot]};
            return true;
        case Node::Kind::Constant:
            out = n.constant;
            return true;
        case Node::Kind::Step:
            // combine takes its left operand from out and leaves the result there: for n - 1 with
            // 5 in the slot, out is first 5 and then 4.
            out = {frame[n.slot], in.wide[n.slot]};
            return IntegerPass::combine(n.op, out, n.constant);
        default:
            return value(n, frame, in, out);
    }
}

// A comparison, inline where an if tests one.
[[gnu::always_inline]] inline bool compare(const Node& n, const std::int64_t* frame,
                                           const Function& in, bool& answer) {
    Number a, b;
    if (!operand(*n.first, frame, in, a) || !operand(*n.second, frame, in, b)) return false;
    // The operator was reduced to three answers at reading time. For n <= 1 they are true, true,
    // false, so n = 3 lies above and gives false.
    answer = a.value < b.value ? n.below : a.value == b.value ? n.at : n.above;
    return true;
}

bool test(const Node& n, const std::int64_t* frame, const Function& in, bool& answer) {
    switch (n.kind) {
        case Node::Kind::Compare:
            return compare(n, frame, in, answer);
        case Node::Kind::And:
            if (!test(*n.first, frame, in, answer)) return false;
            // A false left side is already the answer, so the right side is not run and cannot
            // cause a miss. Or does the same for a true left side.
            return !answer || test(*n.second, frame, in, answer);
        case Node::Kind::Or:
            if (!test(*n.first, frame, in, answer)) return false;
            return answer || test(*n.second, frame, in, answer);
        case Node::Kind::Not:
            if (!test(*n.first, frame, in, answer)) return false;
            answer = !answer;
            return true;
        default:
            return false;
    }
}

bool value(const Node& n, const std::int64_t* frame, const Function& in, Number& out) {
    switch (n.kind) {
        case Node::Kind::Arithmetic: {
            Number b;
            // The left side is computed directly in out, so out may hold a partial value when this
            // returns false. Callers may read it only after true.
            return operand(*n.first, frame, in, out) && operand(*n.second, frame, in, b) &&
                   IntegerPass::combine(n.op, out, b);
        }
        case Node::Kind::Call: {
            const Function& g = *n.callee;
            // The array is large enough because the reader refuses a function with more than
            // kMostParameters parameters, and callOf has matched the argument count to the
            // callee's.
            std::int64_t arguments[IntegerFunction::kMostParameters];
            for (std::size_t i = 0; i < g.parameters; ++i) {
                Number a;
                // The widths must be equal: an int passed for a long parameter is a miss here, not
                // a conversion.
                if (!operand(*n.list[i], frame, in, a) || a.wide != g.wide[i]) return false;
                arguments[i] = a.value;
            }
            return invoke(g, arguments, out);
        }
        default:
            // Parameters, constants and steps are handled by operand, whose own default comes back
            // here. A condition or a statement in a value's place would make the two call each
            // other without end, so the reader must put only values there.
            return operand(n, frame, in, out);
    }
}

// One statement: an if and a return run inline.
[[gnu::always_inline]] inline Flow statement(const Node& n, const std::int64_t* frame,
                                             const Function& in, Number& out) {
    switch (n.kind) {
        case Node::Kind::Return:
            // The value must have the declared width as well: an int result in a function that
            // returns long is a miss.
            return operand(*n.first, frame, in, out) && out.wide == in.returnsWide ? Flow::Returned
                                                                                   : Flow::Missed;
        case Node::Kind::If: {
            bool yes;
            const Node& condition = *n.first;
            if (!(condition.kind == Node::Kind::Compare ? compare(condition, frame, in, yes)
                                                        : test(condition, frame, in, yes)))
                return Flow::Missed;
            const Node* part = yes ? n.second : n.third;
            // With no part for this answer the if does nothing, and the block goes on to its next
            // statement.
            if (!part) return Flow::Fell;
            // Gives the same result as run would, with one call fewer for the common form of an if
            // that returns at once.
            if (part->kind == Node::Kind::Return)
                return operand(*part->first, frame, in, out) && out.wide == in.returnsWide
                           ? Flow::Returned
                           : Flow::Missed;
            return run(*part, frame, in, out);
        }
        default:
            return run(n, frame, in, out);
    }
}

// Handles blocks itself and passes an if or a return to statement, which deals with both directly.
// A block stops at the first statement that returns or misses.
Flow run(const Node& n, const std::int64_t* frame, const Function& in, Number& out) {
    switch (n.kind) {
        case Node::Kind::Block:
            for (const Node* s : n.list)
                if (const Flow f = statement(*s, frame, in, out); f != Flow::Fell) return f;
            return Flow::Fell;
        case Node::Kind::If:
        case Node::Kind::Return:
            return statement(n, frame, in, out);
        default:
            return Flow::Missed;
    }
}

// A call's run: the depth guard's bounds and the safe point's flags are
// tested as the call's guard tests them, each a miss where the guard would
// act.
bool invoke(const Function& g, const std::int64_t* frame, Number& out) {
    // The address of a local stands for the current stack position, which callFits tests.
    char here;
    if (!callFits(reinterpret_cast<std::uintptr_t>(&here)) || safePointDue()) return false;
    ++detail::callDepth;
    const Flow flow = run(*g.entry, frame, g, out);
    // Reached whatever the flow was, so each level of a nested miss takes back its own count.
    --detail::callDepth;
    // A body that ends without a return is a miss too, since out then holds no result.
    return flow == Flow::Returned;
}

// An argument's value as an int or a long, read without running code:
// integer arithmetic the integer pass answers (with the type and value the
// operator node's record would have), an int or long literal, or a variable
// holding an int or a long of its handle ("this" is no variable).
bool argumentOf(IZLS_Expression& argument, ZLS_Content& content, Number& n) {
    if (&typeid(argument) == &typeid(ZLS_Expression_Math2Value)) {
        auto& math = static_cast<ZLS_Expression_Math2Value&>(argument);
        return math.IntegerReady() && math.ComputeInteger(content, n);
    }
    if (const auto* leaf = exactly<ZLS_Value_Value>(argument)) return integerConstantOf(*leaf, n);
    const auto* get = exactly<ZLS_Expression_GetValue>(argument);
    if (!get || get->value_name == ZLS_Content::thisName()) return false;
    const Value* v = content.FindVariable(get->value_name);
    return v && integerOf(*v, n.value, n.wide);
}

}  // namespace

// Reads a function's body, and the bodies of the functions it calls, into
// one form.
class IntegerFunctionReader {
public:
    IntegerFunctionReader(const SType& cls, IntegerFunction& form) : cls_(cls), form_(form) {}

    // The form of `f` (read once: a recursive call finds it), or none.
    const Function* function(const SType::Function& f) {
        if (auto it = read_.find(&f); it != read_.end()) return it->second;
        const IZLS_Expression* body = f.expr_runtime.get();
        const std::size_t count = f.paramNames().size();
        bool returnsWide = false;
        // Both types and counts are settled here so that a run need not look at them: the frame
        // has room for kMostParameters values, and the return type must be the int or the long
        // handle.
        if (!body || !f.plainParameters() || count > IntegerFunction::kMostParameters ||
            !f._returntype || !integerHandle(f._returntype->type(), returnsWide))
            return nullptr;
        auto g = std::make_unique<Function>();
        g->function = &f;
        g->body = body;
        g->parametersVersion = f.parametersVersion();
        g->parameters = count;
        g->returnsWide = returnsWide;
        for (std::size_t i = 0; i < count; ++i)
            if (!integerHandle(f.paramHandle(i), g->wide[i])) return nullptr;
        Function* made = g.get();
        // Added before the body is read, so the function that the read began with is always the
        // first in the list; call starts from the front.
        form_.functions_.push_back(std::move(g));
        form_.usesStatics_ = form_.usesStatics_ || f.bStatic;
        // Entered before the body is read, or a function that calls itself would be read without
        // end. The recursive call gets this pointer while entry is still null. If the body then
        // fails, the null result travels up and the whole form is dropped, so a function without
        // an entry is not run.
        read_.emplace(&f, made);
        made->entry = statement(*body, f);
        return made->entry ? made : nullptr;
    }

private:
    Node* node(Node::Kind kind) {
        // Each node has its own allocation, so pointers to earlier nodes stay good when the vector
        // grows.
        form_.nodes_.push_back(std::make_unique<Node>());
        form_.nodes_.back()->kind = kind;
        return form_.nodes_.back().get();
    }

    const Node* statement(const IZLS_Expression& e, const SType::Function& f) {
        if (const auto* block = exactly<ZLS_Expression_Block>(e)) {
            Node* n = node(Node::Kind::Block);
            // A block skips its empty slots.
            if (const ExprList* statements = block->listParam())
                for (const ExprRef& s : *statements)
                    if (s) {
                        const Node* part = statement(*s, f);
                        // One statement that cannot be read refuses the whole form; skipping it
                        // would change what the function does.
                        if (!part) return nullptr;
                        n->list.push_back(part);
                    }
            return n;
        }
        if (const auto* branch = exactly<ZLS_Expression_LoopIf>(e)) {
            const IZLS_Expression* condition = branch->child(0);
            Node* n = node(Node::Kind::If);
            n->first = condition ? test(*condition, f) : nullptr;
            if (!n->first) return nullptr;
            // Child 1 is the then-part and child 2 the else-part. An absent child leaves its
            // pointer null, which a run takes as nothing to do, so a part that is there but cannot
            // be read has to fail here instead of leaving the same null.
            for (const auto& [i, part] : {std::pair{1, &n->second}, std::pair{2, &n->third}})
                if (const IZLS_Expression* p = branch->child(i)) {
                    *part = statement(*p, f);
                    if (!*part) return nullptr;
                }
            return n;
        }
        if (const auto* ret = exactly<ZLS_Expression_LoopReturn>(e))
            return one(*ret, node(Node::Kind::Return), &IntegerFunctionReader::value, f);
        // Any other statement is refused. That a run changes nothing, and may therefore be
        // abandoned at any point, rests on this.
        return nullptr;
    }

    const Node* test(const IZLS_Expression& e, const SType::Function& f) {
        if (const auto* compare = exactly<ZLS_Expression_Math2ValueLogic>(e)) {
            Node* n = node(Node::Kind::Compare);
            if (!IntegerOrder::answersOf(compare->mathop, n->below, n->at, n->above))
                return nullptr;
            return both(*compare, n, &IntegerFunctionReader::value, f);
        }
        if (const auto* join = exactly<ZLS_Expression_Math2ValueAndOr>(e)) {
            if (join->mathop != u'&' && join->mathop != u'|') return nullptr;
            Node* n = node(join->mathop == u'&' ? Node::Kind::And : Node::Kind::Or);
            return both(*join, n, &IntegerFunctionReader::test, f);
        }
        if (const auto* negation = exactly<ZLS_Expression_NegativeLogic>(e))
            return one(*negation, node(Node::Kind::Not), &IntegerFunctionReader::test, f);
        return nullptr;
    }

    const Node* value(const IZLS_Expression& e, const SType::Function& f) {
        if (const auto* leaf = exactly<ZLS_Value_Value>(e)) {
            Node* n = node(Node::Kind::Constant);
            return integerConstantOf(*leaf, n->constant) ? n : nullptr;
        }
        if (const auto* get = exactly<ZLS_Expression_GetValue>(e)) {
            // Only a parameter: any other name reads the class.
            const std::vector<Ident>& names = f.paramNames();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == get->value_name && !(get->value_name == ZLS_Content::thisName())) {
                    // The slot is the parameter's position, which is also its index in the frame:
                    // with parameters (a, b), b reads frame[1].
                    Node* n = node(Node::Kind::Parameter);
                    n->slot = i;
                    return n;
                }
            return nullptr;
        }
        if (const auto* math = exactly<ZLS_Expression_Math2Value>(e)) {
            if (!isArithmetic(math->mathop)) return nullptr;
            Node* n = node(Node::Kind::Arithmetic);
            n->op = math->mathop;
            if (!both(*math, n, &IntegerFunctionReader::value, f)) return nullptr;
            // A parameter op a constant is one step.
            if (n->first->kind == Node::Kind::Parameter &&
                n->second->kind == Node::Kind::Constant) {
                // A Step runs from slot and constant alone, though first and second still point at
                // the two nodes it replaces. Only a parameter on the left folds: n - 1 becomes a
                // Step, while 1 - n stays Arithmetic because its operands cannot be swapped.
                n->kind = Node::Kind::Step;
                n->slot = n->first->slot;
                n->constant = n->second->constant;
            }
            return n;
        }
        if (const auto* call = exactly<ZLS_Expression_Function>(e)) return callOf(*call, f);
        return nullptr;
    }

    // A call by bare name finds a function of the calling class first; its
    // arguments are values of the function `f` that makes the call.
    const Node* callOf(const ZLS_Expression_Function& call, const SType::Function& f) {
        const SType::Function* g = std::as_const(cls_.functions).find(call.funcname.view());
        const ExprList* arguments = call.listParam();
        // The loop below dereferences every argument and a run fills one frame place for each
        // parameter, so empty slots and a different count are refused first.
        if (!g || !arguments || !noEmptySlot(call, 0) ||
            arguments->size() != g->paramNames().size())
            return nullptr;
        Node* n = node(Node::Kind::Call);
        for (const ExprRef& a : *arguments) {
            const Node* v = value(*a, f);
            if (!v) return nullptr;
            n->list.push_back(v);
        }
        // This may be the function now being read, or one further up that led to it; its entry is
        // filled in by the time the form is handed out.
        n->callee = function(*g);
        return n->callee ? n : nullptr;
    }

    // A node of one part, read off the node's first child.
    template <class Part>
    const Node* one(const ZLS_Expression& e, Node* n, Part part, const SType::Function& f) {
        const IZLS_Expression* child = e.child(0);
        n->first = child ? (this->*part)(*child, f) : nullptr;
        return n->first ? n : nullptr;
    }
    // A node of two parts, read off the node's first two children.
    template <class Part>
    const Node* both(const ZLS_Expression& e, Node* n, Part part, const SType::Function& f) {
        const IZLS_Expression* left = e.child(0);
        const IZLS_Expression* right = e.child(1);
        n->first = left ? (this->*part)(*left, f) : nullptr;
        // The right side is read only after the left one succeeded, so a null second covers a
        // failure on either side.
        n->second = n->first && right ? (this->*part)(*right, f) : nullptr;
        return n->second ? n : nullptr;
    }

    const SType& cls_;
    IntegerFunction& form_;
    // Needed only during the read. The functions belong to form_, not to this map.
    std::unordered_map<const SType::Function*, Function*> read_;
};

// Defined here, where Node and Function are complete types, because destroying the unique_ptrs
// that hold them needs that.
IntegerFunction::IntegerFunction() = default;
IntegerFunction::~IntegerFunction() = default;

std::unique_ptr<IntegerFunction> IntegerFunction::read(const SType& cls, const SType::Function& f,
                                                       std::size_t arguments) {
    // call reads as many arguments as the function has parameters, so the count is fixed when the
    // form is read.
    if (cls.bInterface || !f.plainParameters() || f.paramNames().size() != arguments)
        return nullptr;
    // Runs before the reader, which compares parameter and return types with the int and long
    // handles.
    IntegerTypes::init();
    auto form = std::make_unique<IntegerFunction>();
    form->classHandle_ = cls.handle();
    form->functionsVersion_ = cls.functions.version();
    IntegerFunctionReader reader(cls, *form);
    if (!reader.function(f)) return nullptr;
    // Settled only once everything has been read; call does not try a form that is not formed.
    form->state_.settle(true);
    return form;
}

bool IntegerFunction::holds(const SType& cls) const noexcept {
    // Tested before the loop below follows the kept function pointers, so a class whose table of
    // functions has changed is turned away without touching them.
    if (cls.handle() != classHandle_ || cls.functions.version() != functionsVersion_) return false;
    // When one of the functions is static, the class must already have its static content and
    // instance. Without them the form steps aside and the ordinary call is left to deal with it.
    if (usesStatics_ && (!cls.contentMemberCalc || !cls.staticMemberInstance)) return false;
    // Every function is compared, not just the first: if only a callee had a new body, the form
    // would still run the nodes of the old one.
    for (const auto& g : functions_)
        if (g->function->parametersVersion() != g->parametersVersion ||
            g->function->expr_runtime.get() != g->body)
            return false;
    return true;
}

// Answers a call from the form, or leaves result untouched. The caller must pass as many arguments
// as the form was read for, none of them empty, since they are dereferenced without a test.
IntegerFunction::Outcome IntegerFunction::call(ZLS_Content& caller, const SType& cls,
                                               std::span<const ExprRef> arguments,
                                               ValueRef& result) const {
    const Function& g = *functions_.front();
    if (!state_.formed() || !types_.hold(caller) || !holds(cls)) return Outcome::NotTried;
    std::int64_t frame[kMostParameters];
    for (std::size_t i = 0; i < g.parameters; ++i) {
        Number a;
        // An argument that cannot be read, or has the other width, ends the attempt as NotTried.
        // Unlike a miss in the body, this is not recorded in state_.
        if (!argumentOf(*arguments[i], caller, a) || a.wide != g.wide[i]) return Outcome::NotTried;
        frame[i] = a.value;
    }
    Number out;
    // A miss can come from deep inside nested calls, but only local values have been computed by
    // then, so the caller can still make the call in the ordinary way.
    if (!invoke(g, frame, out)) {
        state_.missed();
        return Outcome::Missed;
    }
    state_.answered();
    ++detail::integerFunctionAnswers;
    // The record takes its handle from the width of the result, which the return has already
    // matched to the declared type.
    result = Value::make(out.wide ? IntegerTypes::longHandle() : IntegerTypes::intHandle(),
                         varOfInteger(out.value, out.wide));
    return Outcome::Answered;
}

const IntegerFunction* IntegerFunctions::read(const SType& cls, const SType::Function& f,
                                              std::size_t arguments) {
    const std::lock_guard<std::mutex> hold(lock_);
    // Nothing is removed from kept_ here, so once it holds kMost forms each further read gets
    // null, before any work is done.
    if (kept_.size() >= kMost) return nullptr;
    std::unique_ptr<IntegerFunction> form = IntegerFunction::read(cls, f, arguments);
    // A function that cannot be read takes no place in kept_, but asking for it again repeats the
    // read.
    if (!form) return nullptr;
    kept_.push_back(std::move(form));
    // The pointer stays good when kept_ grows, since the vector moves only the unique_ptrs and not
    // the forms. The form remains owned here.
    return kept_.back().get();
}

}  // namespace zoka
