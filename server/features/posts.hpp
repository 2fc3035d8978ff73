#pragma once

#include "server/module.hpp"

namespace server {

// Operator posts: an operator sends a post (title, text, an optional reward of one named item, an expiry) to
// every account or to one account by nickname; each account lists the posts it has not received and receives
// each post once. The receipt is a row keyed by post and account, written in the same store write that reads
// the post, so a second receive (also a concurrent one) is refused. Rank reward posts are sent by an operator to
// the accounts of a ranking's places and listed by ranking; they are received like any other post.
class PostsModule final : public Module {
public:
    std::string_view Name() const override { return "posts"; }
    void Register(Service& service) override;

    static constexpr int kMaxListed = 100;
    // Most accounts one rank reward send reaches.
    static constexpr int64_t kMaxRankPostReceivers = 1000;
    static constexpr int64_t kMaxExpiryDays = 365;
};

}  // namespace server
