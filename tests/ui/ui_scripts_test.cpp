// Scripts reach the dialogs' and scene helpers' types through the host-type
// table: they add tiles and contact callers to their objects and feed them,
// show panel groups and make tips.

#include <gtest/gtest.h>

#include "core/utf.h"
#include "host/host_types.h"
#include "script/environment/zls_environment.h"
#include "script/runtime/class_type.h"
#include "tests/support/test_environment.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dialog_templates.h"

namespace zoka {
namespace {

// Gives each test a script environment with the host types registered and the dialog templates
// added to the fixture's engine, so a script can make a tip from its template. The base fixture is
// built first, so `engine` and Main's data are ready before this constructor uses them.
class UiScripts : public test::UiFixture {
protected:
    UiScripts() : logger(make<test::CaptureLogger>()), env(make<ZLS_Environment>(logger, nullptr)) {
        registerHostTypes(*env);
        ui::addDialogTemplates(engine.templates());
    }
    // The trace lines, or the error that ended the run.
    std::vector<std::string> run(std::string_view source) {
        ProjectMap project;
        project.set(u"Program.cs", env->ParserToken(utf8ToUtf16(source)));
        // Compiling and running share one try: an error in either gives a single "<error> ..."
        // line, and the trace lines logged before it are left out.
        try {
            env->Project_Compile(project, true);
            auto* program = dynamic_cast<ZLS_Type_Class*>(env->GetTypeByKeywordQuiet(u"Program"));
            if (!program) return {"<no Program>"};
            program->stype().StaticCall(*env->CreateContent(), u"Main", {}, nullptr);
        } catch (const HostError& e) {
            return {std::string("<error> ") + e.what()};
        }
        // The logger is not emptied between runs, so a second run in the same test also returns
        // the lines of the first.
        std::vector<std::string> out;
        for (const auto& line : logger->lines) out.push_back(utf16ToUtf8(line.text));
        return out;
    }
    // Declared before `env`, whose constructor takes it: members are built in the order of their
    // declaration.
    Ref<test::CaptureLogger> logger;
    Ref<ZLS_Environment> env;
};

TEST_F(UiScripts, ScriptsMakeAndFeedTheHelpers) {
    const std::vector<std::string> out = run(R"(
class Program {
    static void Main() {
        trace(UIManager.PanelType.Map, UIManager.instance == null);
        Node tile = new Node("Tile");
        OneRelicScale relic = tile.addAttachment<OneRelicScale>();
        relic.SetPetLandData(4, 3, 0);
        trace(relic.mFloorPos, relic.bHaveCollision_Pet, relic.bHaveTrigger_Pet);
        relic.SetRelicFloorData(null);
        trace(relic.bHaveCollision, relic.bHaveTrigger);
        CollisionEvents contact = tile.addAttachment<CollisionEvents>();
        contact.SetCallback("OnTouch", null, tile, "x");
        trace(contact.mParameters.Count, contact.mStrFuncName);
        OneTipsBox tip = OneTipsBox.NewInstance(tile, "MSG_HELLO");
        trace(tip.labelTips.text);
    }
}
)");
    // Each trace call gives one line with its arguments joined by commas. The last line shows that
    // the tip localises its text: the fixture's table turns MSG_HELLO into Hello.
    EXPECT_EQ(out,
              (std::vector<std::string>{"trace:Map,True", "trace:4,True,False", "trace:False,False",
                                        "trace:2,OnTouch", "trace:Hello"}));
}

}  // namespace
}  // namespace zoka
