#include "server/http/http_server.hpp"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/read_size.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <limits>
#include <optional>
#include <set>

#include "engine/log/log.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/router.hpp"

namespace server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class HttpSession;

namespace {
std::string_view View(beast::string_view s) { return {s.data(), s.size()}; }

bool Trusted(const asio::ip::address& a, const std::vector<asio::ip::address>& trusted) {
    // An IPv4 peer on a dual-stack socket shows as ::ffff:a.b.c.d.
    const asio::ip::address plain = a.is_v6() && a.to_v6().is_v4_mapped()
                                        ? asio::ip::address(asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()))
                                        : a;
    return std::find(trusted.begin(), trusted.end(), plain) != trusted.end() ||
           std::find(trusted.begin(), trusted.end(), a) != trusted.end();
}

// Tells of failed accepts (out of descriptors, say) at most once a second, with how many failed since the line
// before, and once more when accepting works again.
class AcceptFailureLog {
public:
    void Failed(const std::string& reason, std::chrono::steady_clock::time_point now) {
        ++sinceLine_;
        ++sinceAccepted_;
        if (sinceAccepted_ == 1) {
            engine::Log::Warning("Accepting a connection failed: {}; accepting pauses between tries", reason);
        } else if (now - lastLine_ >= std::chrono::seconds(1)) {
            engine::Log::Warning("Accepting a connection failed: {}; {} tries refused in the last {:.1f} s", reason,
                                 sinceLine_, std::chrono::duration<double>(now - lastLine_).count());
        } else {
            return;
        }
        lastLine_ = now;
        sinceLine_ = 0;
    }
    void Accepted() {
        if (sinceAccepted_ == 0) return;
        engine::Log::Info("Accepting connections again after {} refused tries", sinceAccepted_);
        sinceAccepted_ = 0;
        sinceLine_ = 0;
    }

private:
    int64_t sinceLine_ = 0;
    int64_t sinceAccepted_ = 0;
    std::chrono::steady_clock::time_point lastLine_{};
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

std::string ClientAddress(const asio::ip::address& peer, std::string_view forwardedFor,
                          const std::vector<asio::ip::address>& trustedProxies) {
    asio::ip::address client = peer;
    if (!Trusted(client, trustedProxies)) return client.to_string();
    // From the nearest hop back: each trusted proxy vouches for the address before it.
    std::string_view rest = forwardedFor;
    while (!rest.empty()) {
        const std::size_t comma = rest.rfind(',');
        const std::string_view entry = Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        beast::error_code ec;
        const asio::ip::address hop = asio::ip::make_address(std::string(entry), ec);
        if (ec) break;
        client = hop;
        if (!Trusted(client, trustedProxies)) break;
    }
    return client.to_string();
}

struct HttpServer::Shared {
    Shared(std::vector<asio::io_context*> contexts, Router& r)
        : contexts(std::move(contexts)),
          connections(std::make_unique<std::atomic<int>[]>(this->contexts.size())),
          router(r),
          acceptor(asio::make_strand(*this->contexts.front())),
          acceptPause(acceptor.get_executor()) {}
    std::vector<asio::io_context*> contexts;
    // Connections served by each context. One handed to an upgrade handler stays counted: its new owner goes on
    // serving it on the same context.
    std::unique_ptr<std::atomic<int>[]> connections;
    // The context of the next connection; only touched by the accept loop.
    std::size_t nextContext = 0;
    Router& router;
    tcp::acceptor acceptor;
    // After a failed accept the loop waits this long before it tries again (doubling up to a bound while the
    // failures last): a listener out of descriptors stays readable, and trying at once would spin. On the
    // acceptor's strand only, like the failures' log.
    asio::steady_timer acceptPause;
    std::chrono::milliseconds nextPause{0};
    AcceptFailureLog acceptFailures;
    std::mutex mutex;
    std::map<std::string, UpgradeHandler, std::less<>> upgrades;
    std::set<std::weak_ptr<HttpSession>, std::owner_less<std::weak_ptr<HttpSession>>> sessions;
    std::atomic<bool> stopped{false};
    // No connection is taken any more; each open one closes once it has answered the request it is reading.
    std::atomic<bool> draining{false};
    // Requests read and not answered yet.
    std::atomic<int> inFlight{0};
    // Open connections not handed to an upgrade handler.
    std::atomic<int> plainOpen{0};
    // Told when the last request in flight is answered and when a connection closes.
    std::mutex answeredMutex;
    std::condition_variable answered;
    void Notify() {
        std::lock_guard lock(answeredMutex);
        answered.notify_all();
    }
    std::chrono::seconds idleTimeout{60};
    std::vector<asio::ip::address> trustedProxies;
    PageHandler pages;
    bool pagesOnly = false;
    std::function<void(const AnsweredRequest&)> onAnswered;
    // One per context, each used on its own context's thread only.
    std::vector<std::unique_ptr<asio::steady_timer>> tickers;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket&& socket, std::shared_ptr<HttpServer::Shared> shared, std::size_t context)
        : stream_(std::move(socket)), shared_(std::move(shared)), context_(context) {
        ++shared_->connections[context_];
        ++shared_->plainOpen;
    }
    ~HttpSession() {
        if (!upgraded_) {
            --shared_->connections[context_];
            if (--shared_->plainOpen == 0 && shared_->draining) shared_->Notify();
        }
        EndRequest();
    }

