#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Router;

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
// Receives a WebSocket upgrade request together with its connection; the handler owns both from then on
// (typically: websocket::stream over the tcp_stream, then async_accept(request)).
using UpgradeHandler = std::function<void(boost::beast::tcp_stream&& stream, HttpRequest&& request)>;

// HTTP/1.1 listener: reads requests (size-limited), answers through the router, keeps connections alive, and
// hands WebSocket upgrade requests for registered paths to their handler.
// The address a request comes from: the peer's, or, when the peer is a trusted proxy, the last address in the
// X-Forwarded-For chain (`forwardedFor`, the headers' values joined by commas in order) that is not a trusted proxy
// itself. An entry that is not an address ends the walk at the proxy that wrote it, so a client behind a trusted
// proxy can never choose its own address.
std::string ClientAddress(const boost::asio::ip::address& peer, std::string_view forwardedFor,
                          const std::vector<boost::asio::ip::address>& trustedProxies);

// What the listener tells of each answered request (for the metrics and the access log). The views are valid
// during the call only.
struct AnsweredRequest {
    std::string_view method;
    std::string_view target;
    // The operation called ("" for a path that names none).
    std::string_view operation;
    std::string_view clientAddress;
    int status = 0;
    std::size_t bytes = 0;
    std::chrono::nanoseconds elapsed{0};
};

// A plain page answered to GET, beside the operations (health, readiness, metrics).
struct Page {
    int status = 200;
    std::string contentType;
    std::string body;
};
// The page at a path, or nothing when there is none there.
using PageHandler = std::function<std::optional<Page>(std::string_view path)>;

class HttpServer {
public:
    // Connections are spread over the contexts in turn; the listener runs on the first.
    HttpServer(std::vector<boost::asio::io_context*> contexts, Router& router);
    ~HttpServer();

    // Binds and starts accepting; answers the bound port (useful with port 0).
    uint16_t Listen(const std::string& address, uint16_t port);
    void SetUpgradeHandler(const std::string& path, UpgradeHandler handler);
    // Stops accepting and closes every open HTTP connection.
    void Stop();
    // Stops accepting (returns once the listener is closed, or at `deadline`). Open connections stay: each request
    // read from now on is still answered, with `Connection: close`, and its connection closed after the answer.
    // Called from a thread that is not one of the listener's.
    void Drain(std::chrono::steady_clock::time_point deadline);
    // Closes the connections that wait for a request; returns once each is closed, or at `deadline`.
    bool CloseIdle(std::chrono::steady_clock::time_point deadline);
    // Waits until every request read so far has been answered, or until `deadline`; answers whether all were.
    bool WaitForAnswers(std::chrono::steady_clock::time_point deadline);
    // Waits until every request is answered and every connection but the upgraded ones closed, or until
    // `deadline`; answers whether they were.
    bool WaitForClosed(std::chrono::steady_clock::time_point deadline);
    bool Draining() const;

    std::chrono::seconds idleTimeout{60};
    // Peers whose X-Forwarded-For header is believed (balancers in front of the service); set before Listen.
    std::vector<boost::asio::ip::address> trustedProxies;
    // Set before Listen: pages served to GET, and whether nothing else is served (a listener for operators' tools).
    PageHandler pages;
    bool pagesOnly = false;
    // Called on the connection's thread after each answer went out (set before Listen).
    std::function<void(const AnsweredRequest&)> onAnswered;

    // HTTP connections open now (realtime sockets among them).
    int OpenConnections() const;
    // Requests read and not answered yet.
    int RequestsInFlight() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace server
