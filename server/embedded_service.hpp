#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/damaged_file.hpp"
#include "server/service.hpp"

namespace server {

// The service started inside the game: 127.0.0.1 at a free port, its database, identity key and optional
// settings.json in <data folder>/backend. The key is made on first start (file mode 0600).
class EmbeddedService {
public:
    // Absent on failure, with the reason in error. A database or identity key file that is damaged is set aside
    // and made again as on a first start; each such file is added to `damage`. One the disk keeps from being read
    // or written (full, read-only, no rights, an I/O error) is left as it was and added with that fault. A clock (kept,
    // not owned) replaces the system's, so that a run on simulated time gives the service the same time as the game.
    static std::unique_ptr<EmbeddedService> Start(const std::filesystem::path& dataDir, std::string& error,
                                                  std::vector<engine::DamagedFile>* damage = nullptr,
                                                  const Clock* clock = nullptr);
    ~EmbeddedService();

    std::string Url() const { return service_->Url(); }
    uint16_t port() const { return service_->port(); }
    // The key the platform game-services stand-in signs identity tokens with.
    const std::string& identityKey() const { return service_->settings().identityKey; }
    Service& service() { return *service_; }
    void Stop() { service_->Stop(); }

private:
    std::unique_ptr<Service> service_;
};

}  // namespace server
