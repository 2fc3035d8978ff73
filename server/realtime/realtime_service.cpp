/*
 * Serves chat, whispers, presence, notices and block lists to connected sessions, and keeps the
 * shared state alike on several server instances by feeding them the same events. A frame enters
 * through Receive, is checked by Dispatch and a Handle method and, where it touches shared state,
 * becomes an event passed to Emit. The matching Apply method then changes members_, byNickname_,
 * chat_ and presence_ and answers the sessions connected here. Without a bus Emit applies the
 * event at once; with one the event is published and applied when the bus hands it to Deliver.
 * Frames and events gathered under mutex_ go out in Flush, after the lock is released.
 */
#include "server/realtime/realtime_service.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/text/rich_text.hpp"
#include "protocol/realtime_presence.hpp"

namespace server::realtime {

namespace rt = protocol::realtime;
using nlohmann::json;

namespace {

// The serialized text is immutable and shared, so one string can sit in the queues of many
// receivers without being copied for each.
std::shared_ptr<const std::string> Text(const json& frame) {
    return std::make_shared<const std::string>(rt::Serialize(frame));
}

}  // namespace

// The name generator given to chat_ counts in channelIds_, which is part of the Snapshot.
// Instances that apply the same events therefore give a new channel the same name: with the
// counter at 4, the next one is "ch5" everywhere.
RealtimeService::RealtimeService(RealtimeSettings settings, RealtimeAccounts& accounts, RealtimeRecords& records,
                                 NowFn now)
    : settings_(std::move(settings)),
      accounts_(accounts),
      records_(records),
      now_(std::move(now)),
      filter_(settings_.filterWords),
      chat_(settings_.chat, [this] { return "ch" + std::to_string(++channelIds_); }),
      presence_(settings_.presence) {}

RealtimeService::~RealtimeService() = default;

namespace {
// A session's id carries its instance (plus one) above these bits.
constexpr int kInstanceShift = 40;
// Bounds the events kept for replay while an answer to a state request is awaited; Apply gives the
// request up once more than this many have gathered.
constexpr std::size_t kMaxEventsAwaitingState = 100000;
}  // namespace

// Must come before sessions are opened, since it sets where their ids start. The two events are
// only queued here and go out with the next Flush.
void RealtimeService::ConnectBus(RealtimeBus& bus, int instance) {
    std::lock_guard lock(mutex_);
    bus_ = &bus;
    instance_ = instance;
    // Instance 0 counts from 1 << 40 and instance 2 from 3 << 40, so ids of different instances do
    // not meet and InstanceOf can read the owner back. A restarted instance starts from the same
    // number again, which is why its "hello" has to clear the old ids first: ApplySignedIn ignores
    // an id that is already a member.
    nextSession_ = (static_cast<SessionId>(instance) + 1) << kInstanceShift;
    // Sessions an earlier run of this instance left behind are dropped everywhere; then the others tell what they
    // share.
    Emit(json{{"t", "hello"}, {"i", instance}});
    // Starting from the clock makes it unlikely that a late answer to a request of an earlier run
    // carries the number of a request made now.
    stateRequests_ = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    AskForState();
}

// Asks the other instances for the shared state anew; does nothing when no bus is connected.
void RealtimeService::RequestState() {
    {
        std::lock_guard lock(mutex_);
        if (!bus_) return;
        AskForState();
    }
    Flush();
}

// Expects mutex_ to be held. A request still pending is replaced together with the events gathered
// for it, and an answer to the old one is then ignored because its number no longer matches.
void RealtimeService::AskForState() {
    asking_ = StateRequest{++stateRequests_, false, now_(), {}};
    Emit(json{{"t", "state?"}, {"i", instance_}, {"r", asking_->number}});
}

// Each member is written as the triple id, account, nickname, which TakeState reads back by
// position, so both must change together. Sessions, filters and block lists are left out because
// they belong to single connections or instances.
json RealtimeService::Snapshot() const {
    json members = json::array();
    for (const auto& [sid, member] : members_) members.push_back({sid, member.accountId, member.nickname});
    return json{{"members", std::move(members)},
                {"chat", chat_.Snapshot()},
                {"channelIds", channelIds_},
                {"presence", presence_.Snapshot()}};
}

// Replaces this copy of the shared state with another instance's answer, replays what happened
// since the request, and then squares the result with the connections that really exist here. Runs
// under mutex_, from Apply.
void RealtimeService::TakeState(const json& state) {
    // Read whole before anything changes, so that a malformed answer leaves the copy as it was.
    std::map<SessionId, Member> members;
    for (const auto& m : state.at("members")) {
        members[m.at(0).get<SessionId>()] = Member{m.at(1).get<std::string>(), m.at(2).get<std::string>()};
    }
    const auto channelIds = state.at("channelIds").get<uint64_t>();
    // A trial registry: if Restore throws on bad data, it does so here, before chat_ is touched.
    ChatChannelRegistry chat(settings_.chat, [] { return std::string(); });
    chat.Restore(state.at("chat"));
    PresenceRegistry presence(settings_.presence);
    presence.Restore(state.at("presence"));

    // Restored in place instead of being replaced by the trial copy, because chat_ holds the
    // generator that counts channelIds_ and the trial one does not.
    chat_.Restore(state.at("chat"));
    presence_.Restore(state.at("presence"));
    channelIds_ = channelIds;
    members_ = std::move(members);
    // The nickname index is not part of the answer and is rebuilt from the members. Several
    // sessions may share a nickname, each with its own entry.
    byNickname_.clear();
    for (const auto& [sid, member] : members_) byNickname_.emplace(member.nickname, sid);
    // The events since the request change the state taken over as they changed the old copy; what they sent to
    // this instance's connections has gone out already, and what they published has been published.
    std::vector<json> after = std::move(asking_->after);
    // Cleared before the replay; with the request still pending, Apply would record the replayed
    // events all over again.
    asking_.reset();
    const std::size_t framesBefore = outbox_.size();
    const std::size_t eventsBefore = events_.size();
    const uint64_t delivered = delivered_.load();
    for (const json& e : after) Apply(e);
    // Cuts off what the replay queued and keeps what was waiting before it. With 3 frames queued
    // beforehand and 5 added by the replay, the first 3 remain.
    outbox_.resize(framesBefore);
    events_.resize(eventsBefore);
    delivered_ = delivered;

    // This instance's own sessions as the others know them: a signed-in connection they do not know (its sign-in
    // was missed, or they took this instance for gone) ends, and its client signs in again; a session they still
    // list that has no connection here any more leaves.
    std::vector<SessionPtr> unknown;
    for (const auto& [sid, session] : sessions_) {
        if (session->signedIn && !members_.count(sid)) unknown.push_back(session);
    }
    // Gathered first because Detach erases from sessions_, which the loop above walks.
    for (const auto& session : unknown) {
        Detach(*session);
        QueueClose(*session, CloseReason::GoingAway);
    }
    for (const auto& [sid, member] : members_) {
        // A state request exists only once a bus is connected, so Emit merely queues here and
        // members_ stays unchanged while it is walked. The session leaves the copies when the
        // event comes round.
        if (InstanceOf(sid) == instance_ && !Local(sid)) Emit(json{{"t", "out"}, {"s", sid}});
    }
}

// Undoes the numbering of ConnectBus: an id from 3 << 40 upwards gives 3 - 1, instance 2.
int RealtimeService::InstanceOf(SessionId id) const { return static_cast<int>(id >> kInstanceShift) - 1; }

// Returns null for a session that is connected to another instance or has closed. The Apply
// methods use this to change the shared state everywhere but send frames only where the connection
// is.
RealtimeService::Session* RealtimeService::Local(SessionId id) {
    auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : it->second.get();
}

// Expects mutex_ to be held. With a bus the change has not happened yet when this returns, so a
// handler must not count on seeing it; without one it is already complete.
void RealtimeService::Emit(json event) {
    if (bus_) {
        events_.push_back(event.dump());
    } else {
        Apply(event);
    }
}

// Entry point for events from the bus, including the ones this instance published itself. Parsing
// is done without exceptions and before locking; text that is not JSON yields a value that is not
// an object and is dropped by the check below.
void RealtimeService::Deliver(std::string_view text) {
    json event = json::parse(text, nullptr, false);
    if (!event.is_object() || !event.contains("t") || !event["t"].is_string()) {
        engine::Log::Warning("A realtime event that is not one was dropped.");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The Apply methods read fields with at() and get(), which throw on a missing or mistyped
        // field. Catching that here costs one event and not the caller.
        try {
            Apply(event);
        } catch (const json::exception& e) {
            engine::Log::Warning("A malformed realtime event was dropped: {}", e.what());
        }
    }
    Flush();
}

// Periodic upkeep between instances: tells the others this one is alive, ends a state request
// nobody answered, and declares silent instances gone. It has to run clearly more often than
// peerTimeout, or the others will take this instance for gone.
void RealtimeService::Tick() {
    {
        std::lock_guard lock(mutex_);
        if (!bus_) return;
        Emit(json{{"t", "beat"}, {"i", instance_}});
        const RealtimeTime now = now_();
        if (asking_ && now - asking_->askedAt >= settings_.peerTimeout) {
            // Nobody answered: no other instance runs, and this copy is the shared state.
            asking_.reset();
        }
        for (auto it = peers_.begin(); it != peers_.end();) {
            if (now - it->second < settings_.peerTimeout) {
                ++it;
                continue;
            }
            engine::Log::Warning("Realtime instance {} has not been heard from: its sessions are dropped.", it->first);
            Emit(json{{"t", "gone"}, {"i", it->first}});
            // Forgotten at once, so the next Tick does not announce the same loss again. A later
            // beat enters the instance anew.
            it = peers_.erase(it);
        }
    }
    Flush();
}

// Changes the shared state by one event. The copies stay equal only if the outcome depends on the
// event and the shared state alone; whether a connection is local may decide what is sent, not
// what is changed.
void RealtimeService::Apply(const json& e) {
    const std::string& type = e.at("t").get_ref<const std::string&>();
    if (type == "state?" || type == "state") {
        const int from = e.at("i").get<int>();
        const auto number = e.at("r").get<uint64_t>();
        if (type == "state?" && from == instance_) {
            // Seeing its own request come round marks the place in the event order at which the
            // answering instance takes its Snapshot. Events before that place are contained in the
            // answer, and those after it are recorded for the replay. For the order A, request, B,
            // the answer holds A, and B is replayed.
            if (asking_ && asking_->number == number) asking_->seen = true;
        } else if (type == "state?") {
            // An instance that is waiting for the state itself has none to tell.
            if (!asking_)
                Emit(json{{"t", "state"}, {"i", instance_}, {"for", from}, {"r", number}, {"state", Snapshot()}});
        } else if (asking_ && asking_->seen && asking_->number == number && e.at("for").get<int>() == instance_) {
            TakeState(e.at("state"));
        }
        return;
    }
    // The event is recorded and also applied to the old copy below, so service goes on while the
    // answer is awaited. Beats are left out since they change nothing that is shared.
    if (asking_ && asking_->seen && type != "beat") {
        asking_->after.push_back(e);
        // An answer that long in coming is not waited for.
        if (asking_->after.size() > kMaxEventsAwaitingState) asking_.reset();
    }
    auto id = [&] { return e.at("s").get<SessionId>(); };
    auto text = [&](const char* key) { return e.at(key).get<std::string>(); };
    if (type == "in") return ApplySignedIn(id(), text("a"), text("n"));
    if (type == "out") return ApplySignedOut(id());
    if (type == "nick") return ApplyRename(id(), text("n"));
    if (type == "list") return ApplyChannelList(id(), text("g"), e.at("id").get<int64_t>());
    if (type == "join") return ApplyJoin(id(), text("g"), text("c"), e.at("id").get<int64_t>());
    if (type == "leave") return ApplyLeave(id(), e.at("id").get<int64_t>());
    if (type == "chat") return ApplyChat(id(), text("m"));
    if (type == "whisper") return ApplyWhisper(id(), text("to"), text("m"));
    if (type == "notice") return ApplyNotice(text("m"));
    if (type == "psub" || type == "punsub" || type == "ppub") return ApplyPresence(type, id(), e);
    // Reached by "beat", "hello", "gone" and types unknown here. An unknown type without an
    // integer "i" throws and is dropped by Deliver; with one it has no effect.
    const int instance = e.at("i").get<int>();
    if (type == "beat") {
        // The instance's own beat comes round too and is skipped, so that Tick does not watch this
        // instance itself.
        if (instance != instance_) peers_[instance] = now_();
    } else if (type == "hello" || type == "gone") {
        peers_.erase(instance);
        ApplyInstanceGone(instance, type == "hello");
    }
}

// Signs out the sessions of an instance that has started anew ("hello", stillHere) or is held to
// be gone. When an instance receives its own "hello", sessions with a live connection here are
// spared and only the remains of an earlier run leave.
void RealtimeService::ApplyInstanceGone(int instance, bool stillHere) {
    if (instance == instance_ && !stillHere) {
        // The others took this instance for gone and dropped its sessions: its connections end too, and their
        // clients sign in again.
        std::vector<SessionPtr> all;
        for (auto& [sid, session] : sessions_) all.push_back(session);
        for (auto& session : all) {
            Detach(*session);
            QueueClose(*session, CloseReason::GoingAway);
        }
    }
    // Collected first because ApplySignedOut erases from members_.
    std::vector<SessionId> theirs;
    for (const auto& [sid, member] : members_) {
        if (InstanceOf(sid) == instance && !(stillHere && instance == instance_ && Local(sid))) theirs.push_back(sid);
    }
    for (SessionId sid : theirs) ApplySignedOut(sid);
}

// Registers a connection that is not signed in yet and returns the id by which the caller names it
// from then on. The idle time counts from here, so a peer that never sends anything is dropped as
// well.
SessionId RealtimeService::Open(RealtimeSink sink) {
    auto session = std::make_shared<Session>();
    session->id = nextSession_++;
    session->sink = std::move(sink);
    session->flood = FloodGuard(settings_.flood);
    std::lock_guard lock(mutex_);
    session->heardAt = now_();
    sessions_[session->id] = session;
    return session->id;
}

void RealtimeService::Heard(SessionId id) {
    std::lock_guard lock(mutex_);
    if (Session* session = Local(id)) HeardFrom(*session);
    ++heard_;
}

// Clearing pinged lets CheckIdle send a new ping when the peer next falls silent.
void RealtimeService::HeardFrom(Session& session) {
    session.heardAt = now_();
    session.pinged = false;
}

// Pings sessions silent for half the idle time, once per silence, and drops those silent for all
// of it. With 60 s, the ping is due after 30 s and the drop after 60 s. The sinks are called from
// the two lists once mutex_ is released; the shared pointers keep detached sessions alive until
// then.
void RealtimeService::CheckIdle() {
    std::vector<SessionPtr> pinged;
    std::vector<SessionPtr> idle;
    {
        std::lock_guard lock(mutex_);
        const RealtimeTime now = now_();
        for (const auto& [id, session] : sessions_) {
            const auto silent = now - session->heardAt;
            if (silent >= settings_.idleTimeout) {
                idle.push_back(session);
            } else if (!session->pinged && silent >= settings_.idleTimeout / 2) {
                session->pinged = true;
                pinged.push_back(session);
            }
        }
        for (const auto& session : idle) {
            engine::Log::Info("Realtime session {} closed: nothing arrived from it for {} ms.", session->id,
                              settings_.idleTimeout.count());
            Detach(*session);
        }
    }
    // Publishes the sign-outs of the idle sessions before their connections are dropped.
    Flush();
    for (const auto& session : pinged) session->sink.ping();
    for (const auto& session : idle) session->sink.drop();
}

// For an idle time of 60 s this gives 7.5 s: a ping due at 30 s goes out by 37.5 s, leaving 22.5 s
// for the answer. The lower bound keeps a timeout under 8 ms from yielding an interval of zero.
std::chrono::milliseconds RealtimeService::IdleCheckInterval() const {
    // An eighth: a pinged peer has at least three eighths of the idle time to answer.
    return std::max(std::chrono::milliseconds(1), settings_.idleTimeout / 8);
}

// Sockets are counted apart from sessions, under their own mutex, since a session leaves sessions_
// in Detach while its socket may still be closing. Each call needs one matching SocketGone, or
// WaitForSockets runs to its deadline.
void RealtimeService::SocketOpened() {
    std::lock_guard lock(socketsMutex_);
    ++sockets_;
}

void RealtimeService::SocketGone() {
    std::lock_guard lock(socketsMutex_);
    // Notifying under the lock keeps the waiter from returning, and the service from being
    // destroyed after it, before notify_all is done.
    if (--sockets_ == 0) socketsGone_.notify_all();
}

// Returns true once no socket is left, at once if there is none, and false if the deadline passes
// first.
bool RealtimeService::WaitForSockets(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(socketsMutex_);
    return socketsGone_.wait_until(lock, deadline, [this] { return sockets_ == 0; });
}

// Ends every session for a shutdown. Flush comes before the closes so that frames already queued
// still go out ahead of them.
void RealtimeService::CloseAll() {
    stopping_ = true;
    std::vector<SessionPtr> all;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, session] : sessions_) all.push_back(session);
        for (auto& session : all) Detach(*session);
    }
    Flush();
    for (auto& session : all) session->sink.close(CloseReason::GoingAway);
}