    void Start() {
        beast::error_code ec;
        auto remote = stream_.socket().remote_endpoint(ec);
        if (!ec) {
            peer_ = remote.address();
            clientAddress_ = peer_.to_string();
        }
        // Requests are read without waiting (ReadNow), once the socket has something.
        stream_.socket().non_blocking(true, ec);
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); });
    }

    // Closes the connection unless it is reading or answering a request (the listener is draining); done runs on
    // the connection's strand once that is decided.
    void CloseIfIdle(std::function<void()> done) {
        asio::post(stream_.get_executor(), [self = shared_from_this(), done = std::move(done)] {
            if (!self->upgraded_ && !self->inRequest_ && self->buffer_.size() == 0) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                self->stream_.socket().close(ignored);
            }
            done();
        });
    }

    void Close() {
        if (upgraded_) return;
        asio::post(stream_.get_executor(), [self = shared_from_this()] {
            beast::error_code ec;
            self->stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
            self->stream_.close();
        });
    }

private:
    void Read() {
        // A connection keeps no room for a large request once that has been read either.
        if (buffer_.size() == 0 && buffer_.capacity() > kKeptReadBytes) buffer_.shrink_to_fit();
        parser_.emplace();
        parser_->body_limit(protocol::kMaxRequestBytes);
        parser_->header_limit(static_cast<std::uint32_t>(protocol::kMaxHeaderBytes));
        deadline_.store((std::chrono::steady_clock::now() + shared_->idleTimeout).time_since_epoch().count(),
                        std::memory_order_relaxed);
        if (buffer_.size() > 0) return ReadNow();
        WaitForRequest();
    }

    // The request is read once the socket has some of it. A read (unlike a wait for readiness, which registers the
    // socket with the reactor anew each time) waits on the registration made once for the connection, and after a
    // read that emptied the socket it goes straight to waiting: a request costs no system call of its own before it
    // arrives. No timer per request either: the context's ticker closes a connection past its deadline.
    void WaitForRequest() {
        const std::size_t room = beast::read_size(buffer_, kReadBytes);
        if (room == 0) return ReadNow();  // the buffer is full: the parser tells what is wrong
        stream_.socket().async_read_some(buffer_.prepare(room),
                                         [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                             self->buffer_.commit(n);
                                             // At the end of the stream the parser tells a whole request from a
                                             // cut one (the socket answers the end again).
                                             if (ec && ec != asio::error::eof) {
                                                 return self->OnRead(self->Expired() ? beast::error::timeout : ec);
                                             }
                                             self->ReadNow();
                                         });
    }

    // Parses what was read, and reads on while the socket holds more of the request; waits again while it is not
    // whole.
    void ReadNow() {
        beast::error_code ec;
        http::read(stream_.socket(), buffer_, *parser_, ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) return WaitForRequest();
        deadline_.store(kNoDeadline, std::memory_order_relaxed);
        OnRead(ec);
    }

    bool Expired() const {
        const auto deadline = deadline_.load(std::memory_order_relaxed);
        return deadline != kNoDeadline && std::chrono::steady_clock::now().time_since_epoch().count() >= deadline;
    }

public:
    // Closes the connection when a request has been awaited past the idle time (on the ticker of its context).
    void CloseIfExpired() {
        if (!Expired()) return;
        asio::post(stream_.get_executor(), [self = shared_from_this()] {
            if (!self->Expired() || self->upgraded_) return;
            beast::error_code ignored;
            self->stream_.socket().close(ignored);
        });
    }
    std::size_t context() const { return context_; }

