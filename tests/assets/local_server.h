#pragma once
// A cpp-httplib server on a free port of 127.0.0.1, serving from its own
// thread and logging the paths it was asked for, and a loop that runs
// frames until a condition holds (web replies arrive on later frames).

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"

namespace zoka::test {

class LocalServer {
public:
    LocalServer() {
        // One request per connection, so that stopping waits for no idle connection.
        http.set_keep_alive_max_count(1);
        http.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            std::lock_guard lock(mutex_);
            requests_.push_back(req.path);
        });
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // A stop before the loop runs would be lost and leave it accepting forever.
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        http.stop();
        thread_.join();
    }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    // The paths answered so far, in order.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t count(const std::string& path) const {
        std::size_t n = 0;
        for (const std::string& p : requests()) n += p == path;
        return n;
    }

    httplib::Server http;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    int port_ = 0;
    std::thread thread_;
};

// A gate that server handlers wait at until the test opens it.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    bool wait(std::chrono::seconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, limit, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Runs frames of 20 ms until `done` holds; false when it did not within the limit.
inline bool runUntil(engine::Engine& engine, const std::function<bool()>& done,
                     std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.runFrames(1, 0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace zoka::test
