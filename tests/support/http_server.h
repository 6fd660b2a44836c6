/*
 * Answers HTTP requests over loopback sockets from a table of canned routes. The constructor
 * binds, listens and starts an accept thread, which polls the listener and gives each connection
 * to a worker running serve(). A worker reads one request head, counts the hit, copies the
 * matching route, writes the reply and closes. Routes, hit counts and the worker list share one
 * mutex, while every wait loop watches an atomic stop flag. A route has to be set before its
 * request arrives, because the lookup happens once per request.
 */
#pragma once
// A small HTTP server for tests, on 127.0.0.1 and a port the system picks.
// Each path answers as its route says: a status and a body, a body with no
// announced length, a redirect, or no answer at all until the server stops.
// Unknown paths get a 404. Every connection has a thread of its own, so a
// hanging answer never holds up the next request.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class HttpTestServer {
public:
    // serve() builds its 404 by position from these fields, so changing their order changes that
    // answer.
    struct Route {
        enum class Mode { Normal, NoLength, NeverAnswer, Redirect };
        int status = 200;
        std::string body;
        Mode mode = Mode::Normal;
        std::string location;  // for redirects
        int delayMs = 0;       // wait this long before answering
    };

    HttpTestServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) return;
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, and getsockname reads the choice back. If a
        // step fails, port_ stays 0, no thread starts and ok() is false.
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            ::close(listener_);
            listener_ = -1;
            return;
        }
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~HttpTestServer() { stop(); }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool ok() const { return port_ != 0; }
    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    void route(const std::string& path, Route r) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(r);
    }
    // Hits are counted before any delay, so a request still hanging is included. A path not yet
    // asked for gives 0.
    int hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return hits_[path];
    }

    // Stops listening and ends every connection; later requests are refused.
    void stop() {
        // The destructor calls this again after an explicit stop; the exchange lets just the first
        // call through.
        if (stopping_.exchange(true)) return;
        // With the acceptor joined first, no worker can be added after the swap below.
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            workers.swap(workers_);
        }
        // Joined without the lock, since a worker may still need mutex_ in serve() and would
        // otherwise deadlock with this thread.
        for (auto& t : workers) t.join();
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
    }

private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Waits for readable data in short slices so a stop is seen quickly.
    bool waitReadable(int fd) {
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            const int n = ::poll(&p, 1, 20);
            if (n > 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

    static void sendAll(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; a SIGPIPE would by
            // default end the whole test process. One send may take just part of the data, hence
            // the loop.
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the client hung up (a refused body, say)
            sent += static_cast<size_t>(n);
        }
    }

    void serve(int fd) {
        std::string head;
        char buf[4096];
        // The whole head is searched each time, so a blank line split between two reads is still
        // found.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            if (!waitReadable(fd)) break;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        std::string path;
        const size_t sp1 = head.find(' ');
        const size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
        // "GET /a HTTP/1.1" has spaces at 3 and 6, which gives "/a". Route keys therefore need the
        // leading slash.
        if (sp2 != std::string::npos) path = head.substr(sp1 + 1, sp2 - sp1 - 1);

        Route r;
        bool known = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++hits_[path];
            auto it = routes_.find(path);
            if (it != routes_.end()) {
                // A copy, so the lock is free during the delay and the sending.
                r = it->second;
                known = true;
            }
        }
        if (!known) r = Route{404, "<html>not here</html>", Route::Mode::Normal, "", 0};

        for (int waited = 0; waited < r.delayMs && !stopping_; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (r.mode == Route::Mode::NeverAnswer) {
            while (!stopping_) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) break;  // client gave up
            }
        } else {
            std::string out = "HTTP/1.1 " + std::to_string(r.status) + (r.status == 200 ? " OK" : " Other") + "\r\n";
            out += "Connection: close\r\n";
            if (r.mode == Route::Mode::Redirect) out += "Location: " + r.location + "\r\n";
            // Without a length, the client learns where the body ends from the connection closing.
            if (r.mode != Route::Mode::NoLength) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
            out += "\r\n";
            sendAll(fd, out);
            sendAll(fd, r.body);
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> hits_;
};

} // namespace testsupport