// Verifies again the tokens of the account's sessions on this instance and ends those no longer
// valid. The tokens are copied under the lock and verified without it, so a slow account lookup
// does not hold up other sessions.
void RealtimeService::RecheckAccount(std::string_view accountId) {
    std::vector<std::pair<SessionPtr, std::string>> signedIn;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, session] : sessions_) {
            if (session->signedIn && session->identity.accountId == accountId)
                signedIn.emplace_back(session, session->token);
        }
    }
    std::vector<SessionPtr> ended;
    for (auto& [session, token] : signedIn) {
        auto identity = accounts_.VerifyToken(token);
        if (!identity || identity->accountId != session->identity.accountId) ended.push_back(session);
    }
    if (ended.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (auto& session : ended) {
            // The session may have closed while its token was being verified.
            if (!session->open) continue;
            // The order matters: SendFrame discards frames for a detached session, so the answer
            // has to be queued before Detach, and the close after both. The id is 0 because no
            // request is being answered.
            SendAnswer(*session, rt::Answer::Error(0, std::string(rt::op::kAuth), rt::code::kUnauthorized,
                                                   "the session has ended; sign in again"));
            Detach(*session);
            QueueClose(*session, CloseReason::Refused);
        }
    }
    Flush();
}

// The address and port are read by ApplyChannelList when it builds the rows, so later listings
// carry the new values.
void RealtimeService::SetServerEndpoint(std::string address, int32_t port) {
    std::lock_guard lock(mutex_);
    settings_.serverAddress = std::move(address);
    settings_.serverPort = port;
}