private:
    void OnRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
            ec == asio::error::connection_reset || ec == asio::error::eof) {
            return Shutdown();
        }
        if (ec == http::error::body_limit) {
            return Refuse(protocol::status::kPayloadTooLarge, protocol::error::kRequestTooLarge,
                          "the request body is too large");
        }
        if (ec == http::error::header_limit) {
            return Refuse(protocol::status::kPayloadTooLarge, protocol::error::kRequestTooLarge,
                          "the request header is too large");
        }
        if (ec) {
            return Refuse(protocol::status::kBadRequest, protocol::error::kMalformedJson, "malformed HTTP request");
        }
        HttpRequest request = parser_->release();
        parser_.reset();
        started_ = std::chrono::steady_clock::now();
        method_.assign(View(request.method_string()));
        target_.assign(View(request.target()));
        if (!shared_->trustedProxies.empty()) {
            // Behind a balancer each request may come from another client, so its address is read anew.
            std::string forwarded;
            for (auto [it, end] = request.equal_range("X-Forwarded-For"); it != end; ++it) {
                if (!forwarded.empty()) forwarded += ',';
                forwarded += View(it->value());
            }
            clientAddress_ = ClientAddress(peer_, forwarded, shared_->trustedProxies);
        }

        if (beast::websocket::is_upgrade(request)) {
            std::string_view target = View(request.target());
            UpgradeHandler handler;
            {
                std::lock_guard lock(shared_->mutex);
                auto it = shared_->upgrades.find(target.substr(0, target.find('?')));
                if (it != shared_->upgrades.end()) handler = it->second;
            }
            if (!handler) {
                keepAlive_ = false;
                return Send(protocol::Answer::Error(protocol::status::kNotFound, protocol::error::kUnknownOperation,
                                                    "no such upgrade path"),
                            request.version());
            }
            stream_.expires_never();
            beast::error_code ignored;
            stream_.socket().non_blocking(false, ignored);
            upgraded_ = true;
            --shared_->plainOpen;
            // Its line in the access log is written as it is handed over: the handshake's answer is the handler's.
            status_ = static_cast<int>(http::status::switching_protocols);
            Answered();
            handler(std::move(stream_), std::move(request));
            return;
        }

        // From here on the request is answered whatever happens meanwhile, a drain of the listener included.
        inRequest_ = true;
        ++shared_->inFlight;
        keepAlive_ = request.keep_alive();
        unsigned version = request.version();
        if (shared_->pages && (request.method() == http::verb::get || request.method() == http::verb::head)) {
            const std::string_view path = std::string_view(target_).substr(0, target_.find('?'));
            if (auto page = shared_->pages(path)) {
                if (request.method() == http::verb::head) page->body.clear();
                return Write(page->status, page->contentType, std::move(page->body), version, std::nullopt);
            }
        }
        if (shared_->pagesOnly) {
            return Send(protocol::Answer::Error(protocol::status::kNotFound, protocol::error::kUnknownOperation,
                                                "no such path"),
                        version);
        }
        // The answer may come from another thread (password checks run on a pool of their own); it is sent from
        // this connection's strand, and the next request is read only after it. A context that serves other
        // connections too does not wait for a commit.
        const auto waiting = shared_->connections[context_] > 1 ? Router::Waiting::Elsewhere : Router::Waiting::Alone;
        shared_->router.Handle(
            View(request.method_string()), View(request.target()), View(request[http::field::authorization]),
            request.body(), clientAddress_,
            [self = shared_from_this(), version](protocol::Answer answer) {
                asio::dispatch(self->stream_.get_executor(), [self, version, answer = std::move(answer)]() mutable {
                    self->Send(std::move(answer), version);
                });
            },
            View(request[boost::beast::string_view(protocol::kIdempotencyKeyHeader.data(),
                                                   protocol::kIdempotencyKeyHeader.size())]),
            waiting);
    }

    void Refuse(int status, std::string_view code, std::string_view message) {
        // The rest of the request was not read, so the connection cannot be reused; what the client still sends
        // is read and dropped for a moment so that it gets to read the refusal.
        // Its access log line names what of the request line was read.
        if (parser_) {
            method_.assign(View(parser_->get().method_string()));
            target_.assign(View(parser_->get().target()));
        }
        keepAlive_ = false;
        drain_ = true;
        Send(protocol::Answer::Error(status, code, message), 11);
    }

    // The answer's head is written here rather than by a serializer: it has the same few fields every time, and
    // head and body leave in one write.
    void Send(protocol::Answer answer, unsigned version) {
        std::optional<int64_t> retryAfter;
        if (auto retry = answer.body.find("retryAfter"); retry != answer.body.end() && retry->is_number_integer()) {
            retryAfter = retry->get<int64_t>();
        }
        const int status = answer.status;
        Write(status, "application/json", answer.text.empty() ? answer.BodyText() : std::move(answer.text), version,
              retryAfter);
    }

    void Write(int status, std::string_view contentType, std::string body, unsigned version,
               std::optional<int64_t> retryAfter) {
        body_ = std::move(body);
        status_ = status;
        if (shared_->draining) keepAlive_ = false;
        head_.assign(version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ");
        head_ += std::to_string(status);
        head_ += ' ';
        head_ += View(http::obsolete_reason(static_cast<http::status>(status)));
        head_ += "\r\nContent-Type: ";
        head_ += contentType;
        head_ += "\r\n";
        if (retryAfter) {
            head_ += "Retry-After: ";
            head_ += std::to_string(*retryAfter);
            head_ += "\r\n";
        }
        if (version == 10 && keepAlive_) head_ += "Connection: keep-alive\r\n";
        if (version != 10 && !keepAlive_) head_ += "Connection: close\r\n";
        head_ += "Content-Length: ";
        head_ += std::to_string(body_.size());
        head_ += "\r\n\r\n";
        // Most answers fit the socket's send buffer: they leave at once from here and the connection goes straight
        // on to its next request, without a queued completion and the reactor's pass for it. Only what does not
        // fit waits for the socket through the event loop.
        beast::error_code ec;
        const std::size_t sent = SendNow(ec);
        if (ec || sent == head_.size() + body_.size()) return AfterWrite(ec);
        stream_.expires_after(shared_->idleTimeout);
        const std::array<asio::const_buffer, 2> rest{asio::buffer(head_) + std::min(sent, head_.size()),
                                                     asio::buffer(body_) + (sent - std::min(sent, head_.size()))};
        asio::async_write(stream_, rest,
                          [self = shared_from_this()](beast::error_code wec, std::size_t) { self->AfterWrite(wec); });
    }

    // Sends what of head and body the socket takes without waiting; answers the bytes sent (0 when it takes none).
    std::size_t SendNow(beast::error_code& ec) {
        std::array<iovec, 2> parts{iovec{head_.data(), head_.size()}, iovec{body_.data(), body_.size()}};
        msghdr message{};
        message.msg_iov = parts.data();
        message.msg_iovlen = body_.empty() ? 1 : 2;
        for (;;) {
            const ssize_t n = ::sendmsg(stream_.socket().native_handle(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) ec = beast::error_code(errno, beast::system_category());
            return 0;
        }
    }

    void AfterWrite(beast::error_code ec) {
        if (!ec) Answered();
        EndRequest();
        // A connection keeps no answer between requests: hundreds of idle connections would otherwise each hold
        // their largest answer.
        std::string().swap(body_);
        if (!ec && drain_) return Drain();
        // An answer that told the client the connection stays (written before the drain began) keeps it: the
        // client may be sending its next request on it now, to be answered with "Connection: close".
        if (ec || !keepAlive_ || shared_->stopped) return Shutdown();
        Read();
    }

    void EndRequest() {
        if (!inRequest_) return;
        inRequest_ = false;
        if (shared_->inFlight.fetch_sub(1) == 1) shared_->Notify();
    }

    void Answered() {
        if (!shared_->onAnswered) return;
        const std::string_view path = std::string_view(target_).substr(0, target_.find('?'));
        AnsweredRequest answered;
        answered.method = method_;
        answered.target = target_;
        if (path.substr(0, protocol::kApiPrefix.size()) == protocol::kApiPrefix) {
            answered.operation = path.substr(protocol::kApiPrefix.size());
        }
        answered.clientAddress = clientAddress_;
        answered.status = status_;
        answered.bytes = body_.size();
        answered.elapsed = started_ == std::chrono::steady_clock::time_point()
                               ? std::chrono::nanoseconds::zero()
                               : std::chrono::steady_clock::now() - started_;
        shared_->onAnswered(answered);
        started_ = {};
        method_.clear();
        target_.clear();
    }

    void Drain() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(std::chrono::seconds(2));
        DrainMore();
    }

    void DrainMore() {
        stream_.async_read_some(asio::buffer(scratch_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kMaxDrainBytes) {
                                        beast::error_code ignored;
                                        self->stream_.socket().close(ignored);
                                        return;
                                    }
                                    self->DrainMore();
                                });
    }

    void Shutdown() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    beast::tcp_stream stream_;
    asio::ip::address peer_;
    std::string clientAddress_;
    beast::flat_buffer buffer_;
    std::shared_ptr<HttpServer::Shared> shared_;
    // The index of the context that serves the connection.
    std::size_t context_;
    std::optional<http::request_parser<http::string_body>> parser_;
    // The answer being written.
    std::string head_;
    std::string body_;
    int status_ = 0;
    // The request being answered, for what is told of it once answered (a refused request has no start).
    std::chrono::steady_clock::time_point started_{};
    std::string method_;
    std::string target_;
    bool keepAlive_ = true;
    // A request has been read and its answer has not gone out yet.
    bool inRequest_ = false;
    bool drain_ = false;
    static constexpr std::size_t kMaxDrainBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kKeptReadBytes = 16 * 1024;
    // The most one read takes from the socket.
    static constexpr std::size_t kReadBytes = 64 * 1024;
    std::size_t drained_ = 0;
    // When the request being awaited is late (steady clock ticks), or none.
    static constexpr std::chrono::steady_clock::rep kNoDeadline =
        std::numeric_limits<std::chrono::steady_clock::rep>::max();
    std::atomic<std::chrono::steady_clock::rep> deadline_{kNoDeadline};
    std::array<char, 16 * 1024> scratch_{};
    std::atomic<bool> upgraded_{false};
};

