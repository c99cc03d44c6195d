// The script-level tests of the shell's helpers: the .cs files under
// tests/scripts/shell_helpers/, each compiled in an environment that has the
// language library and the shell's types (zls run has only the former),
// run from Program.Main and checked against its comments:
//
//   // expect: LINE                  the next line the script traces (in order)
//   // expect runtime error: TEXT    an uncaught script error whose text holds TEXT
//
// Every file runs with the localisation table of tests/shell/shell_words.h,
// in an engine of its own with a live Main. Besides the shell's types and
// the engine's Node and Time, scripts see two of the test's own:
//
//   Frames.Run(count, seconds)   steps the engine that many frames
//   Frames.AddScript(node)       a FakeScript on the node (its calls by name
//                                read back as text from `calls`)
//   Frames.BoxText()             what the current message box was set up with
//   Frames.ClickBox(ok)          clicks its OK (true) or cancel button

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/collections.h"
#include "core/exception.h"
#include "core/utf.h"
#include "engine/bundle.h"
#include "script/environment/language_library.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "script/runtime/reg_helper_type.h"
#include "shell/csv_table.h"
#include "shell/json_ex.h"
#include "shell/main.h"
#include "tests/shell/client_fakes.h"
#include "tests/shell/shell_words.h"
#include "tests/support/script_expectations.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

namespace fs = std::filesystem;

// Lets a script step the engine and put script behaviours on its objects.
class Frames final : public Object {
    ZOKA_HOST_CLASS(Frames)
};

engine::Node* currentBox() {
    return Main::messageBoxGo && Main::messageBoxGo->alive() ? Main::messageBoxGo.get() : nullptr;
}

std::string boxText() {
    engine::Node* box = currentBox();
    if (!box) return "no box";
    if (auto* one = box->attachment<test::FakeMessageBox>()) return one->text;
    if (auto* two = box->attachment<test::FakeMessageBox2>()) return two->text;
    return "no box behaviour";
}

void clickBox(bool ok) {
    engine::Node* box = currentBox();
    if (!box) return;
    if (auto* one = box->attachment<test::FakeMessageBox>()) one->clickOk();
    if (auto* two = box->attachment<test::FakeMessageBox2>())
        ok ? two->clickOk() : two->clickCancel();
}

const HostType& Frames::staticType() {
    static const HostType type = describe<Frames>(u"", u"Frames", [](TypeBuilder<Frames>& b) {
        b.staticMethod(u"Run",
                       [](std::int32_t count, float seconds) {
                           engine::Engine::running().runFrames(count, seconds);
                       })
            .staticMethod(
                u"AddScript",
                [](engine::Node& n) {
                    return Ref<test::FakeScriptBehaviour>(&n.add<test::FakeScriptBehaviour>());
                })
            .staticMethod(u"BoxText", [] { return utf8ToUtf16(boxText()); })
            .staticMethod(u"ClickBox", [](bool ok) { clickBox(ok); });
    });
    return type;
}

// The trace lines, each split at its line breaks as a console shows them.
std::vector<std::string> tracedLines(const test::CaptureLogger& log) {
    std::vector<std::string> out;
    for (const std::string& text : log.texts(test::CaptureLogger::Level::Plain)) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
    }
    return out;
}

void registerShellTypes(ZLS_Environment& env) {
    registerLanguageLibrary(env);
    env.RegType(RegHelper_Type::MakeType(Main::staticType(), u"Main"));
    env.RegType(RegHelper_Type::MakeType(GlobalData::staticType(), u"GlobalData"));
    env.RegType(RegHelper_Type::MakeType(CsvTable::staticType(), u"CsvTable"));
    env.RegType(RegHelper_Type::MakeType(JsonEx::staticType(), u"JsonEx"));
    env.RegType(RegHelper_Type::MakeType(engine::TextAsset::staticType(), u"TextAsset"));
    env.RegType(RegHelper_Type::MakeType(engine::Node::staticType(), u"Node"));
    env.RegType(RegHelper_Type::MakeType(engine::timeType(), u"Time"));
    env.RegType(RegHelper_Type::MakeType(test::FakeScriptBehaviour::staticType(), u"FakeScript"));
    env.RegType(RegHelper_Type::MakeType(Frames::staticType(), u"Frames"));
}

class ShellScript : public test::ShellWords,
                    public test::ClientInFrame,
                    public testing::WithParamInterface<std::string> {};

TEST_P(ShellScript, RunsAsItsCommentsSay) {
    const std::string source = test::readFile(GetParam());
    const test::Expectations expected = test::expectationsOf(source);
    auto logger = make<test::CaptureLogger>();
    auto env = make<ZLS_Environment>(logger, InfoLog{});
    registerShellTypes(*env);

    ProjectMap project;
    std::u16string text = utf8ToUtf16(source);
    if (!text.empty() && text.front() == u'\uFEFF') text.erase(0, 1);
    project.set(utf8ToUtf16(GetParam()), env->ParserToken(text));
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
    EXPECT_EQ(tracedLines(*logger), expected.lines);
    if (expected.runtimeError.empty())
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error.find(expected.runtimeError), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Files, ShellScript, testing::ValuesIn(test::csFilesIn(ZOKA_SHELL_SCRIPTS)),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return fs::path(info.param).stem().string();
                         });

}  // namespace
}  // namespace zoka
