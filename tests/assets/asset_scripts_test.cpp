// The script-level tests of the assets layer's script types: the .cs files
// under tests/scripts/assets_helpers/, compiled in an environment with the
// language library and those types (zls run has only the former), run from
// Program.Main and checked against their comments:
//
//   // expect: LINE                  the next line the script traces (in order)
//   // expect runtime error: TEXT    an uncaught script error whose text holds TEXT

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/castar.h"
#include "core/exception.h"
#include "core/utf.h"
#include "script/environment/language_library.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "script/runtime/reg_helper_type.h"
#include "tests/support/script_expectations.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

namespace fs = std::filesystem;

class AssetScript : public testing::TestWithParam<std::string> {};

TEST_P(AssetScript, RunsAsItsCommentsSay) {
    const std::string source = test::readFile(GetParam());
    const test::Expectations expected = test::expectationsOf(source);
    auto logger = make<test::CaptureLogger>();
    auto env = make<ZLS_Environment>(logger, InfoLog{});
    registerLanguageLibrary(*env);
    env->RegType(RegHelper_Type::MakeType(CAStar::staticType(), u"CAStar"));
    env->RegType(RegHelper_Type::MakeType(engine::Vec2Int::staticType(), u"Vec2Int"));

    ProjectMap project;
    project.set(utf8ToUtf16(GetParam()), env->ParserToken(utf8ToUtf16(source)));
    ASSERT_NO_THROW(env->Project_Compile(project, true))
        << testing::PrintToString(logger->texts(test::CaptureLogger::Level::Error));
    auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
    ASSERT_NE(program, nullptr) << "no class Program";

    std::string error;
    try {
        const Ref<ZLS_Content> content = env->CreateContent();
        program->stype().StaticCall(*content, u"Main", {}, nullptr);
    } catch (const HostError& e) {
        error = e.what();
    }
    EXPECT_EQ(logger->texts(test::CaptureLogger::Level::Plain), expected.lines);
    if (expected.runtimeError.empty())
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error.find(expected.runtimeError), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Files, AssetScript,
                         testing::ValuesIn(test::csFilesIn(ZOKA_ASSETS_SCRIPTS)),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return fs::path(info.param).stem().string();
                         });

}  // namespace
}  // namespace zoka
