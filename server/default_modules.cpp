/*
 * Assembles the service's standard modules in a fixed order: accounts, tables, info and realtime
 * first, then the feature modules. Ownership of each one passes to the service with its
 * unique_ptr.
 */
#include "server/accounts/accounts_module.hpp"
#include "server/features/feature_modules.hpp"
#include "server/info/info_module.hpp"
#include "server/realtime/realtime_module.hpp"
#include "server/service.hpp"
#include "server/tables/tables_module.hpp"

namespace server {

void Service::AddDefaultModules() {
    AddModule(std::make_unique<AccountsModule>());
    AddModule(std::make_unique<TablesModule>());
    AddModule(std::make_unique<InfoModule>());
    AddModule(std::make_unique<RealtimeModule>());
    // Feature modules register here, one line each.
    AddFeatureModules(*this);
}

}  // namespace server
