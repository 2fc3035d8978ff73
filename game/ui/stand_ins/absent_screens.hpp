#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/log/log.hpp"

namespace game {

// Stand-ins for the windows, popups and panels that the UI manager holds and that later work builds. Each offers
// the operations the manager calls, doing nothing but noting the call when a test traces them.
class AbsentScreen : public engine::Component {
public:
    static void StartTrace() {
        tracing() = true;
        trace().clear();
    }
    static void StopTrace() { tracing() = false; }
    static std::vector<std::string>& trace() {
        static std::vector<std::string> calls;
        return calls;
    }

protected:
    static void Record(const char* call) {
        if (tracing()) trace().emplace_back(call);
    }

private:
    static bool& tracing() {
        static bool on = false;
        return on;
    }
};

}  // namespace game