std::size_t RealtimeService::SessionCount() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

bool RealtimeService::IsSignedIn(SessionId id) const {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    return it != sessions_.end() && it->second->signedIn;
}

// Flush has to follow after ReceiveLocked has returned and its lock is gone, because it takes
// mutex_ itself.
void RealtimeService::Receive(SessionId id, std::string_view text) {
    ReceiveLocked(id, text);
    Flush();
}

// The text is parsed before the lock is taken. Even a frame that cannot be parsed counts as a sign
// of life, and then as a bad frame.
void RealtimeService::ReceiveLocked(SessionId id, std::string_view text) {
    std::string error;
    auto frame = rt::ParseFrame(text, error);
    Lock lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    // This reference keeps the session alive while the lock is released below or in a handler;
    // another thread may detach it in that time, so open is checked after each relock.
    SessionPtr session = it->second;
    HeardFrom(*session);
    if (!frame) {
        Refuse(*session, nullptr, rt::code::kBadFrame, error);
        return;
    }
    // A signed-in session's token is verified again at the first frame that arrives after
    // tokenRecheck has passed; a silent session is not checked here. The frame itself is
    // dispatched only if the token still names the same account.
    if (session->signedIn && now_() - session->verifiedAt >= settings_.tokenRecheck) {
        std::string token = session->token;
        lock.unlock();
        auto identity = accounts_.VerifyToken(token);
        lock.lock();
        if (!session->open) return;
        if (!identity || identity->accountId != session->identity.accountId) {
            SendAnswer(*session, rt::Answer::Error(frame->id, frame->op, rt::code::kUnauthorized,
                                                   "the session has ended; sign in again"));
            Detach(*session);
            QueueClose(*session, CloseReason::Refused);
            return;
        }
        session->verifiedAt = now_();
        // Compared before the identity is overwritten, since the event is needed only when the
        // nickname differs. It renames the member on the other instances as well.
        if (identity->nickname != session->identity.nickname) {
            Emit(json{{"t", "nick"}, {"s", session->id}, {"n", identity->nickname}});
        }
        session->identity.nickname = identity->nickname;
        session->identity.isOperator = identity->isOperator;
    }
    Dispatch(lock, session, *frame);
}

