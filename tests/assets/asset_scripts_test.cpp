// The script-level tests of the assets layer's script types: the .cs files
// under tests/scripts/assets_helpers/, compiled in an environment with the
// language library and those types (zls run has only the former), run from
// Program.Main and checked against their comments:
//
//   // expect: LINE                  the next line the script traces (in order)
//   // expect runtime error: TEXT    an uncaught script error whose text holds TEXT

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/castar.h"
#include "core/exception.h"
#include "core/utf.h"
#include "script/environment/language_library.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "script/runtime/reg_helper_type.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> scriptFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(ZOKA_ASSETS_SCRIPTS))
        if (entry.path().extension() == ".cs") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Expectations {
    std::vector<std::string> lines;
    std::string runtimeError;
};

Expectations expectationsOf(const std::string& source) {
    Expectations e;
    std::istringstream in(source);
    constexpr std::string_view kLine = "// expect: ";
    constexpr std::string_view kError = "// expect runtime error: ";
    for (std::string line; std::getline(in, line);) {
        if (const auto at = line.find(kLine); at != std::string::npos)
            e.lines.push_back(line.substr(at + kLine.size()));
        else if (const auto at2 = line.find(kError); at2 != std::string::npos)
            e.runtimeError = line.substr(at2 + kError.size());
    }
    return e;
}

class AssetScript : public testing::TestWithParam<std::string> {};

TEST_P(AssetScript, RunsAsItsCommentsSay) {
    const std::string source = readFile(GetParam());
    const Expectations expected = expectationsOf(source);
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

INSTANTIATE_TEST_SUITE_P(Files, AssetScript, testing::ValuesIn(scriptFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return fs::path(info.param).stem().string();
                         });

}  // namespace
}  // namespace zoka
