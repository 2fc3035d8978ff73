#include "platform/gameservices/platform_identity.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "protocol/operations.hpp"
#include "tests/support/backend_service_fixture.hpp"

namespace {
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

TEST(PlatformIdentitySignIn, LocalProfileSignsInToTheServiceAsTheSameAccountEachTime) {
    test_support::BackendService backend;
    auto profile = backend.dir() / "gameservices" / "profile.json";
    std::string firstKey;
    for (int run = 0; run < 2; ++run) {
        platform::PlatformIdentity identity(profile, backend.settings().identityKey);
        ASSERT_TRUE(identity.Initialize());
        bool answered = false;
        identity.Authenticate([&](bool ok, const std::string&) { answered = ok; });
        // The platform answers on a later frame, never inside the request.
        EXPECT_FALSE(answered);
        identity.Poll();
        EXPECT_FALSE(answered);
        identity.Poll();
        ASSERT_TRUE(answered);
        auto client = backend.Client();
        auto result = client->SignInFederation(identity.GetIdToken(Now()));
        ASSERT_TRUE(result.success) << result.ToString();
        if (run == 0) firstKey = client->AccountKey();
        EXPECT_EQ(client->AccountKey(), firstKey);
    }
}

TEST(PlatformIdentitySignIn, WithoutAKeyAuthenticationFailsAndNoTokenIsMade) {
    test_support::BackendService backend;
    platform::PlatformIdentity identity(backend.dir() / "p.json", "");
    ASSERT_TRUE(identity.Initialize());
    bool called = false, success = true;
    identity.Authenticate([&](bool ok, const std::string&) {
        called = true;
        success = ok;
    });
    identity.Poll();
    identity.Poll();
    EXPECT_TRUE(called);
    EXPECT_FALSE(success);
    EXPECT_TRUE(identity.GetIdToken(Now()).empty());
}
