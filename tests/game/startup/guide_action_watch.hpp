#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/data/npc_info.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/town/npc.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"

namespace road_test {

// The controls a guide lights for the player to press: each copy the guide puts over a control, with whether a
// press reached it. Kept on the guide's own object, so that it looks at every frame the game plays.
struct LitControls {
    struct Lit {
        int32_t guideType = 0;
        std::string name;
        bool pressed = false;
    };
    std::vector<std::shared_ptr<Lit>> lit;
};

class LitControlLook : public engine::Component {
public:
    std::shared_ptr<LitControls> seen;
    void Update() override {
        game::UIGuideManager* guide = game::UIGuideManager::Instance().get();
        if (!guide || !seen) return;
        for (const auto& copy : guide->cloneObjects) {
            if (!copy || looked_.count(copy.get())) continue;
            looked_.insert(copy.get());
            // A copy without a button only points: it is not there to be pressed (a button the guide took off the
            // copy stays until the frame ends).
            auto buttons = copy->GetComponentsInChildren<engine::ui::Button>(true);
            std::erase_if(buttons, [](const engine::ui::Button* b) { return b->IsDestroyed(); });
            if (buttons.empty()) continue;
            auto one = std::make_shared<LitControls::Lit>(LitControls::Lit{guide->uiControllerType, copy->name, false});
            seen->lit.push_back(one);
            for (engine::ui::Button* b : buttons) b->onClick.AddListener([one] { one->pressed = true; });
        }
    }

private:
    std::set<const engine::GameObject*> looked_;
};

// Watches every guide item as the player's main line hands it in, and checks that the player did what its guide
// asks: a guide that credits what was not done leaves a line naming the item and what was missing.
class GuideActionWatch {
public:
    explicit GuideActionWatch(game::Player& tamer) : tamer_(tamer) {
        if (game::UIGuideManager* guide = game::UIGuideManager::Instance().get())
            guide->gameObject()->AddComponent<LitControlLook>()->seen = lit_;
        game::ObserverManager& hub = game::ObserverManager::Instance();
        hub.AddObserver<game::MissionAcceptMessage>(game::ObserverCallback(this, &GuideActionWatch::OnAccepted));
        hub.AddObserver<game::MissionClearMessage>(game::ObserverCallback(this, &GuideActionWatch::OnCleared));
    }
    ~GuideActionWatch() {
        if (game::ObserverManager::IsInstanceNull()) return;
        game::ObserverManager& hub = game::ObserverManager::Instance();
        hub.RemoveObserver<game::MissionAcceptMessage>(game::ObserverCallback(this, &GuideActionWatch::OnAccepted));
        hub.RemoveObserver<game::MissionClearMessage>(game::ObserverCallback(this, &GuideActionWatch::OnCleared));
    }
    GuideActionWatch(const GuideActionWatch&) = delete;
    GuideActionWatch& operator=(const GuideActionWatch&) = delete;

    std::vector<std::string> faults;
    std::vector<int32_t> handedIn;
    // The guide items whose lit controls were looked at as they ended.
    std::vector<int32_t> lit;

private:
    static const game::GuideMissionItemInfo* GuideItem(int32_t key) {
        return dynamic_cast<const game::GuideMissionItemInfo*>(game::ScriptableMissionItem::Instance().Find(key));
    }
    // The tamer's record of the slime: none before the first is caught, then the copies held beside it.
    std::optional<int32_t> SlimeRecord() const {
        const game::SummonSlot* slime = tamer_.FindSummonSlot(game::GuideMissionItemInfo::SlimeCustomMonsterKey);
        return slime ? std::optional<int32_t>(slime->amount) : std::nullopt;
    }
    // A catch makes the record, or adds a copy to it.
    bool SlimeCaughtSinceAccept() const {
        const std::optional<int32_t> now = SlimeRecord();
        return now && (!slimeAtAccept_ || *now > *slimeAtAccept_);
    }
    void OnAccepted(const game::MissionAcceptMessage& message) {
        if (!GuideItem(message.missionItemKey)) return;
        slimeAtAccept_ = SlimeRecord();
        inTownAtAccept_ = game::StageManager::Instance().IsStageMode();
    }
    // What the guide's type asks of the player; empty when it was done.
    std::string Missing(const game::GuideMissionItemInfo& item) const {
        using game::GuideType;
        switch (static_cast<GuideType>(item.guideType)) {
            case GuideType::SelectController:
                return engine::PlayerPrefs::GetInt("MoveIndex", -1) >= 0 ? "" : "no movement control confirmed";
            case GuideType::NPCTalk: {
                game::UIPlayerController* controls = game::HudScreens::Get().playerController.get();
                const auto* target = controls ? controls->GetCurrentCollisionInfo() : nullptr;
                return target && target->npc && target->npc->GetGuideType() == static_cast<int32_t>(GuideType::NPCTalk)
                           ? ""
                           : "no talk with the guide's NPC";
            }
            case GuideType::MissionAutoMove: {
                game::UILeftWindow* left = game::HudScreens::Get().leftWindow.get();
                return left && left->IsOpenMissionTab() ? "" : "the mission list is not open";
            }
            case GuideType::AttachSummonStone:
                return game::UIOption::useStoneIntKey > 0 &&
                               tamer_.GetContentResourceAmount(game::UIOption::useStoneIntKey) > 0
                           ? ""
                           : "no summon stone of the tamer's own is chosen";
            case GuideType::GetSlime:
                return SlimeCaughtSinceAccept() ? "" : "no slime was caught";
            case GuideType::MovePortal:
                return !inTownAtAccept_ && game::StageManager::Instance().IsStageMode()
                           ? ""
                           : "the tamer did not go through the portal";
            case GuideType::Shop:
                return game::ShopScreens::Get().shopPopup && game::ShopScreens::Get().shopPopup->IsShow()
                           ? ""
                           : "the shop is not open";
            case GuideType::CostumeLevelUp:
                return game::PanelScreens::Get().costumePopup && game::PanelScreens::Get().costumePopup->IsShow()
                           ? ""
                           : "no costume's details are shown";
            case GuideType::AttachFood:
                return game::CraftingScreens::Get().skillItemDetailPopup &&
                               game::CraftingScreens::Get().skillItemDetailPopup->IsShow()
                           ? ""
                           : "no food's details are shown";
            case GuideType::AttachSummonGuide_2:
                return !game::UIGuideManager::CanAttachSecondSummon(tamer_) ? "" : "a second monster waits at home";
            case GuideType::Level_120:
                return tamer_.level >= 120 ? "" : "the tamer is below level 120";
            default:
                return "";
        }
    }
    void OnCleared(const game::MissionClearMessage& message) {
        const game::GuideMissionItemInfo* item = GuideItem(message.missionItemKey);
        if (!item) return;
        handedIn.push_back(message.missionItemKey);
        const std::string missing = Missing(*item);
        if (!missing.empty()) faults.push_back("item " + std::to_string(message.missionItemKey) + ": " + missing);
        // Every control the guide lit was pressed before it ended.
        for (const auto& l : lit_->lit)
            if (l->guideType == item->guideType && !l->pressed)
                faults.push_back("item " + std::to_string(message.missionItemKey) + ": the guide ended with " +
                                 l->name + " lit and never pressed");
        std::erase_if(lit_->lit, [&](const auto& l) { return l->guideType == item->guideType; });
        lit.push_back(message.missionItemKey);
    }

    game::Player& tamer_;
    std::optional<int32_t> slimeAtAccept_;
    std::shared_ptr<LitControls> lit_ = std::make_shared<LitControls>();
    bool inTownAtAccept_ = false;
};

}  // namespace road_test
