#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Where the service is: "http://HOST[:PORT]" or "https://HOST[:PORT]" parsed (port 80 or 443 when left out).
struct ServiceAddress {
    std::string host;
    uint16_t port = 0;
    // https: the connection is TLS, the service's certificate checked against the system's store.
    bool tls = false;
    // PEM certificates trusted beside the system's store: for tests that make an authority of their own, never set
    // by the game.
    std::string extraTrust;
    // Absent when the text is not such a URL.
    static std::optional<ServiceAddress> Parse(std::string_view url);
};

struct HttpReply {
    int status = 0;
    std::string body;
};

// Whether a request may be sent again when its answer did not come: reads and requests with an idempotency key
// may (the service acts once per key); other requests are sent once, since the service may have acted on them.
enum class Resend { Never, Allowed };

// One kept-alive HTTP/1.1 connection (over TLS for an https address), used from a single thread at a time. A call
// reconnects when the kept connection was closed by the service meanwhile. Every call is bounded by a timeout.
class HttpConnection {
public:
    explicit HttpConnection(ServiceAddress address, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~HttpConnection();

    // POST path with the JSON body, an optional bearer token and an optional idempotency key. Absent when the
    // service could not be reached, timed out, or answered with something that is not HTTP (error says which).
    // A resendable request whose answer was lost (the connection failed) is sent again, the same, on a new
    // connection, at most kResends times; a timeout is not resent.
    std::optional<HttpReply> Post(const std::string& path, const std::string& body, const std::string& token,
                                  std::string& error, const std::string& idempotencyKey = {},
                                  Resend resend = Resend::Allowed);
    void Close();
    // The bound of every call from the next one on.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    static constexpr int kResends = 2;

private:
    // `lost`: the connection failed before an answer came (not a timeout): worth another try.
    std::optional<HttpReply> Attempt(const std::string& path, const std::string& body, const std::string& token,
                                     const std::string& idempotencyKey, std::string& error, bool& lost);
    // True when the service closed the kept connection (or sent something unasked) while it was idle.
    bool ClosedByService();
    // `lost` tells a failure that may pass on another try (not a timeout).
    bool Connect(std::string& error, bool& lost);
    // The connection over TLS (https), driven by the event loop within the deadline.
    struct Tls;
    bool ConnectTls(std::string& error, bool& lost);
    int Socket();
    ServiceAddress address_;
    std::chrono::milliseconds timeout_;
    // Connecting only: requests and answers go through the socket in blocking mode.
    boost::asio::io_context io_;
    std::optional<boost::beast::tcp_stream> stream_;
    // The timeouts the socket holds now.
    std::chrono::microseconds armed_{0};
    // How long the last read waited for data (reads poll before they sleep only while this is short).
    std::chrono::microseconds lastWait_{0};
    // The head of the request being sent.
    std::string head_;
    std::unique_ptr<Tls> tls_;
};

}  // namespace platform
