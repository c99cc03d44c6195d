// Web requests against local servers on 127.0.0.1: the worker thread runs
// them, the main-thread inbox delivers them. These tests drain the inbox
// themselves, where the frame runner would.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "core/utf.h"
#include "engine/content_cache.h"
#include "engine/files.h"
#include "engine/main_inbox.h"
#include "engine/messages.h"
#include "engine/web_request.h"
#include "tests/engine/client_folders.h"
#include "tests/support/local_server.h"

namespace zoka::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Drains the inbox until `done` holds; false when it did not within the limit.
bool drainUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the inbox is drained, so one that already holds returns
    // without delivering anything further. Callbacks run inside drain, on the calling thread.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // It sleeps only when nothing was delivered, so waiting results are handled without a
        // pause and an idle wait does not spin.
        if (mainInbox().drain() == 0) std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A sent request turns done through the inbox, so waiting on it without draining would last until
// the limit.
bool finish(const Ref<WebRequest>& r) {
    return drainUntil([&] { return r->isDone(); });
}

// A gate that server handlers wait at until the test opens it.
class Gate {
public:
    // Once open the gate stays open, so opening it again is harmless; the fixture does so at the
    // end even when a test already has.
    void open() {
        {
            // The flag changes under the mutex so that a waiter cannot check it, miss the
            // notification and then sleep on.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    // Whether it opened within the limit.
    bool wait(std::chrono::seconds limit = 20s) {
        std::unique_lock lock(mutex_);
        // The predicate covers early wake-ups as well as a gate opened before the wait began,
        // which returns true at once.
        return cv_.wait_for(lock, limit, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

using test::LocalServer;

// A socket that listens and never accepts: connections complete, nothing
// is ever read or answered.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        // The address is zeroed, so bind is given port 0 and the system picks a free one;
        // getsockname then reads back which. The backlog of 8 lets the system complete connections
        // that nobody accepts.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            throw std::runtime_error("cannot listen");
        port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/gateway"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class WebTest : public testing::Test {
protected:
    std::string inLocal(std::string_view name) const { return (dirs_.local() / name).string(); }

    // Opened when the test ends, so no handler waits on past it; declared
    // before the server, whose stop joins the handler threads.
    ~WebTest() override { gate_.open(); }

    // Members are destroyed in reverse order: the server stops first and the folders go last,
    // after the handler threads have ended.
    test::ClientFolders dirs_;
    Gate gate_;
    LocalServer server_;
};

TEST_F(WebTest, AGetDeliversStatusBodyAndTextOnTheMainThread) {
    server_.http.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("h\xC3\xA9llo", "text/plain");
    });
    Ref<WebRequest> r = WebRequest::get(server_.url("/hello"));
    r->setTimeout(10s);
    Ref<AsyncOperation> op = r->send();
    EXPECT_EQ(r->send(), op);  // sent once
    std::thread::id completedOn;
    // The callback is added after send but cannot have missed the completion, since that is
    // delivered only by a drain on this thread.
    op->onCompleted([&] { completedOn = std::this_thread::get_id(); });
    EXPECT_FALSE(r->isDone());  // nothing changes before the inbox is drained
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), u"héllo");
    // The é takes two bytes in UTF-8, so five characters of text are six bytes of body.
    EXPECT_EQ(r->bytes().size(), 6u);
    EXPECT_EQ(r->progress(), 1.0f);
}

TEST_F(WebTest, AStatusOf400OrMoreIsTheErrorAndTheBodyStays) {
    server_.http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    Ref<WebRequest> r = WebRequest::get(server_.url("/missing"));
    r->send();
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r->error(), "HTTP error 404");
    EXPECT_EQ(r->status(), 404);
    EXPECT_EQ(r->text(), u"no such page");
}

TEST_F(WebTest, AServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    Ref<WebRequest> r = WebRequest::get(silent.url());
    r->setTimeout(300ms);
    const auto start = std::chrono::steady_clock::now();
    r->send();
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r->error(), msg::kWebTimedOut);
    // No status line came back, so the status keeps its 0.
    EXPECT_EQ(r->status(), 0);
    // It waited out the time-out (give or take the transfer clock's rounding).
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
}

