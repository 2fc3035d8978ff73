#pragma once

// A loopback HTTP proxy between a client and the backend service that can lose answers: a request it is told to
// hit goes to the service, which acts on it, and the answer never reaches the client, whose connection is closed
// instead (as when a network drops after the service committed). It can also cut requests off before they reach
// the service (as when the service is out of reach). Header-only, for integration tests.

#include <sys/socket.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "protocol/operations.hpp"

namespace test_support {

class AnswerDroppingProxy {
public:
    explicit AnswerDroppingProxy(uint16_t servicePort) : servicePort_(servicePort), acceptor_(io_) {
        namespace asio = boost::asio;
        asio::ip::tcp::endpoint at(asio::ip::make_address("127.0.0.1"), 0);
        acceptor_.open(at.protocol());
        acceptor_.bind(at);
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        acceptThread_ = std::thread([this] { AcceptLoop(); });
    }

    ~AnswerDroppingProxy() {
        stopping_ = true;
        ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
        acceptThread_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : openSockets_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : connectionThreads_) t.join();
    }

    AnswerDroppingProxy(const AnswerDroppingProxy&) = delete;
    AnswerDroppingProxy& operator=(const AnswerDroppingProxy&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The next `count` calls of the operation reach the service and their answers are lost.
    void DropNextAnswers(std::string_view operation, int count = 1) {
        std::lock_guard lock(mutex_);
        toDrop_[protocol::PathOf(operation)] += count;
    }
    // The next `count` calls of the operation never reach the service (the client's connection is closed).
    void CutNextRequests(std::string_view operation, int count) {
        std::lock_guard lock(mutex_);
        toCut_[protocol::PathOf(operation)] += count;
    }
    // Calls of the operation that reached the service (resends included).
    int Forwarded(std::string_view operation) const {
        std::lock_guard lock(mutex_);
        auto it = forwarded_.find(protocol::PathOf(operation));
        return it == forwarded_.end() ? 0 : it->second;
    }
    int Dropped() const { return dropped_; }

private:
    void AcceptLoop() {
        for (;;) {
            boost::system::error_code ec;
            auto socket = std::make_shared<boost::asio::ip::tcp::socket>(io_);
            acceptor_.accept(*socket, ec);
            if (ec || stopping_) return;
            std::lock_guard lock(mutex_);
            openSockets_.push_back(socket->native_handle());
            connectionThreads_.emplace_back([this, socket] { Serve(*socket); });
        }
    }

    // Passes the client's requests one at a time over a connection of its own to the service.
    void Serve(boost::asio::ip::tcp::socket& client) {
        namespace asio = boost::asio;
        namespace http = boost::beast::http;
        asio::io_context io;
        asio::ip::tcp::socket service(io);
        boost::system::error_code ec;
        service.connect({asio::ip::make_address("127.0.0.1"), servicePort_}, ec);
        if (ec) return Finish(client, service);
        {
            std::lock_guard lock(mutex_);
            openSockets_.push_back(service.native_handle());
        }
        boost::beast::flat_buffer fromClient;
        boost::beast::flat_buffer fromService;
        while (!stopping_) {
            http::request<http::string_body> request;
            http::read(client, fromClient, request, ec);
            if (ec) break;
            const std::string path(request.target());
            {
                std::lock_guard lock(mutex_);
                auto it = toCut_.find(path);
                if (it != toCut_.end() && it->second > 0) {
                    --it->second;
                    break;
                }
            }
            http::write(service, request, ec);
            if (ec) break;
            http::response<http::string_body> response;
            http::read(service, fromService, response, ec);
            if (ec) break;
            bool drop = false;
            {
                std::lock_guard lock(mutex_);
                ++forwarded_[path];
                auto it = toDrop_.find(path);
                if (it != toDrop_.end() && it->second > 0) {
                    --it->second;
                    drop = true;
                }
            }
            if (drop) {
                ++dropped_;
                break;
            }
            http::write(client, response, ec);
            if (ec || !response.keep_alive()) break;
        }
        Finish(client, service);
    }

    void Finish(boost::asio::ip::tcp::socket& client, boost::asio::ip::tcp::socket& service) {
        std::lock_guard lock(mutex_);
        boost::system::error_code ignored;
        for (auto* s : {&client, &service}) {
            if (!s->is_open()) continue;
            std::erase(openSockets_, s->native_handle());
            s->shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
            s->close(ignored);
        }
    }

    uint16_t servicePort_;
    uint16_t port_ = 0;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> dropped_{0};
    mutable std::mutex mutex_;
    std::map<std::string, int> toDrop_;
    std::map<std::string, int> toCut_;
    std::map<std::string, int> forwarded_;
    std::vector<int> openSockets_;
    std::thread acceptThread_;
    std::vector<std::thread> connectionThreads_;
};

}  // namespace test_support
