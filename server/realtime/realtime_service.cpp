#include "server/realtime/realtime_service.hpp"

#include "engine/log/log.hpp"
#include "engine/text/rich_text.hpp"
#include "protocol/realtime_presence.hpp"

namespace server::realtime {

namespace rt = protocol::realtime;
using nlohmann::json;

namespace {

std::shared_ptr<const std::string> Text(const json& frame) {
    return std::make_shared<const std::string>(rt::Serialize(frame));
}

}  // namespace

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

SessionId RealtimeService::Open(RealtimeSink sink) {
    auto session = std::make_shared<Session>();
    session->id = nextSession_++;
    session->sink = std::move(sink);
    session->flood = FloodGuard(settings_.flood);
    std::lock_guard lock(mutex_);
    sessions_[session->id] = session;
    return session->id;
}

void RealtimeService::CloseAll() {
    std::vector<SessionPtr> all;
    {
        std::lock_guard lock(mutex_);
        for (auto& [id, session] : sessions_) all.push_back(session);
        for (auto& session : all) Detach(*session);
    }
    Flush();
    for (auto& session : all) session->sink.close();
}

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
            if (!session->open) continue;
            SendAnswer(*session, rt::Answer::Error(0, std::string(rt::op::kAuth), rt::code::kUnauthorized,
                                                   "the session has ended; sign in again"));
            Detach(*session);
            QueueClose(*session);
        }
    }
    Flush();
}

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

void RealtimeService::Receive(SessionId id, std::string_view text) {
    ReceiveLocked(id, text);
    Flush();
}

void RealtimeService::ReceiveLocked(SessionId id, std::string_view text) {
    std::string error;
    auto frame = rt::ParseFrame(text, error);
    Lock lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    SessionPtr session = it->second;
    if (!frame) {
        Refuse(*session, nullptr, rt::code::kBadFrame, error);
        return;
    }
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
            QueueClose(*session);
            return;
        }
        session->verifiedAt = now_();
        if (identity->nickname != session->identity.nickname) {
            ForgetNickname(*session);
            byNickname_.emplace(identity->nickname, session->id);
        }
        session->identity.nickname = identity->nickname;
        session->identity.isOperator = identity->isOperator;
    }
    Dispatch(lock, session, *frame);
}

void RealtimeService::Close(SessionId id) {
    {
        std::lock_guard lock(mutex_);
        auto it = sessions_.find(id);
        if (it == sessions_.end()) return;
        Detach(*it->second);
    }
    Flush();
}

void RealtimeService::Detach(Session& session) {
    if (!session.open) return;
    session.open = false;
    LeaveChatChannel(session, false);
    presence_.RemoveSession(session.id);
    if (session.signedIn) {
        ForgetNickname(session);
        auto b = blocks_.find(session.identity.accountId);
        if (b != blocks_.end() && --b->second.sessions <= 0) blocks_.erase(b);
    }
    sessions_.erase(session.id);
}

void RealtimeService::ForgetNickname(const Session& session) {
    auto [first, last] = byNickname_.equal_range(session.identity.nickname);
    for (auto n = first; n != last; ++n) {
        if (n->second == session.id) {
            byNickname_.erase(n);
            return;
        }
    }
}

void RealtimeService::Refuse(Session& session, const rt::Frame* frame, std::string_view code,
                             std::string_view message) {
    SendAnswer(session, rt::Answer::Error(frame ? frame->id : 0, frame ? frame->op : "", code, message));
    if (++session.badFrames >= settings_.maxBadFrames) {
        engine::Log::Warning("Realtime session {} closed after {} refused frames.", session.id, session.badFrames);
        Detach(session);
        QueueClose(session);
    }
}

void RealtimeService::SendAnswer(Session& session, const rt::Answer& answer) {
    SendFrame(session, Text(answer.ToJson()));
}

