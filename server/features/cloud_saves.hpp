#pragma once

#include "server/module.hpp"

namespace server {

// The platform's cloud saved games, kept by the service per account and save name as text (the game stores a
// JSON document): a write replaces the account's save of that name whole; a read answers it, or 404 when the
// account never wrote one.
class CloudSavesModule final : public Module {
public:
    std::string_view Name() const override { return "cloud saves"; }
    void Register(Service& service) override;

    static constexpr std::size_t kMaxSaveBytes = 1024 * 1024;
};

}  // namespace server
