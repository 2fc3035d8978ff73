#pragma once

namespace engine {
class Transform;
}

namespace game {

class ChatServices;
class UIChatting;

// The chat of the play screen under the UI root: the manager with its strip and detailed window, and the
// server-info panel. The services are the realtime socket to talk through (none: the chat stays offline).
UIChatting* BuildChatScreen(engine::Transform* uiRoot, ChatServices* services);

// The same, opening the realtime socket of the backend link's service (none when the link has no client).
UIChatting* BuildChatScreen(engine::Transform* uiRoot);

}  // namespace game
