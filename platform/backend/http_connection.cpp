#include "platform/backend/http_connection.hpp"

#include <sched.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/throw_exception.hpp>
#include <cerrno>
#include <charconv>
#include <thread>

#include "platform/backend/client_tls.hpp"
#include "protocol/operations.hpp"

namespace platform {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

std::optional<ServiceAddress> ServiceAddress::Parse(std::string_view url) {
    constexpr std::string_view plain = "http://";
    constexpr std::string_view secure = "https://";
    ServiceAddress a;
    if (url.substr(0, plain.size()) == plain) {
        url.remove_prefix(plain.size());
    } else if (url.substr(0, secure.size()) == secure) {
        url.remove_prefix(secure.size());
        a.tls = true;
    } else {
        return std::nullopt;
    }
    while (!url.empty() && url.back() == '/') url.remove_suffix(1);
    unsigned port = a.tls ? 443 : 80;
    std::string_view host = url;
    if (auto colon = url.rfind(':');
        colon != std::string_view::npos && url.find(']', colon) == std::string_view::npos) {
        std::string_view portText = url.substr(colon + 1);
        auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc() || ptr != portText.data() + portText.size() || port == 0 || port > 65535) {
            return std::nullopt;
        }
        host = url.substr(0, colon);
    }
    if (host.empty() || host.find('/') != std::string_view::npos) return std::nullopt;
    a.host = std::string(host);
    a.port = static_cast<uint16_t>(port);
    return a;
}

struct HttpConnection::Tls {
    Tls(asio::io_context& io, std::shared_ptr<asio::ssl::context> c) : context(std::move(c)), stream(io, *context) {}
    std::shared_ptr<asio::ssl::context> context;
    beast::ssl_stream<beast::tcp_stream> stream;
};

