// Images from each source in order, against a local content server that
// logs what it was asked for. Pictures "decode" when they begin with
// "PIC:", so a test can tell them and broken files apart.

#include "tests/assets/asset_fixture.h"

#include <atomic>
#include <filesystem>

#include "assets/images.h"
#include "engine/files.h"
#include "engine/resources.h"
#include "tests/assets/local_server.h"

namespace zoka {
namespace {

namespace fs = std::filesystem;
using assets::ImageRequest;
using engine::LogSeverity;
using Kind = ResourceManager::AssetKind;

// Stands in for the picture decoder. An empty reference means "not a picture", which the loader
// takes as a failed source; otherwise the bytes travel inside a text asset, so that a view can
// read back which picture it was given.
class FakeDecoder final : public assets::ImageDecoder {
public:
    // The same asset type that decode() makes and that the bundle and built-in pictures below are
    // stored as.
    const HostType& textureType() const override { return engine::TextAsset::staticType(); }
    Ref<Object> decode(std::span<const std::uint8_t> bytes, std::string_view name) override {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!text.starts_with("PIC:")) return {};
        return make<engine::TextAsset>(std::string(name), engine::AssetType::Bytes,
                                       std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
};

// Records each look it is handed instead of drawing it, so a test can count the looks as well as
// read the last one. The node is looked up in its world at each call, not kept as a pointer.
class FakeView final : public assets::ImageView {
public:
    explicit FakeView(engine::Node& n) : world_(*n.world()), ref_(n.ref()) {}
    engine::Node* node() override { return world_.get(ref_); }
    void show(assets::ImageLook look) override { looks.push_back(std::move(look)); }

    // The text of the last picture shown ("PIC:local"), empty for none.
    std::string shown() const {
        if (looks.empty()) return {};
        auto* t = dynamic_cast<engine::TextAsset*>(looks.back().texture.get());
        // "?" marks a look whose texture is null or not a text asset, apart from the empty text
        // for no look at all.
        return t ? std::string(t->bytes().begin(), t->bytes().end()) : "?";
    }
    std::string shownName() const {
        auto* t =
            looks.empty() ? nullptr : dynamic_cast<engine::TextAsset*>(looks.back().texture.get());
        return t ? t->name() : "";
    }

    std::vector<assets::ImageLook> looks;

private:
    engine::World& world_;
    engine::NodeRef ref_;
};

std::vector<std::uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// Sets up the image sources around one picture, ui/bg.png: resource folder, client folders and a
// local server. Tests fill them through givePicture() and read from the view which one was used.
class ImagesTest : public test::AssetTest {
protected:
    ImagesTest() : resources_(dirs_.root() / "resources"), scope_(resources_) {
        assets::installImageDecoder(std::make_shared<FakeDecoder>());
        ResourceManager::SetContentURL(server_.url("/PZW/"));
        // The handler runs on a server thread while the test goes on running frames, so the
        // counter is atomic. It counts before it waits at the gate, which lets a test know that a
        // request has arrived and is being held.
        server_.http.Get("/PZW/ui/bg.png", [this](const httplib::Request&, httplib::Response& res) {
            ++entered_;
            if (slow_) gate_.wait();
            // An empty body stands for a server without the picture.
            if (serverBody_.empty()) {
                res.status = 404;
                return;
            }
            res.set_content(serverBody_, "application/octet-stream");
        });
    }
    // The gate opens first so that a handler still waiting there can return before the server goes
    // away. The decoder is installed globally and would otherwise stay in place for later tests.
    ~ImagesTest() override {
        gate_.open();
        assets::installImageDecoder(nullptr);
    }

    std::shared_ptr<FakeView> view(const std::string& name = "tex") {
        return std::make_shared<FakeView>(engine.world().create(name));
    }
    // Where a picture fetched from the server is saved, as well as where the local source is read
    // from.
    fs::path localFile() const { return dirs_.local() / "ui/bg.png"; }

