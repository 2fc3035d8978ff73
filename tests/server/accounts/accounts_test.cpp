/*
 * Sends account requests to a running backend and checks the replies, and above all which tokens
 * still work afterwards. Signing up or in yields an access token that goes with later requests and
 * a refresh token that can be exchanged once for a new session. Most tests use the fixture's
 * default service. Those that depend on time build their own with a manual clock and short limits,
 * so they move time forward instead of waiting. One test asks the authenticator directly, to see
 * the session behind a token.
 */
#include <gtest/gtest.h>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/clock.hpp"
#include "tests/support/backend_service_fixture.hpp"

using nlohmann::json;
using test_support::BackendService;
namespace op = protocol::op;

namespace {

class AccountsTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so each one starts and stops its own service.
    BackendService backend;
};

}  // namespace

TEST_F(AccountsTest, SignUpThenSignInGivesWorkingSessions) {
    auto created = backend.SignUp("alice", "password1");
    ASSERT_FALSE(created.accessToken.empty());
    EXPECT_FALSE(created.key.empty());
    auto again = backend.SignIn("alice", "password1");
    // The key identifies the account and stays the same across sign-ins, while each sign-in gets a
    // new access token.
    EXPECT_EQ(again.key, created.key);
    EXPECT_NE(again.accessToken, created.accessToken);
    auto info = backend.Post(op::kUserInfo, {}, again.accessToken);
    EXPECT_EQ(info.status, 200);
    // A nickname that was not chosen yet is null in the reply, not an empty string.
    EXPECT_TRUE(info.body["row"]["nickname"].is_null());
    EXPECT_EQ(info.body["row"]["inDate"], created.key);
}

TEST_F(AccountsTest, SignUpAndSignInRefusals) {
    // Gives the table an existing account, for the duplicate id and for the wrong password.
    backend.SignUp("bob", "password1");
    struct Case {
        std::string_view operation;
        json body;
        int status;
        std::string_view code;
    };
    // A missing field and a field of the wrong type or form have different error codes. A wrong
    // password and an unknown id have the same one, so the reply does not reveal which ids exist.
    // Carol's requests are all refused, so no row creates an account that another row could trip
    // over.
    const Case cases[] = {
        {op::kSignUp, {{"id", "bob"}, {"password", "password2"}}, 409, protocol::error::kDuplicated},
        {op::kSignUp, {{"id", "bad id"}, {"password", "password2"}}, 400, protocol::error::kBadParameter},
        {op::kSignUp, {{"id", "carol"}, {"password", "123"}}, 400, protocol::error::kBadParameter},
        {op::kSignUp, {{"id", "carol"}}, 400, protocol::error::kUndefinedParameter},
        {op::kSignUp, {{"id", 5}, {"password", "password2"}}, 400, protocol::error::kBadParameter},
        {op::kSignIn, {{"id", "bob"}, {"password", "wrong-one"}}, 401, protocol::error::kUnauthorized},
        {op::kSignIn, {{"id", "nobody"}, {"password", "password1"}}, 401, protocol::error::kUnauthorized},
        // Operator ids are taken by the operator accounts from the settings.
        {op::kSignUp,
         {{"id", BackendService::kOperatorId}, {"password", "password2"}},
         409,
         protocol::error::kDuplicated},
    };
    for (const auto& c : cases) {
        auto reply = backend.Post(c.operation, c.body);
        EXPECT_EQ(reply.status, c.status) << c.operation << " " << c.body.dump();
        EXPECT_EQ(reply.errorCode(), c.code) << c.operation << " " << c.body.dump();
    }
}

TEST_F(AccountsTest, PasswordsAreStoredAsArgon2idHashes) {
    backend.SignUp("dora", "password-in-clear");
    // Reads the column straight from the database, since the replies do not show it. Without a
    // matching row the result is empty, which fails the prefix check below.
    auto hash = backend.service().store().Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT password_hash FROM accounts WHERE login_id = 'dora'");
        return q->Step() ? q->Text(0) : std::string();
    });
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "starts with" test.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("password-in-clear"), std::string::npos);
}

