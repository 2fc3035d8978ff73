#pragma once

namespace game {

class Entity;
class SpawnSpiritSkill;

// Calls up an actor's spirit from the monster definition a skill names. The monsters install it
// (game/monsters/spirit.cpp), so the actors below them never name the spirit.
class SpiritSummoner {
public:
    virtual ~SpiritSummoner() = default;

    // The installed summoner; null, logged, when the program has no monsters linked in.
    static SpiritSummoner* Current();
    static void Install(SpiritSummoner* summoner);

    // The spirit standing beside the owner for the skill's time; null when the definition or the spirit template
    // is missing.
    virtual Entity* Summon(Entity& owner, const SpawnSpiritSkill& skill) = 0;
};

}  // namespace game