// For a connection that has already ended: the session signs out, and its sink is not called to
// close. An unknown id is ignored, so a second call does no harm.
void RealtimeService::Close(SessionId id) {
    {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(id);
        if (it == sessions_.end()) return;
        Detach(*it->second);
    }
    Flush();
}

// Takes a session out of this instance; calling it again has no effect. Expects mutex_ to be held,
// and a caller that uses the session afterwards needs its own SessionPtr, since the map may hold
// the last one.
void RealtimeService::Detach(Session& session) {
    if (!session.open) return;
    session.open = false;
    if (session.signedIn) {
        auto b = blocks_.find(session.identity.accountId);
        // The block list is shared by the account's sessions on this instance and goes with the
        // last of them: of two sessions, the first to leave lowers the count to 1, and the second
        // removes the entry.
        if (b != blocks_.end() && --b->second.sessions <= 0) blocks_.erase(b);
        Emit(json{{"t", "out"}, {"s", session.id}});
    }
    // Comes last because it may destroy the session that the reference points to.
    sessions_.erase(session.id);
}

void RealtimeService::ApplySignedIn(SessionId id, const std::string& accountId, const std::string& nickname) {
    // A repeated event must not add a second entry to byNickname_, because ForgetNickname removes
    // one per call.
    if (members_.count(id)) return;
    members_[id] = Member{accountId, nickname};
    byNickname_.emplace(nickname, id);
}

// Undoes everything the member holds in the shared state: chat channel, presence subscriptions,
// nickname entry and membership. An unknown id is ignored, so "out" may follow "gone" for the same
// session.
void RealtimeService::ApplySignedOut(SessionId id) {
    auto it = members_.find(id);
    if (it == members_.end()) return;
    const std::string nickname = it->second.nickname;
    LeaveChatChannel(id, nickname, nullptr);
    presence_.RemoveSession(id);
    ForgetNickname(id, nickname);
    members_.erase(id);
}

void RealtimeService::ApplyRename(SessionId id, const std::string& nickname) {
    auto it = members_.find(id);
    if (it == members_.end()) return;
    // The old entry has to go while the member still carries the old nickname, by which it is
    // found.
    ForgetNickname(id, it->second.nickname);
    it->second.nickname = nickname;
    byNickname_.emplace(nickname, id);
}

// Sessions can share a nickname, for instance two connections of one account, so the entry is
// matched by id and the others under that name stay.
void RealtimeService::ForgetNickname(SessionId id, const std::string& nickname) {
    auto [first, last] = byNickname_.equal_range(nickname);
    for (auto n = first; n != last; ++n) {
        if (n->second == id) {
            byNickname_.erase(n);
            return;
        }
    }
}

// Answers with an error and counts it. Handlers set badFrames back to 0 once a request has been
// read successfully, so mostly unbroken runs add up: with maxBadFrames at 3, the third refusal
// closes the session. The session may thus be detached on return, and callers stop there. A null
// frame stands for text that could not be parsed and is answered with id 0.
void RealtimeService::Refuse(Session& session, const rt::Frame* frame, std::string_view code,
                             std::string_view message) {
    SendAnswer(session, rt::Answer::Error(frame ? frame->id : 0, frame ? frame->op : "", code, message));
    if (++session.badFrames >= settings_.maxBadFrames) {
        engine::Log::Warning("Realtime session {} closed after {} refused frames.", session.id, session.badFrames);
        Detach(session);
        QueueClose(session, CloseReason::Refused);
    }
}

void RealtimeService::SendAnswer(Session& session, const rt::Answer& answer) {
    SendFrame(session, Text(answer.ToJson()));
}

// Only queues; Flush does the sending. Frames for a detached session are discarded, so nothing can
// follow its close.
void RealtimeService::SendFrame(const Session& session, std::shared_ptr<const std::string> text) {
    if (!session.open) return;
    outbox_.push_back({std::const_pointer_cast<Session>(session.shared_from_this()), std::move(text)});
}

// Does not look at open, because callers detach first. An entry without text is what Flush takes
// for a close. The caller must own a SessionPtr, since shared_from_this fails once Detach has
// dropped the last one.
void RealtimeService::QueueClose(const Session& session, CloseReason reason) {
    // After the frames already queued for it, such as the refusal that explains the close.
    outbox_.push_back({std::const_pointer_cast<Session>(session.shared_from_this()), nullptr, reason});
}

// Must be called without mutex_ held. The queues are swapped out under the lock and worked off
// outside it, so a slow sink or bus does not block other sessions.
void RealtimeService::Flush() {
    std::vector<Outgoing> frames;
    std::vector<std::string> events;
    {
        std::lock_guard lock(mutex_);
        frames.swap(outbox_);
        events.swap(events_);
    }
    // Emit queues events only when a bus is connected, so bus_ is set whenever this loop has
    // something to publish.
    for (auto& event : events) bus_->Publish(std::move(event));
    for (auto& frame : frames) {
        if (frame.text) {
            frame.session->sink.send(std::move(frame.text));
        } else {
            frame.session->sink.close(frame.close);
        }
    }
}

// Tells whether accountId has blocked senderId. Lists are held only for accounts signed in on this
// instance, which suffices because the question is asked about receivers connected here.
bool RealtimeService::Blocks(const std::string& accountId, const std::string& senderId) const {
    auto it = blocks_.find(accountId);
    return it != blocks_.end() && it->second.blocked.count(senderId) > 0;
}

