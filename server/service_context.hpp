#pragma once

#include "server/clock.hpp"
#include "server/settings.hpp"

namespace server {

class Store;
class Authenticator;
class TableRows;
namespace redis {
class Client;
}

// What modules share: settings, the clock, ids, the store, the session check and the data tables.
class ServiceContext {
public:
    const ServiceSettings& settings;
    const Clock& clock;
    IdGenerator& ids;
    Store& store;
    // Set by the accounts module when it registers.
    Authenticator* authenticator = nullptr;
    // Set by the data tables module when it registers (other modules read table rows through it).
    TableRows* tables = nullptr;
    // The Redis server that instances share, or null when the service runs alone.
    redis::Client* redis = nullptr;
};

}  // namespace server
