/*
 * Speaks to a Redis server through hiredis, for single commands, Lua scripts and pub/sub. A parsed
 * URL gives each connection its address, sign-in, database and time limits. Client borrows a
 * connection from its idle list for one command and puts it back unless it broke, while Subscriber
 * keeps one of its own on a thread that reads pushed messages. Failures travel as Error
 * exceptions, and a connection's broken and timed-out flags decide whether it is kept and whether
 * the command is tried again.
 */
#include "server/shared/redis.hpp"

#include <fmt/format.h>
#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/log/log.hpp"

namespace server::redis {

namespace {

constexpr std::string_view kScheme = "redis://";

// The whole text must be the number: "6380" passes, while "", "0", "6380x" and "70000" are refused
// and leave `out` as it was.
bool ParsePort(std::string_view text, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) return false;
    out = value;
    return true;
}

// Copies the reply with all nested items, so the caller can free the hiredis object right
// afterwards. Types without a case here, nil among them, come out as Nil.
Reply Convert(const redisReply* r) {
    Reply out;
    switch (r->type) {
        case REDIS_REPLY_INTEGER:
            out.type = Reply::Type::Integer;
            out.integer = r->integer;
            break;
        case REDIS_REPLY_STRING:
            out.type = Reply::Type::Text;
            // Copied by length, since a Redis string may hold zero bytes.
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_STATUS:
            out.type = Reply::Type::Status;
            out.text.assign(r->str, r->len);
            break;
        case REDIS_REPLY_ARRAY:
            out.type = Reply::Type::Array;
            out.items.reserve(r->elements);
            for (size_t i = 0; i < r->elements; ++i) out.items.push_back(Convert(r->element[i]));
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

bool IsRedisUrl(std::string_view text) { return text.substr(0, kScheme.size()) == kScheme; }

std::optional<Url> Url::Parse(std::string_view text, std::string& error) {
    if (!IsRedisUrl(text)) {
        error = "a Redis server is named redis://[[USER]:PASSWORD@]HOST[:PORT][/DB]";
        return std::nullopt;
    }
    Url url;
    std::string_view rest = text.substr(kScheme.size());
    // The last @ ends the credentials, so a password may contain one. They are cut off first, so a
    // slash or colon in them is not taken for the database's or the port's.
    if (auto at = rest.rfind('@'); at != std::string_view::npos) {
        std::string_view credentials = rest.substr(0, at);
        rest = rest.substr(at + 1);
        // The first colon divides them, so a password may contain colons but a user may not.
        // Without a colon the whole is the password.
        auto colon = credentials.find(':');
        if (colon == std::string_view::npos) {
            url.password = std::string(credentials);
        } else {
            url.user = std::string(credentials.substr(0, colon));
            url.password = std::string(credentials.substr(colon + 1));
        }
    }
    std::string_view hostPort = rest;
    if (auto slash = rest.find('/'); slash != std::string_view::npos) {
        hostPort = rest.substr(0, slash);
        std::string_view db = rest.substr(slash + 1);
        // A trailing slash with nothing after it keeps database 0.
        if (!db.empty()) {
            auto [end, ec] = std::from_chars(db.data(), db.data() + db.size(), url.db);
            if (ec != std::errc() || end != db.data() + db.size() || url.db < 0) {
                error = "the Redis database must be a number";
                return std::nullopt;
            }
        }
    }
    if (auto colon = hostPort.rfind(':'); colon != std::string_view::npos) {
        if (!ParsePort(hostPort.substr(colon + 1), url.port)) {
            error = "the Redis port must be a number from 1 to 65535";
            return std::nullopt;
        }
        hostPort = hostPort.substr(0, colon);
    }
    if (!hostPort.empty()) url.host = std::string(hostPort);
    return url;
}

std::string Redacted(std::string_view url) {
    if (!IsRedisUrl(url)) return std::string(url);
    std::string_view rest = url.substr(kScheme.size());
    auto at = rest.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string_view credentials = rest.substr(0, at);
    auto colon = credentials.find(':');
    std::string user = colon == std::string_view::npos ? std::string() : std::string(credentials.substr(0, colon));
    return std::string(kScheme) + user + ":***@" + std::string(rest.substr(at + 1));
}

// The text must be a whole number to its end: "42" gives 42, while "4.2" and the empty text of a
// Nil reply throw.
int64_t Reply::Int() const {
    if (type == Type::Integer) return integer;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) throw Error("Redis answered no number: " + text);
    return value;
}

namespace {
// Splits into whole seconds and the remaining microseconds: 2500 ms become 2 s and 500000 us.
timeval TimeOf(std::chrono::milliseconds wait) {
    return timeval{static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
}
}  // namespace

Connection::Connection(const Url& url) : commandWait_(url.commandWait) {
    context_ = redisConnectWithTimeout(url.host.c_str(), url.port, TimeOf(url.connectWait));
    if (!context_ || context_->err) {
        // The reason is copied before the context is freed, because errstr lies inside it.
        std::string why = context_ ? context_->errstr : "out of memory";
        if (context_) redisFree(context_);
        context_ = nullptr;
        throw Error("Cannot reach Redis at " + url.host + ":" + std::to_string(url.port) + ": " + why);
    }
    // Commands wait at most this long for their reply; a subscribed connection waits for messages without end.
    redisSetTimeout(context_, TimeOf(commandWait_));
    // Signing in comes before SELECT, which a server that demands a password would refuse. AUTH
    // with a password alone signs in the default user.
    if (!url.password.empty()) {
        if (url.user.empty()) {
            Run({"AUTH", url.password});
        } else {
            Run({"AUTH", url.user, url.password});
        }
    }
    if (url.db != 0) Run({"SELECT", std::to_string(url.db)});
}

Connection::~Connection() {
    if (context_) redisFree(context_);
}

// The arguments are passed as pointers with lengths, so they need no terminating zero and may hold
// any bytes. They must stay alive only until the call returns.
Reply Connection::Run(const std::vector<std::string_view>& args) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    argv.reserve(args.size());
    lengths.reserve(args.size());
    for (auto a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* r = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    if (!r) Lost();
    // An error reply leaves the connection usable: broken_ stays false, so Client keeps it in the
    // pool.
    if (r->type == REDIS_REPLY_ERROR) {
        std::string message(r->str, r->len);
        freeReplyObject(r);
        throw Error(message);
    }
    Reply out = Convert(r);
    freeReplyObject(r);
    return out;
}

Reply Connection::Next() {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK || !raw) Lost();
    auto* r = static_cast<redisReply*>(raw);
    Reply out = Convert(r);
    freeReplyObject(r);
    return out;
}

// Must be called right after the failed hiredis call, since it reads errno, which another call
// could overwrite. The flags set here are not cleared again, so the connection is finished.
void Connection::Lost() {
    broken_ = true;
    // A socket's time limit shows as a read that would have blocked.
    timedOut_ = context_->err == REDIS_ERR_IO && (errno == EAGAIN || errno == EWOULDBLOCK ||
                                                  std::string_view(context_->errstr) == std::strerror(EAGAIN));
    if (timedOut_) {
        throw Error(
            fmt::format("Redis did not answer within {:g} s", static_cast<double>(commandWait_.count()) / 1000));
    }
    throw Error(std::string("Redis connection lost: ") + context_->errstr);
}

void Connection::WaitWithoutTimeout() {
    // A zero time limit on a socket means waiting without end.
    const timeval none{0, 0};
    redisSetTimeout(context_, none);
}

void Connection::Interrupt() {
    // Shuts the socket down without closing it: the blocked read ends, while the descriptor stays
    // the context's until redisFree.
    if (context_) ::shutdown(context_->fd, SHUT_RDWR);
}

// Opening the first connection here makes an unreachable server or a refused sign-in throw at
// construction.
Client::Client(Url url) : url_(std::move(url)) { Give(std::make_unique<Connection>(url_)); }

Client::~Client() = default;

// The lock is released before a new connection is opened, so a slow connect does not hold up other
// threads. The number of connections is not capped: it grows with the commands running at once.
std::unique_ptr<Connection> Client::Take() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    return std::make_unique<Connection>(url_);
}

void Client::Give(std::unique_ptr<Connection> connection) {
    if (connection->Broken()) return;
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(connection));
}

