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

    std::chrono::seconds idleTimeout{60};
    // Peers whose X-Forwarded-For header is believed (balancers in front of the service); set before Listen.
    std::vector<boost::asio::ip::address> trustedProxies;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace server