TEST_F(AccountsTest, FederatedSignInCreatesTheAccountOnceAndRefusesForgedTokens) {
    // The first sign-in creates the account and answers 201. The second finds it and answers 200
    // with the same gamerInDate.
    auto first = backend.Post(op::kSignInFederation, {{"token", backend.IdentityToken("player-1")}});
    EXPECT_EQ(first.status, 201);
    auto second = backend.Post(op::kSignInFederation, {{"token", backend.IdentityToken("player-1")}});
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(first.body["gamerInDate"], second.body["gamerInDate"]);

    // Names the player who already exists, so accepting the forged token would open a real
    // account.
    protocol::IdentityClaims claims{"player-1", "x", 0, 4102444800};
    // Each token is wrong in one way: key, lifetime, form or content. The last is a valid token
    // with one letter added, so a check that ignored trailing text would let it through.
    const std::string forged[] = {
        protocol::SignIdentityToken(claims, protocol::NewIdentityKeyHex()),  // another key
        backend.IdentityToken("player-1", -10),                              // expired
        "not-a-token",
        backend.IdentityToken("player-1") + "x",
    };
    for (const auto& token : forged) {
        auto reply = backend.Post(op::kSignInFederation, {{"token", token}});
        EXPECT_EQ(reply.status, 401) << token;
        EXPECT_EQ(reply.errorCode(), protocol::error::kUnauthorized);
    }
}