Reply Client::Run(const std::vector<std::string_view>& args) {
    // A pooled connection the server has closed meanwhile fails at once: the command is tried once more on a
    // new connection (only then, so a command is never sent twice to a server that received it). One that got no
    // reply in time is not: the server may have taken the command, and a stalled one would be waited for twice.
    for (int attempt = 0;; ++attempt) {
        auto connection = Take();
        try {
            Reply reply = connection->Run(args);
            Give(std::move(connection));
            return reply;
        } catch (const Error&) {
            // Read before Give takes the connection away.
            const bool lost = connection->Broken() && !connection->TimedOut();
            Give(std::move(connection));
            if (!lost || attempt > 0) throw;
        }
    }
}

std::string Client::RunId() {
    const std::string info = Run({"INFO", "server"}).text;
    constexpr std::string_view kField = "run_id:";
    const auto at = info.find(kField);
    if (at == std::string::npos) throw Error("Redis named no run id");
    const auto start = at + kField.size();
    const auto end = info.find_first_of("\r\n", start);
    return info.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

Reply Client::Eval(const Script& script, const std::vector<std::string_view>& keys,
                   const std::vector<std::string_view>& args) {
    std::string sha;
    {
        std::lock_guard lock(script.mutex_);
        sha = script.sha1_;
    }
    // The second pass serves a digest the server no longer knows: NOSCRIPT clears it, the script
    // is loaded again and run once more. The script's lock is not held during commands, so two
    // threads may both load it, which yields the same digest.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sha.empty()) {
            sha = Run({"SCRIPT", "LOAD", script.source_}).text;
            std::lock_guard lock(script.mutex_);
            script.sha1_ = sha;
        }
        // Tells the server where the keys end: two keys and one argument go out as EVALSHA sha 2
        // k1 k2 a1. It is a named variable because argv only views its text.
        const std::string count = std::to_string(keys.size());
        std::vector<std::string_view> argv{"EVALSHA", sha, count};
        argv.insert(argv.end(), keys.begin(), keys.end());
        argv.insert(argv.end(), args.begin(), args.end());
        try {
            return Run(argv);
        } catch (const Error& e) {
            // The server restarted and forgot its scripts.
            if (std::string_view(e.what()).substr(0, 8) != "NOSCRIPT" || attempt > 0) throw;
            sha.clear();
        }
    }
    throw Error("Redis does not keep the script");
}

