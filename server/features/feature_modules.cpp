/*
 * Adds the feature modules to a service, rankings first. The ranking definitions are loaded here,
 * before the other modules are added, because RankingsModule takes them in its constructor.
 */
#include "server/features/feature_modules.hpp"

#include <memory>

#include "server/features/cloud_saves.hpp"
#include "server/features/game_logs.hpp"
#include "server/features/guilds.hpp"
#include "server/features/notices.hpp"
#include "server/features/posts.hpp"
#include "server/features/rankings.hpp"
#include "server/features/user_lookup.hpp"
#include "server/service.hpp"

namespace server {

void AddFeatureModules(Service& service) {
    // Needs the service's settings to be in place already, since the path is built from
    // contentDir.
    service.AddModule(
        std::make_unique<RankingsModule>(LoadRankingDefinitions(service.settings().contentDir / "rankings.json")));
    service.AddModule(std::make_unique<GuildsModule>());
    service.AddModule(std::make_unique<PostsModule>());
    service.AddModule(std::make_unique<NoticesModule>());
    service.AddModule(std::make_unique<UserLookupModule>());
    service.AddModule(std::make_unique<GameLogsModule>());
    service.AddModule(std::make_unique<CloudSavesModule>());
}

}  // namespace server
