#pragma once

#include <nlohmann/json.hpp>

#include "server/module.hpp"

namespace server {

// Server time ("utcTime") and the operators' event list (from events.json of the content folder).
class InfoModule final : public Module {
public:
    std::string_view Name() const override { return "info"; }
    void Register(Service& service) override;

private:
    nlohmann::json eventRows_ = nlohmann::json::array();
};

}  // namespace server
