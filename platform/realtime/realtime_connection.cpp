/*
 * Runs one WebSocket client on its own io_context thread and hands results back through two locked
 * inboxes or through answer callbacks. Calls from other threads post their work to that thread,
 * which owns the socket, the write queues and the table of pending requests. A connection goes
 * through resolve, TCP connect, optional TLS handshake, WebSocket handshake and a sign-in request;
 * frames queued meanwhile wait until sign-in succeeds. Completion handlers carry the generation
 * number of their connection and do nothing once it has moved on. Errors end in Fail, which clears
 * the connection's state so that a later call can connect afresh.
 */
#include "platform/realtime/realtime_connection.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/log/log.hpp"
#include "platform/backend/client_tls.hpp"

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace rt = protocol::realtime;
using asio::ip::tcp;
using nlohmann::json;

// Handlers capture the raw pointer: the thread that runs them is joined before the Impl goes.
class RealtimeConnection::Impl {
public:
    // The work guard keeps io_.run() from returning while nothing is queued, so the thread
    // survives the time between connections.
    explicit Impl(RealtimeEndpoint endpoint) : endpoint_(std::move(endpoint)), work_(asio::make_work_guard(io_)) {}

    void Run() {
        thread_ = std::thread([self = this] { self->io_.run(); });
    }

    // Fail is posted so that it runs on the network thread, which owns the state it clears. With
    // tell false no Disconnected item is pushed, but pending requests still get their "closed"
    // answer. Because of the join, this must not be called from the network thread itself.
    void Stop() {
        asio::post(io_, [self = this] {
            self->Fail("closed", false);
            self->io_.stop();
        });
        if (thread_.joinable()) thread_.join();
    }

    void Connect() {
        // A quick way out for the usual case. Two callers may both pass it, so StartConnect checks
        // again on the network thread, where the second one finds Connecting and returns.
        if (status_.load() != Status::Disconnected) return;
        // The token is fetched here, on the caller's thread, and travels by value; without a token
        // function an empty one is used.
        std::string token = endpoint_.token ? endpoint_.token() : std::string();
        asio::post(io_, [self = this, token = std::move(token)] { self->StartConnect(token); });
    }

    void Reset() {
        // Raised at once, so completions of the old connection that are already queued are ignored
        // even before Fail runs.
        ++generation_;
        asio::post(io_, [self = this] { self->Fail("reset", true); });
        // Set without waiting for Fail, so a Send straight after Reset passes the check in
        // Connect; its StartConnect is then queued behind the Fail posted above.
        status_ = Status::Disconnected;
    }

    void Send(json frame) {
        // Connecting comes first so that StartConnect is posted ahead of the frame. By the time
        // Queue runs, the status is Connecting and the frame is kept; if the attempt has already
        // failed, Queue drops it.
        Connect();
        auto text = std::make_shared<const std::string>(rt::Serialize(frame));
        asio::post(io_, [self = this, text] { self->Queue(text); });
    }

    void Request(json frame, std::function<void(const rt::Answer&)> done) {
        int64_t id = nextId_++;
        // Ids start over at 1 after the largest allowed one: with a limit of 3 they would run 1,
        // 2, 3, 1. Zero is not given out, as OnFrame reads it as "no id".
        if (nextId_ > rt::kMaxRequestId) nextId_ = 1;
        frame["id"] = id;
        std::string op = frame.value("op", "");
        Connect();
        auto text = std::make_shared<const std::string>(rt::Serialize(frame));
        asio::post(io_, [self = this, text, id, op, done = std::move(done)]() mutable {
            // StartConnect may have failed already, for example while building the TLS context.
            // Nothing would then answer the request, so it is answered here.
            if (self->status_.load() == Status::Disconnected) {
                done(rt::Answer::Error(id, op, rt::code::kDisconnected, "not connected"));
                return;
            }
            // Registered before the frame is queued, so that OnFrame finds the entry when the
            // answer arrives.
            self->pending_[id] = Pending{op, std::move(done)};
            self->Queue(text);
        });
    }

