#pragma once
// A real HTTP server on 127.0.0.1 (a free port), with the routes the request tests need:
//   /ok            GET: 200 "hello", the user agent in X-Agent; POST: echoes agent, X-Probe, body
//   /fail          500 "boom"
//   /to/http       302 to OutsideUrl (must never be reached)
//   /to/file       302 to a file URL
//   /chain/N       302 to /chain/N-1 (setting a cookie), /chain/0 answers with the Cookie it got
//   /to/localhost  302 to /headers on the same server named "localhost" (another origin)
//   /headers       the Authorization and X-Probe headers it got
//   /trickle       one byte every 100 ms until the client goes away or the server stops
//   /big           a body of `bigSize` bytes
//   /bytes         `bytes` as the body (set before requesting it)
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace ty::test {

class LoopbackServer {
public:
    static constexpr size_t bigSize = (2u << 20) + 1;

    LoopbackServer() {
        server_.set_keep_alive_timeout(1);
        server_.set_tcp_nodelay(true);
        server_.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Agent", req.get_header_value("User-Agent"));
            res.set_content("hello", "text/plain");
        });
        server_.Post("/ok", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("POST " + req.get_header_value("User-Agent") + " " +
                                req.get_header_value("X-Probe") + " " + req.body,
                            "text/plain");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        server_.Get("/to/http", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(OutsideUrl("/ok"));
        });
        server_.Get("/to/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server_.Get("/to/localhost", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("http://localhost:" + std::to_string(port_) + "/headers");
        });
        server_.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("auth=" + req.get_header_value("Authorization") + " probe=" +
                                req.get_header_value("X-Probe"),
                            "text/plain");
        });
        server_.Get(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int n = std::stoi(req.matches[1]);
            if (n == 0) {
                res.set_content("end cookie=" + req.get_header_value("Cookie"), "text/plain");
                return;
            }
            res.set_header("Set-Cookie", "hop=" + std::to_string(n) + "; Path=/");
            res.set_redirect("/chain/" + std::to_string(n - 1));
        });
        server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            ++trickling;
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                if (stopping_) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return !stopping_ && sink.write("x", 1);
            });
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(bigSize, 'b'), "application/octet-stream");
        });
        server_.Get("/bytes", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            res.set_content(bytes_, "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Plain http to an address that is not loopback, so requests must refuse it; 0.0.0.0 only
    // reaches this machine, so a broken check sends nothing out (and the case fails visibly).
    std::string OutsideUrl(const std::string& path) const {
        return "http://0.0.0.0:" + std::to_string(port_) + path;
    }
    void SetBytes(std::string b) {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes_ = std::move(b);
    }

    // A loopback port nobody listens on (bound, then closed again).
    static int ClosedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        close(fd);
        return ntohs(a.sin_port);
    }

    std::atomic<int> trickling{0};  // /trickle requests received

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::string bytes_;
};

}  // namespace ty::test
