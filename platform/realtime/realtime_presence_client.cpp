/*
 * Runs presence as one user of a shared socket. Requests go out through connection_, and what
 * comes back queues in the Presence inbox until Service() drains it and calls the listener. Answer
 * callbacks change nothing themselves: they defer a second callback to that inbox, so subscribed_
 * and the flags change in step with the other notifications. attached_ says presence is wanted,
 * connectPending_ that the first connection is still to be reported, and rejoining_ that a dropped
 * socket is being replaced without telling the listener. Service() has to be called regularly, or
 * nothing is reported and no drop is repaired.
 */
#include "platform/realtime/realtime_presence_client.hpp"

#include <algorithm>

namespace platform {

namespace rt = protocol::realtime;
using Inbox = RealtimeConnection::Inbox;
using Item = RealtimeConnection::Item;

RealtimePresenceClient::RealtimePresenceClient(RealtimeConnection& connection, PresenceListener& listener)
    : connection_(connection), listener_(listener) {}

// Uses connection_, so the connection must outlive this client. Callbacks still queued hold a
// weak_ptr to alive_; it expires with the members, and they then return without touching this
// object.
RealtimePresenceClient::~RealtimePresenceClient() {
    *alive_ = false;
    if (attached_) {
        for (const auto& channel : subscribed_) {
            connection_.Send(rt::PresenceChannelRequest{channel}.ToJson(rt::op::kPresenceUnsubscribe, 0));
        }
    }
}

void RealtimePresenceClient::SetPlayer(std::string_view accountId, std::string_view displayName) {
    accountId_ = std::string(accountId);
    displayName_ = std::string(displayName);
}

void RealtimePresenceClient::Connect() {
    attached_ = true;
    // Service() ignores a Connected item unless both flags are set, so they are set before the
    // connection is asked.
    connectPending_ = true;
    if (connection_.IsReady()) {
        std::weak_ptr<bool> alive = alive_;
        // On a socket that is already up, this callback stands in for the Connected item. The
        // connectPending_ test keeps it silent if Disconnect() ran first or the connection was
        // already reported.
        connection_.Defer(Inbox::Presence, [this, alive] {
            if (alive.expired() || !connectPending_) return;
            connectPending_ = false;
            listener_.OnConntected();
        });
    } else {
        connection_.Connect();
    }
}

void RealtimePresenceClient::Disconnect() {
    // A second call, or one after Lost(), reports nothing again.
    if (!attached_) return;
    for (const auto& channel : subscribed_) {
        connection_.Send(rt::PresenceChannelRequest{channel}.ToJson(rt::op::kPresenceUnsubscribe, 0));
    }
    subscribed_.clear();
    attached_ = false;
    connectPending_ = false;
    rejoining_ = false;
    std::weak_ptr<bool> alive = alive_;
    // Tests only that the client still exists: attached_ is already false by now, so testing it
    // would swallow the notification.
    connection_.Defer(Inbox::Presence, [this, alive] {
        if (!alive.expired()) listener_.OnDisconnected();
    });
}

// Stays false on a ready socket until OnConntected is about to be called.
bool RealtimePresenceClient::IsConnected() const { return attached_ && !connectPending_ && connection_.IsReady(); }

void RealtimePresenceClient::Service() {
    // A handler may poll again; it then drains into a list of its own.
    std::vector<Item> items;
    items.swap(drained_);
    connection_.Drain(Inbox::Presence, items);
    for (auto& item : items) {
        switch (item.kind) {
            case Item::Kind::Callback:
                item.callback();
                break;
            case Item::Kind::Connected:
                // A first connection is reported; one that ends a rejoin only restores the
                // channels.
                if (attached_ && connectPending_) {
                    connectPending_ = false;
                    listener_.OnConntected();
                } else if (attached_ && rejoining_) {
                    Resubscribe();
                }
                break;
            case Item::Kind::Disconnected:
                // Only the first drop of a working presence is repaired. If the replacement fails
                // too, rejoining_ is already set and the branch below ends in Lost(). A failed
                // first connection gives OnError with 1000, then OnDisconnected.
                if (attached_ && !connectPending_ && !rejoining_) {
                    // Dropped under a working presence (a chat reconnect resets the shared socket): connect
                    // again and keep the channels.
                    rejoining_ = true;
                    connection_.Connect();
                } else if (attached_) {
                    if (connectPending_) listener_.OnError(kConnectionError, item.reason);
                    Lost();
                }
                break;
            case Item::Kind::Frame:
                Dispatch(item.frame);
                break;
        }
    }
    // The emptied list goes back to drained_ with its capacity, so the next call need not allocate
    // again.
    items.clear();
    if (drained_.empty()) drained_.swap(items);
}

void RealtimePresenceClient::Lost() {
    // The state is reset before the listener is called, so a handler that calls Connect() at once
    // does not have its new flags overwritten.
    attached_ = false;
    connectPending_ = false;
    rejoining_ = false;
    subscribed_.clear();
    listener_.OnDisconnected();
}

void RealtimePresenceClient::Resubscribe() {
    // Cleared before the requests go out, so a later drop counts as a new one and is repaired
    // again.
    rejoining_ = false;
    std::weak_ptr<bool> alive = alive_;
    // The answer may come after this client is gone, so the outer callback uses its own copy of
    // the pointer rather than reading connection_ through this.
    RealtimeConnection* connection = &connection_;
    for (const std::string& name : subscribed_) {
        connection_.Request(rt::PresenceChannelRequest{name}.ToJson(rt::op::kPresenceSubscribe, 0),
                            [this, alive, connection](const rt::Answer& a) {
                                // A success needs no work, as the name is still in subscribed_.
                                // One refusal ends presence as a whole; Lost() clears attached_,
                                // so further refusals stop at the check below unless presence was
                                // attached again.
                                if (a.ok) return;
                                connection->Defer(Inbox::Presence, [this, alive, a] {
                                    if (alive.expired() || !attached_) return;
                                    listener_.OnError(kConnectionError, a.message);
                                    Lost();
                                });
                            });
    }
}

void RealtimePresenceClient::Dispatch(const rt::Frame& frame) {
    // Frames queued before a Disconnect() still come out of the inbox afterwards and are dropped
    // here.
    if (!attached_) return;
    std::string error;
    if (frame.op == rt::op::kPresenceMessage) {
        auto e = rt::PresenceMessageEvent::FromJson(frame, error);
        if (e) listener_.OnPublicMessage({e->channel, e->from}, e->text);
    } else if (frame.op == rt::op::kAnswer) {
        // Send() takes no callback, so a refused message from PublishMessage() can be reported
        // only from an answer frame. Successful answers are ignored.
        auto answer = rt::Answer::FromJson(frame, error);
        if (answer && !answer->ok) listener_.OnError(kRefused, answer->message);
    }
}

void RealtimePresenceClient::RequestChannelList() {
    std::weak_ptr<bool> alive = alive_;
    RealtimeConnection* connection = &connection_;
    connection_.Request(rt::BareRequest(rt::op::kPresenceList, 0), [this, alive, connection](const rt::Answer& a) {
        connection->Defer(Inbox::Presence, [this, alive, a] {
            if (alive.expired() || !attached_) return;
            if (!a.ok)
                return listener_.OnError(a.code == rt::code::kDisconnected ? kConnectionError : kRefused, a.message);
            std::string error;
            auto channels = rt::ReadPresenceChannels(a.result, error);
            // A list that cannot be read is reported like a refusal, with the reader's error as
            // the message.
            if (!channels) return listener_.OnError(kRefused, error);
            listener_.OnChannels(*channels);
        });
    });
}

void RealtimePresenceClient::Subscribe(std::string_view channel) {
    std::weak_ptr<bool> alive = alive_;
    RealtimeConnection* connection = &connection_;
    // Copied because the view may be gone by the time the answer arrives.
    std::string name(channel);
    connection_.Request(rt::PresenceChannelRequest{name}.ToJson(rt::op::kPresenceSubscribe, 0),
                        [this, alive, connection, name](const rt::Answer& a) {
                            connection->Defer(Inbox::Presence, [this, alive, a, name] {
                                if (alive.expired() || !attached_) return;
                                if (!a.ok) {
                                    return listener_.OnError(
                                        a.code == rt::code::kDisconnected ? kConnectionError : kRefused, a.message);
                                }
                                // A channel is listed only once the service accepts it, and only
                                // once, so Resubscribe() and Disconnect() send one request for it.
                                // Subscribing twice still calls OnSubscribed twice.
                                if (std::find(subscribed_.begin(), subscribed_.end(), name) == subscribed_.end()) {
                                    subscribed_.push_back(name);
                                }
                                listener_.OnSubscribed(name);
                            });
                        });
}

void RealtimePresenceClient::Unsubscribe(std::string_view channel) {
    std::weak_ptr<bool> alive = alive_;
    RealtimeConnection* connection = &connection_;
    std::string name(channel);
    connection_.Request(rt::PresenceChannelRequest{name}.ToJson(rt::op::kPresenceUnsubscribe, 0),
                        [this, alive, connection, name](const rt::Answer& a) {
                            connection->Defer(Inbox::Presence, [this, alive, a, name] {
                                if (alive.expired() || !attached_) return;
                                // Forgotten whatever the answer, so a later rejoin leaves it out.
                                // A refusal other than a disconnect is still reported as
                                // unsubscribed.
                                subscribed_.erase(std::remove(subscribed_.begin(), subscribed_.end(), name),
                                                  subscribed_.end());
                                if (!a.ok && a.code == rt::code::kDisconnected) {
                                    return listener_.OnError(kConnectionError, a.message);
                                }
                                listener_.OnUnSubscribed(name);
                            });
                        });
}

bool RealtimePresenceClient::PublishMessage(std::string_view channel, std::string_view text) {
    // The limit counts bytes, not characters, and a text of exactly that size passes. True means
    // only that the message was handed to the connection.
    if (!IsConnected() || channel.empty() || text.size() > rt::kMaxPresenceTextBytes) return false;
    connection_.Send(rt::PresencePublishRequest{std::string(channel), std::string(text)}.ToJson(0));
    return true;
}

}  // namespace platform
