/*
 * Keeps one summoner pointer for the whole program; Install replaces it without deleting the
 * earlier one, and Current logs an error while it is null.
 */
#include "game/core/entity/spirit_summoner.hpp"

#include "engine/log/log.hpp"

namespace game {

namespace {
SpiritSummoner*& Installed() {
    static SpiritSummoner* summoner = nullptr;
    return summoner;
}
}  // namespace

SpiritSummoner* SpiritSummoner::Current() {
    if (!Installed()) engine::Log::Error("no monsters are linked into the program: no spirit can be called up");
    return Installed();
}

void SpiritSummoner::Install(SpiritSummoner* summoner) { Installed() = summoner; }

}  // namespace game
