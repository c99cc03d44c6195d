#pragma once
// A cpp-httplib server on a free port of 127.0.0.1, serving from its own
// thread, for tests of web requests. Programs that use it link cpp-httplib.

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace zoka::test {

class LocalServer {
public:
    LocalServer() {
        // One request per connection, so that stopping waits for no idle connection.
        http.set_keep_alive_max_count(1);
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        // A stop before the loop runs would be lost and leave it accepting forever.
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        http.stop();
        thread_.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    httplib::Server http;

private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace zoka::test
