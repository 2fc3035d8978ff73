#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

class ContentProblems;
class ScriptablePropGate;

// The base of every prop definition: a named content record with its key.
class ScriptableProp {
public:
    virtual ~ScriptableProp() = default;
    std::string name;
    int32_t _intKey = INT_MIN;

    int32_t IntKey() const { return _intKey; }
    // Keys are fixed by the content; setting one while the game runs is refused.
    void SetIntKey(int32_t value);

    // Every definition under "props/" by key, loaded on first use; empty after a duplicate name or key.
    static const std::unordered_map<int32_t, const ScriptableProp*>& dict();
    // The gate definitions, or null when there are none.
    static const ScriptablePropGate* gateProp();
    // Loads the definitions from a folder of the content; problems are reported by file and field.
    static void LoadDefinitions(const std::string& folder, ContentProblems& problems);
    static void ResetForTests();
};

class ScriptablePropBox : public ScriptableProp {
public:
    static constexpr float openDelaySeconds = 300.0f;
    static constexpr int32_t disableMaxOpenBoxCheckCount = 20;
    static constexpr int32_t maxOpenBoxCount = 4;
    static constexpr float refreshPropBoxTime = 0.5f;
    struct PropBoxRewardInfo {
        int32_t intKey = 0;
        int32_t amountMin = 0;
        int32_t amountMax = 0;
        float prob = 0;
    };
    std::vector<PropBoxRewardInfo> propBoxRewardInfos;
};

enum class CollectToolType : int32_t;

class ScriptablePropItem : public ScriptableProp {
public:
    struct PropItemDropInfo {
        int32_t itemIntKey = 0;
        float dropProb = 0;
        int32_t minAmount = 0;
        int32_t maxAmount = 0;
    };
    int32_t collectToolType = 0;
    std::vector<SpriteRef> images;
    engine::Vector2 speechBubblePivot{0, 2};
    std::vector<PropItemDropInfo> itemInfos;
    int32_t maxHealth = 0;
    int32_t minHealth = 0;
};

class ScriptablePropSign : public ScriptableProp {};
class ScriptablePropSkillItem : public ScriptableProp {};

// Every gate of the world with its position, and the turning of a respawn key into a position.
class ScriptablePropGate : public ScriptableProp {
public:
    static constexpr int32_t startNpcRespawnIndex = 100;
    struct GateInfo {
        int32_t gateIndex = 0;
        engine::Vector2 position;
    };
    std::string resetPointMessageKey;
    std::vector<GateInfo> gateInfos;

    // The first gate with the index, else the first gate; null only when there are no gates.
    const GateInfo* GetGateInfo(int32_t gateIndex) const;
    engine::Vector2 GetRespawnPosition(int32_t respawnKey) const;
};

}  // namespace game
