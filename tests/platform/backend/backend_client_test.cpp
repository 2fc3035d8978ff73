/*
 * Checks the backend client on three levels: against a running test service, against sockets that
 * answer with fixed or late bytes, and through the queue that hands actions to the main thread.
 * Direct calls return a BackendResult at once, while queued calls deliver theirs through Poll. The
 * socket tests run the answering side on a second thread, which is joined before its data is read
 * or its objects go away. Waits are bounded by kPatience, so that a stuck network ends in a failed
 * check and not in a hang.
 */
#include "platform/backend/backend_client.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <boost/asio/buffers_iterator.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <thread>

#include "platform/backend/http_connection.hpp"
#include "platform/backend/main_thread_queue.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/typed_value.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

using nlohmann::json;
using platform::BackendClient;
using platform::BackendResult;

namespace {

// The client is made from the service, so backend must be declared first; members are destroyed in
// reverse order, which also ends the client before the service.
class BackendClientTest : public ::testing::Test {
protected:
    test_support::BackendService backend;
    std::unique_ptr<BackendClient> client = backend.Client();

    // Polls frame by frame until the client has nothing queued (gives up once the network is stuck).
    int PollUntilIdle() {
        int frames = 0;
        // The steady clock is used for the limit because changes to the system time don't affect
        // it.
        auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
        while (client->PendingDeferred() > 0 && std::chrono::steady_clock::now() < giveUp) {
            client->Poll();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }
};

// Answers every connection with a fixed HTTP reply.
class CannedServer {
public:
    explicit CannedServer(std::string reply) : reply_(std::move(reply)) {
        acceptor_.open(boost::asio::ip::tcp::v4());
        // Port 0 lets the system choose a free port, which is read back below. The socket listens
        // before the thread starts, so a client may connect as soon as the constructor returns.
        acceptor_.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] {
            for (;;) {
                boost::system::error_code ec;
                auto socket = acceptor_.accept(ec);
                // accept blocks, so the stop flag can only be seen once a connection has arrived;
                // the destructor makes one for this purpose.
                if (ec || stop_) return;
                boost::asio::streambuf request;
                // Reads at least up to the blank line after the headers. A body that arrives later
                // is not waited for, since the reply doesn't depend on it.
                boost::asio::read_until(socket, request, "\r\n\r\n", ec);
                // Counted before the reply is written, so a client that has its answer already
                // finds its connection in the count. The socket closes at the end of each round.
                ++connections_;
                boost::asio::write(socket, boost::asio::buffer(reply_), ec);
            }
        });
    }
    ~CannedServer() {
        // The flag must be set before the connection that wakes accept, or the thread could answer
        // it and block again. The join keeps the thread from using members that are being
        // destroyed.
        stop_ = true;
        boost::system::error_code ec;
        boost::asio::ip::tcp::socket poke(io_);
        poke.connect({boost::asio::ip::make_address("127.0.0.1"), port_}, ec);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int connections() const { return connections_; }

private:
    std::string reply_;
    boost::asio::io_context io_;
    // Built from io_, which therefore has to stand above it.
    boost::asio::ip::tcp::acceptor acceptor_{io_};
    uint16_t port_ = 0;
    // The flag and the counter are atomic because the test's thread and the answering thread both
    // use them.
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

}  // namespace

TEST_F(BackendClientTest, CallsAnswerSuccessStatusCodeMessageAndJson) {
    auto up = client->CustomSignUp("client1", "password1");
    EXPECT_TRUE(up.success);
    EXPECT_EQ(up.statusCode, "201");
    EXPECT_TRUE(client->IsSignedIn());

    auto inserted = client->InsertRow("characters", {{"NickName", "C1"}, {"BMGem", 120}});
    ASSERT_TRUE(inserted.success) << inserted.ToString();
    // The inDate value in the answer to an insert is the row's key for later reads.
    std::string id = inserted.json["inDate"];
    auto row = client->GetRow("characters", id);
    ASSERT_TRUE(row.success);
    // Rows come back with typed values, so the number is read through ReadInt64 and not straight
    // from the JSON.
    EXPECT_EQ(protocol::ReadInt64(row.json["row"], "BMGem"), 120);

    auto dup = client->CustomSignUp("client1", "password1");
    EXPECT_FALSE(dup.success);
    EXPECT_EQ(dup.statusCode, "409");
    EXPECT_EQ(dup.StatusNumber(), 409);
    EXPECT_EQ(dup.errorCode, protocol::error::kDuplicated);
    EXPECT_FALSE(dup.message.empty());

    auto time = client->GetServerTime();
    EXPECT_TRUE(time.json.contains("utcTime"));
}

TEST_F(BackendClientTest, DeferredResultsArriveOnALaterPollNeverInsideTheCall) {
    client->CustomSignUp("client3", "password1");
    int delivered = 0;
    client->Enqueue(protocol::op::kServerTime, json::object(), [&](const BackendResult& r) {
        EXPECT_TRUE(r.success);
        ++delivered;
    });
    EXPECT_EQ(delivered, 0);
    // Even once the answer is in, the first Poll after it only marks it; a later one delivers it.
    while (client->PendingDeferred() > 0) {
        int before = delivered;
        client->Poll();
        // Stops at the first delivery. If the queue empties without one, the loop ends as well and
        // the count below fails.
        if (delivered > before) break;
        std::this_thread::yield();
    }
    EXPECT_EQ(delivered, 1);
}

TEST_F(BackendClientTest, QueuedSignInWithTheStoredToken) {
    auto dir = backend.dir() / "client";
    platform::BackendClientOptions options;
    options.url = backend.url();
    options.tokenFile = dir / "backend.token";
    {
        BackendClient first;
        first.Initialize(options);
        ASSERT_TRUE(first.CustomSignUp("client4", "password1").success);
        struct stat st {};
        ASSERT_EQ(::stat(options.tokenFile.c_str(), &st), 0);
        // The mask removes the file type bits. What remains must be read and write for the owner
        // alone, since the token is enough to sign in.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // The first client is gone by now, so this one can know the account only from the token file.
    client = std::make_unique<BackendClient>();
    client->Initialize(options);
    ASSERT_TRUE(client->HasStoredToken());
    bool ok = false;
    client->EnqueueSignInWithStoredToken([&](const BackendResult& r) { ok = r.success; });
    PollUntilIdle();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(client->GetUserInfo().success);
    EXPECT_TRUE(client->Logout().success);
    EXPECT_FALSE(std::filesystem::exists(options.tokenFile));
    EXPECT_FALSE(client->GetUserInfo().success);
}

TEST_F(BackendClientTest, TransactionsAndTableErrorsKeepTheirCodes) {
    client->CustomSignUp("client5", "password1");
    platform::TransactionList list;
    // Insert adds to this list and returns it for the next call, which is why the transaction
    // below holds both rows.
    list.Insert("characters", {{"NickName", "T"}}).Insert("character_status_data", {{"StatusData", "{}"}});
    auto tx = client->WriteTransaction(list);
    ASSERT_TRUE(tx.success) << tx.ToString();
    EXPECT_EQ(tx.json["putItem"].size(), 2u);
    struct Case {
        BackendResult result;
        const char* status;
    };
    // The calls run in order while the table is being built; the loop only compares their results.
    // The large string is 401 * 1024 = 410624 bytes and is refused for its size with 413.
    const Case cases[] = {
        {client->InsertRow("missing_table", {{"a", 1}}), "404"},
        {client->InsertRow("account_save_info", {{"a", std::string(401 * 1024, 'x')}}), "413"},
        {client->UpdateRow("characters", "no-such-row", {{"a", 1}}), "404"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result.success);
        EXPECT_EQ(c.result.statusCode, c.status) << c.result.ToString();
    }
}

TEST_F(BackendClientTest, DeepestStorableValueReadsBackForOtherPlayersAndDeeperIsRefused) {
    // Wraps the leaf in arrays and objects by turns: nested(2) is an object whose "k" holds an
    // array with the leaf. Both kinds of nesting are thus covered, with 30 levels accepted and 40
    // refused.
    auto nested = [](int levels) {
        json value = "leaf";
        for (int i = 0; i < levels; ++i) value = i % 2 == 0 ? json::array({value}) : json{{"k", value}};
        return value;
    };
    ASSERT_TRUE(client->CustomSignUp("writer", "password1").success);
    // The second account needs this key to name whose rows it wants to read.
    std::string owner = client->AccountKey();
    auto refused = client->InsertRow("characters", {{"Deep", nested(40)}});
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.statusCode, "400") << refused.ToString();
    auto inserted = client->InsertRow("characters", {{"Deep", nested(30)}});
    ASSERT_TRUE(inserted.success) << inserted.ToString();
    std::string id = inserted.json["inDate"];

    auto reader = backend.Client();
    ASSERT_TRUE(reader->CustomSignUp("reader", "password1").success);
    auto row = reader->GetRow("characters", id, owner);
    ASSERT_TRUE(row.success) << row.ToString();
    // FromTyped turns the typed value back into plain JSON, so the full 30 levels can be compared
    // with what was written.
    EXPECT_EQ(protocol::FromTyped(row.json["row"]["Deep"]), nested(30));
    auto rows = reader->GetRowsByOwner("characters", owner);
    ASSERT_TRUE(rows.success) << rows.ToString();
    ASSERT_EQ(rows.json["rows"].size(), 1u);
    EXPECT_EQ(protocol::FromTyped(rows.json["rows"][0]["Deep"]), nested(30));
}

TEST(BackendClientWire, MalformedAnswersAreAbsentAndUnreachableServiceFails) {
    struct Case {
        const char* what;
        std::string reply;
    };
    // Each reply fails at a different point. The truncated one promises 9 bytes and closes after
    // 8; 1e999 is too large for a double; the array is valid JSON but not an object. In each case
    // the result must carry no JSON at all, so callers never see a half-read value.
    const Case cases[] = {
        {"not json", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello"},
        {"truncated json", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\n{\"utcTim"},
        {"infinite number", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n{\"n\":1e999}"},
        {"array body", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n[]"},
        {"not http", "garbage garbage\r\n\r\n"},
    };
    for (const auto& c : cases) {
        CannedServer canned(c.reply);
        BackendClient client;
        platform::BackendClientOptions options;
        options.url = canned.url();
        options.timeout = test_support::kPatience;
        ASSERT_TRUE(client.Initialize(options).success);
        auto r = client.GetServerTime();
        EXPECT_FALSE(r.success) << c.what;
        EXPECT_TRUE(r.json.is_null()) << c.what;
    }
    BackendClient nowhere;
    platform::BackendClientOptions options;
    // Nothing is expected to listen on port 1, so the connection fails and the client itself
    // supplies the 503.
    options.url = "http://127.0.0.1:1";
    nowhere.Initialize(options);
    auto r = nowhere.GetServerTime();
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.statusCode, "503");
    // A client that was never initialized must return a failure, and an address with a scheme
    // other than http is refused by Initialize.
    BackendClient unset;
    EXPECT_FALSE(unset.GetServerTime().success);
    EXPECT_FALSE(unset.Initialize({"ftp://x:1", {}, std::chrono::seconds(1)}).success);
}

TEST(BackendMainThreadQueue, ActionsMayEnqueueWhileTheQueueRuns) {
    platform::MainThreadQueue::ResetForTests();
    auto& queue = platform::MainThreadQueue::Instance();
    std::vector<int> order;
    queue.Enqueue([&] {
        order.push_back(1);
        queue.Enqueue([&] { order.push_back(3); });
    });
    queue.Enqueue([&] { order.push_back(2); });
    // One run takes only the actions that were waiting when it began. The action that adds 3 runs
    // now, but 3 waits for the next run, so an action that queues itself again can't keep a run
    // going forever.
    queue.RunAll();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    queue.RunAll();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    std::thread other([&] { queue.Enqueue([&] { order.push_back(4); }); });
    // After the join the action is certain to be in the queue, so the next run must find it. It
    // runs on the test's thread, not on the one that queued it.
    other.join();
    queue.RunAll();
    EXPECT_EQ(order.back(), 4);
}

TEST(BackendClientWire, AKeptConnectionClosedByTheServiceIsReopenedForTheNextCall) {
    // The canned service promises keep-alive but closes each connection after its answer, as an idle timeout does.
    CannedServer canned("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\n{}");
    BackendClient client;
    client.Initialize({canned.url(), {}, test_support::kPatience});
    for (int i = 0; i < 3; ++i) {
        auto r = client.GetServerTime();
        EXPECT_TRUE(r.success) << i << " " << r.ToString();
    }
    // One connection for each of the three calls: the client met a closed connection twice, opened
    // a new one and still reported success.
    EXPECT_EQ(canned.connections(), 3);
}

TEST(BackendClientWire, AServiceThatNeverAnswersFailsAtTheTimeoutAndTheNextCallStillWorks) {
    // The listening socket takes the connection and the request, and nobody answers until the first call is over.
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor listener(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    platform::HttpConnection connection(
        *platform::ServiceAddress::Parse("http://127.0.0.1:" + std::to_string(listener.local_endpoint().port())),
        std::chrono::milliseconds(300));
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(connection.Post("/api/server.time", "{}", "", error).has_value());
    // The limit is 300 ms; checking for 250 leaves room for timer inaccuracy while still proving
    // that the call waited.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_FALSE(error.empty());

    // Then every connection (the abandoned one first) is answered; the next call opens a fresh one and succeeds
    // (bounded now so that only a hang outlasts it: the answering thread may be slow to run).
    connection.SetTimeout(std::chrono::duration_cast<std::chrono::milliseconds>(test_support::kPatience));
    std::thread answering([&] {
        // The first round takes the connection given up by the timed-out call, which is still in
        // the listen queue; the second takes the new call's. A failed write to the abandoned
        // socket ends up in ec and doesn't stop the loop.
        for (int i = 0; i < 2; ++i) {
            boost::system::error_code ec;
            auto socket = listener.accept(ec);
            if (ec) return;
            boost::asio::streambuf request;
            boost::asio::read_until(socket, request, "\r\n\r\n", ec);
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
            boost::asio::write(socket, boost::asio::buffer(reply), ec);
        }
    });
    auto answered = connection.Post("/api/server.time", "{}", "", error);
    // Joined before the ASSERT, which may leave the function: destroying a thread that has not
    // been joined ends the whole program.
    answering.join();
    ASSERT_TRUE(answered.has_value()) << error;
    EXPECT_EQ(answered->status, 200);
}

TEST(BackendClientWire, RequestsCarryTheirHeadAndBodyAndAHeaderWithAControlCharacterIsNeverSent) {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor listener(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    platform::HttpConnection connection(
        *platform::ServiceAddress::Parse("http://127.0.0.1:" + std::to_string(listener.local_endpoint().port())),
        test_support::kPatience);
    std::string received;
    std::thread answering([&] {
        boost::system::error_code ec;
        auto socket = listener.accept(ec);
        if (ec) return;
        boost::asio::streambuf request;
        // Reading up to the end of the expected body, not just the headers, makes sure that the
        // whole request is there to compare.
        boost::asio::read_until(socket, request, "{\"a\":1}", ec);
        received.assign(boost::asio::buffers_begin(request.data()), boost::asio::buffers_end(request.data()));
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        boost::asio::write(socket, boost::asio::buffer(reply), ec);
    });
    std::string error;
    // The line break in the token would start a header of its own. The answering thread accepts a
    // single connection, so if this request were sent, it would be the one received and the
    // comparison at the end would fail.
    EXPECT_FALSE(connection.Post("/api/server.time", "{}", "token\r\nX-Sneaked: 1", error).has_value());
    EXPECT_FALSE(error.empty());
    auto answered = connection.Post("/api/server.time", R"({"a":1})", "token", error);
    // The join also makes it valid to read received here, as the other thread wrote it.
    answering.join();
    ASSERT_TRUE(answered.has_value()) << error;
    EXPECT_EQ(answered->body, "{}");
    // The full text is compared, so the order of the headers is fixed too. The length 7 is that of
    // {"a":1}, and the host is sent without its port.
    EXPECT_EQ(received,
              "POST /api/server.time HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
              "Authorization: Bearer token\r\nContent-Length: 7\r\n\r\n{\"a\":1}");
}
