// Background bundle downloads and picture copies against a local server.

#include "tests/assets/asset_fixture.h"

#include <filesystem>
#include <map>

#include "assets/background_downloads.h"
#include "assets/images.h"
#include "engine/files.h"
#include "engine/resources.h"
#include "shell/global_data.h"
#include "tests/assets/local_server.h"

namespace zoka {
namespace {

namespace fs = std::filesystem;
using assets::BackgroundDownloads;
using assets::BundleEntry;
using engine::LogSeverity;
using Kind = ResourceManager::AssetKind;

// Whole multiples of this keep the expected shares exact: 1 MB of 4 MB is 25%.
constexpr std::int32_t kMB = 1048576;

// A bundle file of exactly `size` bytes holding one entry "x".
std::string bundleOfSize(std::int32_t size) {
    // The overhead is measured on the same bundle with an empty payload, and the payload then
    // fills the rest. `size` must not be below that overhead, or the difference turns negative and
    // the cast makes it a huge length.
    const auto overhead = static_cast<std::int32_t>(
        engine::BundleWriter().add("x", engine::AssetType::Bytes, {}).bytes().size());
    const std::vector<std::uint8_t> payload(static_cast<std::size_t>(size - overhead), 7);
    const std::vector<std::uint8_t> bytes =
        engine::BundleWriter().add("x", engine::AssetType::Bytes, payload).bytes();
    return {bytes.begin(), bytes.end()};
}

// The names of the entries passed to the patch cache hook, in order. The list is static so that
// the hook, which captures nothing, can reach it; it outlives a test, so the fixture clears it.
std::vector<std::string>& cached() {
    static std::vector<std::string> names;
    return names;
}

// Serves `files_` over a local HTTP server and runs the real download routine against it. A test
// fills `files_` and `downloadAssetBundles`, calls `run()`, and compares the states shown, the
// bundles registered, the files on disk and the requests made.
class BackgroundTest : public test::AssetTest {
protected:
    BackgroundTest() {
        cached().clear();
        assets::installPatchCacheHook([](const BundleEntry& e) { cached().push_back(e.fileName); });
        // The handler runs on a thread of the server, not on the test's. `files_` and `slow_` have
        // no lock and must be set before a download starts.
        server_.http.Get(R"(/b/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the gate, so a test can wait until a request is being held there.
            ++entered_;
            if (slow_) gate_.wait();
            const auto it = files_.find(req.matches[1]);
            // Leaving a name out of `files_` is how a test produces a failed download.
            if (it == files_.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        BackgroundDownloads::ClearAssetBundleInBackground();
    }
    ~BackgroundTest() override {
        // The gate opens first, so that a handler still waiting there can return before the
        // members it uses are destroyed.
        gate_.open();
        BackgroundDownloads::ClearAssetBundleInBackground();
        assets::installPatchCacheHook(nullptr);
    }

    // `size` is what the entry claims, independent of what the server sends, so a test can make
    // the two differ.
    BundleEntry entry(Kind kind, const std::string& name, std::int32_t size) const {
        BundleEntry e;
        e.rt = kind;
        e.url = server_.url("/b/" + name);
        e.fileName = name;
        e.size = size;
        return e;
    }
    // Runs the download routine, recording each state it shows, until it
    // and the load routine are over.
    std::vector<std::int32_t> run() {
        BackgroundDownloads::DownloadAssetBundleInBackground();
        // The first state is taken before any frame, because the routine can already have changed
        // it when the start call returns.
        std::vector<std::int32_t> states{BackgroundDownloads::downloadAssetBundleState};
        EXPECT_TRUE(test::runUntil(engine, [&] {
            const std::int32_t s = BackgroundDownloads::downloadAssetBundleState;
            // The state is sampled between frames and noted when it differs from the last one. A
            // value that is set and replaced within one frame is not recorded.
            if (s != states.back()) states.push_back(s);
            return ResourceManager::Service()->routineCount() == 0;
        }));
        return states;
    }
    // `false` selects the extra lists, which background bundles go to, instead of the normal ones.
    std::size_t extraCount(Kind kind) const {
        return ResourceManager::GetAssetBundles(kind, false).size();
    }

    std::map<std::string, std::string> files_;
    bool slow_ = false;
    std::atomic<int> entered_{0};
    test::Gate gate_;
    // Declared last and so destroyed first, while the members its handler refers to still exist.
    test::LocalServer server_;
};

TEST_F(BackgroundTest, AnEmptyListHasNothingToDo) {
    // The state keeps the -2 it had before the start, so -2 also stands for nothing to do.
    EXPECT_EQ(run(), (std::vector<std::int32_t>{-2}));
    EXPECT_TRUE(BackgroundDownloads::loadedAssetBundle);
    EXPECT_TRUE(logged(LogSeverity::Information,
                       "no need download,mean not set download asset at web page."));
}

TEST_F(BackgroundTest, PresentEntriesLoadIntoTheExtraLists) {
    test::ClientFolders::writeText(dirs_.local() / "a.ab", bundleOfSize(1000));
    test::ClientFolders::writeText(dirs_.local() / "b.ab", bundleOfSize(2000));
    BackgroundDownloads::downloadAssetBundles = {entry(Kind::Actor, "a.ab", 1000),
                                                 entry(Kind::Image, "b.ab", 2000)};
    // Both files are on disk with the size their entries name, so nothing is missing and no share
    // is shown: the state is -1 from the start.
    EXPECT_EQ(run(), (std::vector<std::int32_t>{-1}));
    EXPECT_TRUE(BackgroundDownloads::loadedAssetBundle);
    EXPECT_EQ(extraCount(Kind::Actor), 1u);
    EXPECT_EQ(extraCount(Kind::Image), 1u);
    EXPECT_TRUE(ResourceManager::GetAssetBundles(Kind::Actor, false)[0]->keptAcrossScenes());
    // Bundles that were already on disk pass through the cache hook too, in the order of the
    // entries.
    EXPECT_EQ(cached(), (std::vector<std::string>{"a.ab", "b.ab"}));
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_TRUE(logged(LogSeverity::Information, "all download done."));
    EXPECT_TRUE(logged(LogSeverity::Information, "load assets done."));
}

TEST_F(BackgroundTest, ProgressIsTheShareOfTheMissingBytes) {
    files_["one.ab"] = bundleOfSize(kMB);
    files_["three.ab"] = bundleOfSize(3 * kMB);
    BackgroundDownloads::downloadAssetBundles = {entry(Kind::Effect, "one.ab", kMB),
                                                 entry(Kind::Sound, "three.ab", 3 * kMB)};
    // The last share and -1 come in the same frame; the log shows both.
    EXPECT_EQ(run(), (std::vector<std::int32_t>{0, 25, -1}));
    EXPECT_EQ(extraCount(Kind::Effect), 1u);
    EXPECT_EQ(extraCount(Kind::Sound), 1u);
    EXPECT_TRUE(logged(LogSeverity::Information, "Start downloadcount0/2,size0.00MB/4.00MB"));
    EXPECT_TRUE(
        logged(LogSeverity::Information, "download size=count1/2,pecent25%,size1.00MB/4.00MB"));
    // 100% appears in the log but not among the recorded states, as -1 replaces it before the next
    // sample.
    EXPECT_TRUE(
        logged(LogSeverity::Information, "download size=count2/2,pecent100%,size4.00MB/4.00MB"));
    EXPECT_TRUE(logged(LogSeverity::Information, "all downloads done."));
}

TEST_F(BackgroundTest, AFailedDownloadIsLeftOut) {
    files_["three.ab"] = bundleOfSize(3 * kMB);
    BackgroundDownloads::downloadAssetBundles = {entry(Kind::Effect, "one.ab", kMB),
                                                 entry(Kind::Effect, "three.ab", 3 * kMB)};
    // The missing file adds nothing to the share, so the run reaches 3 of 4 MB, 75%, and still
    // ends with -1. The 75 itself is not sampled because -1 follows in the same frame.
    EXPECT_EQ(run(), (std::vector<std::int32_t>{0, -1}));
    EXPECT_TRUE(
        logged(LogSeverity::Information, "download size=count1/2,pecent75%,size3.00MB/4.00MB"));
    EXPECT_EQ(extraCount(Kind::Effect), 1u);
    EXPECT_TRUE(logged(LogSeverity::Warning,
                       "download" + server_.url("/b/one.ab") + "error:HTTP error 404"));
    EXPECT_EQ(cached(), (std::vector<std::string>{"three.ab"}));
}

TEST_F(BackgroundTest, AFileOfTheWrongSizeIsDeletedAndNotRegistered) {
    // A valid bundle that is one byte short of its entry, so the size alone decides that it is
    // refused.
    files_["short.ab"] = bundleOfSize(999);
    BackgroundDownloads::downloadAssetBundles = {entry(Kind::Interface, "short.ab", 1000)};
    EXPECT_EQ(run(), (std::vector<std::int32_t>{0, -1}));
    EXPECT_EQ(extraCount(Kind::Interface), 0u);
    EXPECT_FALSE(fs::exists(dirs_.local() / "short.ab"));
    EXPECT_TRUE(cached().empty());
    EXPECT_TRUE(logged(LogSeverity::Warning, "download size differs from its entry, deleted: " +
                                                 (dirs_.local() / "short.ab").string()));
}

TEST_F(BackgroundTest, ScriptAndTableBundlesAndBadNamesAreSkipped) {
    // The server does have this file, so its absence from the requests shows that the entries were
    // skipped and did not fail.
    files_["cs.ab"] = bundleOfSize(1000);
    files_["ok.ab"] = bundleOfSize(1000);
    Ref<engine::Bundle> running = templateBundle({{"s", "x"}});
    ResourceManager::AddAssetBundle(running, Kind::Cs, true);
    BundleEntry dots = entry(Kind::Image, "..", 1000);
    BundleEntry slash = entry(Kind::Image, "a\\b", 1000);
    BackgroundDownloads::downloadAssetBundles = {entry(Kind::Cs, "cs.ab", 1000),
                                                 entry(Kind::Csv, "cs.ab", 1000), dots, slash,
                                                 entry(Kind::Image, "ok.ab", 1000)};
    EXPECT_EQ(run(), (std::vector<std::int32_t>{0, -1}));
    // Skipped entries are left out of the count, hence 1/1 with five entries listed. The 1000
    // bytes are about 0.001 MB and print as 0.00.
    EXPECT_TRUE(
        logged(LogSeverity::Information, "download size=count1/1,pecent100%,size0.00MB/0.00MB"));
    // The script bundle in use must stay the same object and stay loaded, although an entry of its
    // kind was listed.
    EXPECT_EQ(ResourceManager::GetAssetBundle(Kind::Cs), running);
    EXPECT_FALSE(running->isUnloaded());
    EXPECT_EQ(extraCount(Kind::Image), 1u);
    EXPECT_EQ(server_.requests(), (std::vector<std::string>{"/b/ok.ab"}));
    EXPECT_TRUE(logged(LogSeverity::Warning, "background download of this kind skipped: Cs cs.ab"));
    EXPECT_TRUE(logged(LogSeverity::Warning, "refused path: .."));
}

TEST_F(BackgroundTest, AClearStopsTheRunningDownloadAndUnloads) {
    test::ClientFolders::writeText(dirs_.local() / "a.ab", bundleOfSize(1000));
    files_["big.ab"] = bundleOfSize(2 * kMB);
    slow_ = true;
    BackgroundDownloads::downloadAssetBundles = {entry(Kind::Actor, "a.ab", 1000),
                                                 entry(Kind::Actor, "big.ab", 2 * kMB)};
    BackgroundDownloads::DownloadAssetBundleInBackground();
    // Waits for both conditions, so that the clear meets one bundle already loaded and one
    // download held at the gate.
    ASSERT_TRUE(
        test::runUntil(engine, [&] { return entered_ == 1 && extraCount(Kind::Actor) == 1; }));
    // This reference keeps the bundle object alive, so it can still be asked after the clear has
    // emptied the lists.
    Ref<engine::Bundle> loaded = ResourceManager::GetAssetBundles(Kind::Actor, false)[0];
    BackgroundDownloads::ClearAssetBundleInBackground();
    EXPECT_EQ(ResourceManager::Service()->routineCount(), 0);
    EXPECT_TRUE(loaded->isUnloaded());
    EXPECT_EQ(extraCount(Kind::Actor), 0u);
    EXPECT_EQ(BackgroundDownloads::downloadAssetBundleState, -2);
    EXPECT_TRUE(BackgroundDownloads::loadedAssetBundle);
    // The server answers after the clear. The frames that follow give a late result the chance to
    // be written, and neither the final nor the temporary file may appear.
    gate_.open();
    engine.runFrames(5, 0.02);
    EXPECT_FALSE(fs::exists(dirs_.local() / "big.ab"));
    EXPECT_FALSE(fs::exists(engine::temporaryPathFor(dirs_.local() / "big.ab")));
}

class PictureTest : public BackgroundTest {
protected:
    // `resources_` is built from `dirs_` of the base class, and `scope_` refers to `resources_`,
    // so the order of the two members matters.
    PictureTest() : resources_(dirs_.root() / "resources"), scope_(resources_) {
        assets::installImageDecoder(std::make_shared<Decoder>());
        // Table paths are appended to this address, so it must end in a slash: "pics/new.png" is
        // requested as "/b/pics/new.png".
        ResourceManager::SetContentURL(server_.url("/b/"));
    }
    ~PictureTest() override { assets::installImageDecoder(nullptr); }

    // Takes bytes that begin with "PIC:" for a picture and returns null for others, so tests can
    // use short texts in place of real image files.
    struct Decoder final : assets::ImageDecoder {
        const HostType& textureType() const override { return engine::TextAsset::staticType(); }
        Ref<Object> decode(std::span<const std::uint8_t> bytes, std::string_view name) override {
            // The length is tested first because the view below reads four bytes.
            if (bytes.size() < 4 ||
                std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "PIC:")
                return {};
            return make<engine::TextAsset>(std::string(name), engine::AssetType::Bytes,
                                           std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
    };

    engine::BuiltInResources resources_;
    engine::ScopedBuiltInResources scope_;
};

TEST_F(PictureTest, PicturesOfTheTableAreCopiedOnce) {
    // The rows cover a new picture, one already on disk, a folder that leads out of the client's,
    // content that does not decode, a file the server lacks and an empty name. The last row is a
    // good picture that the run must not get to.
    test::ClientFolders::writeText(dirs_.root() / "resources/CSV/ST_DownloadPictrue.csv",
                                   "id,folder,name\n"
                                   "1,pics,new.png\n"
                                   "2,pics,have.png\n"
                                   "3,..,evil.png\n"
                                   "4,pics,broken.png\n"
                                   "5,pics,missing.png\n"
                                   "6,pics,\n"
                                   "7,pics,late.png\n");
    Main::globalData()->loadCsv(u"ST_DownloadPictrue", u"id");
    files_["pics/new.png"] = "PIC:new";
    files_["pics/have.png"] = "PIC:server";
    files_["pics/broken.png"] = "not a picture";
    files_["pics/late.png"] = "PIC:late";
    test::ClientFolders::writeText(dirs_.local() / "pics/have.png", "PIC:old");
    BackgroundDownloads::DownloadPictureInBackground();
    ASSERT_TRUE(
        test::runUntil(engine, [] { return ResourceManager::Service()->routineCount() == 0; }));
    EXPECT_EQ(test::ClientFolders::readText(dirs_.local() / "pics/new.png"), "PIC:new");
    // The server holds a different text under this name, so "PIC:old" proves that an existing file
    // is not overwritten.
    EXPECT_EQ(test::ClientFolders::readText(dirs_.local() / "pics/have.png"), "PIC:old");
    EXPECT_FALSE(fs::exists(dirs_.local() / "pics/broken.png"));
    EXPECT_FALSE(fs::exists(dirs_.local() / "pics/late.png"));
    // The place row 3 would have written to if ".." had been followed.
    EXPECT_FALSE(fs::exists(dirs_.local().parent_path() / "evil.png"));
    // The requests stop at missing.png: late.png is never asked for, although the server has it.
    EXPECT_EQ(server_.requests(), (std::vector<std::string>{"/b/pics/new.png", "/b/pics/broken.png",
                                                            "/b/pics/missing.png"}));
    EXPECT_TRUE(logged(LogSeverity::Error,
                       "Load" + server_.url("/b/") + "pics/missing.pngfaild due toHTTP error 404"));
    // The routine reports its end even though one picture failed.
    EXPECT_TRUE(logged(LogSeverity::Information, "CorDownloadPictureInBackground done"));
}

}  // namespace
}  // namespace zoka