TEST_F(AccountsTest, StoredTokenSignInSpendsTheTokenAndRefreshRotatesIt) {
    auto a = backend.SignUp("erin");
    // The refresh token alone is enough to sign in here, with no password, and leads to the same
    // account.
    auto viaToken = backend.Post(op::kSignInToken, {{"refresh_token", a.refreshToken}});
    ASSERT_EQ(viaToken.status, 200);
    EXPECT_EQ(viaToken.body["gamerInDate"], a.key);
    // The spent token and the session it came with are gone.
    EXPECT_EQ(backend.Post(op::kSignInToken, {{"refresh_token", a.refreshToken}}).status, 401);
    EXPECT_EQ(backend.Post(op::kUserInfo, {}, a.accessToken).status, 401);

    // Continues with the newly issued token, as the one from the sign-up is spent by now.
    std::string refresh = viaToken.body["refresh_token"];
    auto refreshed = backend.Post(op::kRefreshToken, {{"refresh_token", refresh}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(backend.Post(op::kUserInfo, {}, refreshed.body["access_token"]).status, 200);
    // The refresh used this token up, so offering it a second time is refused.
    EXPECT_EQ(backend.Post(op::kRefreshToken, {{"refresh_token", refresh}}).status, 401);
}

TEST_F(AccountsTest, LogoutRevokesTheSession) {
    auto a = backend.SignUp("fred");
    // A second session of the same account, opened before the logout, to show that the logout ends
    // just the one it was called with.
    auto other = backend.SignIn("fred", "password1");
    EXPECT_EQ(backend.Post(op::kLogout, {}, a.accessToken).status, 200);
    auto after = backend.Post(op::kUserInfo, {}, a.accessToken);
    EXPECT_EQ(after.status, 401);
    EXPECT_EQ(after.errorCode(), protocol::error::kUnauthorized);
    // The logout also cancels the session's refresh token. Otherwise it could be exchanged for a
    // new session.
    EXPECT_EQ(backend.Post(op::kSignInToken, {{"refresh_token", a.refreshToken}}).status, 401);
    // Another device's session of the same account stays.
    EXPECT_EQ(backend.Post(op::kUserInfo, {}, other.accessToken).status, 200);
}

TEST_F(AccountsTest, NicknameCheckAndUpdate) {
    auto a = backend.SignUp("gina");
    auto b = backend.SignUp("hank");
    EXPECT_EQ(backend.Post(op::kNicknameUpdate, {{"nickname", "용사123"}}, a.accessToken).status, 200);
    auto info = backend.Post(op::kUserInfo, {}, a.accessToken);
    EXPECT_EQ(info.body["row"]["nickname"], "용사123");

    struct Case {
        std::string nickname;
        int status;
    };
    // Checked as hank, for whom gina's nickname is taken. The length limit counts characters and
    // not bytes: the 18 Korean syllables take 54 bytes in UTF-8 and still pass, while 19 plain
    // letters do not.
    const Case cases[] = {
        {"용사123", 409},                               // taken by gina
        {"Free", 200},                                  // usable
        {"has space", 400},                             // blank
        {"under_score", 400},                           // underscore
        {"", 400},                                      // empty
        {std::string(18, 'a'), 200},                    // 18 letters
        {std::string(19, 'a'), 400},                    // 19 letters
        {"가나다라마바사아자차카타파하가나다라", 200},  // 18 Korean syllables
    };
    for (const auto& c : cases) {
        // A check reserves nothing, so the rows do not affect one another and hank still has no
        // nickname afterwards.
        auto check = backend.Post(op::kNicknameCheck, {{"nickname", c.nickname}}, b.accessToken);
        EXPECT_EQ(check.status, c.status) << c.nickname;
    }
    // The same rules hold for the update, so a nickname the check refuses can never be set.
    EXPECT_EQ(backend.Post(op::kNicknameUpdate, {{"nickname", "용사123"}}, b.accessToken).status, 409);
    EXPECT_EQ(backend.Post(op::kNicknameUpdate, {{"nickname", "under_score"}}, b.accessToken).status, 400);
    EXPECT_EQ(backend.Post(op::kNicknameUpdate, {{"nickname", std::string(19, 'a')}}, b.accessToken).status, 400);
    // Keeping one's own nickname is not a duplicate.
    EXPECT_EQ(backend.Post(op::kNicknameCheck, {{"nickname", "용사123"}}, a.accessToken).status, 200);
}

TEST_F(AccountsTest, BlockedUsersAreRefusedWith403BlockedUser) {
    auto player = backend.SignUp("ivan");
    // Signing in once creates the federated account, so that there is something to block.
    auto fed = backend.Post(op::kSignInFederation, {{"token", backend.IdentityToken("gp-ivan")}});
    auto ops = backend.Operator();
    // A session used just before the block is refused just after it.
    EXPECT_EQ(backend.Post(op::kUserInfo, {}, player.accessToken).status, 200);
    EXPECT_EQ(
        backend.Post(op::kOperatorBlock, {{"inDate", player.key}, {"reason", "cheating"}}, ops.accessToken).status,
        200);
    // Leaves out both optional fields: the request still blocks, and without a reason the error
    // code falls back to kBlockedUser. Ivan's block has a reason, and his error code is that
    // reason.
    EXPECT_EQ(backend.Post(op::kOperatorBlock, {{"inDate", fed.body["gamerInDate"]}}, ops.accessToken).status, 200);

    // The password is correct, so the 403 comes from the block. A wrong password would give 401.
    auto signIn = backend.Post(op::kSignIn, {{"id", "ivan"}, {"password", "password1"}});
    EXPECT_EQ(signIn.status, 403);
    EXPECT_NE(signIn.message().find("blocked user"), std::string::npos);
    EXPECT_EQ(signIn.errorCode(), "cheating");
    auto session = backend.Post(op::kUserInfo, {}, player.accessToken);
    EXPECT_EQ(session.status, 403);
    auto federated = backend.Post(op::kSignInFederation, {{"token", backend.IdentityToken("gp-ivan")}});
    EXPECT_EQ(federated.status, 403);
    EXPECT_NE(federated.message().find("blocked user"), std::string::npos);
    EXPECT_EQ(federated.errorCode(), protocol::error::kBlockedUser);

    EXPECT_EQ(backend.Post(op::kOperatorBlock, {{"inDate", player.key}, {"blocked", false}}, ops.accessToken).status,
              200);
    // The same access token works again once the block is lifted, so a block suspends the session
    // and does not delete it.
    EXPECT_EQ(backend.Post(op::kUserInfo, {}, player.accessToken).status, 200);
}

TEST_F(AccountsTest, OnlyOperatorsMayBlock) {
    auto a = backend.SignUp("jack");
    auto b = backend.SignUp("kate");
    auto reply = backend.Post(op::kOperatorBlock, {{"inDate", b.key}}, a.accessToken);
    EXPECT_EQ(reply.status, 403);
    EXPECT_EQ(reply.errorCode(), protocol::error::kForbidden);
    // Kate's session still works, so the refused request changed nothing.
    EXPECT_EQ(backend.Post(op::kUserInfo, {}, b.accessToken).status, 200);
}

TEST_F(AccountsTest, ServerTimeIsPublicUtc) {
    // Sent without a token, which is what makes the operation public.
    auto reply = backend.Post(op::kServerTime);
    ASSERT_EQ(reply.status, 200);
    std::string t = reply.body["utcTime"];
    // 24 characters fit a date of 10, the T at index 10, a time of 12 with milliseconds and the
    // final Z, as in 2030-01-02T03:04:05.678Z.
    ASSERT_EQ(t.size(), 24u) << t;
    EXPECT_EQ(t.back(), 'Z');
    EXPECT_EQ(t[10], 'T');
}

TEST(AccountsClock, ExpiredAccessTokensAreRefused) {
    // Declared before the service, which gets a pointer to it, so the clock is destroyed after the
    // service.
    server::ManualClock clock(std::chrono::system_clock::now());
    test_support::BackendServiceOptions options;
    options.clock = &clock;
    options.configure = [](server::ServiceSettings& s) { s.accessTokenSeconds = 60; };
    BackendService backend(options);
    auto a = backend.SignUp("luke");
    EXPECT_EQ(backend.Post(op::kUserInfo, {}, a.accessToken).status, 200);
    // One second past the 60-second lifetime, so the token that worked a moment ago has expired.
    clock.Advance(std::chrono::seconds(61));
    auto reply = backend.Post(op::kUserInfo, {}, a.accessToken);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.errorCode(), protocol::error::kUnauthorized);
    // The refresh token still gives a new session.
    EXPECT_EQ(backend.Post(op::kRefreshToken, {{"refresh_token", a.refreshToken}}).status, 200);
}

TEST_F(AccountsTest, SessionChecksSeeEveryChangeOfTheAccountAtOnce) {
    auto a = backend.SignUp("mona");
    // Asking the authenticator itself shows the session's content, which a status code would not.
    // Check returns either a Session or the Answer that refuses the token.
    auto& check = *backend.service().context().authenticator;
    // Asked twice so that the second call can meet a session remembered from the first. Both must
    // give the same result.
    for (int i = 0; i < 2; ++i) {
        auto s = check.Check(a.accessToken);
        ASSERT_TRUE(std::holds_alternative<server::Session>(s));
        EXPECT_EQ(std::get<server::Session>(s).nickname, "");
    }
    ASSERT_EQ(backend.Post(op::kNicknameUpdate, {{"nickname", "Mona"}}, a.accessToken).status, 200);
    // The new nickname must show at once, even though the session was read before the change.
    EXPECT_EQ(std::get<server::Session>(check.Check(a.accessToken)).nickname, "Mona");
    auto refreshed = backend.Post(op::kRefreshToken, {{"refresh_token", a.refreshToken}});
    ASSERT_EQ(refreshed.status, 200);
    // The refresh replaced the session, so the old access token is refused although its own
    // lifetime is not over.
    auto old = check.Check(a.accessToken);
    ASSERT_TRUE(std::holds_alternative<protocol::Answer>(old));
    EXPECT_EQ(std::get<protocol::Answer>(old).status, 401);
    std::string fresh = refreshed.body["access_token"];
    EXPECT_TRUE(std::holds_alternative<server::Session>(check.Check(fresh)));
    ASSERT_EQ(backend.Post(op::kLogout, {}, fresh).status, 200);
    // The logout reaches this token straight away as well, although it was accepted just before.
    EXPECT_TRUE(std::holds_alternative<protocol::Answer>(check.Check(fresh)));
}

TEST(AccountsClock, ABlockThisInstanceWasNotToldOfHoldsOnceItsRememberedSessionIsReadAgain) {
    server::ManualClock clock(std::chrono::system_clock::now());
    test_support::BackendServiceOptions options;
    options.clock = &clock;
    // Limits how long a remembered session may be used before it is read from the database again.
    options.configure = [](server::ServiceSettings& s) { s.sessionRecheckSeconds = 5; };
    BackendService backend(options);
    auto a = backend.SignUp("nell");
    // Makes the service remember the session as not blocked, which is the state the test needs to
    // see replaced.
    ASSERT_EQ(backend.Post(op::kUserInfo, {}, a.accessToken).status, 200);
    // Blocked in the database by someone who could not tell this instance (another one, with Redis away).
    backend.service().store().Write([&](server::db::Connection& db) {
        // Writes to the table directly and so bypasses the block operation, which would have told
        // this instance.
        db.Cached("UPDATE accounts SET blocked = 1 WHERE inDate = ?")->Bind(1, a.key).Run();
    });
    // Exactly the limit, so an age equal to sessionRecheckSeconds must already lead to a new read.
    clock.Advance(std::chrono::seconds(5));
    auto reply = backend.Post(op::kUserInfo, {}, a.accessToken);
    EXPECT_EQ(reply.status, 403);
    // The direct update set no reason, so the general code is expected.
    EXPECT_EQ(reply.errorCode(), protocol::error::kBlockedUser);
}