namespace {
void AcceptLoop(std::shared_ptr<HttpServer::Shared> shared);
void Tick(const std::weak_ptr<HttpServer::Shared>& weak, std::size_t index);
}  // namespace

HttpServer::HttpServer(std::vector<asio::io_context*> contexts, Router& router)
    : shared_(std::make_shared<Shared>(std::move(contexts), router)) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::RequestsInFlight() const { return shared_->inFlight.load(); }

bool HttpServer::Draining() const { return shared_->draining.load(); }

int HttpServer::OpenConnections() const {
    int open = 0;
    for (std::size_t i = 0; i < shared_->contexts.size(); ++i) open += shared_->connections[i].load();
    return open;
}

uint16_t HttpServer::Listen(const std::string& address, uint16_t port) {
    shared_->idleTimeout = idleTimeout;
    shared_->trustedProxies = trustedProxies;
    shared_->pages = pages;
    shared_->pagesOnly = pagesOnly;
    shared_->onAnswered = onAnswered;
    tcp::endpoint endpoint(asio::ip::make_address(address), port);
    auto& acceptor = shared_->acceptor;
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    uint16_t bound = acceptor.local_endpoint().port();
    AcceptLoop(shared_);
    // Every context keeps a timer that fires each second: it closes its connections that waited for a request past
    // the idle time, and, always earlier than any other deadline, it keeps one set for an answer that waits for the
    // socket from moving the context's earliest timer, which would cost a system call to re-arm the kernel timer.
    for (std::size_t i = 0; i < shared_->contexts.size(); ++i) {
        shared_->tickers.push_back(std::make_unique<asio::steady_timer>(*shared_->contexts[i]));
        asio::post(*shared_->contexts[i], [weak = std::weak_ptr(shared_), i] { Tick(weak, i); });
    }
    return bound;
}

