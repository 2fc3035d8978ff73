#pragma once

#include "server/module.hpp"

namespace server {

// Game logs: a log type and a few named values, filed under the signed-in account for the operators.
class GameLogsModule final : public Module {
public:
    std::string_view Name() const override { return "game logs"; }
    void Register(Service& service) override;

    static constexpr int kMaxValues = 16;
};

}  // namespace server
