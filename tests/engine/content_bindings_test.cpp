// What scripts see of content and sound: the binding blocks of the content
// statics, bundles, load requests, clips and sound sources, called through
// the reflection operations the script runtime uses.

#include <gtest/gtest.h>

#include "core/reflection.h"
#include "core/string.h"
#include "core/utf.h"
#include "engine/bundle_entries.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sound_source.h"
#include "tests/support/temp_dir.h"

namespace zoka::engine {
namespace {

// Calls the member `name` of `type`, generic over `typeArgument` when one is
// given, else the plain one.
Var call(const HostType& type, const Var& self, std::u16string_view name,
         std::vector<Var> args = {}, const HostType* typeArgument = nullptr) {
    // Overloads are told apart by name, parameter count and genericity; parameter types are not
    // compared, so the first member that fits is called.
    for (const MethodInfo* m : type.methods()) {
        if (m->name != name || m->params.size() != args.size()) continue;
        // Some names exist in both forms with the same parameter count: LoadAsset is called with
        // one argument, once for a SoundClip and once plainly. Without this test the declaration
        // order would decide which of the two runs.
        if (m->isGenericDefinition() != (typeArgument != nullptr)) continue;
        if (!typeArgument) return reflect::invoke(*m, self, args);
        const HostType* arguments[] = {typeArgument};
        return reflect::invoke(reflect::makeGenericMethod(*m, arguments), self, args);
    }
    // ADD_FAILURE marks the test as failed but lets it run on, so an empty Var still has to be
    // returned.
    ADD_FAILURE() << "no member " << utf16ToUtf8(name) << " of " << args.size() << " arguments";
    return {};
}

Var text(std::u16string_view s) {
    return Var(String::make(std::u16string(s)));
}

// Member order matters here. The log sink is in place before the engine is built and outlives it,
// so what the engine logs while starting or ending is captured too. `content` refers into `engine`
// and must stay below it. The constructor body runs once these members exist, which is why it can
// already register the clip.
class ContentBindingsTest : public ::testing::Test {
protected:
    ContentBindingsTest() { content.addClip("audio/click", 0.5); }

    CaptureLogSink log;
    ScopedLogSink guard{log};
    Engine engine;
    Content& content = engine.content();
    const HostType& clipType = SoundClip::staticType();
    const HostType& sourceType = SoundSource::staticType();
};

TEST_F(ContentBindingsTest, ScriptsLoadBuiltInContentByTypeAtOnceOrByRequest) {
    // The content statics have no object to be called on, so an empty Var is passed as self
    // throughout.
    const HostType& c = resourcesType();
    const Var clip = call(c, Var(), u"load", {text(u"audio/click")}, &clipType);
    ASSERT_NE(clip.as<SoundClip>(), nullptr);
    EXPECT_EQ(call(clipType, clip, u"get_name").as<String>()->text(), u"click");
    // 0.5 has an exact form in both float and double, so plain equality holds after the length is
    // narrowed for scripts.
    EXPECT_EQ(call(clipType, clip, u"get_length").asSingle(), 0.5f);
    EXPECT_TRUE(call(c, Var(), u"load", {text(u"audio/click")}, &Node::staticType()).isNone());

    // An asynchronous load is still open when the call returns: it reports not done and has no
    // asset until a frame has run. The unload asked for below waits for that same frame.
    const Var request = call(c, Var(), u"loadAsync", {text(u"audio/click")}, &clipType);
    const HostType& requestType = LoadRequest::staticType();
    EXPECT_FALSE(call(requestType, request, u"get_isDone").asBool());
    EXPECT_TRUE(call(requestType, request, u"get_asset").isNone());
    const Var unload = call(c, Var(), u"unloadUnusedAssets");
    engine.runFrames(1, 0.1);
    EXPECT_TRUE(call(requestType, request, u"get_isDone").asBool());
    // Pointers are compared: the request hands out the very clip that the direct load gave, not a
    // second one made from the same registration.
    EXPECT_EQ(call(requestType, request, u"get_asset").as<SoundClip>(), clip.as<SoundClip>());
    EXPECT_TRUE(call(AsyncOperation::staticType(), unload, u"get_isDone").asBool());
    // The clip is held here, so the unload kept it.
    EXPECT_EQ(content.keptCount(), 1u);
    // `clip` and `request` still hold the object, so the collection finds nothing to let go and
    // the count stays at 1.
    call(c, Var(), u"collectGarbage");
    EXPECT_EQ(content.keptCount(), 1u);
}

TEST_F(ContentBindingsTest, ScriptsOpenBundlesAndLoadTheirEntriesByType) {
    test::TempDir folder;
    BundleWriter w;
    // One entry of each kind, so that the same bundle can serve a matching load, a load as the
    // wrong type and a load without a type.
    w.addText("notice", "hello").add("click", AssetType::Clip, clipEntry(2.0));
    const std::string file = (folder.path() / "sound.bundle").string();
    w.writeFile(file);
    const HostType& bundleType = Bundle::staticType();
    const Var opening = call(bundleType, Var(), u"OpenFileAsync", {text(utf8ToUtf16(file))});
    // Opening a file that does not exist does not throw into the script. The request finishes like
    // the other one, its bundle is none, and one log entry is left, which the last line of the
    // test counts.
    const Var missing = call(bundleType, Var(), u"OpenFileAsync", {text(u"/nowhere/x.bundle")});
    engine.runFrames(1, 0.1);
    const HostType& openType = BundleRequest::staticType();
    EXPECT_TRUE(call(openType, missing, u"get_isDone").asBool());
    EXPECT_TRUE(call(openType, missing, u"get_bundle").isNone());
    const Var bundle = call(openType, opening, u"get_bundle");
    // An ASSERT, because the calls below dereference the bundle; going on with null would crash
    // the test program.
    ASSERT_NE(bundle.as<Bundle>(), nullptr);

    EXPECT_TRUE(call(bundleType, bundle, u"Contains", {text(u"click")}).asBool());
    const Var clip = call(bundleType, bundle, u"LoadAsset", {text(u"click")}, &clipType);
    ASSERT_NE(clip.as<SoundClip>(), nullptr);
    EXPECT_EQ(clip.as<SoundClip>()->length(), 2.0);
    EXPECT_TRUE(call(bundleType, bundle, u"LoadAsset", {text(u"notice")}, &clipType).isNone());
    // The plain load gives the raw entry.
    EXPECT_NE(call(bundleType, bundle, u"LoadAsset", {text(u"notice")}).as<TextAsset>(), nullptr);

    // The request is served by the next frame, so the asset is read only after runFrames.
    const Var later =
        call(bundleType, bundle, u"LoadAssetAsync", {text(u"notice")}, &TextAsset::staticType());
    engine.runFrames(1, 0.1);
    const TextAsset* notice = call(LoadRequest::staticType(), later, u"get_asset").as<TextAsset>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), u"hello");

