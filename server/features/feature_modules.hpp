#pragma once

namespace server {

class Service;

// Adds rankings, guilds, posts, notices, user lookup, game logs and cloud saves to the service. The rankings
// come from rankings.json in the service's content folder.
void AddFeatureModules(Service& service);

}  // namespace server
