// Network layer on loopback: a 1 MiB PNG downloaded through WebRequest and decoded into a
// texture (request, worker thread, main-thread queue, header check, SDL_image decode, flip); and
// how long Shutdown takes with three transfers in flight (its budget is 100 ms).
//
// The server is a few lines of plain sockets (one thread a connection, "Connection: close"):
//   /picture.png  the PNG      /hold  headers, then nothing until the client goes away
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <stb/stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/Picture.h"
#include "platform/net/WebRequest.h"

namespace {

using namespace std::chrono_literals;

// A small server runs in this process, and both benchmarks send it requests through WebRequest.
// One thread accepts and hands each connection to a thread of its own, while the benchmark thread
// drains the main-thread queue until the condition it waits for holds. The server's threads poll
// with a short timeout and look at a shared stop flag, which is how the destructor ends them. The
// download benchmark times the whole path to a decoded texture; the shutdown benchmark times only
// the Shutdown call.
class BenchServer {
public:
    explicit BenchServer(std::string picture) : picture_(std::move(picture)) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listen_, 16);
        // Binding to port 0 lets the system pick a free port; this reads back which one.
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accepter_ = std::thread([this] { Accept(); });
    }
    ~BenchServer() {
        // The order matters: the flag ends the loops, and joining the accepting thread first means
        // no connection can be added while the list is walked.
        stop_ = true;
        accepter_.join();
        for (auto& t : connections_) t.join();
        close(listen_);
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Counts the held requests answered so far and never goes down, so a caller compares it with
    // an earlier reading.
    std::atomic<int> holding{0};

private:
    // Waits up to 50 ms for `fd` to have something to read.
    static bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 50) > 0;
    }
    void Accept() {
        while (!stop_) {
            if (!Readable(listen_)) continue;
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd >= 0) connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }
    void Serve(int fd) {
        std::string request;
        char buf[4096];
        // The request may arrive in pieces, so it is gathered up to the blank line that ends the
        // headers.
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            if (!Readable(fd)) continue;
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, n);
        }
        if (request.rfind("GET /picture.png ", 0) == 0) {
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: " +
                               std::to_string(picture_.size()) + "\r\n\r\n";
            SendAll(fd, head + picture_);
        } else if (request.rfind("GET /hold ", 0) == 0) {
            // Promises 1,000,000 bytes and sends none, which leaves the client waiting in the
            // middle of a transfer.
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
            ++holding;
            // recv returns 0 once the client closes its end; anything it sends before that is
            // thrown away.
            while (!stop_)
                if (Readable(fd) && recv(fd, buf, sizeof buf, 0) <= 0) break;
        }
        close(fd);
    }
    static void SendAll(int fd, const std::string& s) {
        for (size_t sent = 0; sent < s.size();) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
            // connection into an error return instead of a SIGPIPE that would end the benchmark.
            const ssize_t n = send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += n;
        }
    }

    std::string picture_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread accepter_;
    std::vector<std::thread> connections_;  // touched by the accepting thread only, until joined
};

// 512×512 RGBA noise: a PNG of about 1 MiB that barely compresses.
std::string NoisePng() {
    const int side = 512;
    std::vector<uint8_t> pixels(side * side * 4);
    std::mt19937 rng(7);
    for (auto& p : pixels) p = static_cast<uint8_t>(rng());
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, side, side, 4, pixels.data(), side * 4);
    return out;
}

// No engine runs here, so this loop does the queue's pumping; without it, work posted to the main
// thread would never run.
template <class Pred>
void DrainUntil(Pred done) {
    while (!done()) {
        ty::MainThreadQueue::Drain();
        std::this_thread::yield();
    }
}

void BM_DownloadAndDecode1MiBPng(benchmark::State& state) {
    const std::string png = NoisePng();
    BenchServer server(png);
    ty::net::WebRequest::ReopenForTests();
    for (auto _ : state) {
        auto request = ty::net::WebRequest::Get(server.Url("/picture.png"));
        request->Send();
        DrainUntil([&] { return request->isDone(); });
        std::string error;
        // A failed request is not decoded; it leaves the texture null and takes the same way out
        // as a failed decode.
        auto texture = request->result().ok() ? ty::net::DecodePicture(request->result().body, error) : nullptr;
        if (!texture) {
            state.SkipWithError((request->result().error + error).c_str());
            break;
        }
        benchmark::DoNotOptimize(texture->pixels().data());
    }
    state.counters["png_bytes"] = static_cast<double>(png.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
    ty::net::WebRequest::Shutdown();
    // Runs what is still queued, so it does not spill into the next benchmark.
    ty::MainThreadQueue::Drain();
}
BENCHMARK(BM_DownloadAndDecode1MiBPng)->Unit(benchmark::kMillisecond);

void BM_ShutdownWithThreeTransfersInFlight(benchmark::State& state) {
    BenchServer server("");
    for (auto _ : state) {
        // Each round ends with the layer shut down, so it has to be opened again.
        ty::net::WebRequest::ReopenForTests();
        const int before = server.holding.load();
        for (int i = 0; i < 3; ++i) ty::net::WebRequest::Get(server.Url("/hold"))->Send();
        // Shutdown must find all three transfers under way: if 6 were held before, this waits for
        // 9.
        DrainUntil([&] { return server.holding.load() == before + 3; });
        const auto start = std::chrono::steady_clock::now();
        ty::net::WebRequest::Shutdown();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Outside the measured time, this lets the cancelled transfers finish before the next
        // round starts.
        DrainUntil([] { return ty::net::WebRequest::InFlight() == 0; });
    }
}
BENCHMARK(BM_ShutdownWithThreeTransfersInFlight)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
