// The web worker: one thread that runs every web transfer of the process
// through one libcurl multi handle, so a long download and a short query go
// on side by side. Local files (file:// and packaged addresses) are read on
// the same thread. Results and progress reach the main thread through the
// main-thread inbox (see detail/web_transfer.h for who owns what).

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/detail/web_transfer.h"
#include "engine/files.h"
#include "engine/main_inbox.h"
#include "engine/messages.h"

namespace zoka::engine::detail {
namespace {

// The longest the worker sleeps between looks at new or cancelled
// transfers when nothing wakes it; libcurl's own timers cut it shorter.
constexpr int kIdlePollMillis = 1000;
constexpr long kMaxRedirects = 10;
// Only web addresses go to libcurl, and redirects may not lead elsewhere.
constexpr const char* kProtocols = "http,https";

// Set once the worker has stopped at the end of the process, so that a
// request that outlives it (a static, say) does not reach for it again.
std::atomic<bool> workerGone{false};

std::string concat(std::string_view a, std::string_view b) {
    std::string s(a);
    s.append(b);
    return s;
}

void report(const std::shared_ptr<WebTransfer>& t, TransferResult result) {
    mainInbox().post([t, result = std::move(result)]() mutable {
        if (t->owner) t->owner->transferFinished(std::move(result));
    });
}

void reportProgress(const std::shared_ptr<WebTransfer>& t) {
    if (t->progressPosted.exchange(true)) return;
    mainInbox().post([t] {
        t->progressPosted.store(false);
        if (t->owner) t->owner->transferProgressed();
    });
}

// A body to a file goes through an atomic writer; a failure there ends the
// transfer with that failure's text.
std::string storeBody(const WebTransfer& t, std::vector<std::uint8_t>& body) {
    if (!t.targetFile) return {};
    try {
        writeFileAtomically(*t.targetFile, body);
    } catch (const FileError& e) {
        return e.what();
    }
    body.clear();
    return {};
}

// One transfer under way in libcurl; worker thread only.
struct Running {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    std::unique_ptr<AtomicFileWriter> file;
    std::string fileError;
    char curlError[CURL_ERROR_SIZE] = {};

    ~Running() {
        if (easy) curl_easy_cleanup(easy);
    }
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<Running*>(user);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data),
                                              size * count);
    if (!r->file) {
        r->body.insert(r->body.end(), bytes.begin(), bytes.end());
        return bytes.size();
    }
    try {
        r->file->write(bytes);
        return bytes.size();
    } catch (const FileError& e) {
        r->fileError = e.what();
        return 0;  // libcurl ends the transfer with a write error
    }
}

int onProgress(void* user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t) {
    auto* r = static_cast<Running*>(user);
    WebTransfer& t = *r->transfer;
    if (t.cancelled.load()) return 1;  // libcurl ends the transfer at once
    const auto now = static_cast<std::uint64_t>(received);
    t.expected.store(static_cast<std::uint64_t>(expected));
    if (t.received.exchange(now) != now) reportProgress(r->transfer);
    return 0;
}

// The error text of a finished libcurl transfer; empty when it succeeded.
std::string errorOf(const Running& r, CURLcode code, long status) {
    if (code == CURLE_OK) {
        if (status >= 400) return concat(msg::kWebHttpStatus, std::to_string(status));
        return {};
    }
    if (code == CURLE_OPERATION_TIMEDOUT) return std::string(msg::kWebTimedOut);
    if (code == CURLE_WRITE_ERROR && !r.fileError.empty()) return r.fileError;
    return concat(msg::kWebFailed, r.curlError[0] ? r.curlError : curl_easy_strerror(code));
}

class WebWorker {
public:
    WebWorker() {
        // Made first, so that it is destroyed after the worker has stopped.
        mainInbox();
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { run(); });
    }
    ~WebWorker() {
        workerGone.store(true);
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& [easy, r] : running_) curl_multi_remove_handle(multi_, easy);
        running_.clear();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    void submit(std::shared_ptr<WebTransfer> t) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(t));
        }
        curl_multi_wakeup(multi_);
    }
    void wake() { curl_multi_wakeup(multi_); }

private:
    void run() {
        for (;;) {
            std::vector<std::shared_ptr<WebTransfer>> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                fresh.swap(incoming_);
            }
            for (auto& t : fresh) begin(std::move(t));
            int active = 0;
            curl_multi_perform(multi_, &active);
            collectFinished();
            dropCancelled();
            curl_multi_poll(multi_, nullptr, 0, kIdlePollMillis, nullptr);
        }
    }

    void begin(std::shared_ptr<WebTransfer> t) {
        if (t->cancelled.load()) return;
        if (!t->refusal.empty()) {
            report(t, {t->refusal, 0, {}});
            return;
        }
        if (t->localSource) {
            readLocal(t);
            return;
        }
        auto r = std::make_unique<Running>();
        r->transfer = std::move(t);
        if (r->transfer->targetFile) {
            try {
                r->file = std::make_unique<AtomicFileWriter>(*r->transfer->targetFile);
            } catch (const FileError& e) {
                report(r->transfer, {e.what(), 0, {}});
                return;
            }
        }
        r->easy = curl_easy_init();
        configure(*r);
        curl_multi_add_handle(multi_, r->easy);
        running_.emplace(r->easy, std::move(r));
    }

    static void configure(Running& r) {
        const WebTransfer& t = *r.transfer;
        CURL* e = r.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeout.count()));
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.curlError);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &r);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
        if (t.formBody) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.formBody->size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t.formBody->c_str());
        }
    }

    static void readLocal(const std::shared_ptr<WebTransfer>& t) {
        TransferResult result;
        try {
            result.body = readFile(*t->localSource);
        } catch (const FileError& e) {
            report(t, {e.what(), 0, {}});
            return;
        }
        t->received.store(result.body.size());
        t->expected.store(result.body.size());
        result.error = storeBody(*t, result.body);
        report(t, std::move(result));
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            const auto it = running_.find(m->easy_handle);
            if (it == running_.end()) continue;
            finish(*it->second, m->data.result);
            curl_multi_remove_handle(multi_, m->easy_handle);
            running_.erase(it);
        }
    }

    static void finish(Running& r, CURLcode code) {
        if (r.transfer->cancelled.load()) return;
        long status = 0;
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
        TransferResult result{errorOf(r, code, status), status, std::move(r.body)};
        if (r.file && result.error.empty()) {
            try {
                r.file->commit();
            } catch (const FileError& e) {
                result.error = e.what();
            }
        }
        r.file.reset();  // an uncommitted download leaves no file behind
        report(r.transfer, std::move(result));
    }

    void dropCancelled() {
        for (auto it = running_.begin(); it != running_.end();) {
            if (!it->second->transfer->cancelled.load()) {
                ++it;
                continue;
            }
            curl_multi_remove_handle(multi_, it->first);
            it = running_.erase(it);
        }
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> incoming_;  // under mutex_
    bool stopping_ = false;                               // under mutex_
    std::map<CURL*, std::unique_ptr<Running>> running_;   // worker thread only
};

WebWorker& worker() {
    static WebWorker w;
    return w;
}

}  // namespace

void submitTransfer(std::shared_ptr<WebTransfer> transfer) {
    if (!workerGone.load()) worker().submit(std::move(transfer));
}

void cancelTransfer(WebTransfer& transfer) {
    transfer.cancelled.store(true);
    if (!workerGone.load()) worker().wake();
}

}  // namespace zoka::engine::detail