Subscriber::Subscriber(Url url, std::vector<std::string> topics, OnMessage onMessage, std::function<void()> onReconnect)
    : url_(std::move(url)),
      topics_(std::move(topics)),
      onMessage_(std::move(onMessage)),
      onReconnect_(std::move(onReconnect)) {}

Subscriber::~Subscriber() { Stop(); }

std::unique_ptr<Connection> Subscriber::Subscribe() {
    auto connection = std::make_unique<Connection>(url_);
    std::vector<std::string_view> args{"SUBSCRIBE"};
    for (const auto& t : topics_) args.push_back(t);
    // The first confirmation is the reply to the command; one more arrives for every further topic.
    connection->Run(args);
    // With three topics, Run has read one confirmation and two are read here. This happens before
    // the time limit is lifted, so a silent server cannot block it forever.
    for (size_t i = 1; i < topics_.size(); ++i) connection->Next();
    connection->WaitWithoutTimeout();
    return connection;
}

// Subscribes on the caller's thread, so that a failure reaches the caller; later losses are
// handled on the listening thread.
void Subscriber::Start() {
    auto first = Subscribe();
    thread_ = std::thread([this, c = std::move(first)]() mutable { Run(std::move(c)); });
}

// The flag is set before the interrupt, so the listening thread sees the resulting error as a
// stop. Call it from another thread, not from a callback, as it joins the listening one. A second
// call does no harm, but the flag stays set, so a later Start would not listen.
void Subscriber::Stop() {
    stopping_ = true;
    {
        std::lock_guard lock(mutex_);
        if (current_) current_->Interrupt();
    }
    if (thread_.joinable()) thread_.join();
}

void Subscriber::Run(std::unique_ptr<Connection> connection) {
    while (!stopping_) {
        if (!connection) {
            try {
                connection = Subscribe();
                engine::Log::Info("Redis subscription at {}:{} open again", url_.host, url_.port);
                // Runs before the new connection's messages are read, so what was missed can be
                // caught up on first.
                if (onReconnect_) onReconnect_();
            } catch (const Error&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
        }
        {
            std::lock_guard lock(mutex_);
            current_ = connection.get();
        }
        // Checked again after current_ is set: a Stop that came just before found nothing to
        // interrupt, and Next would then block without end. A Stop that comes later finds the
        // connection and interrupts it.
        if (stopping_) break;
        try {
            Reply message = connection->Next();
            // A published message is three items: the word "message", the topic and the text.
            // Anything else is ignored.
            if (message.type == Reply::Type::Array && message.items.size() == 3 && message.items[0].text == "message") {
                onMessage_(message.items[1].text, message.items[2].text);
            }
        } catch (const Error& e) {
            if (!stopping_) engine::Log::Warning("Redis subscription lost: {}", e.what());
            // current_ is cleared under the lock before the connection is destroyed, so Stop
            // cannot interrupt a freed one. The empty pointer makes the next round subscribe
            // again.
            std::lock_guard lock(mutex_);
            current_ = nullptr;
            connection.reset();
        }
    }
    std::lock_guard lock(mutex_);
    current_ = nullptr;
}

}  // namespace server::redis