TEST_F(WebTest, AReplyThatNeverEndsTimesOutAndLeavesNoFile) {
    // The first call sends five bytes and the next one blocks at the gate, so the reply has begun
    // but does not end while the requests run.
    server_.http.Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [&](std::size_t offset, httplib::DataSink& sink) {
                                             if (offset == 0) return sink.write("start", 5);
                                             gate_.wait();
                                             return false;
                                         });
    });
    Ref<WebRequest> inMemory = WebRequest::get(server_.url("/endless"));
    inMemory->setTimeout(300ms);
    inMemory->send();
    const std::string target = inLocal("endless.bin");
    Ref<WebRequest> toFile = WebRequest::download(server_.url("/endless"), target);
    toFile->setTimeout(300ms);
    toFile->send();
    ASSERT_TRUE(finish(inMemory));
    ASSERT_TRUE(finish(toFile));
    // The gate opens only after both requests have finished, so it was their time-outs that ended
    // them and not the server closing the reply.
    gate_.open();
    EXPECT_EQ(inMemory->error(), msg::kWebTimedOut);
    EXPECT_EQ(toFile->error(), msg::kWebTimedOut);
    EXPECT_FALSE(fs::exists(target));
    // The bytes that did arrive went to a temporary file beside the target, and that must be gone
    // as well.
    EXPECT_FALSE(fs::exists(temporaryPathFor(target)));
}

TEST_F(WebTest, ATransportFailureIsTheErrorText) {
    int port = 0;
    {
        SilentServer taken;  // a port that is free again once this closes
        // The URL continues with a path after the port; stoi stops at the slash.
        port = std::stoi(taken.url().substr(std::string("http://127.0.0.1:").size()));
    }
    Ref<WebRequest> r = WebRequest::get("http://127.0.0.1:" + std::to_string(port) + "/");
    r->setTimeout(5s);
    r->send();
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->error().starts_with(msg::kWebFailed)) << r->error();
    // The text must be longer than the fixed prefix, so that the reason for the failure is
    // included.
    EXPECT_GT(r->error().size(), msg::kWebFailed.size());
}

TEST_F(WebTest, AFormPostSendsItsFieldsInOrder) {
    // The handler echoes the content type and the raw body, so the test sees exactly what was
    // sent, before any form decoding on the server.
    server_.http.Post("/check", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "\n" + req.body, "text/plain");
    });
    WebForm form;
    form.addField("iType", 1);
    form.addField("iVarCount", 4);
    form.addField("v0", "user a&b");
    // Non-ASCII text is sent as its UTF-8 bytes, three for each of these characters, and each byte
    // is escaped.
    form.addField("v1", "张三");
    form.addField("v0", "again=");
    Ref<WebRequest> r = WebRequest::post(server_.url("/check"), form);
    r->setTimeout(10s);
    r->send();
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(),
              u"application/x-www-form-urlencoded\n"
              u"iType=1&iVarCount=4&v0=user+a%26b&v1=%E5%BC%A0%E4%B8%89&v0=again%3D");
}

