#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/backend/backend_client.hpp"
#include "platform/backend/http_connection.hpp"
#include "platform/realtime/realtime_connection.hpp"
#include "protocol/operations.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"
#include "tests/support/tls_relay.hpp"

namespace {

using namespace std::chrono_literals;

// The service behind a TLS-terminating relay whose certificate names 127.0.0.1.
struct ServiceBehindTls {
    test_support::TestCertificate certificate = test_support::TestCertificate::Make("IP:127.0.0.1,DNS:localhost");
    test_support::BackendService backend;
    test_support::TlsRelay relay{certificate, backend.port()};

    platform::ServiceAddress Address(bool trusted) const {
        auto address = *platform::ServiceAddress::Parse("https://127.0.0.1:" + std::to_string(relay.port()));
        if (trusted) address.extraTrust = certificate.certificatePem;
        return address;
    }
};

std::optional<platform::HttpReply> ServerTime(platform::HttpConnection& connection, std::string& error) {
    return connection.Post(protocol::PathOf(protocol::op::kServerTime), "{}", "", error);
}

}  // namespace

TEST(ServiceAddressText, HttpAndHttpsAddressesWithOrWithoutAPort) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        uint16_t port;
        bool tls;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080", true, "127.0.0.1", 8080, false},
        {"https://game.example.com", true, "game.example.com", 443, true},
        {"https://game.example.com:8443/", true, "game.example.com", 8443, true},
        {"http://game.example.com", true, "game.example.com", 80, false},
        {"ftp://game.example.com", false, "", 0, false},
        {"https://", false, "", 0, false},
        {"https://host:0", false, "", 0, false},
        {"https://host:99999", false, "", 0, false},
        {"https://host:12x", false, "", 0, false},
        {"https://host/path", false, "", 0, false},
        {"game.example.com:443", false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto address = platform::ServiceAddress::Parse(c.text);
        ASSERT_EQ(address.has_value(), c.valid);
        if (!address) continue;
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->tls, c.tls);
    }
}

TEST(ServiceOverTls, CallsGoThroughATlsBalancerWhoseCertificateIsTrusted) {
    ServiceBehindTls service;
    platform::HttpConnection connection(service.Address(true), 10s);
    std::string error;
    for (int call = 0; call < 3; ++call) {
        // The same kept connection answers again.
        const auto reply = ServerTime(connection, error);
        ASSERT_TRUE(reply) << error;
        EXPECT_EQ(reply->status, 200) << reply->body;
    }
    EXPECT_EQ(service.relay.refusedHandshakes(), 0);

    // The whole client, as the game makes it.
    platform::BackendClient client;
    platform::BackendClientOptions options;
    options.url = "https://127.0.0.1:" + std::to_string(service.relay.port());
    client.SetExtraTrust(service.certificate.certificatePem);
    ASSERT_TRUE(client.Initialize(options).success);
    auto signUp = client.CustomSignUp("tlsplayer", "password1");
    EXPECT_TRUE(signUp.success) << signUp.message;
}

TEST(ServiceOverTls, ACertificateTheSystemDoesNotTrustOrForAnotherNameIsRefused) {
    ServiceBehindTls service;
    {
        // The default: only the system's store, which knows nothing of the test's certificate.
        platform::HttpConnection connection(service.Address(false), 10s);
        std::string error;
        EXPECT_FALSE(ServerTime(connection, error));
        EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
    }
    {
        // Trusted, but made for another name than the one the client asked for.
        const auto other = test_support::TestCertificate::Make("DNS:other.example");
        test_support::TlsRelay elsewhere(other, service.backend.port());
        auto address = *platform::ServiceAddress::Parse("https://127.0.0.1:" + std::to_string(elsewhere.port()));
        address.extraTrust = other.certificatePem;
        platform::HttpConnection connection(address, 10s);
        std::string error;
        EXPECT_FALSE(ServerTime(connection, error));
        EXPECT_NE(error.find("certificate verify failed"), std::string::npos) << error;
    }
    {
        // A plain listener is no TLS service.
        auto address = *platform::ServiceAddress::Parse("https://127.0.0.1:" + std::to_string(service.backend.port()));
        platform::HttpConnection connection(address, 5s);
        std::string error;
        EXPECT_FALSE(ServerTime(connection, error));
    }
}

TEST(ServiceOverTls, TheRealtimeSocketSignsInOverTls) {
    ServiceBehindTls service;
    const std::string token = service.backend.Player("tls-rt", "tlsrt").accessToken;
    auto connect = [&](bool trusted, auto ready) {
        platform::RealtimeEndpoint endpoint;
        endpoint.port = service.relay.port();
        endpoint.tls = true;
        if (trusted) endpoint.extraTrust = service.certificate.certificatePem;
        endpoint.token = [token] { return token; };
        auto connection = std::make_unique<platform::RealtimeConnection>(std::move(endpoint));
        connection->Connect();
        const auto deadline = std::chrono::steady_clock::now() + test_support::kPatience;
        while (!ready(*connection) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        return connection;
    };
    auto trusted = connect(true, [](platform::RealtimeConnection& c) { return c.IsReady(); });
    EXPECT_TRUE(trusted->IsReady());
    EXPECT_EQ(trusted->Nickname(), "tlsrt");
    const int refused = service.relay.refusedHandshakes();
    auto untrusted =
        connect(false, [&](platform::RealtimeConnection&) { return service.relay.refusedHandshakes() > refused; });
    EXPECT_GT(service.relay.refusedHandshakes(), refused);
    EXPECT_FALSE(untrusted->IsReady());
}
