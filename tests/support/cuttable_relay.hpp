#pragma once

// A loopback TCP relay to another port that a test can cut and mend: while cut, the connections through it are
// ended and new ones closed at once, as when the network between one process and a server it uses fails while the
// others still reach it. Header-only, for integration tests.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace test_support {

class CuttableRelay {
public:
    explicit CuttableRelay(uint16_t target) : target_(target) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at = Loopback(0);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener_, 64);
        socklen_t size = sizeof at;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~CuttableRelay() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        ::close(listener_);
        Cut();
        for (auto& t : pumps_) t.join();
    }
    CuttableRelay(const CuttableRelay&) = delete;
    CuttableRelay& operator=(const CuttableRelay&) = delete;

    uint16_t port() const { return port_; }

    // Ends every connection through the relay; new ones are closed at once until Mend.
    void Cut() {
        cut_ = true;
        std::lock_guard lock(mutex_);
        for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    void Mend() { cut_ = false; }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return at;
    }

    void AcceptLoop() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            if (cut_ || stopping_) {
                ::close(client);
                continue;
            }
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in to = Loopback(target_);
            if (::connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
                ::close(server);
                ::close(client);
                continue;
            }
            {
                std::lock_guard lock(mutex_);
                open_.insert(client);
                open_.insert(server);
            }
            pumps_.emplace_back([this, client, server] { Pump(client, server); });
        }
    }

    // Copies both ways until either side ends (or the relay is cut).
    void Pump(int client, int server) {
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        char buffer[16384];
        bool open = true;
        while (open) {
            if (::poll(fds, 2, -1) < 0) break;
            for (int i = 0; i < 2 && open; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
                if (n <= 0 || cut_) {
                    open = false;
                    break;
                }
                ssize_t written = 0;
                while (written < n) {
                    // Never SIGPIPE: the other side may be cut meanwhile.
                    const ssize_t w =
                        ::send(fds[1 - i].fd, buffer + written, static_cast<size_t>(n - written), MSG_NOSIGNAL);
                    if (w <= 0) {
                        open = false;
                        break;
                    }
                    written += w;
                }
            }
        }
        {
            std::lock_guard lock(mutex_);
            open_.erase(client);
            open_.erase(server);
        }
        ::close(client);
        ::close(server);
    }

    uint16_t target_;
    uint16_t port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> cut_{false};
    std::mutex mutex_;
    std::set<int> open_;
    std::thread acceptor_;
    std::vector<std::thread> pumps_;
};

}  // namespace test_support
