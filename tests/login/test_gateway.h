#pragma once
// A test gateway: a local server on 127.0.0.1 with scripted routes (a reply
// with a status, after a delay, or cut short of its declared length; patch
// files of an exact length), logging the query of every request it gets.

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/local_server.h"

namespace zoka::test {

class TestGateway {
public:
    struct Reply {
        std::string body;
        int status = 200;
        std::chrono::milliseconds delay{0};
        // Above the body's length: the reply declares this length and ends early.
        std::size_t declaredLength = 0;
    };

    void route(const std::string& path, Reply reply) {
        server_.http.Get(path, [this, reply](const httplib::Request& req, httplib::Response& res) {
            record(req);
            if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
            res.status = reply.status;
            if (reply.declaredLength <= reply.body.size()) {
                res.set_content(reply.body, "text/xml");
                return;
            }
            res.set_content_provider(
                reply.declaredLength, "application/octet-stream",
                [body = reply.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    if (offset >= body.size()) return false;  // cut short
                    return sink.write(body.data() + offset, body.size() - offset);
                });
        });
    }
    // A patch file of `length` bytes ('a', 'b', ... repeating).
    void patch(const std::string& path, std::size_t length) { route(path, {patchBytes(length)}); }
    static std::string patchBytes(std::size_t length) {
        std::string s(length, 'a');
        for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char>('a' + i % 26);
        return s;
    }

    std::string url(const std::string& path) const { return server_.url(path); }

    // Every request's path and query parameters, in the order they came.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<httplib::Params> queries() const {
        std::lock_guard lock(mutex_);
        return queries_;
    }

private:
    void record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        requests_.push_back(req.path);
        queries_.push_back(req.params);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<httplib::Params> queries_;
    LocalServer server_;  // last: its stop joins the handlers before the log goes
};

}  // namespace zoka::test
