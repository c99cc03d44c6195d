// Mutated real scripts: tokens deleted, duplicated and swapped, files cut
// short. Every input ends in a compile error or a run (which may end in a
// script error), never a crash, a hang or an error of another kind. Fixed
// seeds and bounded counts keep the run short and repeatable (also under the
// sanitizers).
//
// The programs that are run have no loops a mutation could make endless:
// they recurse (the engine bounds call depth) and walk fixed lists.

#include <gtest/gtest.h>

#include <random>

#include "core/exception.h"
#include "core/utf.h"
#include "tests/script/compiler_test_util.h"
#include "tests/script/token_test_util.h"

namespace zoka::test {
namespace {

enum class Outcome { CompileError, Compiled, Ran, ScriptError };

// A fresh environment per input, so that no input sees another's classes.
Outcome compileAndRun(const TokenList& tokens) {
    CompilerFixture f;
    ProjectMap project;
    project.set(u"fuzz.cs", tokens);
    try {
        f.env->Project_Compile(project, true);
    } catch (const HostError&) {
        return Outcome::CompileError;
    }
    auto* program = dynamic_cast<ZLS_Type_Class*>(f.env->GetTypeByKeywordQuiet(u"Program"));
    const SType::Function* main = program ? program->stype().functions.find(u"Main") : nullptr;
    if (!main || !main->bStatic || !main->paramNames().empty()) return Outcome::Compiled;
    try {
        program->stype().StaticCall(*f.env->CreateContent(), u"Main", {}, nullptr);
    } catch (const HostError&) {
        return Outcome::ScriptError;
    }
    return Outcome::Ran;
}

TokenList mutate(const TokenList& source, std::mt19937& rng) {
    TokenList t = source;
    std::uniform_int_distribution<int> ops(1, 3);
    std::uniform_int_distribution<int> kinds(0, 3);
    for (int n = ops(rng); n > 0 && !t.empty(); --n) {
        std::uniform_int_distribution<std::size_t> at(0, t.size() - 1);
        const std::size_t i = at(rng);
        switch (kinds(rng)) {
            case 0:
                t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            case 1:
                t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), t[i]);
                break;
            case 2:
                std::swap(t[i], t[at(rng)]);
                break;
            default:
                t.resize(i);
                break;
        }
    }
    // A swap can move a token before an earlier line; the line order of the
    // list is what a token list has, so keep it.
    for (std::size_t k = 1; k < t.size(); ++k) t[k].line = std::max(t[k].line, t[k - 1].line);
    return t;
}

struct Counts {
    int compileErrors = 0;
    int completed = 0;
};

void fuzzFile(const std::string& name, int inputs, unsigned seed, Counts& counts) {
    CompilerFixture parser;
    const std::u16string text = utf8ToUtf16(readTestData(name));
    const TokenList tokens = parser.tokens(utf16ToUtf8(text));
    std::mt19937 rng(seed);
    for (int i = 0; i < inputs; ++i) {
        Outcome outcome;
        try {
            outcome = compileAndRun(mutate(tokens, rng));
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << " input " << i << ": " << e.what();
            continue;
        }
        (outcome == Outcome::CompileError ? counts.compileErrors : counts.completed)++;
    }
    // Texts cut short at random places: the tokenizer or the compiler refuses
    // them, or what is left still compiles.
    std::uniform_int_distribution<std::size_t> cut(0, text.size());
    for (int i = 0; i < inputs / 4; ++i) {
        CompilerFixture f;
        try {
            const TokenList part = f.env->ParserToken(text.substr(0, cut(rng)));
            (compileAndRun(part) == Outcome::CompileError ? counts.compileErrors
                                                          : counts.completed)++;
        } catch (const HostError&) {
            ++counts.compileErrors;
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << " cut " << i << ": " << e.what();
        }
    }
}

TEST(CompilerFuzzTest, MutatedProgramsCompileOrRun) {
    Counts counts;
    fuzzFile("programs/recursion.cs", 500, 11, counts);
    fuzzFile("programs/members.cs", 500, 23, counts);
    // Both ends are reached: the test does not only see refusals.
    EXPECT_GT(counts.compileErrors, 100);
    EXPECT_GT(counts.completed, 20);
}

TEST(CompilerFuzzTest, MutatedClassFilesCompileOrFail) {
    Counts counts;
    for (const std::string& name : scriptFixtures()) fuzzFile(name, 200, 37, counts);
    EXPECT_GT(counts.compileErrors, 100);
}

// The unmutated programs run as written.
TEST(CompilerFuzzTest, TheProgramsRun) {
    for (const char* name : {"programs/recursion.cs", "programs/members.cs"}) {
        CompilerFixture f;
        EXPECT_EQ(compileAndRun(f.tokens(readTestData(name))), Outcome::Ran) << name;
    }
}

}  // namespace
}  // namespace zoka::test