    // Puts the picture into one source, with the source's name as its content, so that the text
    // shown tells which source won. The bundle holds it as "bg" without folder or extension, the
    // resources under Image/ as .bytes, and the client folders under its full file name.
    void givePicture(const std::string& source) {
        const std::string body = "PIC:" + source;
        if (source == "bundle") {
            engine::BundleWriter w;
            w.add("bg", engine::AssetType::Bytes, bytesOf(body));
            ResourceManager::AddAssetBundle(engine::Bundle::openBytes(w.bytes()), Kind::Image,
                                            true);
        } else if (source == "builtin") {
            test::ClientFolders::writeText(dirs_.root() / "resources/Image/ui/bg.bytes", body);
        } else if (source == "local") {
            test::ClientFolders::writeText(localFile(), body);
        } else if (source == "streaming") {
            test::ClientFolders::writeText(dirs_.streaming() / "ui/bg.png", body);
        } else if (source == "server") {
            serverBody_ = body;
        }
    }

    // Starts the request and runs frames until its routine is over.
    void load(const std::shared_ptr<FakeView>& v, ImageRequest r, assets::ScriptCallback cb = {}) {
        // The wait for the last routine makes an empty view a final result and not one that is
        // still loading.
        assets::LoadImage(v, r, std::move(cb));
        ASSERT_TRUE(
            test::runUntil(engine, [] { return ResourceManager::Service()->routineCount() == 0; }));
    }

    static ImageRequest request(bool ignoreLocal = false) {
        ImageRequest r;
        r.path = "ui";
        r.fileName = "bg.png";
        r.ignoreLocal = ignoreLocal;
        return r;
    }

    // Counts since the server was started, so a test with several loads compares the count before
    // and after.
    std::size_t serverAsked() const { return server_.count("/PZW/ui/bg.png"); }