TEST_F(WebTest, ADownloadReportsProgressAndReplacesItsFileWhenComplete) {
    constexpr std::size_t kSize = 1 << 20;
    // The size is sixteen pieces of 64 KiB, so half of it falls exactly on a piece boundary. The
    // handler compares the offset for equality, and with a piece size that skipped the half the
    // gate would not be reached.
    constexpr std::size_t kPiece = 64 * 1024;
    server_.http.Get("/bundle", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            kSize, "application/octet-stream",
            [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset == kSize / 2 && !gate_.wait()) return false;
                std::string piece(std::min(length, kPiece), '\0');
                // The pattern repeats every 251 bytes, which does not divide the piece size: the
                // second piece starts at value 25, not 0, so a lost or repeated piece shows up in
                // the contents.
                for (std::size_t i = 0; i < piece.size(); ++i)
                    piece[i] = static_cast<char>((offset + i) % 251);
                return sink.write(piece.data(), piece.size());
            });
    });
    const std::string target = inLocal("ab/bundle.unity3d");
    test::ClientFolders::writeText(target, "the old copy");
    Ref<WebRequest> r = WebRequest::download(server_.url("/bundle"), target);
    r->setTimeout(20s);
    Ref<AsyncOperation> op = r->send();

    // Half the body has come: progress shows it, the old file is still there.
    ASSERT_TRUE(drainUntil([&] { return r->progress() >= 0.5f; }));
    EXPECT_LT(r->progress(), 1.0f);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(op->progress(), r->progress());
    // The handler is held at the gate with exactly half written, so the count can be compared for
    // equality.
    EXPECT_EQ(r->receivedBytes(), kSize / 2);
    EXPECT_EQ(test::ClientFolders::readText(target), "the old copy");

    gate_.open();
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_TRUE(r->bytes().empty());  // the body went to the file
    const std::string body = test::ClientFolders::readText(target);
    ASSERT_EQ(body.size(), kSize);
    // Checking one byte in 4099 gives 256 samples spread over the whole file, with no two
    // neighbours at the same place within a piece.
    for (std::size_t i = 0; i < kSize; i += 4099)
        ASSERT_EQ(static_cast<unsigned char>(body[i]), i % 251) << i;
    EXPECT_FALSE(fs::exists(temporaryPathFor(target)));
}

TEST_F(WebTest, AFailedDownloadLeavesTheOldFile) {
    server_.http.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 410;
        res.set_content("gone", "text/plain");
    });
    const std::string target = inLocal("keep.bin");
    test::ClientFolders::writeText(target, "old");
    // The reply has a body, but with an error status it must not take the place of the file
    // already there.
    Ref<WebRequest> r = WebRequest::download(server_.url("/gone"), target);
    r->send();
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r->error(), "HTTP error 410");
    EXPECT_EQ(test::ClientFolders::readText(target), "old");
    EXPECT_FALSE(fs::exists(temporaryPathFor(target)));
}

TEST_F(WebTest, ADownloadTargetOutsideTheFoldersIsRefusedUnsent) {
    // The handler runs on a server thread while the test reads the count, hence the atomic.
    std::atomic<int> hits{0};
    server_.http.Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("x", "text/plain");
    });
    Ref<WebRequest> r = WebRequest::download(server_.url("/x"), inLocal("../escaped.bin"));
    r->send();
    EXPECT_FALSE(r->isDone());  // a refusal arrives as any result does
    ASSERT_TRUE(finish(r));
    // The error names the path relative to its folder, not the full path on disk.
    EXPECT_EQ(r->error(), "path leaves its folder: ../escaped.bin");
    EXPECT_FALSE(fs::exists(dirs_.root() / "escaped.bin"));
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(WebTest, ARedirectMayNotLeaveTheWeb) {
    server_.http.Get("/go", [](const httplib::Request&, httplib::Response& res) {
        // The request began as http, so following this to a file address has to fail, and nothing
        // of that file may show up in the body.
        res.set_redirect("file:///etc/hostname");
    });
    Ref<WebRequest> r = WebRequest::get(server_.url("/go"));
    r->send();
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->error().starts_with(msg::kWebFailed)) << r->error();
    EXPECT_TRUE(r->bytes().empty());
}

TEST_F(WebTest, DisposeEndsARunningRequestAtOnce) {
    // A server that does not answer keeps the request running until dispose is called.
    SilentServer silent;
    Ref<WebRequest> r = WebRequest::get(silent.url());
    Ref<AsyncOperation> op = r->send();
    int completions = 0;
    op->onCompleted([&] { ++completions; });
    // The completion runs inside dispose itself: the count is 1 below although the inbox has not
    // been drained.
    r->dispose();
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(r->error(), msg::kWebAborted);
    EXPECT_EQ(completions, 1);
    r->dispose();  // a second dispose changes nothing
    EXPECT_EQ(completions, 1);

    // The worker goes on serving others.
    server_.http.Get("/after", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("after", "text/plain");
    });
    Ref<WebRequest> next = WebRequest::get(server_.url("/after"));
    next->send();
    ASSERT_TRUE(finish(next));
    EXPECT_EQ(next->text(), u"after");
    // Serving the next request drained the inbox again, so this also shows that no late result
    // completed the disposed request a second time.
    EXPECT_EQ(completions, 1);
}

