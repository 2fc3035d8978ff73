#pragma once

#include <nlohmann/json.hpp>

#include "server/module.hpp"

namespace server {

// Server time ("utcTime") and the operators' event list: kept in the service's table, seeded from events.json of
// the content folder on the first start, and added to by operators.
class InfoModule final : public Module {
public:
    // The operators' call that adds an event: {title, startDate, endDate, content}.
    static constexpr std::string_view kOperatorEventAdd = "operator.eventAdd";

    std::string_view Name() const override { return "info"; }
    void Register(Service& service) override;
};

}  // namespace server
