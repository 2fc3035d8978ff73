#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/data/item_info.hpp"
#include "game/town/npc.hpp"
#include "game/town/npc_shop_item.hpp"

namespace engine {
class GameObject;
}

namespace game {

class BaseCitizen;
class PedlarCitizen;
class PropPedlarBox;

// A travelling merchant. The pedlar spawner sets it down at a route point with its followers and a box; it strolls
// there, sells a stock rolled on the first look, may be robbed through its box, and leaves 120 to 299 seconds after
// it came. A pedlar has no NPC definition record.
class Pedlar : public Npc {
public:
    struct ChildCitizenInfo {
        engine::Ref<BaseCitizen> citizen;
        void VisitFields(engine::FieldVisitor& v);
    };

    static constexpr float pedlarWanderRange = 3.5f;
    static constexpr float pedlarWanderRate = 0.2f;
    static constexpr double farewellSeconds = 1.0;
    // Dialogue keys of the trade offer and of the farewell option.
    static constexpr int32_t tradeDialogueKey = 4;
    static constexpr int32_t byeDialogueKey = 5;

    int32_t pedlarGrade = 0;
    int32_t performanceOrder = 0;
    std::vector<ChildCitizenInfo> childCitizenInfos;
    // The box template; without one the box is built the way the map's boxes are.
    engine::Ref<engine::GameObject> original_propPedlarBox;
    float idleAniTime = 0;
    float moveAniTime = 0;

    // Owned: destroyed with the pedlar. None before InitializePedlar and after DestroyObject.
    std::optional<std::vector<engine::Ref<BaseCitizen>>> followers;
    engine::Ref<PropPedlarBox> propPedlarBox;
    std::vector<NpcShopItem> itemList;
    bool itemListDirty = false;
    bool isWarping = false;
    double warpTime = 0;
    bool isLeaving = false;
    double leaveTime = 0;
    int32_t pedlarIndex = 0;
    bool isBoxStolen = false;

    void VisitFields(engine::FieldVisitor& v) override;

    // Sets the pedlar up at its route point: leave time, followers, box, stock to roll, label and minimap entry.
    void InitializePedlar(int32_t index, engine::Vector2 point);
    void FrameLateUpdate() override;
    // The farewell and leave timers; the frame's late step runs them while the player is near, the spawner while
    // the pedlar is off the frame lists.
    void UpdateLeaveTimers();
    void DestroyObject() override;
    const std::string& GetName() const override;
    void RelabelName() override;
    bool HasNPCDialogue(Player&) override { return true; }
    void OnClickTalk() override;

    // The stock, rolled on the first call after set-up.
    std::vector<NpcShopItem>& GetItemList();
    // Lowers one entry's stock after a purchase; an index outside the stock is ignored.
    void SetItemList(int32_t index, int32_t boughtAmount);
    bool EnablePropBoxOpen() const { return !isBoxStolen; }
    // A fresh roll of the box loot: six independent draws, each paying with an even chance.
    static std::vector<ScriptableItemAndAmount> GetStealBoxReward();
    void SetStealBox(bool stolen);
    void ShowStealSpeech();
    // The trade offer's callback: the shop window on this pedlar.
    void OpenPedlarShop(int32_t eventIndex);

private:
    void SpawnFollowers();
    void SpawnPropBox();
    void StartLeave(double now);
    void RequestDespawn();

    mutable std::string pedlarName_;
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
