// Main's first and later starts, the boot script read behind the packaged
// image, the restart of the boot routine, the retyping compile and the
// server-log line. The script host and the layers above the shell are
// hooks that note what they are asked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/string.h"
#include "core/utf.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/stored_settings.h"
#include "engine/world.h"
#include "script/environment/zls_environment.h"
#include "shell/boot_image.h"
#include "shell/login_links.h"
#include "shell/main.h"
#include "shell/messages.h"
#include "shell/script_host_links.h"
#include "shell/startup_links.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_environment.h"

namespace zoka {
namespace {

namespace fs = std::filesystem;
using engine::Folder;

// One list shared by the hooks, the fake compiler and the login panel, so that the order of calls
// across all of them can be compared. The fixture clears it for each test.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}
bool codeCompiled = false;
// Kept at namespace scope so the hooks, which capture nothing, can reach it. The fixture's
// destructor must clear it, or it would hold a node beyond its engine.
Ref<engine::Node> hostObject;

// Answers "CompileCode" as the script host does: notes the text, then
// raises the compiled flag.
class FakeCompiler final : public engine::Behaviour {
public:
    Ref<engine::Attachment> clone() const override { return make<FakeCompiler>(*this); }
    const engine::BehaviourTable& table() const override {
        // Ties the message name "CompileCode" to the method, so a sender needs the name and not
        // the class. The table is built once, on first use.
        static const engine::BehaviourTable t = engine::BehaviourTable::Builder<FakeCompiler>()
                                                    .message("CompileCode", &FakeCompiler::compile)
                                                    .build();
        return t;
    }
    // Expects a String value. The text is noted before the flag goes up, so whoever sees the flag
    // also finds the event.
    void compile(const Var& code) {
        events().push_back("CompileCode " + utf16ToUtf8(code.as<String>()->text()));
        codeCompiled = true;
    }
};

// Notes the question and answers nothing, so a test can count how often a start asks for server
// information.
class LoginPanel final : public PanelVQLoginLink {
public:
    Ref<engine::Attachment> clone() const override { return make<LoginPanel>(*this); }
    void GetServerInfo() override { events().push_back("GetServerInfo"); }
};

void note(const char* what) {
    events().push_back(what);
}

// Fixture that makes each test begin like a first start: empty temporary folders, fresh settings,
// Main's static flags reset and hooks that write to events(). Tests prepare files and settings
// first and then call loadLogin, since the start reads them while its frames run.
class MainStartup : public testing::Test {
protected:
    MainStartup() {
        folders_.set(Folder::LocalData, dir_.path() / "local");
        folders_.set(Folder::Package, dir_.path() / "package");
        events().clear();
        codeCompiled = false;
        // False makes the next load a first start. Tests of a later start rely on that first run
        // to set it to true.
        Main::m_HadInitialize = false;
        Main::idleSeconds = 0.0;
        ScriptHostHooks host;
        host.initBehaviours = [] { note("InitBehaviours"); };
        host.initScriptHost = [] {
            note("InitScriptHost");
            engine::Engine& e = engine::Engine::running();
            hostObject = Ref<engine::Node>(&e.world().create("ForTestScript"));
            // The host object is made once, on the first start, and has to outlive the reload of
            // the login scene in tests that load it twice.
            e.world().keepAcrossScenes(*hostObject);
            hostObject->add<FakeCompiler>();
        };
        host.scriptHostObject = [] { return hostObject.get(); };
        // Reads and lowers the flag in one step, so one compile is reported once and cannot pass
        // for the result of the next.
        host.takeCodeCompiled = [] { return std::exchange(codeCompiled, false); };
        host.showHotUpdatePanel = [](std::u16string_view name, engine::Node* parent) {
            events().push_back("Show " + utf16ToUtf8(name) + " under " +
                               (parent ? parent->name() : std::string("none")));
        };
        installScriptHostHooks(host);
        installStartupHooks({
            .decryptBytes = nullptr,
            .registerSecrets = [] { note("RegisterSecrets"); },
            .initResources = [] { note("InitResources"); },
            .initChannel = [] { note("InitChannel"); },
            .setGenericEventReceiver =
                [](engine::Node* n) { events().push_back("Receiver " + n->name()); },
        });
        // Each load builds a new Main under UIRoot. These node names are the ones that turn up in
        // the events, as in "Show TestBgMap under UIRoot" and "Receiver Main".
        engine.scenes().add("Login", [](engine::World& w) {
            engine::Node& ui = w.create("UIRoot");
            w.create("Main", &ui).add<Main>();
        });
    }
    // Leaves Main as after a completed start, so later tests in the same program do not set off a
    // first start. hostObject and the login panel are released here because the engine, a member,
    // is destroyed after this body.
    ~MainStartup() override {
        installScriptHostHooks({});
        installStartupHooks({});
        hostObject = nullptr;
        Main::panelVQLogin = nullptr;
        Main::m_HadInitialize = true;
        Main::idleSeconds = -1e10;
    }

