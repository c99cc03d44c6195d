#pragma once
// The integer form of a script function: a function whose parameters and
// return type are int or long and whose body is only blocks, if/else and
// `return E;`, with E integer arithmetic (+ - * / %) of int and long
// constants, its parameters and calls by bare name of functions of its class
// that have such a form too, and conditions that compare such values
// (< <= > >= == !=) joined by && || !. Such a body has no side effect, so it
// is run over 64-bit integers with the arguments in a small frame on the C++
// stack and inner calls made natively, no call content, no record.
//
// It answers only what the calls' own evaluation answers: every step as the
// integer pass combines two integers (no overflow, no zero divisor, a result
// of two ints in int range), every argument of its parameter's own width,
// every returned value of the declared return width, every call within the
// depth and stack bounds of CallDepthGuard with no thread waiting for the
// script lock and no stop scope, the environment's int and long types the
// fast ones, the class's functions and each function's parameters and body
// as they were when the form was read. Anything else is a miss: the whole
// run is dropped with nothing changed and the outermost call runs its
// general path, which gives the error, the dump and the debug stack it
// gives today. While that run goes on, the calls inside it do not try their
// forms (IntegerFunctionsOff), so a miss costs one run more at most.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "script/runtime/detail/form_state.h"
#include "script/runtime/detail/integer_pass.h"
#include "script/runtime/stype.h"

namespace zoka {

namespace detail {
// Whether the calling thread runs a call's general path after its integer
// form missed: the calls inside it then do not try their forms.
inline thread_local constinit bool integerFunctionsOff = false;
// The calls the calling thread's forms answered, for tests and benchmarks.
inline thread_local constinit std::uint64_t integerFunctionAnswers = 0;
}  // namespace detail

// Sets integerFunctionsOff while it lives.
class IntegerFunctionsOff {
public:
    IntegerFunctionsOff() noexcept : was_(detail::integerFunctionsOff) {
        detail::integerFunctionsOff = true;
    }
    ~IntegerFunctionsOff() { detail::integerFunctionsOff = was_; }
    IntegerFunctionsOff(const IntegerFunctionsOff&) = delete;
    IntegerFunctionsOff& operator=(const IntegerFunctionsOff&) = delete;

private:
    bool was_;
};

class IntegerFunction {
public:
    using Number = IntegerPass::Number;
    static constexpr std::size_t kMostParameters = 8;

    IntegerFunction();
    ~IntegerFunction();
    IntegerFunction(const IntegerFunction&) = delete;
    IntegerFunction& operator=(const IntegerFunction&) = delete;

    // The form of `f` of `cls`, called from a site with `arguments` argument
    // nodes, for the class's functions as they are now; none where `f` or a
    // function it calls does not qualify.
    static std::unique_ptr<IntegerFunction> read(const SType& cls, const SType::Function& f,
                                                 std::size_t arguments);

    enum class Outcome : std::uint8_t { Answered, Missed, NotTried };
    // The call with the site's `arguments` from `caller`, in `cls`: Answered
    // with the call's result record in `result`; Missed where a run began
    // and missed; NotTried where a guard failed before any ran (the class or
    // a function changed, static storage not made yet, a form given up, an
    // argument that is not an int or a long of its parameter's width read
    // without running code).
    Outcome call(ZLS_Content& caller, const SType& cls, std::span<const ExprRef> arguments,
                 ValueRef& result) const;

    struct Node;
    struct Function;

private:
    // Whether what the form was read from is as it was then.
    bool holds(const SType& cls) const noexcept;

    std::vector<std::unique_ptr<Function>> functions_;  // [0]: the one the site calls
    std::vector<std::unique_ptr<Node>> nodes_;
    const ZLType* classHandle_ = nullptr;
    std::uint64_t functionsVersion_ = 0;
    bool usesStatics_ = false;  // a static function runs: its storage must be made
    mutable FormState state_;
    mutable IntegerTypes types_;

    friend class IntegerFunctionReader;
};

// A call site's integer forms: each read for the link the site made then
// and kept until the site goes (a link points at it), a few at most.
class IntegerFunctions {
public:
    static constexpr std::size_t kMost = 4;

    // The form for linking `f` of `cls` with `arguments` argument nodes, or
    // none.
    const IntegerFunction* read(const SType& cls, const SType::Function& f, std::size_t arguments);

private:
    std::mutex lock_;
    std::vector<std::unique_ptr<IntegerFunction>> kept_;
};

}  // namespace zoka
