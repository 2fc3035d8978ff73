#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "protocol/realtime_frames.hpp"

namespace platform {

// Where the realtime socket is and how a connection signs in.
struct RealtimeEndpoint {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    std::string path = std::string(protocol::realtime::kPath);
    // wss: the socket runs over TLS, the service's certificate checked against the system's store (and
    // `extraTrust`, PEM certificates that tests trust; never set by the game).
    bool tls = false;
    std::string extraTrust;
    // Called on the calling thread whenever a connection is opened; gives the session token to sign in with.
    std::function<std::string()> token;
    std::chrono::milliseconds requestTimeout{5000};
};

// The one realtime WebSocket of the game, shared by chat and presence. A background thread connects, signs in,
// writes and reads; received frames are sorted into the chat and the presence inbox, which their owners drain on
// the main thread. Any send or request connects when there is no connection.
class RealtimeConnection {
public:
    enum class Inbox { Chat, Presence };
    enum class Status { Disconnected, Connecting, Ready };

    // What an inbox holds: a frame of the service, or the news that the connection came up or went down.
    struct Item {
        enum class Kind { Frame, Connected, Disconnected, Callback } kind = Kind::Frame;
        protocol::realtime::Frame frame;
        std::string reason;
        std::function<void()> callback;
    };

    explicit RealtimeConnection(RealtimeEndpoint endpoint);
    ~RealtimeConnection();
    RealtimeConnection(const RealtimeConnection&) = delete;
    RealtimeConnection& operator=(const RealtimeConnection&) = delete;

    // Connects when not connected (or connecting). Thread-safe, as is everything below.
    void Connect();
    // Drops the connection; requests waiting for answers fail with "disconnected".
    void Reset();
    Status status() const;
    bool IsReady() const { return status() == Status::Ready; }
    // Connections that have signed in so far: each reconnect adds one, however briefly the socket was down.
    uint64_t SignInCount() const;

    // Queues a frame; it goes out once signed in. The frame's "id" is left as given.
    void Send(nlohmann::json frame);
    // Sends a frame with a fresh id and gives its answer; a lost connection or the timeout answers an error.
    std::future<protocol::realtime::Answer> Request(nlohmann::json frame);
    // Request, then waits (up to the endpoint's timeout).
    protocol::realtime::Answer Call(nlohmann::json frame);
    // The same, with the answer handed to a callback on the network thread.
    void Request(nlohmann::json frame, std::function<void(const protocol::realtime::Answer&)> done);

    // Moves what the inbox holds into out (emptied first); cheap when there is nothing.
    void Drain(Inbox inbox, std::vector<Item>& out);

    // The account and nickname of the signed-in session (empty before).
    std::string AccountId() const;
    std::string Nickname() const;

    // Puts a call into an inbox, to be run by its owner when it drains it (answers reach the main thread so).
    void Defer(Inbox inbox, std::function<void()> callback);

    // Called on the network thread for every item before it reaches the inbox (the clients keep their connection
    // flags this way). Setting another, or none, waits for a running call to end.
    void SetObserver(Inbox inbox, std::function<void(const Item&)> observer);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