void HttpServer::SetUpgradeHandler(const std::string& path, UpgradeHandler handler) {
    std::lock_guard lock(shared_->mutex);
    shared_->upgrades[path] = std::move(handler);
}

namespace {
void Tick(const std::weak_ptr<HttpServer::Shared>& weak, std::size_t index) {
    auto shared = weak.lock();
    if (!shared || shared->stopped) return;
    {
        std::lock_guard lock(shared->mutex);
        for (const auto& weak_session : shared->sessions) {
            if (auto session = weak_session.lock(); session && session->context() == index) session->CloseIfExpired();
        }
    }
    auto& ticker = *shared->tickers[index];
    ticker.expires_after(std::chrono::seconds(1));
    ticker.async_wait([weak, index](beast::error_code ec) {
        if (!ec) Tick(weak, index);
    });
}

void AcceptLoop(std::shared_ptr<HttpServer::Shared> shared) {
    auto& acceptor = shared->acceptor;
    const std::size_t index = shared->nextContext++ % shared->contexts.size();
    asio::io_context& context = *shared->contexts[index];
    acceptor.async_accept(asio::make_strand(context), [shared, index](beast::error_code ec, tcp::socket socket) {
        if (shared->stopped || shared->draining) return;
        if (!ec) {
            shared->nextPause = std::chrono::milliseconds::zero();
            shared->acceptFailures.Accepted();
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            auto session = std::make_shared<HttpSession>(std::move(socket), shared, index);
            {
                std::lock_guard lock(shared->mutex);
                for (auto it = shared->sessions.begin(); it != shared->sessions.end();) {
                    it = it->expired() ? shared->sessions.erase(it) : std::next(it);
                }
                shared->sessions.insert(session);
            }
            session->Start();
        } else if (ec == asio::error::operation_aborted) {
            return;
        } else {
            // Out of descriptors the pending connections wait in the kernel's queue until some are free again.
            shared->acceptFailures.Failed(ec.message(), std::chrono::steady_clock::now());
            constexpr std::chrono::milliseconds kFirstPause{10}, kLongestPause{250};
            shared->nextPause = shared->nextPause == std::chrono::milliseconds::zero()
                                    ? kFirstPause
                                    : std::min(shared->nextPause * 2, kLongestPause);
            shared->acceptPause.expires_after(shared->nextPause);
            shared->acceptPause.async_wait([shared](beast::error_code waited) {
                if (!waited && !shared->stopped && !shared->draining) AcceptLoop(shared);
            });
            return;
        }
        AcceptLoop(shared);
    });
}
}  // namespace

