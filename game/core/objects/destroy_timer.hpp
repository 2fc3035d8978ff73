#pragma once

#include "engine/core/component.hpp"

namespace game {

// Removes its own object two seconds of real time after it starts, whatever game time does.
class DestroyTimer : public engine::Component {
public:
    static constexpr double LifeMilliseconds = 2000;
    // Real seconds since start-up when the component started.
    double startWatch = 0;

    void Start() override;
    void Update() override;
};

}  // namespace game
