// Bundles through the engine's content: opened from files by requests,
// their entries loaded by type (templates and clips named inside), at once
// or by request, and unloaded with or without what was loaded from them.

#include <gtest/gtest.h>

#include <cmath>

#include "core/utf.h"
#include "engine/bundle_entries.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sound_clip.h"
#include "engine/sound_source.h"
#include "tests/support/temp_dir.h"

namespace zoka::engine {
namespace {

// Writes `bytes` as the file `name` of the folder.
std::filesystem::path written(const test::TempDir& folder, const std::string& name,
                              std::span<const std::uint8_t> bytes) {
    const std::filesystem::path file = folder.path() / name;
    writeFileAtomically(file, bytes);
    return file;
}

// A well-formed bundle whose last three entries are bad inside: "ghost" names a template that the
// fixture does not register, "badclip" has three bytes, and "notemplate" is empty. Opening
// succeeds all the same; these entries fail only when they are loaded.
std::vector<std::uint8_t> sampleBundle() {
    const std::uint8_t raw[] = {0, 1, 2, 255};
    const std::uint8_t shortClip[] = {1, 2, 3};
    BundleWriter w;
    w.addText("text", "alpha")
        .add("raw", AssetType::Bytes, raw)
        .add("box", AssetType::Template, templateEntry("Prefab/UI/Box"))
        .add("click", AssetType::Clip, clipEntry(1.5))
        .add("ghost", AssetType::Template, templateEntry("Prefab/UI/None"))
        .add("badclip", AssetType::Clip, shortClip)
        .add("notemplate", AssetType::Template, {});
    return w.bytes();
}

TEST(BundleEntries, ClipLengthsAndTemplatePathsReadBackAsWritten) {
    // Pairs of the length written and the length read back. Lengths are kept as whole milliseconds
    // in 32 bits: 0.0004 s is 0.4 ms and rounds to 0, 0.0006 s rounds up to 1 ms, and 1e12 s is
    // held at the largest count, 4294967295 ms. Negative and non-finite lengths become 0.
    const std::pair<double, double> lengths[] = {{1.5, 1.5},         {0.0004, 0.0}, {0.0006, 0.001},
                                                 {-2.0, 0.0},        {NAN, 0.0},    {INFINITY, 0.0},
                                                 {1e12, 4294967.295}};
    for (const auto& [written, read] : lengths) {
        const std::optional<double> back = readClipEntry(clipEntry(written));
        ASSERT_TRUE(back.has_value()) << written;
        EXPECT_DOUBLE_EQ(*back, read) << written;
    }
    const std::uint8_t five[] = {1, 2, 3, 4, 5};
    // Three bytes are too few and five too many; a surplus byte is refused and not ignored.
    EXPECT_FALSE(readClipEntry(std::span(five, 3)).has_value());
    EXPECT_FALSE(readClipEntry(five).has_value());
    EXPECT_EQ(readTemplateEntry(templateEntry("Prefab/UI/Box")), "Prefab/UI/Box");
    EXPECT_FALSE(readTemplateEntry(templateEntry("")).has_value());
}

class BundleLoadingTest : public ::testing::Test {
protected:
    BundleLoadingTest() {
        // The "box" entry resolves only because this path is registered. "Prefab/UI/None", named
        // by "ghost", is left out on purpose of the table.
        engine.templates().add("Prefab/UI/Box", [](Node&) {});
        engine.scenes().add("Login", [](World& w) { w.create("LoginUIRoot"); });
    }

    // Opens the bytes through a real file and runs the one frame that serves the request. The
    // result is null when the bundle was refused, so callers check it. EXPECT is used because
    // ASSERT cannot return from a function that has a value.
    Ref<Bundle> openedFromFile(const std::vector<std::uint8_t>& bytes) {
        Ref<BundleRequest> request =
            content.openBundleAsync(written(folder, "sample.bundle", bytes));
        engine.runFrames(1, 0.1);
        EXPECT_TRUE(request->isDone());
        return request->bundle();
    }
    // Reduces a load to the name of the resulting object's type, or "none" for null, so that
    // results can be listed in a table.
    std::string loaded(Bundle& b, std::string_view name, const HostType& type) {
        const Ref<Object> o = content.loadFromBundle(b, name, type);
        return o ? utf16ToUtf8(o->hostType().name()) : "none";
    }

