#pragma once
// WebRequest: one GET, form POST or GET straight to a file, run by the web
// worker thread (libcurl) and reported on the main thread.
//
// Make it with get / post / download, set a time-out, send() it and wait on
// the operation it gives (a routine waits on it, or a caller polls isDone).
// Everything about a request is read and written on the main thread: the
// worker's results arrive through the main-thread inbox, which the frame
// runner drains at the start of each frame, and the request only changes
// then.
//
// Addresses:
// - "http://" and "https://" go to libcurl, which follows up to 10
//   redirects to http and https addresses only.
// - "file://" + an absolute path reads a file inside the client's folders
//   (Folders::checkedPath).
// - "jar:file://" + the package folder + "!/assets/" + a name (the form the
//   platform paths give for packaged files) reads that name from the
//   streaming-assets folder, checked with joinInside.
// A download's target path must lie inside the client's folders too; the
// body goes to the target's temporary file and replaces the target only
// when the whole body arrived with a status below 400.
//
// The error text is empty on success and otherwise one of: "request timed
// out" (the time-out covers the whole request, connection included),
// "HTTP error " + status for a status of 400 or more (the body is kept),
// "request failed: " + the transport's reason, "request aborted" after
// dispose(), or the file or folder error's text.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/detail/web_transfer.h"
#include "engine/web_form.h"

namespace zoka::engine {

class WebRequest final : public Object, private detail::TransferOwner {
    ZOKA_HOST_CLASS(WebRequest)

public:
    static Ref<WebRequest> get(std::string url);
    static Ref<WebRequest> post(std::string url, const WebForm& form);
    // A GET whose body goes to the file at `path` (a path text, UTF-8).
    static Ref<WebRequest> download(std::string url, std::string path);
    ~WebRequest() override;

    const std::string& url() const noexcept { return url_; }
    // The time the whole request may take; zero (the default) is no limit.
    std::chrono::milliseconds timeout() const noexcept { return timeout_; }
    void setTimeout(std::chrono::milliseconds timeout) noexcept { timeout_ = timeout; }

    // Starts the request the first time; every call gives its operation,
    // which completes when the request ends.
    Ref<AsyncOperation> send();

    bool isDone() const noexcept { return done_; }
    const std::string& error() const noexcept { return error_; }
    long status() const noexcept { return status_; }
    std::span<const std::uint8_t> bytes() const noexcept { return body_; }
    // The body as UTF-8 text (bad sequences read as U+FFFD).
    std::u16string text() const;
    // The received share of the body, 0 to 1: 0 while its length is not
    // known, 1 once the request is done.
    float progress() const noexcept;
    std::uint64_t receivedBytes() const noexcept { return received_; }

    // Ends the request: one still running stops with "request aborted" (its
    // operation completes now), and the body is dropped.
    void dispose();

private:
    enum class Method { Get, Post };
    WebRequest(std::string url, Method method);

    void transferProgressed() override;
    void transferFinished(detail::TransferResult result) override;
    std::shared_ptr<detail::WebTransfer> makeTransfer();
    void finish(std::string error, long status, std::vector<std::uint8_t> body);
    void detach();

    std::string url_;
    Method method_;
    std::string formBody_;
    std::string targetPath_;
    std::chrono::milliseconds timeout_{0};

    Ref<AsyncOperation> operation_;
    std::shared_ptr<detail::WebTransfer> transfer_;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::vector<std::uint8_t> body_;
    std::uint64_t received_ = 0;
    std::uint64_t expected_ = 0;
};

}  // namespace zoka::engine
