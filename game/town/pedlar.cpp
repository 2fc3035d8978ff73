/*
 * Runs a travelling trader from arrival to departure, and loads the table of pedlar templates.
 * InitializePedlar places the pedlar, spawns its followers and its box and sets the time of
 * leaving, which the late update then watches. The goods are rolled when the list is first asked
 * for and kept for the whole visit. Stealing the box takes the trade option out of the dialogue.
 * Followers and box are separate objects, so DestroyObject has to remove them along with the
 * pedlar.
 */
#include "game/town/pedlar.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/screens/game_screens.hpp"
#include "game/data/content_info.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_character_sprites.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/table_reading.hpp"
#include "game/town/base_citizen.hpp"
#include "game/town/pedlar_citizen.hpp"
#include "game/town/pedlar_spawner.hpp"
#include "game/town/prop_pedlar_box.hpp"
#include "game/town/scriptable_pedlar.hpp"
#include "game/town/town_components.hpp"

namespace game {

void Pedlar::ChildCitizenInfo::VisitFields(engine::FieldVisitor& v) { v.Field("citizen", citizen); }

void Pedlar::VisitFields(engine::FieldVisitor& v) {
    Npc::VisitFields(v);
    v.Field("pedlarGrade", pedlarGrade);
    v.Field("performanceOrder", performanceOrder);
    v.Field("childCitizenInfos", childCitizenInfos);
    v.Field("original_propPedlarBox", original_propPedlarBox);
    v.Field("idleAniTime", idleAniTime);
    v.Field("moveAniTime", moveAniTime);
}

// The index is kept because RequestDespawn hands it back to the spawner to name the pedlar that
// leaves.
void Pedlar::InitializePedlar(int32_t index, engine::Vector2 point) {
    grade = pedlarGrade;
    moveSpeed = engine::Random::Range(1.0f, 2.0f);
    homePosition = point;
    pedlarIndex = index;
    isLeaving = false;
    wanderRate = pedlarWanderRate;
    wanderRange = pedlarWanderRange;
    // Whole seconds from 120 to 299, so a visit lasts between two and five minutes.
    leaveTime = GameUtil::GetElapsedSeconds() + engine::Random::Range(120, 300);
    // Home and wander range must be set by now: the followers appear at wander points and the box
    // next to home.
    SpawnFollowers();
    SpawnPropBox();
    itemListDirty = true;
    if (AnimationController* ac = animationController.get()) {
        ac->ChangeAnimationPlayTime(AnimationType::idle, idleAniTime);
        ac->ChangeAnimationPlayTime(AnimationType::move, moveAniTime);
    }
    if (nameOverlay) {
        nameOverlay->text = GetName();
        nameOverlay->color = engine::Color::green();
        // Marks the label as written, so that SetActiveNameOverlay does not write it again.
        nameLabelSet = true;
    }
    AddToMinimap();
}

// The optional doubles as a guard: once filled, further calls spawn nothing until DestroyObject
// resets it. Slots keep the order of childCitizenInfos, and an entry without a citizen or whose
// copy fails leaves its slot empty.
void Pedlar::SpawnFollowers() {
    if (followers) return;
    followers.emplace(childCitizenInfos.size());
    engine::Transform* parent = StageLink::Current().RouteParent();
    for (size_t i = 0; i < childCitizenInfos.size(); ++i) {
        const BaseCitizen* original = childCitizenInfos[i].citizen.get();
        if (!original) continue;
        const engine::Vector2 at = GetWanderPoint();
        engine::GameObject* copy = engine::Instantiate(original->gameObject(), {at.x, at.y, 0}, parent);
        auto* follower = copy ? copy->GetComponent<PedlarCitizen>() : nullptr;
        if (!follower) continue;
        (*followers)[i] = follower;
        follower->InitCitizenInfo(this, homePosition);
    }
}

// Puts a fresh, unstolen box one unit from home in a random direction, then snaps it to the grid.
// The parent is the route's and not the pedlar, so the box stays put while its owner walks.
void Pedlar::SpawnPropBox() {
    isBoxStolen = false;
    engine::Vector2 direction = engine::Random::insideUnitCircle().normalized();
    // The disc's centre has no direction; any one will do there.
    if (direction == engine::Vector2{}) direction = engine::Vector2::right();
    const engine::Vector2 candidate = homePosition + direction * 1.0f;
    const engine::Vector3 at = GameUtil::SnapToHalfGrid({candidate.x, candidate.y, 0});
    engine::Transform* parent = StageLink::Current().RouteParent();
    // Without a box template the object is built in code, so the pedlar still gets its box.
    engine::GameObject* copy = original_propPedlarBox
                                   ? engine::Instantiate(original_propPedlarBox.get(), at, parent)
                                   : BuildPropPedlarBoxObject(*gameObject()->scene(), parent, {at.x, at.y});
    propPedlarBox = copy ? copy->GetComponent<PropPedlarBox>() : nullptr;
    if (propPedlarBox) propPedlarBox->InitOwnerPedlar(this);
}

void Pedlar::FrameLateUpdate() {
    Npc::FrameLateUpdate();
    UpdateLeaveTimers();
}

// Two timers run one after the other: leaveTime starts the departure and warpTime ends the
// farewell. isLeaving keeps the departure from starting twice.
void Pedlar::UpdateLeaveTimers() {
    const double now = GameUtil::GetElapsedSeconds();
    if (isWarping && now >= warpTime) {
        // Cleared before the request so that the despawn is asked for only once.
        isWarping = false;
        RequestDespawn();
        return;
    }
    if (!isLeaving && now >= leaveTime) StartLeave(now);
}

// With no player inside, the pedlar goes at once. Otherwise it says goodbye and stays for
// farewellSeconds more: leaving at second 200, it despawns at 200 + farewellSeconds.
void Pedlar::StartLeave(double now) {
    isLeaving = true;
    if (!isPlayerInside) {
        RequestDespawn();
        return;
    }
    isWarping = true;
    warpTime = now + farewellSeconds;
    ShowSpeechBubble(GameUtil::GetLocalizedText("Speech_Pedlar_Warp_01"), true, 1.0f);
}

// The spawner removes the pedlar by its index; a pedlar in a scene without a spawner destroys
// itself.
void Pedlar::RequestDespawn() {
    if (PedlarSpawner* spawner = PedlarSpawner::Instance.get())
        spawner->DestroyPedlar(pedlarIndex);
    else
        DestroyObject();
}

// Followers, box and shop window all refer to this pedlar, so they go before the base class
// destroys it. A follower that is already gone tests false and is skipped.
void Pedlar::DestroyObject() {
    if (followers) {
        for (const auto& follower : *followers)
            if (follower) follower->DestroyObject();
        followers.reset();
    }
    if (propPedlarBox) {
        propPedlarBox->DestroyObject();
        propPedlarBox = nullptr;
    }
    if (GameScreens* screens = GameScreens::Installed()) screens->DespawnPedlarShop(this);
    Npc::DestroyObject();
}

void Pedlar::RelabelName() {
    // Must come before the base call, which writes GetName to the overlay and would otherwise get
    // the old cached text.
    pedlarName_.clear();
    Npc::RelabelName();
}

const std::string& Pedlar::GetName() const {
    if (pedlarName_.empty()) pedlarName_ = GameUtil::GetLocalizedText("NPC_Name_Pedlar");
    return pedlarName_;
}

// Rolls the goods on the first call after InitializePedlar and returns the same list from then on,
// so closing and reopening the shop neither changes the offer nor refills the stock.
std::vector<NpcShopItem>& Pedlar::GetItemList() {
    if (!itemListDirty) return itemList;
    itemListDirty = false;
    itemList.clear();
    std::vector<const BaseContentItem*> pool;
    for (const auto& list : ScriptableContents::Instance().GetNpcShopItemInfos())
        pool.insert(pool.end(), list.begin(), list.end());
    // A roll past the pool's size offers the whole pool.
    const int count = std::min(engine::Random::Range(0, 10), static_cast<int>(pool.size()));
    // The count is 0 to 9, so a pedlar may have nothing to sell. Each drawn entry is erased from
    // the pool and cannot be drawn twice.
    for (int n = 0; n < count; ++n) {
        const int i = engine::Random::Range(0, static_cast<int>(pool.size()));
        const BaseContentItem* it = pool[static_cast<size_t>(i)];
        // The upper bound is exclusive: a range of 10 to 20 gives a price of 10 to 19, where the
        // fixed shops ask 20.
        const int p = engine::Random::Range(it->goldMinPrice, it->goldMaxPrice);
        NpcShopItem entry;
        entry.itemInfo = ScriptableContents::GetContentInfoShared(it->intKey);
        entry.stock = engine::Random::Range(1, 10);
        entry.price = std::max(1.0, static_cast<double>(p));
        entry.currencyIndex = ScriptableContents::GoldIndex;
        itemList.push_back(std::move(entry));
        pool.erase(pool.begin() + i);
    }
    return itemList;
}

// The index is a position in the rolled list, and one outside it is ignored. The amount is
// subtracted as given, so the caller must keep it within the stock.
void Pedlar::SetItemList(int32_t index, int32_t boughtAmount) {
    if (index < 0 || static_cast<size_t>(index) >= itemList.size()) return;
    itemList[static_cast<size_t>(index)].stock -= boughtAmount;
}

// Each draw is rolled on its own with an even chance, so the box yields none to all six rewards,
// three on average.
std::vector<ScriptableItemAndAmount> Pedlar::GetStealBoxReward() {
    struct Draw {
        int32_t key;
        int32_t amount;
    };
    static constexpr Draw draws[] = {{3, 1}, {2, 2}, {24, 2}, {28, 2}, {32, 2}, {1, 3}};
    std::vector<ScriptableItemAndAmount> rewards;
    for (const Draw& d : draws)
        if (engine::Random::value() <= 0.5f) rewards.emplace_back(ItemType::content, d.key, d.amount);
    return rewards;
}

// False changes nothing: a theft is only undone when SpawnPropBox sets out a new box.
void Pedlar::SetStealBox(bool stolen) {
    if (!stolen) return;
    ShowStealSpeech();
    isBoxStolen = true;
}

void Pedlar::ShowStealSpeech() {
    ShowSpeechBubble(GameUtil::GetLocalizedText("PedlarSpeech_Box_Steal_01"), true, 1.0f);
}

void Pedlar::OnClickTalk() {
    DialogueRequest request;
    if (isBoxStolen) {
        request.messages = {"Pedlar_D2_1"};
    } else {
        request.messages = {"Pedlar_D1_1"};
        // The dialogue can still be open when the pedlar's time runs out, so the callback holds a
        // Ref and does nothing once the pedlar is gone.
        engine::Ref<Pedlar> self(this);
        request.entries.push_back({tradeDialogueKey, [self](int32_t eventIndex) {
                                       if (self) self->OpenPedlarShop(eventIndex);
                                   }});
    }
    // Goodbye is offered in both cases and carries no action of its own.
    request.entries.push_back({byeDialogueKey, nullptr});
    GameScreens* screens = GameScreens::Installed();
    if (!screens) return;
    // The pedlar's portrait: its idle sprites, animated over its idle time.
    std::vector<const engine::Sprite*> portrait;
    const AnimationController* ac = animationController.get();
    if (ac && ac->SpriteData)
        for (const SpriteRef& s : ac->SpriteData->spriteInfos[0].sprites)
            if (const engine::Sprite* sprite = engine::LoadSprite(s.reference)) portrait.push_back(sprite);
    screens->OpenNpcDialogue(GetName(), std::move(request), std::move(portrait), idleAniTime, true, true);
}

void Pedlar::OpenPedlarShop(int32_t) {
    if (GameScreens* screens = GameScreens::Installed()) screens->OpenPedlarShop(this);
}

namespace {

// The tried flag tells a table that has not been read yet from one that failed to load, so a bad
// file is read and reported once and not on every call.
struct PedlarSlot {
    std::unique_ptr<ScriptablePedlar> table;
    bool tried = false;
};

PedlarSlot& Slot() {
    static PedlarSlot slot;
    return slot;
}

}  // namespace

// Reads the table on first use. Callers must expect null, which is what a missing or unusable file
// leaves.
ScriptablePedlar* ScriptablePedlar::Instance() {
    PedlarSlot& slot = Slot();
    if (!slot.tried) {
        slot.tried = true;
        ContentProblems problems;
        const std::string file = TablePath(DataName);
        if (auto doc = ReadContentJson(file, problems)) slot.table = FromJson(*doc, file, problems);
        ReportContentProblems(DataName, problems);
    }
    return slot.table.get();
}

// Passing null also clears the tried flag, so the next Instance call reads the file again; a given
// table is used without touching the file.
void ScriptablePedlar::SetInstanceForTests(std::unique_ptr<ScriptablePedlar> table) {
    Slot().table = std::move(table);
    Slot().tried = Slot().table != nullptr;
}

void ScriptablePedlar::ResetForTests() { SetInstanceForTests(nullptr); }

// A missing list fails the whole table, while a bad row is reported and skipped. Skipped rows
// leave no gap: with the second of three rows bad, index 1 is the third row.
std::unique_ptr<ScriptablePedlar> ScriptablePedlar::FromJson(const nlohmann::json& doc, const std::string& file,
                                                             ContentProblems& problems) {
    CheckTableKeys(doc, file, {"pedlarPrefabs"}, problems);
    auto it = doc.find("pedlarPrefabs");
    if (it == doc.end() || !it->is_array()) {
        problems.Add(file, "", "pedlarPrefabs", "must be a list of pedlar template paths");
        return nullptr;
    }
    // Has to run before the templates load, so that the Pedlar component looked for on their roots
    // is a known type.
    RegisterTownComponents();
    auto table = std::make_unique<ScriptablePedlar>();
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string row = "pedlarPrefabs[" + std::to_string(i) + "]";
        const nlohmann::json& entry = (*it)[i];
        const auto* tmpl =
            entry.is_string()
                ? engine::Resources::Load<engine::GameObjectTemplate>("templates/" + entry.get<std::string>())
                : nullptr;
        if (!tmpl || !tmpl->root() || !tmpl->root()->GetComponent<Pedlar>()) {
            problems.Add(file, row, "", "must name a template under templates/ whose root carries a Pedlar");
            continue;
        }
        table->pedlarPrefabs.push_back(tmpl);
    }
    return table;
}

// Returns the Pedlar on the template itself, meant for copying, or null past the end. The root
// needs no check here because FromJson only keeps templates that have one with a Pedlar.
const Pedlar* ScriptablePedlar::GetPedlar(size_t index) const {
    if (index >= pedlarPrefabs.size()) return nullptr;
    return pedlarPrefabs[index]->root()->GetComponent<Pedlar>();
}

}  // namespace game
