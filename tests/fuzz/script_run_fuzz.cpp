// Any text (read as UTF-8) as a script file: tokenized, compiled in a fresh
// environment, and when it has a static Program.Main without parameters,
// run. Every step ends in a value or a script error.
//
// The runtime has no step budget of its own, so a run is bounded from
// outside: the tokens are rewritten before the run so that every loop
// condition and every block of code begins by calling the global function
// "fuzzstep", which fails with a script error once the run has taken
// kSteps steps or kRunTime of time, and keeps failing after, so that no loop
// can go round again and no call can go deeper. The text is also compiled as
// it is, unchanged, so the compiler sees every input. What the rewrite does
// not reach (an expression lambda that calls itself, one step of host work
// over a huge value) is left to the fuzzer's timeout, which scripts/fuzz
// runs this target with in fork mode, where a timeout is dropped instead of
// reported.

#include <chrono>
#include <string_view>
#include <vector>

#include "core/exception.h"
#include "core/reflection.h"
#include "script/runtime/class_type.h"
#include "script/runtime/content.h"
#include "script/runtime/value.h"
#include "script/runtime/zl_type.h"
#include "tests/fuzz/fuzz_support.h"

using namespace zoka;

namespace {

constexpr long kSteps = 20000;
constexpr auto kRunTime = std::chrono::milliseconds(250);
constexpr std::u16string_view kStep = u"fuzzstep";

// "fuzzstep": counts a step and answers true, or fails once the budget is
// spent.
class StepBudget final : public IZLS_Function {
public:
    const std::u16string& keyword() const override {
        static const std::u16string name(kStep);
        return name;
    }
    ValueRef Call(ZLS_Content&, Params) override {
        if (++steps_ > kSteps || std::chrono::steady_clock::now() - start_ > kRunTime)
            throwError(ErrorKind::Exception, u"fuzz step budget spent");
        return Value::make(ZLType::From(*types::scalar(Kind::Bool)), Var(true));
    }

private:
    long steps_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The tokens with calls of "fuzzstep" put in: a while condition c becomes
// fuzzstep() && (c), a for condition the same (or fuzzstep() when there is
// none), and a block opened after ")" (not of a switch or an object made
// with new), "else", "do", "try", "catch", "finally" or "=>" begins with
// fuzzstep();.
class StepRewriter {
public:
    explicit StepRewriter(const TokenList& in) : in_(in) {}

    TokenList run() {
        for (i_ = 0; i_ < in_.size(); ++i_) {
            const Token& t = in_[i_];
            if (is(t, u"(")) {
                open();
            } else if (is(t, u")")) {
                close();
            } else if (is(t, u";") && !parens_.empty() && parens_.back().owner == Owner::For) {
                forSemicolon();
            } else {
                out_.push_back(t);
                if (is(t, u"{") && codeBlock()) stepStatement();
            }
        }
        return std::move(out_);
    }

private:
    enum class Owner { Other, While, For, Switch, New };
    struct Paren {
        Owner owner;
        int semicolons = 0;
        bool conditionOpen = false;
    };

    static bool is(const Token& t, std::u16string_view text) {
        return t.type != TokenType::STRING && t.text == text;
    }
    const Token* before(std::size_t back) const { return i_ >= back ? &in_[i_ - back] : nullptr; }
    void emit(std::u16string_view text, TokenType type = TokenType::PUNCTUATION) {
        Token t;
        t.text = text;
        t.type = type;
        t.line = in_[i_].line;
        out_.push_back(std::move(t));
    }
    void stepCall() {
        emit(kStep, TokenType::IDENTIFIER);
        emit(u"(");
        emit(u")");
    }
    void stepStatement() {
        stepCall();
        emit(u";");
    }

    void open() {
        Owner owner = Owner::Other;
        if (const Token* b = before(1)) {
            if (is(*b, u"while")) owner = Owner::While;
            if (is(*b, u"for")) owner = Owner::For;
            if (is(*b, u"switch")) owner = Owner::Switch;
        }
        if (const Token* b = before(2); b && is(*b, u"new")) owner = Owner::New;
        parens_.push_back({owner});
        out_.push_back(in_[i_]);
        if (owner == Owner::While) {
            stepCall();
            emit(u"&&");
            emit(u"(");
        }
    }

    void close() {
        lastClosed_ = Owner::Other;
        if (!parens_.empty()) {
            const Paren p = parens_.back();
            parens_.pop_back();
            if (p.owner == Owner::While || p.conditionOpen) emit(u")");
            lastClosed_ = p.owner;
        }
        out_.push_back(in_[i_]);
    }

    void forSemicolon() {
        Paren& p = parens_.back();
        if (++p.semicolons == 2 && p.conditionOpen) {
            emit(u")");
            p.conditionOpen = false;
        }
        out_.push_back(in_[i_]);
        if (p.semicolons != 1) return;
        stepCall();
        if (i_ + 1 < in_.size() && !is(in_[i_ + 1], u";")) {
            emit(u"&&");
            emit(u"(");
            p.conditionOpen = true;
        }
    }

    bool codeBlock() const {
        const Token* b = before(1);
        if (!b) return false;
        if (is(*b, u")")) return lastClosed_ != Owner::Switch && lastClosed_ != Owner::New;
        for (std::u16string_view word : {u"else", u"do", u"try", u"catch", u"finally", u"=>"})
            if (is(*b, word)) return true;
        return false;
    }

    const TokenList& in_;
    TokenList out_;
    std::size_t i_ = 0;
    std::vector<Paren> parens_;
    Owner lastClosed_ = Owner::Other;
};

// The entry's class when the project compiled and has one.
ZLS_Type_Class* compiled(ZLS_Environment& env, const TokenList& tokens) {
    ProjectMap project;
    project.set(u"fuzz.cs", tokens);
    try {
        env.Project_Compile(project, true);
    } catch (const HostError&) {
        return nullptr;
    }
    auto* program = dynamic_cast<ZLS_Type_Class*>(env.GetTypeByKeywordQuiet(u"Program"));
    const SType::Function* main = program ? program->stype().functions.find(u"Main") : nullptr;
    return main && main->bStatic && main->paramNames().empty() ? program : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::inputText(fuzz::bytes(data, size));
    TokenList tokens;
    {
        const Ref<ZLS_Environment> env = fuzz::freshEnvironment();
        try {
            tokens = env->ParserToken(text);
        } catch (const HostError&) {
            return 0;
        }
        if (!compiled(*env, tokens)) return 0;
    }
    const Ref<ZLS_Environment> env = fuzz::freshEnvironment();
    env->RegFunction(make<StepBudget>());
    ZLS_Type_Class* program = compiled(*env, StepRewriter(tokens).run());
    if (!program) return 0;
    try {
        program->stype().StaticCall(*env->CreateContent(), u"Main", {}, nullptr);
    } catch (const HostError&) {
    }
    return 0;
}
