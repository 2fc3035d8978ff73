#include "platform/backend/http_connection.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <charconv>

#include "protocol/operations.hpp"

namespace platform {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

std::optional<ServiceAddress> ServiceAddress::Parse(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
    url.remove_prefix(scheme.size());
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    auto colon = url.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view portText = url.substr(colon + 1);
    unsigned port = 0;
    auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || ptr != portText.data() + portText.size() || port == 0 || port > 65535) {
        return std::nullopt;
    }
    ServiceAddress a;
    a.host = std::string(url.substr(0, colon));
    a.port = static_cast<uint16_t>(port);
    if (a.host.find('/') != std::string::npos) return std::nullopt;
    return a;
}

HttpConnection::HttpConnection(ServiceAddress address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

HttpConnection::~HttpConnection() { Close(); }

void HttpConnection::Close() {
    if (stream_) {
        beast::error_code ec;
        stream_->socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_->close();
        stream_.reset();
    }
}

std::optional<HttpReply> HttpConnection::Post(const std::string& path, const std::string& body,
                                              const std::string& token, std::string& error) {
    bool retryable = false;
    bool reused = stream_.has_value();
    auto reply = Attempt(path, body, token, error, retryable);
    // A kept connection the service closed while idle fails before any answer: try once on a fresh one.
    if (!reply && reused && retryable) reply = Attempt(path, body, token, error, retryable);
    return reply;
}

std::optional<HttpReply> HttpConnection::Attempt(const std::string& path, const std::string& body,
                                                 const std::string& token, std::string& error, bool& retryable) {
    retryable = false;
    beast::error_code result;
    bool connected = stream_.has_value();
    if (!stream_) stream_.emplace(io_);

    http::request<http::string_body> request(http::verb::post, path, 11);
    request.set(http::field::host, address_.host);
    request.set(http::field::content_type, "application/json");
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
    request.keep_alive(true);
    request.body() = body;
    request.prepare_payload();

    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(protocol::kMaxAnswerBytes);
    bool sentAny = false;
    bool gotAny = false;

    auto onRead = [&](beast::error_code ec, std::size_t) {
        result = ec;
        gotAny = !ec;
    };
    auto onWrite = [&](beast::error_code ec, std::size_t) {
        if (ec) {
            result = ec;
            return;
        }
        sentAny = true;
        http::async_read(*stream_, buffer, parser, onRead);
    };
    auto send = [&] { http::async_write(*stream_, request, onWrite); };

    io_.restart();
    if (!connected) {
        tcp::resolver resolver(io_);
        beast::error_code ec;
        auto endpoints = resolver.resolve(address_.host, std::to_string(address_.port), ec);
        if (ec) {
            error = "cannot resolve " + address_.host + ": " + ec.message();
            Close();
            return std::nullopt;
        }
        stream_->async_connect(endpoints, [&](beast::error_code cec, const tcp::endpoint&) {
            if (cec) {
                result = cec;
                return;
            }
            beast::error_code ignored;
            stream_->socket().set_option(tcp::no_delay(true), ignored);
            send();
        });
    } else {
        send();
    }
    // The whole attempt shares one deadline, kept by the wait itself rather than by a timer per operation (which
    // would cost timer system calls on every request).
    io_.run_for(timeout_);
    if (!io_.stopped()) {
        // Still waiting at the deadline: closing the socket aborts what is pending, then those handlers run.
        beast::error_code ignored;
        stream_->socket().close(ignored);
        io_.run();
        result = beast::error::timeout;
        gotAny = false;
    }

    if (result || !gotAny) {
        error = result ? result.message() : "no answer";
        // Nothing was answered: safe to retry on a new connection when the old one was reused.
        retryable = connected && result != beast::error::timeout;
        (void)sentAny;
        Close();
        return std::nullopt;
    }
    auto response = parser.release();
    HttpReply reply{static_cast<int>(response.result_int()), std::move(response.body())};
    if (!response.keep_alive()) Close();
    return reply;
}

}  // namespace platform
