#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct redisContext;

namespace server::redis {

// Where the Redis server is: redis://[[USER]:PASSWORD@]HOST[:PORT][/DB].
struct Url {
    std::string host = "127.0.0.1";
    int port = 6379;
    std::string user;
    std::string password;
    int db = 0;
    // How long a connection waits for the server to take it, and a command for its reply (not part of the URL).
    std::chrono::milliseconds connectWait{2000};
    std::chrono::milliseconds commandWait{5000};

    // Absent (with the reason in `error`) for text that is not such a URL.
    static std::optional<Url> Parse(std::string_view text, std::string& error);
};
bool IsRedisUrl(std::string_view text);
// The URL as it may be logged: any password replaced.
std::string Redacted(std::string_view url);

// A failed command, or no connection to the server.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Reply {
    enum class Type { Nil, Integer, Text, Status, Array };
    Type type = Type::Nil;
    int64_t integer = 0;
    std::string text;
    std::vector<Reply> items;

    bool IsNil() const { return type == Type::Nil; }
    // The integer, or the text read as one (scores and counters come back either way).
    int64_t Int() const;
};

// A Lua script, loaded on the server once and then run by its digest (loaded again should the server have
// forgotten it).
class Script {
public:
    explicit Script(std::string source) : source_(std::move(source)) {}
    const std::string& source() const { return source_; }

private:
    friend class Client;
    std::string source_;
    mutable std::mutex mutex_;
    mutable std::string sha1_;
};

// One connection to the server; not thread-safe.
class Connection {
public:
    explicit Connection(const Url& url);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Sends the command and waits for its reply; a reply that is an error throws Error.
    Reply Run(const std::vector<std::string_view>& args);
    // Waits for the next message the server pushes (a subscribed connection).
    Reply Next();
    // Replies and messages are then waited for without a time limit (a subscribed connection).
    void WaitWithoutTimeout();
    // Makes a blocked Next() return with an error (from another thread).
    void Interrupt();
    bool Broken() const { return broken_; }
    // The last command's reply did not come within the limit (the connection is broken then).
    bool TimedOut() const { return timedOut_; }

private:
    [[noreturn]] void Lost();

    redisContext* context_ = nullptr;
    std::chrono::milliseconds commandWait_;
    bool broken_ = false;
    bool timedOut_ = false;
};

// Commands from any thread over a small pool of connections; a broken connection is replaced on the next
// command.
class Client {
public:
    explicit Client(Url url);
    ~Client();

    Reply Run(const std::vector<std::string_view>& args);
    Reply Run(std::initializer_list<std::string_view> args) { return Run(std::vector<std::string_view>(args)); }
    Reply Eval(const Script& script, const std::vector<std::string_view>& keys,
               const std::vector<std::string_view>& args);
    // The server's run id (INFO): another one after the server restarted, though it answers at the same address.
    std::string RunId();
    const Url& url() const { return url_; }

private:
    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> connection);

    Url url_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

// Listens to pub/sub topics on a thread of its own and hands each message to `onMessage` (on that thread), in
// the order the server sent them. A lost connection is opened again; `onReconnect` runs (on the thread) each
// time the topics are subscribed anew after a loss, since messages may have been missed meanwhile.
class Subscriber {
public:
    using OnMessage = std::function<void(std::string_view topic, std::string_view message)>;
    Subscriber(Url url, std::vector<std::string> topics, OnMessage onMessage, std::function<void()> onReconnect = {});
    ~Subscriber();
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    // Returns once the topics are subscribed (throws Error when the server cannot be reached).
    void Start();
    void Stop();

private:
    void Run(std::unique_ptr<Connection> first);
    std::unique_ptr<Connection> Subscribe();

    Url url_;
    std::vector<std::string> topics_;
    OnMessage onMessage_;
    std::function<void()> onReconnect_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    Connection* current_ = nullptr;
    std::thread thread_;
};

}  // namespace server::redis