    void Drain(Inbox inbox, std::vector<Item>& out) {
        // Old items are destroyed before the lock is taken, and the swap then gives the inbox the
        // vector's spare capacity, so neither side copies items under the lock.
        out.clear();
        std::lock_guard lock(inboxMutex_);
        auto& box = inbox == Inbox::Chat ? chatInbox_ : presenceInbox_;
        if (!box.empty()) out.swap(box);
    }

    Status status() const { return status_.load(); }
    uint64_t SignInCount() const { return signIns_.load(); }

    std::string AccountId() const {
        std::lock_guard lock(identityMutex_);
        return accountId_;
    }
    std::string Nickname() const {
        std::lock_guard lock(identityMutex_);
        return nickname_;
    }
    void SetObserver(Inbox inbox, std::function<void(const Item&)> observer) {
        std::lock_guard lock(inboxMutex_);
        observers_[inbox == Inbox::Chat ? 0 : 1] = std::move(observer);
    }

    // The observer runs on the pushing thread with inboxMutex_ held, which is why SetObserver
    // waits for a running call. An observer must therefore not call Drain, Defer or SetObserver,
    // since the mutex is not recursive.
    void Push(Inbox inbox, const Item& item) {
        std::lock_guard lock(inboxMutex_);
        if (auto& observer = observers_[inbox == Inbox::Chat ? 0 : 1]) observer(item);
        (inbox == Inbox::Chat ? chatInbox_ : presenceInbox_).push_back(item);
    }

    const RealtimeEndpoint& endpoint() const { return endpoint_; }

private:
    struct Pending {
        std::string op;
        std::function<void(const rt::Answer&)> done;
    };
    using Socket = websocket::stream<beast::tcp_stream>;
    using SecureSocket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

    // Calls fn with the open socket, plain or over TLS; false when there is none.
    template <typename F>
    bool WithSocket(F&& fn) {
        if (wss_) {
            fn(*wss_);
        } else if (ws_) {
            fn(*ws_);
        } else {
            return false;
        }
        return true;
    }

    void StartConnect(const std::string& token) {
        if (status_.load() != Status::Disconnected || connecting_) return;
        connecting_ = true;
        status_ = Status::Connecting;
        // Handlers started below compare this value with the current one. If this attempt is 5 and
        // a Reset makes it 6, a resolve that finishes late sees 5 != 6 and leaves the newer state
        // alone.
        uint64_t g = ++generation_;
        if (endpoint_.tls) {
            try {
                // Built on the first TLS connection and kept for later ones.
                if (!tlsContext_) tlsContext_ = ClientTlsContext(endpoint_.extraTrust);
            } catch (const boost::system::system_error& e) {
                return Fail(std::string("TLS: ") + e.what(), true);
            }
            wss_ = std::make_unique<SecureSocket>(io_, *tlsContext_);
            std::string error;
            // Applied to the new TLS handle before any handshake starts; a refusal ends the
            // attempt.
            if (!ExpectHost(wss_->next_layer().native_handle(), endpoint_.host, error)) return Fail(error, true);
        } else {
            ws_ = std::make_unique<Socket>(io_);
        }
        resolver_ = std::make_unique<tcp::resolver>(io_);
        auto self = this;
        resolver_->async_resolve(endpoint_.host, std::to_string(endpoint_.port),
                                 [self, g, token](beast::error_code ec, tcp::resolver::results_type results) {
                                     if (g != self->generation_) return;
                                     if (ec) return self->Fail("resolve: " + ec.message(), true);
                                     self->WithSocket([&](auto& ws) {
                                         // One deadline of ten seconds covers the TCP connect and
                                         // the TLS handshake together, as it is not renewed in
                                         // between. Name resolution comes before it and is not
                                         // counted.
                                         beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
                                         beast::get_lowest_layer(ws).async_connect(
                                             results, [self, g, token](beast::error_code ec2, const tcp::endpoint&) {
                                                 if (g != self->generation_) return;
                                                 if (ec2) return self->Fail("connect: " + ec2.message(), true);
                                                 if (!self->wss_) return self->Handshake(g, token);
                                                 // Over TLS the service's certificate is checked before the socket's
                                                 // own handshake.
                                                 self->wss_->next_layer().async_handshake(
                                                     asio::ssl::stream_base::client,
                                                     [self, g, token](beast::error_code ec3) {
                                                         if (g != self->generation_) return;
                                                         if (ec3) return self->Fail("TLS: " + ec3.message(), true);
                                                         self->Handshake(g, token);
                                                     });
                                             });
                                     });
                                 });
    }

