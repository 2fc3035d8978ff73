#pragma once

namespace engine {
class Transform;
}

namespace game {

// Builds the guild window, the ranking popup, the post box and the user information popup, hidden, under the play
// screen's UI root; the top menu opens them.
void BuildSocialScreens(engine::Transform* uiRoot);

}  // namespace game
