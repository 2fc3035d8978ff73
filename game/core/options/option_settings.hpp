#pragma once

#include <cstdint>

namespace game {

// The movement control the player chose; `Max` is their count and never stored.
enum class MoveType : int32_t { Touch_JoyPad = 0, Touch = 1, JoyPad = 2, Max = 3 };

// The player's settings as the world reads them (health bars, item drops, skill effects, sound, spawn density).
// The options screen loads, changes and stores them; they are its static fields (`UIOption` derives from this), so
// actors, skills and spawners read them here without knowing the screen.
struct OptionSettings {
    // Stored settings (key in the comment); all 0 until the settings have been loaded.
    static inline float bgSoundValue = 0;           // "BGSound"
    static inline float effectSoundValue = 0;       // "EffectSound"
    static inline int32_t performance = 0;          // "Performance"
    static inline int32_t quality = 0;              // "Quality"
    static inline int32_t ShowFullSkillEffect = 0;  // "ShowFullSkillEffect"
    static inline int32_t ShowItemDrop = 0;         // "ShowItemDrop"
    static inline int32_t ShowHPBar = 0;            // "ShowHPBar"
    static inline int32_t ShowKeyPad = 0;           // "ShowKeyPad"
    static inline int32_t guildAlarm = 0;           // "GuildAlarm"
    static inline int32_t moveIndex = 0;            // "MoveIndex", a MoveType
    static inline int32_t autoPotionType = 0;       // "AutoPotionType"
    static inline int32_t usePotionIntKey = 0;      // "UsePotionIntKey"
    static inline int32_t autoFoodType = 0;         // "AutoFoodType"
    static inline int32_t useFoodIntKey = 0;        // "UseFoodIntKey"
    static inline int32_t useStoneIntKey = 0;       // "UseStoneIntKey"
    // Derived from `quality`, never stored.
    static inline bool ShowLight = false;
    static inline int32_t ShowSkillEffect = 0;
    static inline int32_t DamageFont = 0;

    // Setters other parts call: each stores its key at once and leaves the options screen as it is.
    static void SetMoveIndex(int32_t index);
    static void SetUsePotion(int32_t key);
    static void SetUseFood(int32_t key);
    static void SetUseStone(int32_t key);
    static void SetAutoPotionType(int32_t type);
    static void SetAutoFoodType(int32_t type);
};

}  // namespace game
