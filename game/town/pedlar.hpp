#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/town/npc.hpp"

namespace engine {
class GameObject;
}

namespace game {

class BaseCitizen;

// A travelling merchant's kind, as its template carries it: grade, followers, the box beside it and its animation
// times. A pedlar has no NPC definition record.
class Pedlar : public Npc {
public:
    struct ChildCitizenInfo {
        engine::Ref<BaseCitizen> citizen;
        void VisitFields(engine::FieldVisitor& v);
    };

    int32_t pedlarGrade = 0;
    int32_t performanceOrder = 0;
    std::vector<ChildCitizenInfo> childCitizenInfos;
    engine::Ref<engine::GameObject> original_propPedlarBox;
    float idleAniTime = 0;
    float moveAniTime = 0;

    void VisitFields(engine::FieldVisitor& v) override;
};

// A pedlar point as the map may describe one; no logic reads it.
struct PedlarPointInfo {
    int32_t index = 0;
    engine::Vector2 position;
    float radius = 0;
    int32_t grade = 0;
    int32_t performanceOrder = 0;
    int32_t prob = 0;
};

}  // namespace game
