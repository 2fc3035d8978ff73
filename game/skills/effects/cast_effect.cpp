/*
 * Checks each frame whether the player's current skill wants a cast bar and switches the panel to
 * match.
 */
#include "game/skills/effects/cast_effect.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "game/core/player/player.hpp"

namespace game {

void CastEffect::Update() {
    if (!panel) return;
    bool wanted = false;
    // The index is checked at both ends before use, so an index outside the skill list hides the
    // panel.
    if (player && player->state() == EntityState::CASTING && player->currentSkill >= 0 &&
        player->currentSkill < static_cast<int32_t>(player->skills.size()))
        wanted = player->skills[static_cast<size_t>(player->currentSkill)].showCastBar();
    if (panel->activeInHierarchy() != wanted) panel->SetActive(wanted);
}

void CastEffect::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("player", player);
    v.Field("panel", panel);
}

}  // namespace game