TEST_F(WebTest, AResultForARequestNobodyHoldsIsDropped) {
    test::ClientFolders::writeText(dirs_.local() / "f.txt", "x");
    // Anything left in the inbox is delivered first, so that the single pending entry counted
    // below belongs to this request.
    mainInbox().drain();
    bool completed = false;
    {
        Ref<WebRequest> r = WebRequest::get("file://" + inLocal("f.txt"));
        r->send()->onCompleted([&] { completed = true; });
        // A local read posts its one result; wait until it is in the inbox.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // The loop only looks at the count. Draining here would deliver the result while the
        // request is still held, which is not the case under test.
        while (mainInbox().pending() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(mainInbox().pending(), 1u);
    }  // the request goes before its result is delivered
    // The entry is still taken out and counted; only its delivery to the request is skipped, so
    // the callback does not run.
    EXPECT_EQ(mainInbox().drain(), 1u);
    EXPECT_FALSE(completed);
}

TEST_F(WebTest, LocalAndPackagedFilesAreReadFromTheClientsFolders) {
    test::ClientFolders::writeText(dirs_.streaming() / "Login/MainScene.jpg", "image+script");
    test::ClientFolders::writeText(dirs_.local() / "cache/a.png", "cached");
    // The part before the mark is the package path and the part after assets/ is looked up in the
    // streaming folder, so this reads the file written above.
    const std::string packaged =
        "jar:file://" + dirs_.package().string() + "!/assets/" + "Login/MainScene.jpg";
    struct Case {
        std::string url;
        std::string text;  // or the whole error text
        std::string error;
    };
    // Rows with an error expect an empty text, and the error is compared whole, including the path
    // it names.
    const Case cases[] = {
        {packaged, "image+script", ""},
        {"file://" + (dirs_.local() / "cache/a.png").string(), "cached", ""},
        {"file://" + (dirs_.streaming() / "Login/MainScene.jpg").string(), "image+script", ""},
        {"jar:file://" + dirs_.package().string() + "!/assets/../../x", "",
         "path leaves its folder: ../../x"},
        {"jar:file:///elsewhere!/assets/Login/MainScene.jpg", "",
         std::string(msg::kWebNotPackaged) + "jar:file:///elsewhere!/assets/Login/MainScene.jpg"},
        {"file:///etc/hostname", "", "path lies outside the client's folders: /etc/hostname"},
        {"file://" + (dirs_.local() / "none.png").string(), "",
         std::string(msg::kCannotReadFile) + (dirs_.local() / "none.png").string() +
             ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Ref<WebRequest> r = WebRequest::get(c.url);
        r->send();
        ASSERT_TRUE(finish(r));
        EXPECT_EQ(r->error(), c.error);
        EXPECT_EQ(utf16ToUtf8(r->text()), c.text);
        // These reads involve no HTTP reply, so the status is 0 on success as well as on failure.
        EXPECT_EQ(r->status(), 0);
    }

    // A packaged file can be copied straight to a file too.
    const std::string target = inLocal("copy.jpg");
    Ref<WebRequest> copy = WebRequest::download(packaged, target);
    copy->send();
    ASSERT_TRUE(finish(copy));
    EXPECT_EQ(copy->error(), "");
    EXPECT_EQ(test::ClientFolders::readText(target), "image+script");
}

TEST_F(WebTest, ADownloadToACachePathFillsThatCacheEntry) {
    server_.http.Get("/bundle", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("bundle bytes", "application/octet-stream");
    });
    // Completing a download to the path that pathOf returns is enough to make the entry count as
    // cached; the test makes no separate call to register it.
    Ref<WebRequest> r = WebRequest::download(server_.url("/bundle"),
                                             ContentCache::pathOf("bundles/ui.bundle").string());
    r->send();
    ASSERT_TRUE(finish(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_TRUE(ContentCache::isCached("bundles/ui.bundle"));
    // The space is the length of the body: "bundle bytes" is 12 bytes.
    EXPECT_EQ(ContentCache::spaceOccupied(), 12u);
}

}  // namespace
}  // namespace zoka::engine
