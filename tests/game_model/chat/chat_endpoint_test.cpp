/*
 * Checks how a service address becomes a socket endpoint: https means TLS with port 443 when none
 * is given, an explicit port is kept, and other schemes such as ws yield nothing.
 */
#include <gtest/gtest.h>

#include "game/chat/chat_services.hpp"

TEST(ChatEndpoint, TheRealtimeSocketFollowsTheServiceAddressAndItsScheme) {
    const auto secure = game::ChatServices::EndpointOf("https://game.example.com");
    ASSERT_TRUE(secure);
    EXPECT_TRUE(secure->tls);
    EXPECT_EQ(secure->host, "game.example.com");
    EXPECT_EQ(secure->port, 443);
    const auto plain = game::ChatServices::EndpointOf("http://127.0.0.1:9000/");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->tls);
    EXPECT_EQ(plain->port, 9000);
    EXPECT_FALSE(game::ChatServices::EndpointOf("ws://127.0.0.1:9000"));
}