    void Handshake(uint64_t g, const std::string& token) {
        WithSocket([&](auto& ws) {
            // The deadline of the connect stage would otherwise cut off the open socket; from here
            // the WebSocket stream's own timeouts, set below, take over.
            beast::get_lowest_layer(ws).expires_never();
            // Frames are small and each should go out at once.
            beast::error_code ignored;
            beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
            ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
            // A larger incoming message makes the read fail, which drops the connection.
            ws.read_message_max(rt::kMaxFrameBytes * 8);
            ws.text(true);
            auto self = this;
            std::string host = endpoint_.host + ":" + std::to_string(endpoint_.port);
            ws.async_handshake(host, endpoint_.path, [self, g, token](beast::error_code ec) {
                if (g != self->generation_) return;
                if (ec) return self->Fail("handshake: " + ec.message(), true);
                self->connecting_ = false;
                // Reading starts before the sign-in is sent, so the read that receives its answer
                // is already under way. The status stays Connecting until that answer arrives.
                self->Read(g);
                int64_t id = self->nextId_++;
                // Sign-in is an ordinary pending request, matched by id in OnFrame, but it is
                // written directly: through Queue it would land in waiting_, which is released
                // only by its own answer.
                self->pending_[id] = Pending{std::string(rt::op::kAuth),
                                             [self, g](const rt::Answer& answer) { self->OnSignedIn(g, answer); }};
                self->writes_.push_front(
                    std::make_shared<const std::string>(rt::Serialize(rt::AuthRequest{token}.ToJson(id))));
                if (!self->writing_) self->Write(g);
            });
        });
    }

    void OnSignedIn(uint64_t g, const rt::Answer& answer) {
        // Fail also answers the pending sign-in, after raising the generation; this check keeps
        // that answer from calling Fail a second time.
        if (g != generation_) return;
        if (!answer.ok) {
            engine::Log::Warning("Realtime sign-in refused: {}", answer.message);
            return Fail("sign-in refused: " + answer.message, true);
        }
        {
            std::lock_guard lock(identityMutex_);
            accountId_ = answer.result.value("accountId", "");
            nickname_ = answer.result.value("nickname", "");
        }
        // The identity and the count are set before the status, so a thread that sees Ready can
        // already read both.
        ++signIns_;
        status_ = Status::Ready;
        for (auto& text : waiting_) writes_.push_back(std::move(text));
        waiting_.clear();
        // The answer can arrive before the completion of the sign-in's write has run. In that case
        // writing_ is still true, and that completion goes on with the frames added here.
        if (!writing_ && !writes_.empty()) Write(g);
        Item item;
        item.kind = Item::Kind::Connected;
        Push(Inbox::Chat, item);
        Push(Inbox::Presence, item);
    }

    void Queue(std::shared_ptr<const std::string> text) {
        Status s = status_.load();
        if (s == Status::Disconnected) return;
        // Held apart from writes_ so that nothing goes out ahead of the sign-in.
        if (s == Status::Connecting) {
            waiting_.push_back(std::move(text));
            return;
        }
        writes_.push_back(std::move(text));
        if (!writing_) Write(generation_);
    }

    // The stream allows one write at a time, so writing_ guards the start and each completion
    // starts the next. The handler holds the text, which keeps the bytes alive even if Fail clears
    // the queue meanwhile.
    void Write(uint64_t g) {
        if (writes_.empty()) return;
        auto text = writes_.front();
        writing_ = WithSocket([&](auto& ws) {
            ws.async_write(asio::buffer(*text), [self = this, g, text](beast::error_code ec, std::size_t) {
                // After Fail the queue is empty or belongs to a newer connection, so a late
                // completion must not reach pop_front.
                if (g != self->generation_) return;
                self->writing_ = false;
                if (ec) return self->Fail("write: " + ec.message(), true);
                self->writes_.pop_front();
                if (!self->writes_.empty()) self->Write(g);
            });
        });
    }