    call(bundleType, bundle, u"KeepAcrossScenes");
    EXPECT_TRUE(bundle.as<Bundle>()->keptAcrossScenes());
    // Unloading with true also destroys the assets that were loaded from the bundle, even those
    // still in use. The Var `clip` keeps the object itself alive, which is what allows isDestroyed
    // to be asked afterwards.
    call(bundleType, bundle, u"Unload", {Var(true)});
    EXPECT_TRUE(clip.as<SoundClip>()->isDestroyed());
    EXPECT_EQ(log.size(), 1u);  // the missing file
}

TEST_F(ContentBindingsTest, ScriptsAddASourceAndPlayItsClip) {
    Node& speaker = engine.world().create("Speaker");
    const HostType* arguments[] = {&sourceType};
    // addAttachment is generic, so it has to be closed over SoundSource before it can be invoked.
    // This is done by hand here because the node is passed as self and the result is needed as the
    // new source.
    const MethodInfo* add = reflect::findMethod(Node::staticType(), u"addAttachment");
    ASSERT_NE(add, nullptr);
    const Var source =
        reflect::invoke(reflect::makeGenericMethod(*add, arguments), Var(Ref<Node>(&speaker)), {});
    ASSERT_NE(source.as<SoundSource>(), nullptr);
    // Switched off before any frame runs, so that the explicit play below is what starts the
    // sound.
    call(sourceType, source, u"set_playOnWake", {Var(false)});
    call(sourceType, source, u"set_clip", {Var(content.load<SoundClip>("audio/click"))});
    call(sourceType, source, u"set_volume", {Var(0.25f)});
    call(sourceType, source, u"set_loop", {Var(true)});
    call(sourceType, source, u"play");
    // Seven frames of 0.1 s make 0.7 s. The clip lasts 0.5 s and loops, so the position is 0.7 -
    // 0.5 = 0.2 s into the second round. Without the loop the source would have stopped by now.
    engine.runFrames(7, 0.1);
    EXPECT_TRUE(call(sourceType, source, u"get_isPlaying").asBool());
    // The steps of 0.1 have no exact binary form and their sum drifts a little, hence the
    // tolerance.
    EXPECT_NEAR(call(sourceType, source, u"get_time").asSingle(), 0.2f, 1e-6f);
    EXPECT_EQ(call(sourceType, source, u"get_volume").asSingle(), 0.25f);
    call(sourceType, source, u"stop");
    // A one-shot counts as playing although the source's own clip was just stopped. It lasts 0.1
    // s, so a single frame of that length ends it.
    call(sourceType, source, u"playOneShot", {Var(make<SoundClip>("blip", 0.1))});
    EXPECT_TRUE(call(sourceType, source, u"get_isPlaying").asBool());
    engine.runFrames(1, 0.1);
    EXPECT_FALSE(call(sourceType, source, u"get_isPlaying").asBool());
    // Looking up an unknown name gives null and does not throw.
    EXPECT_EQ(reflect::findMethod(sourceType, u"get_noSuchSetting"), nullptr);
}

}  // namespace
}  // namespace zoka::engine