// The lock is passed on so that handlers calling accounts or records can release it meanwhile.
// They return with it held.
void RealtimeService::Dispatch(Lock& lock, const SessionPtr& session, const rt::Frame& frame) {
    const std::string& op = frame.op;
    if (op == rt::op::kAuth) return HandleAuth(lock, session, frame);
    if (!session->signedIn) {
        // Lets a client that has not signed in tell a missing sign-in from a misspelt operation.
        // An operation added to the chain below belongs in this set too, or it is reported as
        // unknown before sign-in.
        static const std::set<std::string_view> kKnown{rt::op::kChannelList,
                                                       rt::op::kJoin,
                                                       rt::op::kLeave,
                                                       rt::op::kChat,
                                                       rt::op::kWhisper,
                                                       rt::op::kFilter,
                                                       rt::op::kBlock,
                                                       rt::op::kUnblock,
                                                       rt::op::kIsBlocked,
                                                       rt::op::kBlockList,
                                                       rt::op::kReport,
                                                       rt::op::kNotify,
                                                       rt::op::kPresenceList,
                                                       rt::op::kPresenceSubscribe,
                                                       rt::op::kPresenceUnsubscribe,
                                                       rt::op::kPresencePublish};
        bool known = kKnown.count(op) > 0;
        return Refuse(*session, &frame, known ? rt::code::kUnauthorized : rt::code::kUnknownOp, "sign in first");
    }
    if (op == rt::op::kChannelList) return HandleChannelList(lock, session, frame);
    if (op == rt::op::kJoin) return HandleJoin(lock, session, frame);
    if (op == rt::op::kLeave) return HandleLeave(lock, session, frame);
    if (op == rt::op::kChat) return HandleChat(lock, session, frame);
    if (op == rt::op::kWhisper) return HandleWhisper(lock, session, frame);
    if (op == rt::op::kFilter) return HandleFilter(lock, session, frame);
    if (op == rt::op::kBlock || op == rt::op::kUnblock || op == rt::op::kIsBlocked)
        return HandleBlock(lock, session, frame);
    if (op == rt::op::kBlockList) return HandleBlockList(lock, session, frame);
    if (op == rt::op::kReport) return HandleReport(lock, session, frame);
    if (op == rt::op::kNotify) return HandleNotify(lock, session, frame);
    if (op == rt::op::kPresenceList || op == rt::op::kPresenceSubscribe || op == rt::op::kPresenceUnsubscribe ||
        op == rt::op::kPresencePublish)
        return HandlePresence(lock, session, frame);
    Refuse(*session, &frame, rt::code::kUnknownOp, "unknown operation");
}

// Verifies the token and loads the block list without the lock, then signs the session in. A wrong
// token has its own limit, maxFailedSignIns, apart from the one for bad frames.
void RealtimeService::HandleAuth(Lock& lock, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::AuthRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    if (session->signedIn) return Refuse(*session, &frame, rt::code::kInvalidValue, "already signed in");

    lock.unlock();
    auto identity = accounts_.VerifyToken(request->token);
    std::vector<std::string> blocked;
    if (identity) blocked = records_.LoadBlocks(identity->accountId);
    lock.lock();
    if (!session->open) return;

    if (!identity) {
        SendAnswer(*session, rt::Answer::Error(frame.id, frame.op, rt::code::kUnauthorized, "the token is not valid"));
        if (++session->failedSignIns >= settings_.maxFailedSignIns) {
            Detach(*session);
            QueueClose(*session, CloseReason::Refused);
        }
        return;
    }
    if (identity->nickname.empty()) {
        // Everything relayed is named by its sender's nickname.
        return SendAnswer(
            *session, rt::Answer::Error(frame.id, frame.op, rt::code::kForbidden, "choose a nickname before chatting"));
    }
    session->signedIn = true;
    session->badFrames = 0;
    session->identity = *identity;
    session->token = request->token;
    session->verifiedAt = now_();
    // Queued before any event the client's next frames cause, so a "join" sent right after the
    // answer finds its member when the events are applied in order.
    Emit(json{{"t", "in"}, {"s", session->id}, {"a", identity->accountId}, {"n", identity->nickname}});
    auto& entry = blocks_[identity->accountId];
    // Only the account's first session here takes the list just loaded. Later ones share the list
    // in memory, which may hold blocks made since the records were read.
    if (entry.sessions++ == 0) entry.blocked = std::set<std::string>(blocked.begin(), blocked.end());
    SendAnswer(*session,
               rt::Answer::Success(frame.id, frame.op,
                                   json{{"accountId", identity->accountId}, {"nickname", identity->nickname}}));
}

void RealtimeService::HandleChannelList(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::ChannelListRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    if (!chat_.IsGroup(request->group)) return Refuse(*session, &frame, rt::code::kNotFound, "no such chat group");
    session->badFrames = 0;
    // Listing may open a channel: every instance does so alike.
    Emit(json{{"t", "list"}, {"s", session->id}, {"g", request->group}, {"id", frame.id}});
}

void RealtimeService::ApplyChannelList(SessionId id, const std::string& group, int64_t frameId) {
    if (!members_.count(id)) return;
    // Runs on every instance, also where the session is not connected; returning earlier there
    // would let the channels and channelIds_ drift apart.
    auto rows = chat_.List(group, settings_.serverAddress, settings_.serverPort, id);
    if (Session* self = Local(id)) {
        SendAnswer(*self,
                   rt::Answer::Success(frameId, std::string(rt::op::kChannelList), rt::ChatChannelRowsResult(rows)));
    }
}

// Takes the session out of its channel, if it is in one, and tells the members connected here with
// remote set, then the leaver itself with remote cleared. self is null when the leaver is
// connected elsewhere or is signing out.
void RealtimeService::LeaveChatChannel(SessionId id, const std::string& nickname, Session* self) {
    auto channel = chat_.Leave(id);
    if (!channel) return;
    rt::LeftEvent event;
    event.channel = channel->inDate;
    event.nickname = nickname;
    event.remote = true;
    auto remote = Text(event.ToJson());
    for (SessionId member : channel->members) {
        if (Session* receiver = Local(member)) SendFrame(*receiver, remote);
    }
    if (self) {
        event.remote = false;
        SendFrame(*self, Text(event.ToJson()));
    }
}

void RealtimeService::HandleJoin(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::JoinRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;
    // A refusal of the channel kind is reported as a joined event carrying an error, and does not
    // count as a bad frame.
    if (request->kind != rt::ChannelKind::Public) {
        rt::JoinedEvent event;
        event.kind = request->kind;
        event.channel = request->channel;
        event.nickname = session->identity.nickname;
        event.error = rt::ErrorRecord::Fail(rt::code::kForbidden, "only public channels are served");
        return SendFrame(*session, Text(event.ToJson()));
    }
    Emit(json{{"t", "join"}, {"s", session->id}, {"g", request->group}, {"c", request->channel}, {"id", frame.id}});
}

