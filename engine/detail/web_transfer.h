#pragma once
// What a web request (engine/web_request.h) and the web worker share.
//
// A request makes one WebTransfer when it is sent and hands it to the
// worker thread. The fields above the line are fixed before that and only
// read afterwards. The worker reports through the main-thread inbox: tasks
// that hold the transfer and call its owner, which only the main thread
// reads or writes (a request that is disposed of or destroyed sets it to none, so a late report
// finds nobody to tell). Cancelling sets the flag and wakes the worker,
// which then drops the transfer without a report.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zoka::engine::detail {

// What the worker reports when a transfer ends.
struct TransferResult {
    std::string error;               // UTF-8; empty when it succeeded
    long status = 0;                 // the HTTP status; 0 for a local file or when none came
    std::vector<std::uint8_t> body;  // empty when the body went to a file
};

// The main-thread side of a transfer: the request that made it.
class TransferOwner {
public:
    virtual void transferProgressed() = 0;
    virtual void transferFinished(TransferResult result) = 0;

protected:
    ~TransferOwner() = default;
};

struct WebTransfer {
    std::string url;                                   // http or https; empty for a local file
    std::optional<std::filesystem::path> localSource;  // file:// and packaged files
    std::optional<std::string> formBody;               // a POST when set
    std::chrono::milliseconds timeout{0};              // 0: no limit
    std::optional<std::filesystem::path> targetFile;   // the body goes there when set
    std::string refusal;  // when set, the worker reports it as the error at once
    // ---- Fixed above, shared below. ----
    std::atomic<bool> cancelled{false};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> expected{0};  // 0 while the length is unknown
    // Set while a progress report waits in the inbox, so reports coalesce.
    std::atomic<bool> progressPosted{false};
    // ---- Main thread only. ----
    TransferOwner* owner = nullptr;
};

// Hands a transfer to the process-wide worker, starting it on first use.
void submitTransfer(std::shared_ptr<WebTransfer> transfer);
// Marks a transfer cancelled and wakes the worker to drop it.
void cancelTransfer(WebTransfer& transfer);

}  // namespace zoka::engine::detail