void RealtimeService::SendFrame(const Session& session, std::shared_ptr<const std::string> text) {
    if (!session.open) return;
    outbox_.emplace_back(std::const_pointer_cast<Session>(session.shared_from_this()), std::move(text));
}

void RealtimeService::QueueClose(const Session& session) {
    // After the frames already queued for it, such as the refusal that explains the close.
    outbox_.emplace_back(std::const_pointer_cast<Session>(session.shared_from_this()), nullptr);
}

void RealtimeService::Flush() {
    std::vector<std::pair<SessionPtr, std::shared_ptr<const std::string>>> frames;
    {
        std::lock_guard lock(mutex_);
        frames.swap(outbox_);
    }
    for (auto& [session, text] : frames) {
        if (text) {
            session->sink.send(std::move(text));
        } else {
            session->sink.close();
        }
    }
}

bool RealtimeService::Blocks(const std::string& accountId, const std::string& senderId) const {
    auto it = blocks_.find(accountId);
    return it != blocks_.end() && it->second.blocked.count(senderId) > 0;
}

void RealtimeService::Dispatch(Lock& lock, const SessionPtr& session, const rt::Frame& frame) {
    const std::string& op = frame.op;
    if (op == rt::op::kAuth) return HandleAuth(lock, session, frame);
    if (!session->signedIn) {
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
            QueueClose(*session);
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
    byNickname_.emplace(identity->nickname, session->id);
    auto& entry = blocks_[identity->accountId];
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
    auto rows = chat_.List(request->group, settings_.serverAddress, settings_.serverPort, session->id);
    SendAnswer(*session, rt::Answer::Success(frame.id, frame.op, rt::ChatChannelRowsResult(rows)));
}

void RealtimeService::LeaveChatChannel(Session& session, bool sendToSelf) {
    auto channel = chat_.Leave(session.id);
    if (!channel) return;
    rt::LeftEvent event;
    event.channel = channel->inDate;
    event.nickname = session.identity.nickname;
    event.remote = true;
    auto remote = Text(event.ToJson());
    for (SessionId member : channel->members) {
        auto it = sessions_.find(member);
        if (it != sessions_.end()) SendFrame(*it->second, remote);
    }
    if (sendToSelf) {
        event.remote = false;
        SendFrame(session, Text(event.ToJson()));
    }
}

void RealtimeService::HandleJoin(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::JoinRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;

    rt::JoinedEvent event;
    event.kind = request->kind;
    event.channel = request->channel;
    event.nickname = session->identity.nickname;
    if (request->kind != rt::ChannelKind::Public) {
        event.error = rt::ErrorRecord::Fail(rt::code::kForbidden, "only public channels are served");
        return SendFrame(*session, Text(event.ToJson()));
    }
    ChatChannel* previous = chat_.ChannelOf(session->id);
    if (previous && previous->inDate != request->channel) LeaveChatChannel(*session, true);
    JoinOutcome outcome = chat_.Join(session->id, request->group, request->channel);
    if (outcome != JoinOutcome::Joined) {
        event.error = outcome == JoinOutcome::Full
                          ? rt::ErrorRecord::Fail(rt::code::kChannelFull, "the channel is full")
                          : rt::ErrorRecord::Fail(rt::code::kNotFound, "no such channel");
        return SendFrame(*session, Text(event.ToJson()));
    }
    if (frame.id != 0) SendAnswer(*session, rt::Answer::Success(frame.id, frame.op));
    ChatChannel* channel = chat_.ChannelOf(session->id);
    event.remote = true;
    auto remote = Text(event.ToJson());
    for (SessionId member : channel->members) {
        if (member == session->id) continue;
        auto it = sessions_.find(member);
        if (it != sessions_.end()) SendFrame(*it->second, remote);
    }
    event.remote = false;
    SendFrame(*session, Text(event.ToJson()));

    rt::RecentLogsEvent logs;
    logs.kind = rt::ChannelKind::Public;
    logs.channel = channel->inDate;
    for (auto& line : channel->recent.NewestFirst()) {
        if (!Blocks(session->identity.accountId, line.senderId)) logs.logs.push_back(std::move(line.log));
    }
    SendFrame(*session, Text(logs.ToJson()));
}

void RealtimeService::HandleLeave(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::LeaveRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;
    if (!chat_.ChannelOf(session->id)) {
        if (frame.id != 0)
            SendAnswer(*session, rt::Answer::Error(frame.id, frame.op, rt::code::kNotJoined, "not in a channel"));
        return;
    }
    LeaveChatChannel(*session, true);
    if (frame.id != 0) SendAnswer(*session, rt::Answer::Success(frame.id, frame.op));
}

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

void RealtimeService::HandleChat(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::ChatRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;

    rt::ChatEvent event;
    event.kind = request->kind;
    ChatChannel* channel = request->kind == rt::ChannelKind::Public ? chat_.ChannelOf(session->id) : nullptr;
    if (!channel) {
        event.error = rt::ErrorRecord::Fail(rt::code::kNotJoined, "not in a channel");
        return SendFrame(*session, Text(event.ToJson()));
    }
    event.channel = channel->inDate;
    FloodVerdict verdict = session->flood.Check(request->text, now_());
    if (verdict != FloodVerdict::Allow) {
        event.error = verdict == FloodVerdict::RepeatedLine
                          ? rt::ErrorRecord::Fail(rt::code::kRepeatedLine, "the same line was sent too often")
                          : rt::ErrorRecord::Fail(rt::code::kTimedOut, "lines were sent too fast");
        return SendFrame(*session, Text(event.ToJson()));
    }
    event.from = session->identity.nickname;
    event.message = EscapeChatText(request->text);
    channel->recent.Add({session->identity.accountId, {event.from, event.message}});

    std::shared_ptr<const std::string> plain = Text(event.ToJson());
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> filtered;
    for (SessionId member : channel->members) {
        auto it = sessions_.find(member);
        if (it == sessions_.end()) continue;
        Session& receiver = *it->second;
        if (member != session->id && Blocks(receiver.identity.accountId, session->identity.accountId)) continue;
        std::shared_ptr<const std::string> text = plain;
        if (receiver.filterOn && !filter_.empty()) {
            auto f = filtered.find(receiver.replacement);
            if (f == filtered.end()) {
                rt::ChatEvent copy = event;
                copy.message = filter_.Apply(event.message, receiver.replacement);
                f = filtered.emplace(receiver.replacement, Text(copy.ToJson())).first;
            }
            text = f->second;
        }
        SendFrame(receiver, text);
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
    std::vector<Session*> receivers;
    auto [first, last] = byNickname_.equal_range(request->to);
    for (auto n = first; n != last; ++n) {
        auto it = sessions_.find(n->second);
        if (it != sessions_.end()) receivers.push_back(it->second.get());
    }
    if (receivers.empty()) {
        event.error = rt::ErrorRecord::Fail(rt::code::kNotFound, "the user is not online");
        return SendFrame(*session, Text(event.ToJson()));
    }
    FloodVerdict verdict = session->flood.Check(request->text, now_());
    if (verdict != FloodVerdict::Allow) {
        event.error = verdict == FloodVerdict::RepeatedLine
                          ? rt::ErrorRecord::Fail(rt::code::kRepeatedLine, "the same line was sent too often")
                          : rt::ErrorRecord::Fail(rt::code::kTimedOut, "lines were sent too fast");
        return SendFrame(*session, Text(event.ToJson()));
    }
    event.message = EscapeChatText(request->text);
    auto textFor = [&](const Session& receiver) {
        if (!receiver.filterOn || filter_.empty()) return Text(event.ToJson());
        rt::WhisperEvent copy = event;
        copy.message = filter_.Apply(event.message, receiver.replacement);
        return Text(copy.ToJson());
    };
    bool selfReceives = false;
    for (Session* receiver : receivers) {
        if (receiver->id == session->id) selfReceives = true;
        // A receiver who blocked the sender gets nothing; the sender is not told.
        if (Blocks(receiver->identity.accountId, session->identity.accountId)) continue;
        SendFrame(*receiver, textFor(*receiver));
        ++delivered_;
    }
    if (!selfReceives) SendFrame(*session, textFor(*session));
}

void RealtimeService::HandleFilter(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    auto request = rt::FilterRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    session->badFrames = 0;
    session->filterOn = request->use;
    session->replacement = request->replacement;
    if (frame.id != 0) SendAnswer(*session, rt::Answer::Success(frame.id, frame.op));
}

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
    auto& entry = blocks_[accountId];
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
    if (!session->identity.isOperator) {
        engine::Log::Warning("A notice from account {} was refused: not an operator.", session->identity.accountId);
        return SendAnswer(*session,
                          rt::Answer::Error(frame.id, frame.op, rt::code::kForbidden, "only operators send notices"));
    }
    auto text = Text(rt::NotificationEvent{request->message}.ToJson());
    for (auto& [id, receiver] : sessions_) {
        if (receiver->signedIn) SendFrame(*receiver, text);
    }
    SendAnswer(*session, rt::Answer::Success(frame.id, frame.op));
}

void RealtimeService::HandlePresence(Lock&, const SessionPtr& session, const rt::Frame& frame) {
    std::string error;
    if (frame.op == rt::op::kPresenceList) {
        session->badFrames = 0;
        return SendAnswer(*session,
                          rt::Answer::Success(frame.id, frame.op, rt::PresenceChannelsResult(presence_.List())));
    }
    if (frame.op == rt::op::kPresencePublish) {
        auto request = rt::PresencePublishRequest::FromJson(frame, error);
        if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
        if (!rt::ChattSyncInfo::FromWireText(request->text)) {
            return Refuse(*session, &frame, rt::code::kInvalidValue, "text is not a player state");
        }
        session->badFrames = 0;
        if (!presence_.IsSubscribed(session->id, request->channel)) {
            return SendAnswer(*session,
                              rt::Answer::Error(frame.id, frame.op, rt::code::kNotJoined, "not subscribed there"));
        }
        auto text =
            Text(rt::PresenceMessageEvent{request->channel, session->identity.nickname, request->text}.ToJson());
        for (SessionId member : presence_.Members(request->channel)) {
            if (member == session->id) continue;
            auto it = sessions_.find(member);
            if (it == sessions_.end()) continue;
            SendFrame(*it->second, text);
            ++delivered_;
        }
        if (frame.id != 0) SendAnswer(*session, rt::Answer::Success(frame.id, frame.op));
        return;
    }
    auto request = rt::PresenceChannelRequest::FromJson(frame, error);
    if (!request) return Refuse(*session, &frame, rt::code::kInvalidValue, error);
    if (frame.op == rt::op::kPresenceSubscribe) {
        SubscribeOutcome outcome = presence_.Subscribe(session->id, request->channel);
        if (outcome == SubscribeOutcome::BadName) {
            return Refuse(*session, &frame, rt::code::kInvalidValue, "channel names are QRN_ and a number");
        }
        session->badFrames = 0;
        if (outcome == SubscribeOutcome::TooMany) {
            return SendAnswer(*session,
                              rt::Answer::Error(frame.id, frame.op, rt::code::kLimit, "too many subscriptions"));
        }
        return SendAnswer(*session, rt::Answer::Success(frame.id, frame.op, json{{"channel", request->channel}}));
    }
    session->badFrames = 0;
    if (!presence_.Unsubscribe(session->id, request->channel)) {
        return SendAnswer(*session,
                          rt::Answer::Error(frame.id, frame.op, rt::code::kNotJoined, "not subscribed there"));
    }
    SendAnswer(*session, rt::Answer::Success(frame.id, frame.op, json{{"channel", request->channel}}));
}

}  // namespace server::realtime