void RealtimeService::ApplyJoin(SessionId id, const std::string& group, const std::string& channelId, int64_t frameId) {
    auto member = members_.find(id);
    if (member == members_.end()) return;
    const std::string nickname = member->second.nickname;
    Session* self = Local(id);

    rt::JoinedEvent event;
    event.kind = rt::ChannelKind::Public;
    event.channel = channelId;
    event.nickname = nickname;
    ChatChannel* previous = chat_.ChannelOf(id);
    // The old channel is left before the new one is tried, so a session whose join then fails is
    // in no channel. Joining the channel it is already in skips this step.
    if (previous && previous->inDate != channelId) LeaveChatChannel(id, nickname, self);
    JoinOutcome outcome = chat_.Join(id, group, channelId);
    if (outcome != JoinOutcome::Joined) {
        event.error = outcome == JoinOutcome::Full
                          ? rt::ErrorRecord::Fail(rt::code::kChannelFull, "the channel is full")
                          : rt::ErrorRecord::Fail(rt::code::kNotFound, "no such channel");
        if (self) SendFrame(*self, Text(event.ToJson()));
        return;
    }
    // An id of 0 means the client expects no answer; it still gets the joined event. The session's
    // own frames come in the order left, answer, joined, recent lines.
    if (self && frameId != 0) SendAnswer(*self, rt::Answer::Success(frameId, std::string(rt::op::kJoin)));
    ChatChannel* channel = chat_.ChannelOf(id);
    event.remote = true;
    auto remote = Text(event.ToJson());
    for (SessionId other : channel->members) {
        if (other == id) continue;
        if (Session* receiver = Local(other)) SendFrame(*receiver, remote);
    }
    if (!self) return;
    event.remote = false;
    SendFrame(*self, Text(event.ToJson()));

    rt::RecentLogsEvent logs;
    logs.kind = rt::ChannelKind::Public;
    logs.channel = channel->inDate;
    for (auto& line : channel->recent.NewestFirst()) {
        // Recent lines are shared by the whole channel, so those of senders this account has
        // blocked are taken out for each reader.
        if (!Blocks(self->identity.accountId, line.senderId)) logs.logs.push_back(std::move(line.log));
    }
    SendFrame(*self, Text(logs.ToJson()));
}

void RealtimeService::HandleLeave(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::LeaveRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;
    Emit(json{{"t", "leave"}, {"s", session->id}, {"id", frame.id}});
}

void RealtimeService::ApplyLeave(SessionId id, int64_t frameId) {
    auto member = members_.find(id);
    if (member == members_.end()) return;
    Session* self = Local(id);
    if (!chat_.ChannelOf(id)) {
        if (self && frameId != 0) {
            SendAnswer(*self, rt::Answer::Error(frameId, std::string(rt::op::kLeave), rt::code::kNotJoined,
                                                "not in a channel"));
        }
        return;
    }
    LeaveChatChannel(id, member->second.nickname, self);
    if (self && frameId != 0) SendAnswer(*self, rt::Answer::Success(frameId, std::string(rt::op::kLeave)));
}

// Escapes rich text in plain lines as a whole, but in a packed record only within its texts, so
// that the record stays readable. A record without any "<" is returned byte for byte and not
// serialized anew.
std::string RealtimeService::EscapeChatText(std::string_view text) {
    // The texts inside a packed record are escaped after decoding, so a "<" written as a JSON escape is caught.
    auto envelope = rt::ChattStreamJson::FromJsonText(text);
    if (!envelope) return engine::EscapeRichText(text);
    bool any = false;
    for (auto& item : envelope->stream) {
        if (item.find('<') == std::string::npos) continue;
        item = engine::EscapeRichText(item);
        any = true;
    }
    return any ? envelope->ToJsonText() : std::string(text);
}

namespace {
// Called for refused lines only; any verdict but RepeatedLine is reported as sending too fast.
rt::ErrorRecord FloodError(FloodVerdict verdict) {
    return verdict == FloodVerdict::RepeatedLine
               ? rt::ErrorRecord::Fail(rt::code::kRepeatedLine, "the same line was sent too often")
               : rt::ErrorRecord::Fail(rt::code::kTimedOut, "lines were sent too fast");
}
}  // namespace

// With the shared pace, lines are counted by account, so several connections of one account draw
// on the same allowance. Without it, each connection is paced by itself.
FloodVerdict RealtimeService::CheckPace(Session& session, std::string_view line) {
    if (!sharedFlood_) return session.flood.Check(line, now_());
    try {
        return sharedFlood_->Check(session.identity.accountId, line);
    } catch (const redis::Error& e) {
        // Without Redis the line is still paced, by this connection alone.
        engine::Log::Warning("The shared chat pace could not be read: {}", e.what());
        return session.flood.Check(line, now_());
    }
}

void RealtimeService::HandleChat(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::ChatRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;

    rt::ChatEvent event;
    event.kind = request->kind;
    // Looked up before the pace is checked, so a line sent outside a channel does not count
    // towards the pace. ApplyChat looks again, because with a bus the session can leave in
    // between.
    ChatChannel* channel = request->kind == rt::ChannelKind::Public ? chat_.ChannelOf(session->id) : nullptr;
    if (!channel) {
        event.error = rt::ErrorRecord::Fail(rt::code::kNotJoined, "not in a channel");
        return SendFrame(*session, Text(event.ToJson()));
    }
    FloodVerdict verdict = CheckPace(*session, request->text);
    if (verdict != FloodVerdict::Allow) {
        event.channel = channel->inDate;
        event.error = FloodError(verdict);
        return SendFrame(*session, Text(event.ToJson()));
    }
    // The pace saw the text as typed; what is relayed and remembered is the escaped one, so
    // receiving instances need not escape it again.
    Emit(json{{"t", "chat"}, {"s", session->id}, {"m", EscapeChatText(request->text)}});
}

