/*
 * Runs an equipment draw bought with gems, from the click to the result screen, and keeps the
 * gacha level and experience that the draws raise. OnClickGacha makes its checks, lets UseGacha
 * draw and hand out the equipment, and takes the gems only once that has succeeded. UseGacha picks
 * a grade from the current level, has FindGachaEquip turn it into a record and feeds AddGachaExp
 * after each draw. The purchase also adds to log counters, which OnLateUpdate_GachaLog sends as
 * one summary when a timer runs out.
 */
#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/shop/gacha/scriptable_gacha_prob.hpp"
#include "game/shop/scriptable_shop.hpp"

namespace game {

using player_detail::ShowText;

void Player::OnClickGacha(const ShopGachaInfo* info) {
    if (!info) {
        ShowText("UIConst_PurchaseFailed_10");
        return;
    }
    if (!GameUtil::IsNetworkReachable()) {
        ShowText("UIConst_PurchaseFailed_9");
        return;
    }
    const std::string start = engine::Format(
        "gachaLv. {0} / gachaExp. {1} / gem. {2} [{3},{4}] / gachaType. {5} / gachaCount. {6}", gachaLevel, gachaExp,
        gem(), _freeGem, _bmGem, static_cast<int32_t>(info->gachaType), info->gachaAmount);
    if (!BackEndServerManager::GetIsServerConnect("GachaStart", "Msg", start)) {
        ShowText("UIConst_PurchaseFailed_9");
        return;
    }
    // The balance is tested before drawing because UseGacha already gives the items and raises the
    // level; a shortage found later would come after the goods were handed out.
    if (gem() < info->shopPrice) {
        ShowText("UIConst_Common_1");
        return;
    }
    // UseGacha changes both values, so they are copied first; the result screen is given the state
    // from before the purchase.
    const int32_t levelBefore = gachaLevel;
    const int32_t expBefore = gachaExp;
    std::vector<GachaResult> results;
    if (!UseGacha(info->gachaAmount, info->gachaType, results)) {
        ShowText("UIConst_PurchaseFailed_10");
        return;
    }
    // The gems are taken after the draw has succeeded, so a failed draw costs none.
    AddGem(-static_cast<int64_t>(info->shopPrice), false, false);
    if (info->gachaType == EquipType::armor)
        gachaLogArmorCount += info->gachaAmount;
    else if (info->gachaType == EquipType::weapon)
        gachaLogWeaponCount += info->gachaAmount;
    // The timer starts only when it is not running. Purchases made during the delay therefore join
    // the same summary instead of pushing it back.
    if (gachaLogTimer <= 0) gachaLogTimer = gachaLogDelay;
    PlayerServerSave();
    if (GameScreens* screens = GameScreens::Installed())
        screens->OpenGachaResult(results, info->gachaType, levelBefore, expBefore);
    // UseGacha has refused every type but weapon and armor by now, so the else branch means
    // weapon.
    if (info->gachaType == EquipType::armor)
        ObserverManager::Instance().Notify(ArmorGachaMessage(info->gachaAmount));
    else
        ObserverManager::Instance().Notify(WeaponGachaMessage(info->gachaAmount));
    ObserverManager::Instance().Notify(EquipmentListMessage());
}

bool Player::UseGacha(int32_t count, EquipType type, std::vector<GachaResult>& results) {
    results.clear();
    if (type != EquipType::weapon && type != EquipType::armor) {
        engine::Log::Error("가챠 에러");
        return false;
    }
    TryInitQuestAccept();
    const ScriptableGachaProb& table = ScriptableGachaProb::Instance();
    for (int32_t i = 0; i < count; ++i) {
        // The level is read anew for each draw. Experience from earlier draws can raise it midway,
        // and later draws of the same purchase then use the higher level.
        const int32_t grade = table.DrawGrade(type, gachaLevel);
        std::shared_ptr<const EquipInfo> equip = FindGachaEquip(type, grade);
        if (!equip) {
            AddGachaExp(-i);
            engine::Log::Error("심각한 에러");
            results.clear();
            return false;
        }
        // The flag tells whether the player lacked this equipment before the purchase. Items are
        // added after the loop, so a piece drawn twice carries the same flag both times.
        results.push_back({equip, GetEquipSlot(equip.get()) == nullptr});
        AddGachaExp(ScriptableGachaProb::GachaExp);
    }
    // Equipment is handed out once all draws have found a record; a failure in the loop returns
    // before any item is added.
    for (const GachaResult& r : results) AddEquipItem(r.equip.get(), 1, false, false);
    QuestExcute(QuestKind::LoopQuestGacha, QuestType::Gacha, count);
    return true;
}

std::shared_ptr<const EquipInfo> Player::FindGachaEquip(EquipType type, int32_t grade) {
    const int32_t tier = ScriptableGachaProb::DrawTier(type);
    // The content check makes every tier of a drawable grade exist; should a table still lack the drawn tier, the
    // draw takes the highest tier of the grade below it rather than failing the purchase, and says so in the log.
    std::shared_ptr<const EquipInfo> exact, lower;
    auto search = [&](const auto& list) {
        for (const auto& info : list) {
            // Tiers above the drawn one are skipped, never substituted. If tier 3 is drawn and the
            // grade has tiers 1, 2 and 4, lower ends as tier 2.
            if (info->grade != grade || info->tier > tier) continue;
            if (info->tier == tier) {
                exact = info;
                return;
            }
            if (!lower || info->tier > lower->tier) lower = info;
        }
    };
    if (type == EquipType::weapon)
        search(ScriptableWeapon::Instance().weaponInfos);
    else if (type == EquipType::armor)
        search(ScriptableArmor::Instance().armorInfos);
    if (exact) return exact;
    engine::Log::Error(engine::Format("가챠 에러: grade {0} tier {1} has no equipment of type {2}", grade, tier,
                                      static_cast<int32_t>(type)));
    // This is null when the grade has no row at or below the drawn tier, and UseGacha then fails
    // the whole purchase.
    return lower;
}

// Experience is kept relative to the current level. With needs of 10 and 20, level 0 with 9
// experience plus 5 makes 14, which becomes level 1 with 4. Taking 5 away again gives -1, and
// stepping down adds the 10 back: level 0 with 9.
void Player::AddGachaExp(int32_t amount) {
    // The sum is made in 64 bits so that it is capped at maxGachaExp before it is narrowed.
    gachaExp = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(gachaExp) + amount, maxGachaExp));
    const std::vector<int32_t>& need = ScriptableGachaProb::Instance().GachaNeedExpInfos;
    const int32_t max = static_cast<int32_t>(need.size());
    if (amount > 0) {
        // At the top level there is no further need to pay, so experience stays and grows up to
        // the cap.
        while (gachaLevel < max && gachaLevel >= 0 && gachaExp >= need[static_cast<size_t>(gachaLevel)]) {
            gachaExp -= need[static_cast<size_t>(gachaLevel)];
            ++gachaLevel;
        }
    } else {
        while (gachaExp < 0 && gachaLevel > 0) {
            --gachaLevel;
            if (gachaLevel < max) gachaExp += need[static_cast<size_t>(gachaLevel)];
        }
    }
    if (gachaLevel > max) gachaLevel = max;
    if (gachaLevel < 0) gachaLevel = 0;
    if (gachaExp < 0 && gachaLevel == 0) gachaExp = 0;
}

void Player::OnLateUpdate_GachaLog() {
    // A timer at or below zero means that no summary is pending.
    if (gachaLogTimer <= 0) return;
    gachaLogTimer -= engine::Time::deltaTime();
    if (gachaLogTimer > 0) return;
    if (gachaLogWeaponCount > 0 || gachaLogArmorCount > 0)
        ServerTableUtil::InsertGameLog(
            "GachaEnd",
            engine::Format("GachaLv. {0} / gachaExp. {1} / gem. {2} [{3},{4}] / WeaponCount. {5} / ArmorCount. {6}",
                           gachaLevel, gachaExp, gem(), _bmGem, _freeGem, gachaLogWeaponCount, gachaLogArmorCount));
    gachaLogWeaponCount = 0;
    gachaLogArmorCount = 0;
    gachaLogTimer = 0;
}

}  // namespace game
