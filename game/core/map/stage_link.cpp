/*
 * Keeps one StageLink pointer, not owned, in a function static; Install must set it before the
 * first Current, and installing null makes Current abort again.
 */
#include "game/core/map/stage_link.hpp"

#include <cstdlib>

#include "engine/log/log.hpp"

namespace game {

namespace {
StageLink*& Installed() {
    static StageLink* link = nullptr;
    return link;
}
}  // namespace

StageLink& StageLink::Current() {
    if (!Installed()) {
        engine::Log::Error("no stage is linked into the program: the actors cannot ask it anything");
        std::abort();
    }
    return *Installed();
}

void StageLink::Install(StageLink* link) { Installed() = link; }

}  // namespace game
