#include "server/embedded_service.hpp"

#include "engine/log/log.hpp"
#include "protocol/identity_token.hpp"
#include "server/store/private_files.hpp"

namespace server {

std::unique_ptr<EmbeddedService> EmbeddedService::Start(const std::filesystem::path& dataDir, std::string& error) {
    auto folder = dataDir / "backend";
    ServiceSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;
    settings.ioThreads = 2;
    auto settingsFile = folder / "settings.json";
    if (std::filesystem::exists(settingsFile)) {
        if (auto problem = settings.MergeFile(settingsFile)) {
            error = *problem;
            return nullptr;
        }
    }
    // Whatever the file says, the in-process service only listens on loopback with its own database.
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;
    settings.database = folder / "service.db";
    if (settings.identityKey.empty()) {
        try {
            CreatePrivateFolders(folder);
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
        auto key = protocol::LoadOrCreateIdentityKeyFile(folder / "identity.key", error);
        if (!key) return nullptr;
        settings.identityKey = *key;
    }
    auto out = std::unique_ptr<EmbeddedService>(new EmbeddedService());
    try {
        out->service_ = std::make_unique<Service>(std::move(settings));
        out->service_->AddDefaultModules();
        out->service_->Start();
    } catch (const std::exception& e) {
        error = std::string("The backend service cannot start: ") + e.what();
        return nullptr;
    }
    return out;
}

EmbeddedService::~EmbeddedService() {
    if (service_) service_->Stop();
}

}  // namespace server