    // Packs the script behind image bytes and writes it into the temporary package folder. It must
    // run before loadLogin. An empty script gives a file that can be read but holds no script.
    void writeBootImage(const std::string& script) {
        const fs::path file = dir_.path() / "package" / "assets" / "Login" / "MainScene.jpg";
        fs::create_directories(file.parent_path());
        const std::vector<std::uint8_t> bytes = PackImageText({}, script, 7, 200);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Loads the login scene and runs `seconds` of 0.05 s frames.
    void loadLogin(double seconds) {
        engine.scenes().load("Login");
        run(seconds);
    }
    // Each frame also lets a little real time pass, for the web worker's
    // file reads.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.5 s gives 30 frames and 0.1 s gives 2. Without
        // it a quotient just below a whole number would lose a frame.
        for (int i = static_cast<int>(seconds / kFrame + 0.5); i > 0; --i) {
            engine.runFrames(1, kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Looks for a part of an entry, over the whole test: the log is not cleared between two
    // starts.
    bool logged(std::string_view text) const {
        for (const auto& e : log_.entries())
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Compares whole events, so the text must match exactly.
    int count(std::string_view event) const {
        return static_cast<int>(std::count(events().begin(), events().end(), event));
    }

    static constexpr double kFrame = 0.05;
    test::TempDir dir_;
    // The lookup passed in finds nothing for any name, so nothing from outside the test leads to a
    // folder.
    engine::Folders folders_{[](const char*) { return std::optional<std::string>(); }};
    engine::ScopedFolders folderGuard_{folders_};
    engine::StoredSettings settings_{dir_.path() / "settings.bin"};
    engine::ScopedStoredSettings settingsGuard_{settings_};
    engine::CaptureLogSink log_;
    engine::ScopedLogSink logGuard_{log_};
    // Declared last, so it is built after the folders, settings and log sink are installed and
    // destroyed before they are withdrawn.
    engine::Engine engine;
};

TEST_F(MainStartup, TheFirstStartRunsItsStepsInOrderAndReadsTheBootScript) {
    writeBootImage("class TestBgMap { }");
    // Written before the load, since the start copies these values into Main's static members,
    // which are checked below.
    settings_.setInt(u"vqpSE", 1);
    settings_.setString(u"vqLastLoginServer", u"S1");
    settings_.setInt(u"vqLastLoginServerId", 12);
    loadLogin(1.5);
    const std::vector<std::string> expected{"InitBehaviours",
                                            "InitScriptHost",
                                            "RegisterSecrets",
                                            "InitResources",
                                            "InitChannel",
                                            "CompileCode class TestBgMap { }",
                                            "Show TestBgMap under UIRoot"};
    // The whole list is compared, so an extra, missing or misplaced step fails. The script is
    // compiled before its panel is shown, and the event receiver is not set yet after 1.5 s.
    EXPECT_EQ(events(), expected);
    EXPECT_TRUE(Main::m_HadInitialize);
    EXPECT_TRUE(Main::isSoundMute);
    EXPECT_FALSE(Main::isMusicMute);
    EXPECT_EQ(Main::ServerName, u"S1");
    EXPECT_EQ(Main::ServerId, 12);
    EXPECT_LT(Main::idleSeconds, -1e9);
    EXPECT_EQ(engine.clock().targetFrameRate(), 30);
    EXPECT_FALSE(engine::application().analytics().enabled);
    EXPECT_TRUE(logged("systemMemorySize="));
    EXPECT_TRUE(logged("LogServer(\"ActiveApp\",\"1\",\"\")"));
    EXPECT_EQ(settings_.getString(u"firstTimeActiveApp"), u"0");
    EXPECT_EQ(settings_.getInt(u"selectedLanguage"), Main::selectedLanguageCantChange);
    // Three seconds on, Main receives every press.
    run(1.6);
    // 1.5 s and 1.6 s add up to 3.1 s, just past the three-second mark.
    EXPECT_EQ(count("Receiver Main"), 1);
}

TEST_F(MainStartup, ANotchedScreenIsHeldInLandscapeLeftWhenMainWakes) {
    using O = engine::ScreenOrientation;
    // Static, because the lambdas below become plain function pointers and so cannot capture a
    // local counter.
    static int asked = 0;
    // isNotched may be null, which stands for a platform without the query; the screen must then
    // be left as it was.
    struct Case {
        const char* name;
        bool (*isNotched)();
        bool held;
    };
    const Case cases[] = {
        {"notched", [] { return ++asked, true; }, true},
        {"no notch", [] { return ++asked, false; }, false},
        {"no query", nullptr, false},
    };
    // The screen is shared by the whole program, so it is copied here and put back at the end.
    const engine::Screen before = engine::screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Screen& screen = engine::screen();
        screen.setOrientation(O::Portrait);
        // Sets the reverse of the held state: LandscapeLeft is barred and the other three are
        // allowed. Holding the screen thus has to change all four, and a start that does nothing
        // cannot pass the notched case.
        for (const O o : {O::Portrait, O::PortraitUpsideDown, O::LandscapeLeft, O::LandscapeRight})
            screen.setMayRotateTo(o, o != O::LandscapeLeft);
        asked = 0;
        // Changes one hook and keeps those set by the fixture, which the start still calls.
        StartupHooks hooks = startupHooks();
        hooks.isNotched = c.isNotched;
        installStartupHooks(hooks);
        loadLogin(0.1);
        // Every load brings a new Main, and each must ask exactly once when the query exists.
        EXPECT_EQ(asked, c.isNotched ? 1 : 0);
        EXPECT_EQ(screen.orientation(), c.held ? O::LandscapeLeft : O::Portrait);
        EXPECT_EQ(screen.mayRotateTo(O::LandscapeLeft), c.held);
        for (const O o : {O::Portrait, O::PortraitUpsideDown, O::LandscapeRight})
            EXPECT_EQ(screen.mayRotateTo(o), !c.held);
    }
    engine::screen() = before;
}

TEST_F(MainStartup, ALaterStartEmptiesTheStoreAndNeitherBuildsNorBootsAgain) {
    writeBootImage("class TestBgMap { }");
    loadLogin(1.5);
    // Put into the store between the two starts. Getting the default "none" back afterwards shows
    // that the later start emptied it.
    Main::globalData()->SetString(u"k", u"v");
    // Changed after the first start has read the settings, so isMusicMute can become true only if
    // the later start reads them again.
    settings_.setInt(u"vqpBGM", 1);
    // Drops the first start's events, so the list below belongs to the second alone.
    events().clear();
    engine.scenes().load("Login");
    run(2.0);
    EXPECT_EQ(events(), std::vector<std::string>{"InitBehaviours"});
    EXPECT_TRUE(Main::globalData()->GetString(u"k", u"none") == u"none");
    EXPECT_TRUE(Main::isMusicMute);
    EXPECT_LT(Main::idleSeconds, -1e9);
    // The log still holds the first start's lines, which is where the "1" comes from. By then the
    // stored mark is "0", and no line with that value may appear.
    EXPECT_TRUE(logged("LogServer(\"ActiveApp\",\"1\",\"\")"));
    EXPECT_FALSE(logged("LogServer(\"ActiveApp\",\"0\",\"\")"));
}

TEST_F(MainStartup, AMissingBootImageGivesNoPanelAndAClearError) {
    loadLogin(2.0);
    EXPECT_EQ(count("Show TestBgMap under UIRoot"), 0);
    // Matches by prefix, so a compile of any text counts, an empty one included.
    EXPECT_EQ(std::count_if(events().begin(), events().end(),
                            [](const std::string& e) { return e.starts_with("CompileCode"); }),
              0);
    EXPECT_TRUE(logged(utf16ToUtf8(shell::msg::kBootScriptUnread)));
}

TEST_F(MainStartup, AnImageWithoutScriptGivesNoPanel) {
    // Here the image is present and readable, so the message differs from the one for a missing
    // file.
    writeBootImage("");
    loadLogin(2.0);
    EXPECT_EQ(count("Show TestBgMap under UIRoot"), 0);
    EXPECT_TRUE(logged(utf16ToUtf8(shell::msg::kBootScriptEmpty)));
}

TEST_F(MainStartup, TheBootRoutineRunsAgainByNameAndARestartReplacesARunningOne) {
    writeBootImage("class TestBgMap { }");
    loadLogin(1.5);
    ASSERT_EQ(count("Show TestBgMap under UIRoot"), 1);
    // Started by name, as a new script bundle does; then twice at once.
    ASSERT_TRUE(Main::instance()->startRoutineByName("CorLoadBootScript"));
    run(1.5);
    EXPECT_EQ(count("Show TestBgMap under UIRoot"), 2);
    Main::StartBootScript();
    // 0.5 s is 10 frames, too few for the routine to reach its compile step. The restart must stop
    // that run: the counts rise from 2 to 3, whereas two finished runs would give 4.
    run(0.5);
    Main::StartBootScript();
    run(1.5);
    EXPECT_EQ(count("Show TestBgMap under UIRoot"), 3);
    EXPECT_EQ(count("CompileCode class TestBgMap { }"), 3);
}

TEST_F(MainStartup, AMissingLoginPanelLeavesTheStartGoingAndAPresentOneIsAsked) {
    // 3.1 s takes the start past the three-second step, so the receiver event shows that the
    // missing panel did not break it off.
    loadLogin(3.1);
    EXPECT_EQ(count("Receiver Main"), 1);
    EXPECT_EQ(count("GetServerInfo"), 0);
    LoginPanel& panel = engine.world().create("PanelVQLogin").add<LoginPanel>();
    Main::panelVQLogin = Ref<PanelVQLoginLink>(&panel);
    // The second load is a later start, so the panel is asked on that path as well, and once.
    engine.scenes().load("Login");
    run(0.1);
    EXPECT_EQ(count("GetServerInfo"), 1);
}

// The stored package path is open to scripts: only a package file in the
// local data folder is deleted; the path is forgotten in every case.
TEST_F(MainStartup, OnlyAPackageFileInTheLocalDataFolderIsDeleted) {
    const fs::path local = folders_.path(Folder::LocalData);
    struct Case {
        fs::path file;
        bool deleted;
    };
    // Both the ending and the folder must fit. The last path begins with the local folder's text
    // but climbs out through "..", so comparing the beginning of the path would not be enough.
    const std::vector<Case> cases{{local / "update.apk", true},
                                  {local / "notes.txt", false},
                                  {dir_.path() / "outside.apk", false},
                                  {local / ".." / "up.apk", false}};
    for (const Case& c : cases) std::ofstream(c.file) << "x";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Reset for each case, as otherwise every load after the first would count as a later
        // start.
        Main::m_HadInitialize = false;
        settings_.setString(u"lastInstallApk", utf8ToUtf16(c.file.string()));
        engine.scenes().load("Login");
        run(0.1);
        EXPECT_EQ(fs::exists(c.file), !c.deleted);
        // The default "kept" would come back if the key were gone, so this asks for a key that is
        // still there with empty text.
        EXPECT_EQ(settings_.getString(u"lastInstallApk", u"kept"), u"");
        // The path is part of the searched text because the log runs on through all cases, and an
        // earlier refusal must not count for this one.
        EXPECT_EQ(logged(utf16ToUtf8(shell::msg::kLeftPackageRefused) + c.file.string()),
                  !c.deleted);
    }
}

TEST(MainLogServer, QuotesEachPartAndReadsNoneAsEmpty) {
    engine::CaptureLogSink log;
    const engine::ScopedLogSink guard(log);
    // An empty part still gets its pair of quotes, and the comma in "a,b" stays inside its own, so
    // the line keeps three parts.
    Main::LogServer(u"Step", u"", u"a,b");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log.entries()[0].text.find("LogServer(\"Step\",\"\",\"a,b\")"), std::string::npos);
}

// Tokens made before a class was compiled name it as an identifier; the
// retyped list compiles into the environment.
TEST(MainCompileScriptTokens, ATypeCompiledAfterTheTokensWereMadeIsRetyped) {
    auto env = make<ZLS_Environment>(make<test::CaptureLogger>());
    TokenList user =
        env->ParserToken(u"class User { public static int G() { return Later.F() + Later.F(); } }");
    // Confirms the starting point: Later is not yet marked as a type. Without this check the test
    // could pass with no retyping at all.
    ASSERT_EQ(std::count_if(
                  user.begin(), user.end(),
                  [](const Token& t) { return t.type == TokenType::TYPE && t.text == u"Later"; }),
              0);
    TokenList later = env->ParserToken(u"class Later { public static int F() { return 21; } }");
    // Later has to be compiled before User, because the tokens of User can be retyped only once
    // the environment knows the class.
    Main::CompileScriptTokens(u"Later.cs", later, false, *env);
    Main::CompileScriptTokens(u"User.cs", user, false, *env);
    ASSERT_NE(env->GetTypeByKeywordQuiet(u"User"), nullptr);
}

}  // namespace
}  // namespace zoka
