#pragma once

#include "server/module.hpp"

namespace server {

// Finding another player by nickname (exact): answers the account key other operations take.
class UserLookupModule final : public Module {
public:
    std::string_view Name() const override { return "user lookup"; }
    void Register(Service& service) override;
};

}  // namespace server
