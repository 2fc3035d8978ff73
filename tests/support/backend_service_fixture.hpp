#pragma once

// The real backend service on a loopback port with a temporary database (see test_database.hpp), for integration
// tests. Header-only so
// that only the test programs that use it link the service.

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "platform/backend/backend_client.hpp"
#include "platform/backend/http_connection.hpp"
#include "protocol/identity_token.hpp"
#include "protocol/json_body.hpp"
#include "protocol/operations.hpp"
#include "server/accounts/secrets.hpp"
#include "server/service.hpp"
#include "tests/support/patience.hpp"
#include "tests/support/test_database.hpp"

namespace test_support {

struct BackendServiceOptions {
    // Changes the settings before the service is built (content folder, token lifetimes, ...).
    std::function<void(server::ServiceSettings&)> configure;
    // Adds the modules; AddDefaultModules when empty.
    std::function<void(server::Service&)> addModules;
    // A clock for the service (tests that move time); the system clock when null.
    const server::Clock* clock = nullptr;
    // Another service's database (as `settings().database` gives it), to start again on its rows; a database of
    // its own when empty.
    std::filesystem::path database;
};

// A reply as the test sees it: status and parsed body (null when the body is not JSON).
struct TestReply {
    int status = 0;
    nlohmann::json body;
    std::string errorCode() const { return body.is_object() ? body.value("errorCode", std::string()) : ""; }
    std::string message() const { return body.is_object() ? body.value("message", std::string()) : ""; }
};

struct TestAccount {
    std::string id;
    std::string accessToken;
    std::string refreshToken;
    std::string key;  // "gamerInDate"
};

class BackendService {
public:
    static constexpr const char* kOperatorId = "operator";
    static constexpr const char* kOperatorPassword = "operator-secret";

    explicit BackendService(BackendServiceOptions options = {}) {
        static std::atomic<int> counter{0};
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("tamer-backend-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(counter++) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
        settings_.listenAddress = "127.0.0.1";
        settings_.port = 0;
        settings_.database = options.database.empty() ? std::filesystem::path(database_.location()) : options.database;
        settings_.redis = database_.redis();
        if (!database_.redis().empty()) settings_.redisPrefix = database_.redisPrefix();
        settings_.contentDir = server::DefaultBackendContentDir();
        settings_.identityKey = protocol::NewIdentityKeyHex();
        settings_.passwordCost = server::PasswordCost::Minimal;
        settings_.ioThreads = 4;
        settings_.operators[kOperatorId] = server::HashPassword(kOperatorPassword, server::PasswordCost::Minimal);
        if (options.configure) options.configure(settings_);
        service_ = std::make_unique<server::Service>(settings_, options.clock);
        if (options.addModules) {
            options.addModules(*service_);
        } else {
            service_->AddDefaultModules();
        }
        service_->Start();
    }

    ~BackendService() {
        service_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    server::Service& service() { return *service_; }
    uint16_t port() const { return service_->port(); }
    std::string url() const { return service_->Url(); }
    const std::filesystem::path& dir() const { return dir_; }
    const server::ServiceSettings& settings() const { return settings_; }

    // One call over a fresh connection, sent once.
    TestReply Post(std::string_view operation, const nlohmann::json& body = nlohmann::json::object(),
                   const std::string& token = {}) {
        // `{}` in a call reads as a null JSON value; it means an empty object here.
        return PostText(operation, body.is_null() ? std::string("{}") : body.dump(), token);
    }

    TestReply PostText(std::string_view operation, const std::string& text, const std::string& token = {}) {
        platform::HttpConnection connection(*platform::ServiceAddress::Parse(url()), kPatience);
        std::string error;
        auto reply = connection.Post(protocol::PathOf(operation), text, token, error, {}, platform::Resend::Never);
        TestReply out;
        if (!reply) {
            ADD_FAILURE() << "no answer to " << operation << ": " << error;
            return out;
        }
        out.status = reply->status;
        auto parsed = protocol::ParseBody(reply->body);
        out.body = parsed.Ok() ? parsed.value : nlohmann::json();
        return out;
    }

    // Sends raw bytes and answers what came back before the service closed or 2 s passed.
    std::string Raw(const std::string& bytes) {
        namespace asio = boost::asio;
        asio::io_context io;
        asio::ip::tcp::socket socket(io);
        socket.connect({asio::ip::make_address("127.0.0.1"), port()});
        asio::write(socket, asio::buffer(bytes));
        socket.shutdown(asio::ip::tcp::socket::shutdown_send);
        std::string answer;
        boost::system::error_code ec;
        char buffer[4096];
        for (;;) {
            std::size_t n = socket.read_some(asio::buffer(buffer), ec);
            if (ec) break;
            answer.append(buffer, n);
        }
        return answer;
    }

    TestAccount SignUp(const std::string& id, const std::string& password = "password1") {
        auto reply = Post(protocol::op::kSignUp, {{"id", id}, {"password", password}});
        EXPECT_EQ(reply.status, 201) << reply.body.dump();
        return AccountOf(id, reply);
    }

    TestAccount SignIn(const std::string& id, const std::string& password) {
        auto reply = Post(protocol::op::kSignIn, {{"id", id}, {"password", password}});
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return AccountOf(id, reply);
    }

    // A signed-up account with a nickname.
    TestAccount Player(const std::string& id, const std::string& nickname) {
        auto account = SignUp(id);
        auto reply = Post(protocol::op::kNicknameUpdate, {{"nickname", nickname}}, account.accessToken);
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return account;
    }

    TestAccount Operator() { return SignIn(kOperatorId, kOperatorPassword); }

    // An identity token as the platform game-services stand-in makes it.
    std::string IdentityToken(const std::string& playerId, int64_t lifetimeSeconds = 3600) const {
        protocol::IdentityClaims claims;
        claims.playerId = playerId;
        claims.displayName = playerId;
        auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                       .count();
        claims.issuedAt = now;
        claims.expiresAt = now + lifetimeSeconds;
        return protocol::SignIdentityToken(claims, settings_.identityKey);
    }

    // A platform client connected to this service, or to `through` in front of it (token kept in memory only).
    std::unique_ptr<platform::BackendClient> Client(const std::string& through = {}) {
        auto client = std::make_unique<platform::BackendClient>();
        platform::BackendClientOptions options;
        options.url = through.empty() ? url() : through;
        client->Initialize(options);
        return client;
    }

private:
    static TestAccount AccountOf(const std::string& id, const TestReply& reply) {
        TestAccount a;
        a.id = id;
        if (reply.body.is_object()) {
            a.accessToken = reply.body.value("access_token", std::string());
            a.refreshToken = reply.body.value("refresh_token", std::string());
            a.key = reply.body.value("gamerInDate", std::string());
        }
        return a;
    }

    std::filesystem::path dir_;
    TestDatabase database_;
    server::ServiceSettings settings_;
    std::unique_ptr<server::Service> service_;
};

}  // namespace test_support