namespace {
// Counts down the connections still to be dealt with; waited for up to a deadline (a connection's thread may be
// held by a call that waits for a dependency).
struct Countdown {
    explicit Countdown(std::size_t n) : left(n) {}
    void Done() {
        std::lock_guard lock(mutex);
        if (--left == 0) zero.notify_all();
    }
    bool WaitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        return zero.wait_until(lock, deadline, [this] { return left == 0; });
    }
    std::mutex mutex;
    std::condition_variable zero;
    std::size_t left;
};
}  // namespace

void HttpServer::Drain(std::chrono::steady_clock::time_point deadline) {
    if (shared_->stopped || shared_->draining.exchange(true)) return;
    // Closed on its strand, where the accept loop runs; without running contexts (never listened) at once.
    auto close = [shared = shared_] {
        beast::error_code ec;
        shared->acceptor.close(ec);
        shared->acceptPause.cancel();
    };
    if (shared_->tickers.empty()) {
        close();
        return;
    }
    auto closed = std::make_shared<Countdown>(1);
    asio::post(shared_->acceptor.get_executor(), [closed, close] {
        close();
        closed->Done();
    });
    closed->WaitUntil(deadline);
}

bool HttpServer::CloseIdle(std::chrono::steady_clock::time_point deadline) {
    std::vector<std::shared_ptr<HttpSession>> open;
    {
        std::lock_guard lock(shared_->mutex);
        for (auto& weak : shared_->sessions) {
            if (auto session = weak.lock()) open.push_back(std::move(session));
        }
    }
    // Each idle connection is closed on its own strand before the drain goes on: a stop right after would halt
    // the contexts with the closings still queued, and the idle connections would stay open and unanswered.
    auto left = std::make_shared<Countdown>(open.size());
    for (auto& session : open) session->CloseIfIdle([left] { left->Done(); });
    return open.empty() || left->WaitUntil(deadline);
}

bool HttpServer::WaitForAnswers(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(shared_->answeredMutex);
    return shared_->answered.wait_until(lock, deadline, [this] { return shared_->inFlight.load() == 0; });
}

bool HttpServer::WaitForClosed(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(shared_->answeredMutex);
    return shared_->answered.wait_until(
        lock, deadline, [this] { return shared_->inFlight.load() == 0 && shared_->plainOpen.load() == 0; });
}

void HttpServer::Stop() {
    if (shared_->stopped.exchange(true)) return;
    asio::post(shared_->acceptor.get_executor(), [shared = shared_] {
        beast::error_code ec;
        shared->acceptor.close(ec);
        shared->acceptPause.cancel();
    });
    for (std::size_t i = 0; i < shared_->tickers.size(); ++i) {
        asio::post(*shared_->contexts[i], [shared = shared_, i] { shared->tickers[i]->cancel(); });
    }
    std::lock_guard lock(shared_->mutex);
    for (auto& weak : shared_->sessions) {
        if (auto session = weak.lock()) session->Close();
    }
    shared_->sessions.clear();
}

}  // namespace server