    // The folder is declared first and so outlives the engine that reads from it. `content` refers
    // into the engine and has to stay below it.
    test::TempDir folder;
    CaptureLogSink log;
    ScopedLogSink guard{log};
    Engine engine;
    Content& content = engine.content();
};

TEST_F(BundleLoadingTest, ABundleFileOpensByARequestServedInTheFrame) {
    Ref<BundleRequest> request =
        content.openBundleAsync(written(folder, "a.bundle", sampleBundle()));
    // Even though the file exists already, the request stays open and its bundle null until a
    // frame runs.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->bundle(), nullptr);
    engine.runFrames(1, 0.1);
    ASSERT_TRUE(request->isDone());
    Ref<Bundle> b = request->bundle();
    ASSERT_NE(b, nullptr);
    for (const char* name : {"text", "raw", "box", "click"}) EXPECT_TRUE(b->contains(name)) << name;
    EXPECT_EQ(content.loadFromBundle<TextAsset>(*b, "text")->text(), u"alpha");
    std::vector<std::string> texts;
    // Only entries written as text are listed. "raw" loads as a TextAsset too, but is a Bytes
    // entry and does not appear.
    for (const auto& t : b->allTextAssets()) texts.push_back(t->name());
    EXPECT_EQ(texts, std::vector<std::string>{"text"});
}

TEST_F(BundleLoadingTest, EveryTruncationAndAFileThatIsNoBundleGiveNone) {
    const std::vector<std::uint8_t> good = sampleBundle();
    std::vector<Ref<BundleRequest>> requests;
    // Covers each proper prefix, from the empty file to one byte short of the whole. Every cut has
    // its own file name because earlier requests are still pending while later cuts are written.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::vector<std::uint8_t> cut(good.begin(),
                                            good.begin() + static_cast<std::ptrdiff_t>(n));
        requests.push_back(
            content.openBundleAsync(written(folder, "cut" + std::to_string(n), cut)));
    }
    requests.push_back(
        content.openBundleAsync(written(folder, "notes.txt", std::vector<std::uint8_t>(20, 'x'))));
    requests.push_back(content.openBundleAsync(folder.path() / "missing.bundle"));
    // A single frame serves all the pending requests, the failed ones included: they end as done
    // with a null bundle.
    engine.runFrames(1, 0.1);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_TRUE(requests[i]->isDone()) << i;
        EXPECT_EQ(requests[i]->bundle(), nullptr) << i;
    }
    const auto entries = log.entries();
    // One warning per request, in the order of the requests, which is why the first entry is about
    // "cut0" and the last about the missing file.
    ASSERT_EQ(entries.size(), requests.size());
    for (const auto& e : entries) {
        EXPECT_EQ(e.severity, LogSeverity::Warning);
        EXPECT_TRUE(e.text.starts_with("bundle not opened: " + folder.path().string())) << e.text;
    }
    // An empty file can be read and fails on its index, whereas a missing file fails earlier, on
    // reading.
    EXPECT_EQ(entries[0].text, "bundle not opened: " + (folder.path() / "cut0").string() +
                                   ": bundle index runs past the end of the file");
    EXPECT_EQ(entries.back().text,
              "bundle not opened: " + (folder.path() / "missing.bundle").string() +
                  ": cannot read bundle: " + (folder.path() / "missing.bundle").string());
}

TEST_F(BundleLoadingTest, EntriesLoadByTypeAndAWrongTypeGivesNone) {
    Ref<Bundle> b = openedFromFile(sampleBundle());
    ASSERT_NE(b, nullptr);
    const HostType& node = Node::staticType();
    const HostType& clip = SoundClip::staticType();
    const HostType& text = TextAsset::staticType();
    // Asking for the base object type accepts whatever kind the entry is; the result still has the
    // entry's own type.
    const HostType& any = types::object();
    struct Case {
        std::string_view name;
        const HostType* type;
        std::string expected;
    };
    const Case cases[] = {
        {"text", &text, "TextAsset"}, {"text", &clip, "none"},      {"text", &any, "TextAsset"},
        {"raw", &text, "TextAsset"},  {"raw", &node, "none"},       {"box", &node, "Node"},
        {"box", &text, "none"},       {"box", &any, "Node"},        {"click", &clip, "SoundClip"},
        {"click", &text, "none"},     {"click", &any, "SoundClip"}, {"missing", &any, "none"},
        {"Text", &text, "none"},  // names match exactly
    };
    for (const Case& c : cases) EXPECT_EQ(loaded(*b, c.name, *c.type), c.expected) << c.name;
    // A type mismatch or an unknown name is an ordinary answer and logs nothing. Warnings are kept
    // for entries whose content does not read.
    EXPECT_EQ(log.size(), 0u);

    // The template entry names the code-registered template.
    EXPECT_EQ(content.loadFromBundle<Node>(*b, "box").get(),
              engine.templates().get("Prefab/UI/Box"));
    Ref<SoundClip> click = content.loadFromBundle<SoundClip>(*b, "click");
    EXPECT_EQ(click->name(), "click");
    EXPECT_EQ(click->length(), 1.5);
    // A second load of the same entry gives the same clip object.
    EXPECT_EQ(content.loadFromBundle<SoundClip>(*b, "click"), click);

    // Entries that do not read as their kind give none and say why.
    EXPECT_EQ(loaded(*b, "ghost", node), "none");
    EXPECT_EQ(loaded(*b, "badclip", clip), "none");
    EXPECT_EQ(loaded(*b, "notemplate", node), "none");
    const auto lines = log.entries();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "bundle template entry names no registered template: ghost");
    EXPECT_EQ(lines[1].text, "bundle clip entry does not read: badclip");
    EXPECT_EQ(lines[2].text, "bundle template entry names no path: notemplate");
}

