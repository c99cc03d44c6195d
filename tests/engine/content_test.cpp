// Built-in content by path and type: templates, clips, textures and text files, kept
// while something holds them, and loaded at once or as requests served at
// the end of the frame.

#include "engine/content.h"

#include <gtest/gtest.h>

#include "core/reflection.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/sound_clip.h"
#include "recorder.h"
#include "tests/support/temp_dir.h"

namespace zoka::engine {
namespace {

using testing::Scripted;

// Writes `text` as the file `name` below the folder, making folders on the way.
void write(const test::TempDir& folder, const std::string& name, std::string_view text) {
    // `name` may contain folders, as in "CSV/ST_Char.txt", so the parent is made before the file
    // is written.
    const std::filesystem::path file = folder.path() / name;
    std::filesystem::create_directories(file.parent_path());
    writeFileAtomically(file,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The members are built from top to bottom and go in reverse. The folder outlives the resources
// rooted in it, and the engine goes before the log sink and the resources it may still use. The
// constructor body runs last of all, when `engine` and `content` are ready to take registrations.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        resources.setRoot(folder.path());
        // The file has an extension on disk, but scripts ask for "CSV/ST_Char" without it.
        write(folder, "CSV/ST_Char.txt", "id,drawing");
        write(folder, "Interface/Panel.txt", "a text at a template's path");
        engine.templates().add("Prefab/UI/Box", [](Node&) {});
        // Registered at the same path as the text file above, so that the tests can tell which of
        // the two a load prefers.
        engine.templates().add("Interface/Panel", [](Node&) {});
        content.addClip("audio/click", 0.25);
        content.addTexture("Image/Bg/sky", make<Texture2>(4, 2));
    }

    // What a load of `path` as `type` gives: the class's name, or "none".
    std::string loaded(std::string_view path, const HostType& type) {
        // The name comes from the object that was found, not from the type asked for. A load as
        // the general object type therefore shows which kind of content was chosen.
        const Ref<Object> o = content.load(path, type);
        return o ? utf16ToUtf8(o->hostType().name()) : "none";
    }

    test::TempDir folder;
    BuiltInResources resources;
    ScopedBuiltInResources scope{resources};
    CaptureLogSink log;
    ScopedLogSink guard{log};
    Engine engine;
    Content& content = engine.content();
};

// Runs every path against fitting, wrong and general types, then checks that the loaded objects
// carry the registered data.
TEST_F(ContentTest, ResourcesLoadByPathAndTypeAndAWrongTypeGivesNone) {
    const HostType& node = Node::staticType();
    const HostType& clip = SoundClip::staticType();
    const HostType& text = TextAsset::staticType();
    const HostType& any = types::object();
    const HostType& texture = Texture2::staticType();
    struct Case {
        std::string_view path;
        const HostType* type;
        std::string expected;
    };
    // Each row gives a path, the type asked for and the class expected back. The general object
    // type accepts whatever lies at the path; a more specific type has to match it.
    const Case cases[] = {
        {"Prefab/UI/Box", &node, "Node"},
        {"Prefab/UI/Box", &clip, "none"},
        {"Prefab/UI/Box", &text, "none"},
        {"Prefab/UI/Box", &any, "Node"},
        {"audio/click", &clip, "SoundClip"},
        {"audio/click", &node, "none"},
        {"audio/click", &text, "none"},
        {"audio/click", &any, "SoundClip"},
        {"CSV/ST_Char", &text, "TextAsset"},
        {"CSV/ST_Char", &clip, "none"},
        {"CSV/ST_Char", &node, "none"},
        {"CSV/ST_Char", &any, "TextAsset"},
        // A template and a file at one path: the type decides, templates first.
        {"Interface/Panel", &node, "Node"},
        {"Interface/Panel", &text, "TextAsset"},
        {"Interface/Panel", &any, "Node"},
        {"Image/Bg/sky", &texture, "Texture2"},
        {"Image/Bg/sky", &text, "none"},
        {"Image/Bg/sky", &any, "Texture2"},
        {"Prefab/UI/Box", &texture, "none"},
        {"Nowhere/Thing", &any, "none"},
        {"audio/Click", &clip, "none"},  // paths match exactly
    };
    // The path and the type are added to the message, because a failing row could not be
    // recognised from the two names alone.
    for (const Case& c : cases)
        EXPECT_EQ(loaded(c.path, *c.type), c.expected)
            << c.path << " as " << utf16ToUtf8(c.type->name());

    Ref<Node> box = content.load<Node>("Prefab/UI/Box");
    // A template is handed out as the engine's own object and not as a copy, so changing the
    // result of a load would change the template.
    EXPECT_EQ(box.get(), engine.templates().get("Prefab/UI/Box"));
    EXPECT_TRUE(box->isTemplate());
    Ref<SoundClip> click = content.load<SoundClip>("audio/click");
    // The name of a clip is the last part of its path: "audio/click" gives "click".
    EXPECT_EQ(click->name(), "click");
    EXPECT_EQ(click->length(), 0.25);
    EXPECT_EQ(content.load<TextAsset>("CSV/ST_Char")->text(), u"id,drawing");
    EXPECT_EQ(content.load<Texture2>("Image/Bg/sky")->width(), 4);
    // Loads that found nothing or the wrong type were among those above, and none of them wrote to
    // the log. An empty result is the only sign of failure.
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(ContentTest, APathLoadsAsTheSameObjectUntilNothingHoldsIt) {
    // Both references are kept in locals on purpose: holding them is what makes the second loads
    // return the same objects.
    Ref<SoundClip> clip = content.load<SoundClip>("audio/click");
    Ref<TextAsset> text = content.load<TextAsset>("CSV/ST_Char");
    EXPECT_EQ(content.load<SoundClip>("audio/click"), clip);
    EXPECT_EQ(content.load<TextAsset>("CSV/ST_Char"), text);
    // One clip and one text file. Loading them a second time added nothing to the count.
    EXPECT_EQ(content.keptCount(), 2u);
    // Templates are the engine's to keep.
    content.load<Node>("Prefab/UI/Box");
    EXPECT_EQ(content.keptCount(), 2u);

    EXPECT_EQ(content.collectGarbage(), 0u);  // both are held
    // Drops the last reference outside of the content, so the next collection lets exactly this
    // object go and returns 1. The clip is still held and stays.
    text = nullptr;
    EXPECT_EQ(content.collectGarbage(), 1u);
    EXPECT_EQ(content.keptCount(), 1u);
    EXPECT_EQ(content.load<SoundClip>("audio/click"), clip);

    // A new registration lets the old clip go; its holders keep it.
    content.addClip("audio/click", 2.0);
    // The path now leads to the new clip of 2.0 s, while `clip` still refers to the old object
    // with its 0.25 s. Registering again does not change a clip that is already in use.
    Ref<SoundClip> longer = content.load<SoundClip>("audio/click");
    EXPECT_EQ(longer->length(), 2.0);
    EXPECT_EQ(clip->length(), 0.25);
}

TEST_F(ContentTest, AsynchronousLoadsAreDoneAtTheEndOfTheFrame) {
    // One request that can be met, one for the wrong type and one for a path with nothing behind
    // it. All three finish in the same frame; the last two differ from the first only in having no
    // asset.
    Ref<LoadRequest> clip = content.loadAsync("audio/click", SoundClip::staticType());
    Ref<LoadRequest> wrong = content.loadAsync("audio/click", Node::staticType());
    Ref<LoadRequest> missing = content.loadAsync("audio/none", SoundClip::staticType());
    EXPECT_FALSE(clip->isDone());
    EXPECT_EQ(clip->progress(), 0.0f);
    EXPECT_EQ(clip->asset(), nullptr);
    // A request made while requests are served waits for the next frame.
    Ref<LoadRequest> later;
    // The callback runs while the requests are being served. The request it makes is still open
    // after the first frame and done after the second, so a callback that keeps asking for content
    // cannot hold up a single frame for ever.
    clip->onCompleted([&] { later = content.loadAsync("CSV/ST_Char", TextAsset::staticType()); });

    engine.runFrames(1, 0.1);
    EXPECT_TRUE(clip->isDone());
    EXPECT_EQ(clip->progress(), 1.0f);
    EXPECT_EQ(clip->asset(), content.load<SoundClip>("audio/click"));
    EXPECT_TRUE(wrong->isDone());
    EXPECT_EQ(wrong->asset(), nullptr);
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
    // Shows that the callback has run, and guards the calls on `later` below against null.
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->isDone());
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(later->isDone());
    EXPECT_NE(later->asset(), nullptr);
}

TEST_F(ContentTest, ARoutineWaitsForItsLoadAndResumesNextFrame) {
    Node& n = engine.world().create("Loader");
    Scripted& s = n.add<Scripted>();
    std::int64_t resumedIn = 0;
    Ref<Object> got;
    // Called in every frame, but the routine must start just once. routineCount() covers the time
    // while it waits, and `resumedIn` the time after it has ended; without the second check a new
    // routine would start then.
    s.frame = [&](Scripted& self) {
        if (self.routineCount() > 0 || resumedIn > 0) return;
        // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps its
        // parameters in its own frame, whereas captures live in the lambda object, which is gone
        // by the time the routine resumes. The parameters are references, so the locals of the
        // test must outlive the routine.
        self.startRoutine(
            [](Content& c, std::int64_t& frame, Ref<Object>& result, Engine& e) -> Routine {
                Ref<LoadRequest> request = c.loadAsync("Prefab/UI/Box", Node::staticType());
                // What is awaited is a Ref to the operation; `request` stays in the routine as
                // well, so the asset can be read after the wait.
                co_await Ref<AsyncOperation>(request);
                frame = e.clock().frameCount();
                result = request->asset();
            }(content, resumedIn, got, engine));
    };
    engine.runFrames(1, 0.1);
    // The first frame starts the routine and finishes its load at the end, too late for the
    // routine to go on. It resumes in the second frame, and the frame count it stores is 2.
    EXPECT_EQ(resumedIn, 0);
    engine.runFrames(1, 0.1);
    EXPECT_EQ(resumedIn, 2);
    EXPECT_EQ(got.get(), engine.templates().get("Prefab/UI/Box"));
}

TEST_F(ContentTest, UnloadingUnusedAssetsIsAnOperationOfTheFrame) {
    Ref<SoundClip> held = content.load<SoundClip>("audio/click");
    // The result is dropped at once, so only the content still keeps the text. That makes it the
    // one object the unload can let go.
    content.load<TextAsset>("CSV/ST_Char");
    Ref<AsyncOperation> op = content.unloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    // Asking for the unload releases nothing yet: both objects are still kept until the frame has
    // run, and the count then falls from 2 to 1.
    EXPECT_EQ(content.keptCount(), 2u);
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(content.keptCount(), 1u);
    EXPECT_EQ(content.load<SoundClip>("audio/click"), held);
}

}  // namespace
}  // namespace zoka::engine