HttpConnection::HttpConnection(ServiceAddress address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

HttpConnection::~HttpConnection() { Close(); }

int HttpConnection::Socket() {
    return tls_ ? beast::get_lowest_layer(tls_->stream).socket().native_handle() : stream_->socket().native_handle();
}

void HttpConnection::Close() {
    if (tls_) {
        // No farewell of TLS: the connection is dropped as a plain one is, and the service sees its end.
        beast::error_code ec;
        beast::get_lowest_layer(tls_->stream).socket().shutdown(tcp::socket::shutdown_both, ec);
        beast::get_lowest_layer(tls_->stream).close();
        tls_.reset();
    }
    if (stream_) {
        beast::error_code ec;
        stream_->socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_->close();
        stream_.reset();
    }
}

std::optional<HttpReply> HttpConnection::Post(const std::string& path, const std::string& body,
                                              const std::string& token, std::string& error,
                                              const std::string& idempotencyKey, Resend resend) {
    // A request sent once goes out only on a connection known to be open: one the service closed while idle
    // would fail after the request was written, and it could not be sent again.
    if (resend == Resend::Never && (stream_ || tls_) && ClosedByService()) Close();
    bool lost = false;
    auto reply = Attempt(path, body, token, idempotencyKey, error, lost);
    for (int again = 0; !reply && lost && resend == Resend::Allowed && again < kResends; ++again) {
        reply = Attempt(path, body, token, idempotencyKey, error, lost);
    }
    return reply;
}

bool HttpConnection::ClosedByService() {
    char c = 0;
    const ssize_t n = ::recv(Socket(), &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

namespace {

using Steady = std::chrono::steady_clock;

// How long a read polls before it sleeps (see BlockingSocket::Poll).
constexpr std::chrono::microseconds kAnswerPoll{250};

// The kept socket in blocking mode, read and written with plain system calls: the calling thread polls the socket
// for a moment, then sleeps in the socket itself until the answer is there (no event loop). Each call is bounded
// by the socket's own timeouts, kept at the time left before the attempt's deadline.
class BlockingSocket {
public:
    BlockingSocket(int fd, Steady::time_point deadline, std::chrono::microseconds& armed,
                   std::chrono::microseconds& lastWait)
        : fd_(fd), deadline_(deadline), armed_(armed), lastWait_(lastWait) {}

    template <typename Buffers>
    std::size_t read_some(const Buffers& buffers, beast::error_code& ec) {
        auto first = asio::buffer_sequence_begin(buffers);
        while (first != asio::buffer_sequence_end(buffers) && asio::mutable_buffer(*first).size() == 0) ++first;
        if (first == asio::buffer_sequence_end(buffers)) return 0;
        const asio::mutable_buffer into(*first);
        const auto start = Steady::now();
        if (const ssize_t polled = Poll(into, start); polled >= 0) {
            if (polled == 0) ec = asio::error::eof;
            lastWait_ = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start);
            return static_cast<std::size_t>(polled);
        }
        const std::size_t n = Transfer([&] { return ::recv(fd_, into.data(), into.size(), 0); }, ec);
        if (n == 0 && !ec) ec = asio::error::eof;
        lastWait_ = std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - start);
        return n;
    }
    template <typename Buffers>
    std::size_t read_some(const Buffers& buffers) {
        return OrThrow([&](beast::error_code& ec) { return read_some(buffers, ec); });
    }

    // Sends as much of the buffers as one system call takes (header and body leave together).
    template <typename Buffers>
    std::size_t write_some(const Buffers& buffers, beast::error_code& ec) {
        std::array<iovec, 16> parts{};
        std::size_t count = 0;
        for (auto it = asio::buffer_sequence_begin(buffers);
             it != asio::buffer_sequence_end(buffers) && count < parts.size(); ++it) {
            const asio::const_buffer b(*it);
            if (b.size() == 0) continue;
            parts[count].iov_base = const_cast<void*>(b.data());
            parts[count].iov_len = b.size();
            ++count;
        }
        if (count == 0) return 0;
        msghdr message{};
        message.msg_iov = parts.data();
        message.msg_iovlen = count;
        return Transfer([&] { return ::sendmsg(fd_, &message, MSG_NOSIGNAL); }, ec);
    }
    template <typename Buffers>
    std::size_t write_some(const Buffers& buffers) {
        return OrThrow([&](beast::error_code& ec) { return write_some(buffers, ec); });
    }

private:
    template <typename Call>
    static std::size_t OrThrow(Call call) {
        beast::error_code ec;
        const std::size_t n = call(ec);
        if (ec) BOOST_THROW_EXCEPTION(beast::system_error(ec));
        return n;
    }

    // One receive or send within the deadline, again when a signal cut it short; the socket's timeout running out
    // reads as a timeout.
    template <typename Call>
    std::size_t Transfer(Call call, beast::error_code& ec) {
        for (;;) {
            if (!Arm(ec)) return 0;
            const ssize_t n = call();
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno == EINTR) continue;
            ec = errno == EAGAIN || errno == EWOULDBLOCK ? beast::error_code(beast::error::timeout)
                                                         : beast::error_code(errno, beast::system_category());
            return 0;
        }
    }

    // Polls the socket for a moment before the thread sleeps in it: the answer of a service on this machine
    // mostly comes within that time, and taking it up at once saves the wake-up of a sleeping thread. It polls
    // only while this connection's answers came that fast (the last wait for data was within the poll time), and
    // only one thread of the process polls at a time: callers waiting together for a busy or distant service
    // sleep at once and leave the cores to it. Answers what was read (0 at the end of the stream), or -1 when
    // nothing came (or on an error, which the blocking read then reports).
    ssize_t Poll(const asio::mutable_buffer& into, Steady::time_point start) {
        static const bool worthIt = std::thread::hardware_concurrency() > 1;
        static std::atomic<bool> polling{false};
        if (!worthIt || lastWait_ >= kAnswerPoll || polling.exchange(true, std::memory_order_acquire)) return -1;
        const auto until = std::min(deadline_, start + kAnswerPoll);
        ssize_t n = -1;
        do {
            n = ::recv(fd_, into.data(), into.size(), MSG_DONTWAIT);
            if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) break;
            // Gives the core to whoever waits for it on this one (the service may be among them).
            sched_yield();
        } while (Steady::now() < until);
        polling.store(false, std::memory_order_release);
        return n >= 0 ? n : -1;
    }

    // Sets the socket's timeouts to the time left when they are more than a little off (on a call that takes one
    // read and one write, that is never after the first call on a connection).
    bool Arm(beast::error_code& ec) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline_ - Steady::now());
        if (left.count() <= 0) {
            ec = beast::error::timeout;
            return false;
        }
        if (std::chrono::abs(left - armed_) > std::chrono::milliseconds(5)) {
            timeval t{};
            t.tv_sec = static_cast<time_t>(left.count() / 1'000'000);
            t.tv_usec = static_cast<suseconds_t>(left.count() % 1'000'000);
            if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t) != 0 ||
                ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t) != 0) {
                ec = beast::error_code(errno, beast::system_category());
                return false;
            }
            armed_ = left;
        }
        return true;
    }

    int fd_;
    Steady::time_point deadline_;
    std::chrono::microseconds& armed_;
    std::chrono::microseconds& lastWait_;
};

// True when a text can stand in a header line as it is.
bool FitsHeader(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t') || u == 0x7f;
    });
}

}  // namespace

