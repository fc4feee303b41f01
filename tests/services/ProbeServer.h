/*
 * Serves probe answers from its own thread on a port the system picks and counts the requests, so
 * a test can aim the probe at Url and watch hits.
 */
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace services_tests {

// 127.0.0.1 only. /status/N answers with N; /slow holds its answer until the server goes away.
class ProbeServer {
public:
    ProbeServer() {
        server.Get(R"(/status/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            ++hits;
            response.status = std::stoi(request.matches[1]);
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            std::unique_lock lock(mutex);
            released.wait_for(lock, std::chrono::seconds(5), [this] { return release; });
            response.status = 204;
        });
        // One request per connection, so no idle connection is kept open after its answer.
        server.set_keep_alive_max_count(1);
        // Binding before the thread starts makes the port known to Url; the loop below waits until
        // the server is running.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ProbeServer() {
        {
            // Frees a held slow answer first; otherwise the join could wait out its 5 s.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        thread.join();
    }
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // Atomic because handlers count on server threads while the test reads.
    std::atomic<int> hits{0};

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

} // namespace services_tests