TEST_F(BundleLoadingTest, EntriesLoadByRequestToo) {
    Ref<Bundle> b = Bundle::openBytes(sampleBundle());
    Ref<LoadRequest> clip = content.loadFromBundleAsync(b, "click", SoundClip::staticType());
    Ref<LoadRequest> wrong = content.loadFromBundleAsync(b, "click", Node::staticType());
    // A request without a bundle is accepted and ends with a null asset.
    Ref<LoadRequest> none = content.loadFromBundleAsync({}, "click", SoundClip::staticType());
    Ref<Bundle> gone = Bundle::openBytes(sampleBundle());
    Ref<LoadRequest> afterUnload =
        content.loadFromBundleAsync(gone, "text", TextAsset::staticType());
    // The bundle is unloaded after the request was made but before the frame serves it, so the
    // entry is looked up too late and the asset is null.
    gone->unload(false);
    EXPECT_FALSE(clip->isDone());
    engine.runFrames(1, 0.1);
    for (const auto& r : {clip, wrong, none, afterUnload}) EXPECT_TRUE(r->isDone());
    // The request gives the same object as a direct load.
    EXPECT_EQ(clip->asset(), content.loadFromBundle<SoundClip>(*b, "click"));
    EXPECT_EQ(wrong->asset(), nullptr);
    EXPECT_EQ(none->asset(), nullptr);
    EXPECT_EQ(afterUnload->asset(), nullptr);
}

TEST_F(BundleLoadingTest, UnloadingWithOrWithoutTheLoadedObjects) {
    Node& speaker = engine.world().create("Speaker");
    SoundSource& source = speaker.add<SoundSource>();
    // Both rounds use a fresh bundle and the same source; only the flag passed to unload differs.
    for (const bool withObjects : {false, true}) {
        Ref<Bundle> b = Bundle::openBytes(sampleBundle());
        Ref<SoundClip> clip = content.loadFromBundle<SoundClip>(*b, "click");
        Ref<TextAsset> text = content.loadFromBundle<TextAsset>(*b, "text");
        Ref<Node> box = content.loadFromBundle<Node>(*b, "box");
        source.setClip(clip);
        // Playback begins before the unload, so the test sees what happens to a clip that is in
        // use.
        source.play();
        b->unload(withObjects);
        // The bundle forgets its entries in both rounds. The flag decides only about objects that
        // were already loaded from it.
        EXPECT_FALSE(b->contains("click"));
        EXPECT_EQ(content.loadFromBundle(*b, "click", types::object()), nullptr);
        EXPECT_EQ(clip->isDestroyed(), withObjects);
        // The text object is still held here, so it can be asked; once destroyed it answers with
        // an empty text.
        EXPECT_EQ(text->text(), withObjects ? u"" : u"alpha");
        // Templates are the program's: a bundle only names them.
        EXPECT_TRUE(box->alive());
        engine.runFrames(1, 0.1);
        // The clip lasts 1.5 s and the frame 0.1 s, so a source that has stopped did so because
        // its clip was destroyed and not because it reached the end.
        EXPECT_EQ(source.isPlaying(), !withObjects) << withObjects;
        source.stop();
    }
    // What was destroyed is let go, even while held.
    EXPECT_EQ(content.keptCount(), 4u);
    // The references of both rounds ended with the loop and the source was last given the second,
    // destroyed clip, so the collection takes all four.
    EXPECT_EQ(content.collectGarbage(), 4u);
}

TEST_F(BundleLoadingTest, BundlesStayLoadedAcrossSceneLoads) {
    Ref<Bundle> kept = openedFromFile(sampleBundle());
    Ref<Bundle> other = Bundle::openBytes(sampleBundle());
    // Only one of the two bundles is marked. Both must survive, which shows that a scene load does
    // not unload an unmarked bundle either.
    kept->keepAcrossScenes();
    EXPECT_TRUE(kept->keptAcrossScenes());
    EXPECT_FALSE(other->keptAcrossScenes());
    engine.scenes().load("Login");
    engine.runFrames(1, 0.1);
    // The second load replaces a scene that was itself loaded, so the bundles go through two scene
    // changes.
    engine.scenes().load("Login");
    engine.runFrames(1, 0.1);
    EXPECT_EQ(engine.scenes().activeName(), "Login");
    for (const Ref<Bundle>& b : {kept, other}) {
        EXPECT_FALSE(b->isUnloaded());
        EXPECT_NE(content.loadFromBundle<SoundClip>(*b, "click"), nullptr);
    }
}

}  // namespace
}  // namespace zoka::engine
