#pragma once

#include "server/module.hpp"

namespace server {

// Notices: the list newest first for every signed-in account, and the sending of a notice, which only
// operator accounts (named in the service settings) may do.
class NoticesModule final : public Module {
public:
    std::string_view Name() const override { return "notices"; }
    void Register(Service& service) override;
};

}  // namespace server