    void Read(uint64_t g) {
        WithSocket([&](auto& ws) {
            ws.async_read(buffer_, [self = this, g](beast::error_code ec, std::size_t) {
                if (g != self->generation_) return;
                if (ec) return self->Fail("read: " + ec.message(), true);
                std::string text = beast::buffers_to_string(self->buffer_.data());
                self->buffer_.consume(self->buffer_.size());
                self->OnFrame(text);
                // Handling the frame may have ended the connection, as a refused sign-in does; a
                // new read is started only if it is still the same one.
                if (g == self->generation_) self->Read(g);
            });
        });
    }

    void OnFrame(const std::string& text) {
        std::string error;
        auto frame = rt::ParseFrame(text, error);
        if (!frame) {
            engine::Log::Warning("Realtime frame dropped: {}", error);
            return;
        }
        if (frame->op == rt::op::kAnswer) {
            auto answer = rt::Answer::FromJson(*frame, error);
            if (!answer) {
                engine::Log::Warning("Realtime answer dropped: {}", error);
                return;
            }
            // An answer without an id, or with one that nobody waits for, falls through and is
            // delivered as an inbox item.
            auto it = frame->id != 0 ? pending_.find(frame->id) : pending_.end();
            if (it != pending_.end()) {
                // The entry is removed before the callback runs, so the callback finds the table
                // already up to date and cannot be reached again through this id.
                auto done = std::move(it->second.done);
                pending_.erase(it);
                done(*answer);
                return;
            }
        }
        Item item;
        item.frame = std::move(*frame);
        std::string op = item.frame.op;
        // An unclaimed answer is sorted by the operation it answers, so one whose "for" starts
        // with "p_" goes to presence and others go to chat.
        if (op == rt::op::kAnswer) op = item.frame.body.value("for", "");
        Push(op.rfind("p_", 0) == 0 ? Inbox::Presence : Inbox::Chat, item);
    }

    // Ends the current connection or attempt; network thread only. The generation is raised before
    // anything else changes, so handlers aborted by the close below see themselves as outdated.
    void Fail(const std::string& reason, bool tell) {
        // True from the moment StartConnect creates a socket, so an attempt that fails before
        // signing in is also reported as Disconnected.
        bool wasUp = ws_ != nullptr || wss_ != nullptr;
        ++generation_;
        status_ = Status::Disconnected;
        connecting_ = false;
        writing_ = false;
        WithSocket([](auto& ws) {
            beast::error_code ec;
            beast::get_lowest_layer(ws).socket().close(ec);
        });
        // The socket's handlers still hold references to it until they run with "aborted".
        if (ws_) retired_.push_back(std::shared_ptr<Socket>(std::move(ws_)));
        if (wss_) retired_.push_back(std::shared_ptr<SecureSocket>(std::move(wss_)));
        // Keeps the eight most recent closed sockets; a ninth pushes out the oldest. The
        // shared_ptr<void> still destroys each one as its real type.
        if (retired_.size() > 8) retired_.pop_front();
        resolver_.reset();
        buffer_.consume(buffer_.size());
        writes_.clear();
        waiting_.clear();
        // Moved out first, so the loop walks a private copy whatever the callbacks do. The status
        // is already Disconnected, so a callback that sends a new request starts a new connection.
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& [id, p] : pending) p.done(rt::Answer::Error(id, p.op, rt::code::kDisconnected, reason));
        {
            std::lock_guard lock(identityMutex_);
            accountId_.clear();
            nickname_.clear();
        }
        if (tell && wasUp) {
            Item item;
            item.kind = Item::Kind::Disconnected;
            item.reason = reason;
            Push(Inbox::Chat, item);
            Push(Inbox::Presence, item);
        }
    }

    RealtimeEndpoint endpoint_;
    // Declared before the work guard, sockets and resolver that are built on it, so it is
    // destroyed after them.
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;

    std::atomic<Status> status_{Status::Disconnected};
    // Changed by StartConnect and Fail on the network thread and by Reset on the caller's, hence
    // atomic.
    std::atomic<uint64_t> generation_{0};
    std::atomic<int64_t> nextId_{1};
    std::atomic<uint64_t> signIns_{0};

    // Network thread only.
    std::unique_ptr<Socket> ws_;
    std::unique_ptr<SecureSocket> wss_;
    std::shared_ptr<asio::ssl::context> tlsContext_;
    std::deque<std::shared_ptr<void>> retired_;
    std::unique_ptr<tcp::resolver> resolver_;
    beast::flat_buffer buffer_;
    // The front entry stays here while it is being written and is removed on completion.
    std::deque<std::shared_ptr<const std::string>> writes_;
    std::deque<std::shared_ptr<const std::string>> waiting_;
    std::map<int64_t, Pending> pending_;
    bool writing_ = false;
    bool connecting_ = false;

    mutable std::mutex identityMutex_;
    std::string accountId_;
    std::string nickname_;

    std::mutex inboxMutex_;
    // Index 0 is chat and 1 is presence; guarded by inboxMutex_, like the two inboxes.
    std::function<void(const Item&)> observers_[2];
    std::vector<Item> chatInbox_;
    std::vector<Item> presenceInbox_;
};

