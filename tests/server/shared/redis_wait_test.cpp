// The Redis client against a server that takes connections and never answers.

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <string>
#include <vector>

#include "server/shared/redis.hpp"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

// Connections the listener holds, taken in without waiting.
int TakePending(tcp::acceptor& acceptor, std::vector<tcp::socket>& taken) {
    acceptor.non_blocking(true);
    int count = 0;
    for (;;) {
        boost::system::error_code ec;
        tcp::socket socket = acceptor.accept(ec);
        if (ec) return count;
        taken.push_back(std::move(socket));
        ++count;
    }
}

}  // namespace

TEST(RedisWaits, ACommandWithoutAReplyFailsOnceItsLimitPassedAndIsNotSentAgainOnAnotherConnection) {
    asio::io_context io;
    tcp::acceptor silent(io, {asio::ip::make_address("127.0.0.1"), 0});
    std::string error;
    auto url = server::redis::Url::Parse("redis://127.0.0.1:" + std::to_string(silent.local_endpoint().port()), error);
    ASSERT_TRUE(url) << error;
    url->commandWait = std::chrono::milliseconds(50);
    server::redis::Client client(*url);
    try {
        client.Run({"PING"});
        FAIL() << "a silent server answered";
    } catch (const server::redis::Error& e) {
        EXPECT_NE(std::string(e.what()).find("did not answer within 0.05 s"), std::string::npos) << e.what();
    }
    // The client's one connection: the command was not tried again on a new one.
    std::vector<tcp::socket> taken;
    EXPECT_EQ(TakePending(silent, taken), 1);
}
