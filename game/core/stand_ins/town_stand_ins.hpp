#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/stand_ins/render_stand_ins.hpp"

namespace game {

class Entity;

// Stand-in for the speech bubble until town life lands: it keeps the last line it was given.
class SpeechBubbleController : public engine::Component {
public:
    engine::Ref<TextMesh> Message;
    std::string text;
    float seconds = 0;
    bool gradual = false;
    int updates = 0;

    void ShowSpeechBubble(const std::string& text_, Entity* speaker, bool gradual_, float seconds_);
    void OnUpdate() { ++updates; }
    Entity* speaker = nullptr;
};

}  // namespace game