RealtimeConnection::RealtimeConnection(RealtimeEndpoint endpoint) : impl_(std::make_unique<Impl>(std::move(endpoint))) {
    // The thread starts only after Impl is fully built, so it cannot see half-made members.
    impl_->Run();
}

RealtimeConnection::~RealtimeConnection() { impl_->Stop(); }

void RealtimeConnection::Connect() { impl_->Connect(); }
void RealtimeConnection::Reset() { impl_->Reset(); }
RealtimeConnection::Status RealtimeConnection::status() const { return impl_->status(); }
uint64_t RealtimeConnection::SignInCount() const { return impl_->SignInCount(); }
void RealtimeConnection::Send(json frame) { impl_->Send(std::move(frame)); }

void RealtimeConnection::Request(json frame, std::function<void(const rt::Answer&)> done) {
    impl_->Request(std::move(frame), std::move(done));
}

std::future<rt::Answer> RealtimeConnection::Request(json frame) {
    // Shared because std::function needs a copyable callable and a promise can only be moved. It
    // also lets a late answer be stored after the caller has given up on the future.
    auto promise = std::make_shared<std::promise<rt::Answer>>();
    auto future = promise->get_future();
    impl_->Request(std::move(frame), [promise](const rt::Answer& answer) { promise->set_value(answer); });
    return future;
}

// Blocks the caller, so it must not be used on the network thread: the answer is read there, and
// the wait would run to the timeout.
rt::Answer RealtimeConnection::Call(json frame) {
    std::string op = frame.value("op", "");
    auto future = Request(std::move(frame));
    if (future.wait_for(impl_->endpoint().requestTimeout) != std::future_status::ready) {
        // The id is 0 because the real one is chosen inside Impl. The request stays pending, and
        // an answer that comes later goes into the promise unread.
        return rt::Answer::Error(0, op, rt::code::kDisconnected, "no answer in time");
    }
    return future.get();
}

void RealtimeConnection::Drain(Inbox inbox, std::vector<Item>& out) { impl_->Drain(inbox, out); }
std::string RealtimeConnection::AccountId() const { return impl_->AccountId(); }
std::string RealtimeConnection::Nickname() const { return impl_->Nickname(); }
void RealtimeConnection::SetObserver(Inbox inbox, std::function<void(const Item&)> observer) {
    impl_->SetObserver(inbox, std::move(observer));
}

// Uses the same Push as received frames, so the callback keeps its place among them and the
// observer sees it as an item of kind Callback.
void RealtimeConnection::Defer(Inbox inbox, std::function<void()> callback) {
    Item item;
    item.kind = Item::Kind::Callback;
    item.callback = std::move(callback);
    impl_->Push(inbox, item);
}

}  // namespace platform