void RealtimeService::ApplyChat(SessionId id, const std::string& message) {
    auto member = members_.find(id);
    if (member == members_.end()) return;
    rt::ChatEvent event;
    event.kind = rt::ChannelKind::Public;
    ChatChannel* channel = chat_.ChannelOf(id);
    if (!channel) {
        // It left the channel before the line came round.
        event.error = rt::ErrorRecord::Fail(rt::code::kNotJoined, "not in a channel");
        if (Session* self = Local(id)) SendFrame(*self, Text(event.ToJson()));
        return;
    }
    const std::string& senderId = member->second.accountId;
    event.channel = channel->inDate;
    event.from = member->second.nickname;
    event.message = message;
    // Done on all instances, whoever is connected there, so that each can show the recent lines to
    // someone who joins. The sender's account is kept for the block check in ApplyJoin.
    channel->recent.Add({senderId, {event.from, event.message}});

    std::shared_ptr<const std::string> plain = Text(event.ToJson());
    // One filtered text per distinct replacement: 200 receivers with two different replacements
    // among them need two filter runs and not 200.
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> filtered;
    for (SessionId other : channel->members) {
        Session* receiver = Local(other);
        if (!receiver) continue;
        // Senders get their own line back, passed through their own filter like any other
        // receiver.
        if (other != id && Blocks(receiver->identity.accountId, senderId)) continue;
        std::shared_ptr<const std::string> text = plain;
        if (receiver->filterOn && !filter_.empty()) {
            auto f = filtered.find(receiver->replacement);
            if (f == filtered.end()) {
                rt::ChatEvent copy = event;
                copy.message = filter_.Apply(event.message, receiver->replacement);
                f = filtered.emplace(receiver->replacement, Text(copy.ToJson())).first;
            }
            text = f->second;
        }
        SendFrame(*receiver, text);
        ++delivered_;
    }
}

void RealtimeService::HandleWhisper(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::WhisperRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;

    rt::WhisperEvent event;
    event.from = session->identity.nickname;
    event.to = request->to;
    // The nickname is looked up among the members of all instances. An absent receiver is reported
    // before the pace check and so does not count towards it.
    if (byNickname_.count(request->to) == 0) {
        event.error = rt::ErrorRecord::Fail(rt::code::kNotFound, "the user is not online");
        return SendFrame(*session, Text(event.ToJson()));
    }
    FloodVerdict verdict = CheckPace(*session, request->text);
    if (verdict != FloodVerdict::Allow) {
        event.error = FloodError(verdict);
        return SendFrame(*session, Text(event.ToJson()));
    }
    Emit(json{{"t", "whisper"}, {"s", session->id}, {"to", request->to}, {"m", EscapeChatText(request->text)}});
}

// Delivers to every session that bears the nickname and is connected here, then echoes the whisper
// to the sender. Other instances do the same for their own connections.
void RealtimeService::ApplyWhisper(SessionId id, const std::string& to, const std::string& message) {
    auto member = members_.find(id);
    if (member == members_.end()) return;
    Session* self = Local(id);
    rt::WhisperEvent event;
    event.from = member->second.nickname;
    event.to = to;
    auto [first, last] = byNickname_.equal_range(to);
    if (first == last) {
        // The receiver went away before the line came round.
        event.error = rt::ErrorRecord::Fail(rt::code::kNotFound, "the user is not online");
        if (self) SendFrame(*self, Text(event.ToJson()));
        return;
    }
    event.message = message;
    // Built per receiver, since each may have its own filter setting and replacement.
    auto textFor = [&](const Session& receiver) {
        if (!receiver.filterOn || filter_.empty()) return Text(event.ToJson());
        rt::WhisperEvent copy = event;
        copy.message = filter_.Apply(event.message, receiver.replacement);
        return Text(copy.ToJson());
    };
    bool selfReceives = false;
    for (auto n = first; n != last; ++n) {
        if (n->second == id) selfReceives = true;
        Session* receiver = Local(n->second);
        // A receiver who blocked the sender gets nothing; the sender is not told.
        if (!receiver || Blocks(receiver->identity.accountId, member->second.accountId)) continue;
        SendFrame(*receiver, textFor(*receiver));
        ++delivered_;
    }
    // The sender's copy is sent even if the receivers blocked it or sit on other instances.
    // Someone whispering to their own nickname was already served in the loop and does not get it
    // twice.
    if (self && !selfReceives) SendFrame(*self, textFor(*self));
}

void RealtimeService::HandleFilter(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::FilterRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;
    // The filter concerns only frames sent to this connection, so it is set directly and no event
    // is needed.
    session->filterOn = request->use;
    session->replacement = request->replacement;
    if (frame.id != 0) SendAnswer(*session, rt::Answer::Success(frame.id, frame.op));
}

// Serves blocking, unblocking and asking alike, as all three begin by resolving a nickname to an
// account, which is done without the lock.
void RealtimeService::HandleBlock(Lock& lock, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::NicknameRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;
    const std::string accountId = session->identity.accountId;

    lock.unlock();
    auto target = accounts_.AccountIdByNickname(request->nickname);
    lock.lock();
    if (!session->open) return;
    if (!target) {
        return SendAnswer(*session, rt::Answer::Error(frame.id, frame.op, rt::code::kNotFound, "no such user"));
    }
    // The entry exists: an open, signed-in session counts in its sessions, and Detach removes it
    // only when that count reaches 0.
    auto& entry = blocks_[accountId];
    // Answered before the test for oneself, so asking about one's own nickname is not an error.
    if (frame.op == rt::op::kIsBlocked) {
        return SendAnswer(*session,
                          rt::Answer::Success(frame.id, frame.op, json{{"blocked", entry.blocked.count(*target) > 0}}));
    }
    if (*target == accountId) {
        return SendAnswer(*session,
                          rt::Answer::Error(frame.id, frame.op, rt::code::kForbidden, "one cannot block oneself"));
    }
    bool blocking = frame.op == rt::op::kBlock;
    bool present = entry.blocked.count(*target) > 0;
    // The limit holds for new entries only; blocking someone already blocked succeeds even with a
    // full list.
    if (blocking && !present && entry.blocked.size() >= settings_.maxBlocksPerAccount) {
        return SendAnswer(*session, rt::Answer::Error(frame.id, frame.op, rt::code::kLimit, "the block list is full"));
    }
    if (!blocking && !present) {
        return SendAnswer(*session,
                          rt::Answer::Error(frame.id, frame.op, rt::code::kNotFound, "the user is not blocked"));
    }
    if (blocking) {
        entry.blocked.insert(*target);
    } else {
        entry.blocked.erase(*target);
    }
    // From here on entry must not be used, since another thread may remove it from blocks_. The
    // copies accountId, target, blocking and present are enough to write the records, and an
    // unchanged block is not written.
    lock.unlock();
    if (blocking && !present) {
        records_.AddBlock(accountId, *target);
    } else if (!blocking) {
        records_.RemoveBlock(accountId, *target);
    }
    lock.lock();
    if (!session->open) return;
    SendAnswer(*session, rt::Answer::Success(frame.id, frame.op, json{{"blocked", blocking}}));
}