std::optional<HttpReply> HttpConnection::Attempt(const std::string& path, const std::string& body,
                                                 const std::string& token, const std::string& idempotencyKey,
                                                 std::string& error, bool& lost) {
    lost = false;
    if (!FitsHeader(path) || !FitsHeader(address_.host) || !FitsHeader(token) || !FitsHeader(idempotencyKey)) {
        error = "the request cannot be sent: a header would hold a control character";
        return std::nullopt;
    }
    const auto deadline = Steady::now() + timeout_;
    if (!stream_ && !tls_ && !(address_.tls ? ConnectTls(error, lost) : Connect(error, lost))) {
        Close();
        return std::nullopt;
    }

    // The request's head is written here rather than by a serializer: it has the same few fields every time,
    // and head and body leave in one write.
    head_.assign("POST ");
    head_ += path;
    head_ += " HTTP/1.1\r\nHost: ";
    head_ += address_.host;
    head_ += "\r\nContent-Type: application/json\r\n";
    if (!token.empty()) {
        head_ += "Authorization: Bearer ";
        head_ += token;
        head_ += "\r\n";
    }
    if (!idempotencyKey.empty()) {
        head_ += protocol::kIdempotencyKeyHeader;
        head_ += ": ";
        head_ += idempotencyKey;
        head_ += "\r\n";
    }
    head_ += "Content-Length: ";
    head_ += std::to_string(body.size());
    head_ += "\r\n\r\n";

    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(protocol::kMaxAnswerBytes);
    beast::error_code result;
    const std::array<asio::const_buffer, 2> request{asio::buffer(head_), asio::buffer(body)};
    if (tls_) {
        result = asio::error::would_block;
        beast::get_lowest_layer(tls_->stream).expires_at(deadline);
        asio::async_write(tls_->stream, request, [&](beast::error_code ec, std::size_t) {
            result = ec;
            if (!ec)
                http::async_read(tls_->stream, buffer, parser,
                                 [&](beast::error_code rec, std::size_t) { result = rec; });
        });
        io_.restart();
        io_.run();
    } else {
        BlockingSocket socket(stream_->socket().native_handle(), deadline, armed_, lastWait_);
        asio::write(socket, request, result);
        if (!result) http::read(socket, buffer, parser, result);
    }
    if (result) {
        error = result.message();
        lost = result != beast::error::timeout;
        Close();
        return std::nullopt;
    }
    auto response = parser.release();
    HttpReply reply{static_cast<int>(response.result_int()), std::move(response.body())};
    if (!response.keep_alive()) Close();
    return reply;
}

// Opens the connection and agrees on TLS within the timeout. A certificate the system's store (or the address's
// extra trust) does not vouch for, or one for another name, fails the connection, and is not tried again.
bool HttpConnection::ConnectTls(std::string& error, bool& lost) {
    tcp::resolver resolver(io_);
    beast::error_code result;
    auto endpoints = resolver.resolve(address_.host, std::to_string(address_.port), result);
    if (result) {
        error = "cannot resolve " + address_.host + ": " + result.message();
        return false;
    }
    try {
        tls_ = std::make_unique<Tls>(io_, ClientTlsContext(address_.extraTrust));
    } catch (const boost::system::system_error& e) {
        error = std::string("cannot set up TLS: ") + e.what();
        return false;
    }
    if (!ExpectHost(tls_->stream.native_handle(), address_.host, error)) return false;
    auto& lowest = beast::get_lowest_layer(tls_->stream);
    lowest.expires_after(timeout_);
    result = asio::error::would_block;
    lowest.async_connect(endpoints, [&](beast::error_code ec, const tcp::endpoint&) {
        result = ec;
        if (ec) return;
        beast::error_code ignored;
        lowest.socket().set_option(tcp::no_delay(true), ignored);
        tls_->stream.async_handshake(asio::ssl::stream_base::client, [&](beast::error_code hec) { result = hec; });
    });
    io_.restart();
    io_.run();
    if (result) {
        error = result.category() == asio::error::get_ssl_category() ? "TLS: " + result.message() : result.message();
        lost = result != beast::error::timeout && result.category() != asio::error::get_ssl_category();
        return false;
    }
    return true;
}

// Opens the connection within the timeout (the event loop keeps the deadline), then leaves the socket blocking.
bool HttpConnection::Connect(std::string& error, bool& lost) {
    tcp::resolver resolver(io_);
    beast::error_code ec;
    auto endpoints = resolver.resolve(address_.host, std::to_string(address_.port), ec);
    if (ec) {
        error = "cannot resolve " + address_.host + ": " + ec.message();
        return false;
    }
    stream_.emplace(io_);
    beast::error_code result = asio::error::would_block;
    io_.restart();
    stream_->async_connect(endpoints, [&](beast::error_code cec, const tcp::endpoint&) { result = cec; });
    io_.run_for(timeout_);
    if (!io_.stopped()) {
        // Still connecting at the deadline: closing the socket aborts it, then its handler runs.
        beast::error_code ignored;
        stream_->socket().close(ignored);
        io_.run();
        result = beast::error::timeout;
    }
    if (!result) {
        auto& socket = stream_->socket();
        socket.set_option(tcp::no_delay(true), result);
        if (!result) socket.native_non_blocking(false, result);
    }
    if (result) {
        error = result.message();
        lost = result != beast::error::timeout;
        return false;
    }
    // Not armed yet: the first call sets the socket's timeouts.
    armed_ = std::chrono::microseconds::zero();
    return true;
}

}  // namespace platform
