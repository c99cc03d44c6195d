#pragma once
// Helpers of the compiler and environment tests: an environment whose
// logger keeps what it is given, a compact text of compiled trees, and
// small runners that compile and evaluate snippets.
//
// Tree text: names and literals as written ("a", "Int32:1", "String:x"),
// operators in brackets ("(a - b)", "(c ? x : y)", "!(a)", "-(a)",
// "(x = v)", and "value(x = v)" for an assignment used as a value),
// accesses as written ("o.x", "o.f(a)", "T.x", "a[k]"), and statements
// by keyword ("if(c, t, e)", "{s1; s2}", "int x = v"). An empty slot is "_".

#include <string>
#include <string_view>
#include <vector>

#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "tests/support/test_environment.h"

namespace zoka::test {

std::string treeText(const IZLS_Expression* e);

class CompilerFixture {
public:
    CompilerFixture();

    TokenList tokens(std::string_view source);
    // The source compiled as a statement block, as tree text ("<none>" when
    // the compile answered none).
    std::string block(std::string_view source);
    // The source compiled as one expression.
    std::string single(std::string_view source);
    // The error lines logged so far (UTF-8), and a reset.
    std::vector<std::string> errors() const { return log().texts(CaptureLogger::Level::Error); }
    void clearLog() { log().lines.clear(); }
    // The statements compiled as a block and run; the trace lines, one a
    // line. A compile that fails gives "<compile error>".
    std::string eval(std::string_view statements);
    // The files compiled as one project ("a.cs", "b.cs", ...) and
    // Program.Main run; the trace lines, or the first line of what failed
    // ("<compile error>" or "<error> " + the script error's text).
    std::string runProject(const std::vector<std::string_view>& files);
    std::string runProgram(std::string_view source) { return runProject({source}); }

    CaptureLogger& log() const { return *logger_; }

    Ref<CaptureLogger> logger_;
    Ref<ZLS_Environment> env;
};

}  // namespace zoka::test