// The ids are copied under the lock and turned into nicknames without it. Accounts for which no
// nickname is found are left out, so the list can be shorter than the number of blocks.
void RealtimeService::HandleBlockList(Lock& lock, const SessionPtr& session, const rt::Frame& frame) {
    session->badFrames = 0;
    std::vector<std::string> ids;
    if (auto it = blocks_.find(session->identity.accountId); it != blocks_.end()) {
        ids.assign(it->second.blocked.begin(), it->second.blocked.end());
    }
    lock.unlock();
    json names = json::array();
    for (const auto& id : ids) {
        if (auto nickname = accounts_.NicknameOf(id)) names.push_back(*nickname);
    }
    lock.lock();
    if (!session->open) return;
    SendAnswer(*session, rt::Answer::Success(frame.id, frame.op, json{{"nicknames", names}}));
}

void RealtimeService::HandleReport(Lock& lock, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::ReportRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;
    ChatReport report{session->identity.accountId, "", request->reason, request->details};

    lock.unlock();
    auto target = accounts_.AccountIdByNickname(request->nickname);
    // The report is stored before the lock is taken again, so it is kept even if the reporter
    // disconnects meanwhile; only the answer is then lost.
    if (target && *target != report.reporterId) {
        report.targetId = *target;
        records_.AddReport(report);
    }
    lock.lock();
    if (!session->open) return;
    if (!target) {
        return SendAnswer(*session, rt::Answer::Error(frame.id, frame.op, rt::code::kNotFound, "no such user"));
    }
    if (*target == report.reporterId) {
        return SendAnswer(*session,
                          rt::Answer::Error(frame.id, frame.op, rt::code::kForbidden, "one cannot report oneself"));
    }
    SendAnswer(*session, rt::Answer::Success(frame.id, frame.op));
}

void RealtimeService::HandleNotify(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::NotifyRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;
    // The event carries the message but not its sender, and ApplyNotice relays it unasked, so the
    // right to send has to be checked here.
    if (!session->identity.isOperator) {
        engine::Log::Warning("A notice from account {} was refused: not an operator.", session->identity.accountId);
        return SendAnswer(*session,
                          rt::Answer::Error(frame.id, frame.op, rt::code::kForbidden, "only operators send notices"));
    }
    Emit(json{{"t", "notice"}, {"m", request->message}});
    SendAnswer(*session, rt::Answer::Success(frame.id, frame.op));
}

// Reaches the signed-in sessions connected here, the sending operator among them; each instance
// does this for its own.
void RealtimeService::ApplyNotice(const std::string& message) {
    auto text = Text(rt::NotificationEvent{message}.ToJson());
    for (auto& [id, receiver] : sessions_) {
        if (receiver->signedIn) SendFrame(*receiver, text);
    }
}

void RealtimeService::HandlePresence(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    if (frame.op == rt::op::kPresenceList) {
        session->badFrames = 0;
        // Answered from this instance's copy without an event, since listing changes nothing.
        return SendAnswer(*session,
                          rt::Answer::Success(frame.id, frame.op, rt::PresenceChannelsResult(presence_.List())));
    }
    if (frame.op == rt::op::kPresencePublish) {
        auto request = rt::PresencePublishRequest::FromJson(frame, error);
        if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
        // The text is decoded only to check it; receivers get it as it was sent.
        if (!rt::ChattSyncInfo::FromWireText(request->text)) {
            return Refuse(*session, &frame, rt::code::kInvalidValue, "text is not a player state");
        }
        session->badFrames = 0;
        return Emit(
            json{{"t", "ppub"}, {"s", session->id}, {"c", request->channel}, {"x", request->text}, {"id", frame.id}});
    }
    auto request = rt::PresenceChannelRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    // Unsubscribing skips this test, because a session that is not subscribed to the name is
    // answered with kNotJoined in ApplyPresence.
    if (frame.op == rt::op::kPresenceSubscribe &&
        !rt::PresenceChannelNumber(request->channel, settings_.presence.maxChannels)) {
        return Refuse(*session, &frame, rt::code::kInvalidValue, "channel names are QRN_ and a number");
    }
    session->badFrames = 0;
    Emit(json{{"t", frame.op == rt::op::kPresenceSubscribe ? "psub" : "punsub"},
              {"s", session->id},
              {"c", request->channel},
              {"id", frame.id}});
}

// Applies "ppub", "psub" and "punsub". Subscriptions change on all instances, so the change comes
// before the return for sessions connected elsewhere.
void RealtimeService::ApplyPresence(const std::string& type, SessionId id, const json& e) {
    auto member = members_.find(id);
    if (member == members_.end()) return;
    Session* self = Local(id);
    const std::string channel = e.at("c").get<std::string>();
    const auto frameId = e.at("id").get<int64_t>();
    if (type == "ppub") {
        const std::string op(rt::op::kPresencePublish);
        // One must be subscribed to a channel to publish there. This is checked here and not in
        // HandlePresence, because a subscription sent just before may still be on its way round
        // the bus.
        if (!presence_.IsSubscribed(id, channel)) {
            if (self) SendAnswer(*self, rt::Answer::Error(frameId, op, rt::code::kNotJoined, "not subscribed there"));
            return;
        }
        auto text =
            Text(rt::PresenceMessageEvent{channel, member->second.nickname, e.at("x").get<std::string>()}.ToJson());
        for (SessionId other : presence_.Members(channel)) {
            if (other == id) continue;
            if (Session* receiver = Local(other)) {
                SendFrame(*receiver, text);
                ++delivered_;
            }
        }
        // The publisher does not get its own message back, only this answer, and only if it gave
        // an id. Errors and subscription changes are answered whatever the id.
        if (self && frameId != 0) SendAnswer(*self, rt::Answer::Success(frameId, op));
        return;
    }
    if (type == "psub") {
        const std::string op(rt::op::kPresenceSubscribe);
        SubscribeOutcome outcome = presence_.Subscribe(id, channel);
        if (!self) return;
        if (outcome == SubscribeOutcome::Subscribed) {
            SendAnswer(*self, rt::Answer::Success(frameId, op, json{{"channel", channel}}));
        } else {
            SendAnswer(*self, rt::Answer::Error(frameId, op, rt::code::kLimit, "too many subscriptions"));
        }
        return;
    }
    const std::string op(rt::op::kPresenceUnsubscribe);
    const bool was = presence_.Unsubscribe(id, channel);
    if (!self) return;
    if (!was) {
        SendAnswer(*self, rt::Answer::Error(frameId, op, rt::code::kNotJoined, "not subscribed there"));
    } else {
        SendAnswer(*self, rt::Answer::Success(frameId, op, json{{"channel", channel}}));
    }
}

}  // namespace server::realtime