    engine::BuiltInResources resources_;
    engine::ScopedBuiltInResources scope_;
    std::string serverBody_;
    bool slow_ = false;
    std::atomic<int> entered_{0};
    test::Gate gate_;
    // Declared last and so destroyed first: its handler uses the body, the counter and the gate
    // above, which must outlive it.
    test::LocalServer server_;
};

// The sources that hold the picture, the flag, the text expected on the view and the number of
// requests the server should see.
struct SourceCase {
    std::vector<std::string> present;
    bool ignoreLocal;
    std::string shown;
    std::size_t serverAsked;
};

// Without the flag the order is bundle, built-in, local, streaming, server. With it the order is
// bundle, local, server, built-in, streaming: the local file is still used, but built-in and
// streaming pictures wait until the server has failed. That is why the last two cases count one
// request although the server has nothing.
TEST_F(ImagesTest, EachSourceInItsOrder) {
    const std::vector<SourceCase> cases = {
        {{"bundle", "builtin", "local", "streaming", "server"}, false, "PIC:bundle", 0},
        {{"builtin", "local", "streaming", "server"}, false, "PIC:builtin", 0},
        {{"local", "streaming", "server"}, false, "PIC:local", 0},
        {{"streaming", "server"}, false, "PIC:streaming", 0},
        {{"server"}, false, "PIC:server", 1},
        {{"bundle", "builtin", "local", "server"}, true, "PIC:bundle", 0},
        {{"builtin", "local", "server"}, true, "PIC:local", 0},
        {{"builtin", "streaming", "server"}, true, "PIC:server", 1},
        {{"builtin", "streaming"}, true, "PIC:builtin", 1},
        {{"streaming"}, true, "PIC:streaming", 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SourceCase& c = cases[i];
        reset();
        serverBody_.clear();
        fs::remove_all(dirs_.root() / "resources");
        // A case that reaches the server saves its picture here. Left in place, it would win over
        // the server and streaming sources of a later case.
        fs::remove_all(dirs_.local() / "ui");
        fs::remove_all(dirs_.streaming() / "ui");
        engine.content().collectGarbage();  // the content keeps built-in pictures it made
        for (const std::string& s : c.present) givePicture(s);
        const std::size_t askedBefore = serverAsked();
        // A new node for each case, since a node that already carries the key of this picture
        // would not load it again.
        auto v = view("tex" + std::to_string(i));
        load(v, request(c.ignoreLocal));
        EXPECT_EQ(v->shown(), c.shown) << i;
        EXPECT_EQ(serverAsked() - askedBefore, c.serverAsked) << i;
        // After a load the node's name is the key: path, short file name and the grey flag. The
        // flag for the source order is not part of it.
        EXPECT_EQ(v->node()->name(), "uibgFalse") << i;
    }
}

// The picture is decoded for showing, but the file on disk keeps the bytes as they were received,
// so a later read has to unscramble them again with the same key.
TEST_F(ImagesTest, AServerPictureIsSavedOnceAsReceived) {
    ResourceManager::SetKeySource([] { return std::optional<std::int32_t>(7); });
    // Scrambled on the server: "PIC:" less '7' byte by byte, after the head and offset.
    std::string body(ResourceManager::FileHead().begin(), ResourceManager::FileHead().end());
    body += '\x05';
    // What is taken away is the character '7' (55), not the number 7: 'P' (80) is sent as 25.
    for (char c : std::string("PIC:srv")) body += static_cast<char>(c - '7');
    serverBody_ = body;
    auto first = view("a");
    load(first, request());
    EXPECT_EQ(first->shown(), "PIC:srv");
    // The texture made from a download is named after the key, with two underscores in front.
    EXPECT_EQ(first->shownName(), "__uibgFalse");
    EXPECT_EQ(test::ClientFolders::readText(localFile()), body);  // kept scrambled
    // No temporary file may stay behind once the save is done.
    EXPECT_FALSE(fs::exists(engine::temporaryPathFor(localFile())));
    // The saved copy serves the next request; the server is not asked again.
    auto second = view("b");
    // A second view is needed because the first node already carries the key and would skip the
    // load.
    load(second, request());
    EXPECT_EQ(second->shown(), "PIC:srv");
    EXPECT_EQ(serverAsked(), 1u);
    // The key source belongs to the class, not to this test, and would unscramble the files of
    // later tests too.
    ResourceManager::SetKeySource({});
}

// A source whose bytes do not decode counts as missing, so the search goes on to the next one
// instead of ending with nothing shown.
TEST_F(ImagesTest, APictureThatDoesNotDecodeIsAFailedSource) {
    test::ClientFolders::writeText(localFile(), "broken");
    givePicture("server");
    auto v = view();
    load(v, request());
    EXPECT_EQ(v->shown(), "PIC:server");
    // The broken local file gave way to the server copy.
    EXPECT_EQ(test::ClientFolders::readText(localFile()), "PIC:server");
    // A server reply that does not decode is neither shown nor saved.
    fs::remove(localFile());
    serverBody_ = "garbage";
    // Again a fresh node, as the first one now carries the key of the picture it shows. The local
    // file was removed for the same reason: it would answer before the server.
    auto w = view("w");
    load(w, request());
    EXPECT_TRUE(w->looks.empty());
    EXPECT_FALSE(fs::exists(localFile()));
    EXPECT_TRUE(logged(LogSeverity::Warning, "img2D==null"));
}

// The callback reports that the request is over, not that it succeeded: it runs once even though
// no source had the picture.
TEST_F(ImagesTest, NothingAnywhereWarnsAndCallsBack) {
    engine::Node& host = engine.world().create("script");
    auto& script = host.add<test::FakeScript>();
    Ref<List> list = callbackList(u"OnNoImage");
    auto v = view();
    load(v, request(),
         assets::ScriptCallback{
             Ref<ScriptBehaviourLink>(static_cast<ScriptBehaviourLink*>(&script)), list});
    EXPECT_TRUE(v->looks.empty());
    ASSERT_EQ(script.calls.size(), 1u);
    EXPECT_EQ(script.calls[0].name, u"OnNoImage");
    EXPECT_TRUE(logged(LogSeverity::Warning, "img2D==null"));
    // The text is compared character by character, missing spaces and spelling included. It names
    // the picture without its extension, although the server was asked for bg.png.
    EXPECT_TRUE(logged(LogSeverity::Error,
                       "Load" + server_.url("/PZW/") + "ui/bgfaild due toHTTP error 404"));
}

// Two requests overlap on one view, and the older one gets its answer last. The gate fixes that
// order, so the result does not depend on timing.
TEST_F(ImagesTest, OnlyTheLatestRequestOfAWidgetShows) {
    givePicture("server");
    slow_ = true;
    auto v = view();
    assets::LoadImage(v, request());
    // The first request waits at the server.
    ASSERT_TRUE(test::runUntil(engine, [&] { return entered_ == 1; }));
    // A newer request for another picture shows from its local file at once.
    ImageRequest other = request();
    // Another file name gives another key, which makes this a new request and not a repeat of the
    // first.
    other.fileName = "fg.png";
    test::ClientFolders::writeText(dirs_.local() / "ui/fg.png", "PIC:newer");
    assets::LoadImage(v, other);
    ASSERT_TRUE(test::runUntil(engine, [&] { return !v->looks.empty(); }));
    // Only now does the older reply arrive. The test then waits for both routines to end, as a
    // count of one look proves nothing while a routine is still running.
    gate_.open();
    ASSERT_TRUE(
        test::runUntil(engine, [] { return ResourceManager::Service()->routineCount() == 0; }));
    ASSERT_EQ(v->looks.size(), 1u);
    EXPECT_EQ(v->shown(), "PIC:newer");
    EXPECT_EQ(v->node()->name(), "uifgFalse");
    // The older request neither showed nor saved its picture.
    EXPECT_FALSE(fs::exists(localFile()));
}

// The node's name doubles as the record of what is shown. A request with the same key starts no
// routine and only makes the node active again; the grey flag changes the key from "uibgFalse" to
// "uibgTrue" and so loads anew.
TEST_F(ImagesTest, AShownKeyIsNotLoadedAgainButGreyIsAnotherKey) {
    givePicture("local");
    auto v = view();
    load(v, request());
    v->node()->setActive(false);
    assets::LoadImage(v, request());
    // Checked without running a frame: the repeated request never started a routine that could
    // have ended by now.
    EXPECT_EQ(ResourceManager::Service()->routineCount(), 0);
    EXPECT_TRUE(v->node()->activeOwn());
    ImageRequest grey = request();
    grey.bHeibai = true;
    load(v, grey);
    EXPECT_EQ(v->looks.size(), 2u);
    EXPECT_EQ(v->looks.back().shader, assets::kGreyShader);
    EXPECT_EQ(v->node()->name(), "uibgTrue");
}

// Parent steps, absolute paths, "." steps, backslashes and empty steps are turned down before any
// source is tried. The server has a picture to give, yet its log stays empty.
TEST_F(ImagesTest, RefusedPathsAreMissingSources) {
    givePicture("server");
    for (const char* path : {"../ui", "/abs", "ui/./x", "ui\\x", "ui//x"}) {
        ImageRequest r = request();
        r.path = path;
        auto v = view();
        load(v, r);
        EXPECT_TRUE(v->looks.empty()) << path;
    }
    EXPECT_EQ(server_.requests().size(), 0u);
    EXPECT_TRUE(logged(LogSeverity::Warning, "refused path: ../ui/bg.png"));
    ImageRequest unnamed = request();
    // An empty file name is a case of its own: the request ends with its own warning.
    unnamed.fileName.clear();
    assets::LoadImage(view("u"), unnamed);
    EXPECT_TRUE(logged(LogSeverity::Warning, "LoadImage:fileName is null"));
}

// Input on the left, expected look on the right. An empty maskName also means that no mask texture
// is set.
struct LookCase {
    std::string strMat;
    std::string strMask;
    bool grey;
    std::string shader;
    std::string fallback;
    std::string maskName;
};

// Without a material name the grey flag alone picks the shader and a mask name is ignored. With
// one, the shader is "Unlit/" plus that name, the bare name is the fallback, and a mask is always
// set: the named one if it is found, else the white circle.
TEST_F(ImagesTest, ShadersAndMasks) {
    test::ClientFolders::writeText(dirs_.root() / "resources/effect/ui_battle/whiteCircle.bytes",
                                   "PIC:circle");
    // Star lies in the mask folder and Moon at the root of the resources, so the two cases cover
    // both places where a built-in mask is looked up.
    test::ClientFolders::writeText(dirs_.root() / "resources/Image/Mask/Star.bytes", "PIC:star");
    test::ClientFolders::writeText(dirs_.root() / "resources/Moon.bytes", "PIC:moon");
    engine::BundleWriter w;
    // Stored in lower case while the case asks for "Sun": the bundle lookup must not depend on the
    // case of the name. A mask from a bundle is named with "ab_" in front.
    w.add("sun", engine::AssetType::Bytes, bytesOf("PIC:sun"));
    ResourceManager::AddAssetBundle(engine::Bundle::openBytes(w.bytes()), Kind::Image, false);
    const std::vector<LookCase> cases = {
        {"", "", false, "Unlit/Transparent Colored", "", ""},
        {"", "Star", true, "Unlit/Heibai Colored", "", ""},
        {"Glow", "", false, "Unlit/Glow", "Glow", "effect/ui_battle/whiteCircle"},
        {"Glow", "Star", false, "Unlit/Glow", "Glow", "Star"},
        {"Glow", "Moon", false, "Unlit/Glow", "Glow", "Moon"},
        {"Glow", "Sun", false, "Unlit/Glow", "Glow", "ab_Sun"},
        {"Glow", "None", false, "Unlit/Glow", "Glow", "effect/ui_battle/whiteCircle"},
    };
    auto v = view();
    for (const LookCase& c : cases) {
        ImageRequest r = request();
        r.strMat = c.strMat;
        r.strMask = c.strMask;
        r.bHeibai = c.grey;
        // Called with a finished texture, so no source is searched and no frame has to run before
        // the look is there.
        assets::setImage(*v, "ui", "bg", r,
                         make<engine::TextAsset>("t", engine::AssetType::Bytes, bytesOf("PIC:t")));
        const assets::ImageLook& look = v->looks.back();
        EXPECT_EQ(look.shader, c.shader) << c.strMat << c.strMask;
        EXPECT_EQ(look.fallbackShader, c.fallback) << c.strMat << c.strMask;
        EXPECT_EQ(look.maskName, c.maskName) << c.strMat << c.strMask;
        EXPECT_EQ(look.mask != nullptr, !c.maskName.empty()) << c.strMat << c.strMask;
    }
}

// Only a full extension is cut: "x.jp" keeps its short one and "abcd" has none to lose. The key
// puts no slash between path and name, so "ui/icons" and "hero.png" in grey give
// "ui/iconsheroTrue".
TEST(ImageNames, ShortNamesAndKeys) {
    EXPECT_EQ(assets::shortName("a.png"), "a");
    EXPECT_EQ(assets::shortName("abcd"), "abcd");
    EXPECT_EQ(assets::shortName("x.jp"), "x.jp");
    EXPECT_EQ(assets::shownImageKey("ui/icons", "hero.png", true), "ui/iconsheroTrue");
}

}  // namespace
}  // namespace zoka
