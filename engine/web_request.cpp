#include "engine/web_request.h"

#include <algorithm>
#include <optional>

#include "core/binder.h"
#include "core/utf.h"
#include "engine/engine.h"
#include "engine/folders.h"
#include "engine/host_bytes.h"
#include "engine/messages.h"
#include "engine/url_encoding.h"

namespace zoka::engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kPackagedScheme = "jar:file://";
constexpr std::string_view kAssetsInPackage = "!/assets/";
constexpr std::chrono::milliseconds kMillisPerSecond{1000};

// The file a local address names, checked against the client's folders;
// none for a web address.
std::optional<fs::path> localFileOf(std::string_view url) {
    if (url.starts_with(kPackagedScheme)) {
        std::string prefix(kPackagedScheme);
        prefix += folders().path(Folder::Package).string();
        prefix += kAssetsInPackage;
        if (!url.starts_with(prefix))
            throw FolderError(std::string(msg::kWebNotPackaged) + std::string(url));
        return folders().inside(Folder::StreamingAssets, url.substr(prefix.size()));
    }
    if (url.starts_with(kFileScheme)) return folders().checkedPath(url.substr(kFileScheme.size()));
    return std::nullopt;
}

void bindWebRequest(TypeBuilder<WebRequest>& b) {
    b.guard(&requireMainThread);
    using S = std::u16string_view;
    b.staticMethod(u"Get", [](S url) { return WebRequest::get(utf16ToUtf8(url)); })
        .arg(u"uri")
        .staticMethod(u"Post",
                      [](S url, Ref<WebForm> form) {
                          return WebRequest::post(utf16ToUtf8(url), form ? *form : WebForm());
                      })
        .args(u"uri", u"formData")
        .staticMethod(
            u"Download",
            [](S url, S path) { return WebRequest::download(utf16ToUtf8(url), utf16ToUtf8(path)); })
        .args(u"uri", u"path")
        .staticMethod(u"EscapeURL", [](S s) { return utf8ToUtf16(urlEncode(utf16ToUtf8(s))); })
        .arg(u"s")
        .property(
            u"timeout",
            [](const WebRequest& r) {
                return static_cast<std::int32_t>(r.timeout() / kMillisPerSecond);
            },
            [](WebRequest& r, std::int32_t seconds) {
                r.setTimeout(std::max(seconds, 0) * kMillisPerSecond);
            })
        .method(u"SendWebRequest", &WebRequest::send)
        .property(u"isDone", &WebRequest::isDone)
        // None on success, as scripts test it.
        .property(u"error",
                  [](const WebRequest& r) {
                      return r.error().empty() ? Ref<String>()
                                               : String::make(utf8ToUtf16(r.error()));
                  })
        .property(u"responseCode",
                  [](const WebRequest& r) { return static_cast<std::int64_t>(r.status()); })
        .property(u"downloadProgress", &WebRequest::progress)
        .property(u"text", &WebRequest::text)
        .property(u"bytes", [](const WebRequest& r) { return hostByteArray(r.bytes()); })
        .method(u"Dispose", &WebRequest::dispose);
}

}  // namespace

WebRequest::WebRequest(std::string url, Method method) : url_(std::move(url)), method_(method) {}

Ref<WebRequest> WebRequest::get(std::string url) {
    return Ref<WebRequest>(new WebRequest(std::move(url), Method::Get));
}

Ref<WebRequest> WebRequest::post(std::string url, const WebForm& form) {
    Ref<WebRequest> r(new WebRequest(std::move(url), Method::Post));
    r->formBody_ = form.encoded();
    return r;
}

Ref<WebRequest> WebRequest::download(std::string url, std::string path) {
    Ref<WebRequest> r(new WebRequest(std::move(url), Method::Get));
    r->targetPath_ = std::move(path);
    return r;
}

WebRequest::~WebRequest() {
    detach();
}

std::shared_ptr<detail::WebTransfer> WebRequest::makeTransfer() {
    auto t = std::make_shared<detail::WebTransfer>();
    t->timeout = timeout_;
    if (method_ == Method::Post) t->formBody = formBody_;
    try {
        if (!targetPath_.empty()) t->targetFile = folders().checkedPath(targetPath_);
        t->localSource = localFileOf(url_);
        if (!t->localSource) t->url = url_;
    } catch (const FolderError& e) {
        t->refusal = e.what();
    }
    return t;
}

Ref<AsyncOperation> WebRequest::send() {
    if (operation_) return operation_;
    operation_ = make<AsyncOperation>();
    transfer_ = makeTransfer();
    transfer_->owner = this;
    detail::submitTransfer(transfer_);
    return operation_;
}

std::u16string WebRequest::text() const {
    return utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(body_.data()), body_.size()));
}

float WebRequest::progress() const noexcept {
    if (done_) return 1.0f;
    if (expected_ == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(received_) / static_cast<float>(expected_));
}

void WebRequest::dispose() {
    const bool running = operation_ && !done_;
    detach();
    if (running) finish(std::string(msg::kWebAborted), 0, {});
    body_.clear();
    body_.shrink_to_fit();
}

void WebRequest::transferProgressed() {
    received_ = transfer_->received.load();
    expected_ = transfer_->expected.load();
    operation_->setProgress(progress());
}

void WebRequest::transferFinished(detail::TransferResult result) {
    received_ = transfer_->received.load();
    expected_ = transfer_->expected.load();
    transfer_->owner = nullptr;
    transfer_.reset();
    finish(std::move(result.error), result.status, std::move(result.body));
}

void WebRequest::finish(std::string error, long status, std::vector<std::uint8_t> body) {
    done_ = true;
    error_ = std::move(error);
    status_ = status;
    body_ = std::move(body);
    operation_->complete();
}

// Stops listening to the transfer and tells the worker to drop it.
void WebRequest::detach() {
    if (!transfer_) return;
    transfer_->owner = nullptr;
    detail::cancelTransfer(*transfer_);
    transfer_.reset();
}

const HostType& WebRequest::staticType() {
    static const HostType type = describe<WebRequest>(u"Engine", u"WebRequest", &bindWebRequest);
    return type;
}

ZOKA_DESCRIBE_AT_START(WebRequest::staticType())

}  // namespace zoka::engine
