#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "game/data/scriptable_quest.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Player;

// What one quest row shows, built by the quest tab.
struct QuestUISlotInfo {
    int32_t currentIndex = 0;
    const ScriptableQuestBase* questData = nullptr;
    QuestKind questKind = QuestKind::AchieveQuest;
    int32_t index = 0;
    int32_t progress = 0;
    int32_t completed = 0;
    bool isLoopQuest = false;
    std::function<void(QuestKind)> onClickGet;
};

// One quest entry: title with its counter, the reward, and one of four states (in progress, get, locked, done).
class UIMissionPopup_questSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Image> RewardIconImage;
    engine::Ref<engine::ui::Text> RewardText;
    engine::Ref<engine::GameObject> progressBtn;
    engine::Ref<engine::GameObject> GetBtn;
    engine::Ref<engine::GameObject> LockBtn;
    engine::Ref<engine::GameObject> SuccessBtn;
    engine::Ref<engine::ui::Text> txt_getBtn;
    QuestKind questKind = QuestKind::AchieveQuest;
    std::function<void(QuestKind)> onClickGet;

    void SetSlot(const QuestUISlotInfo& info);
    void SetQuestInfo(const ScriptableQuestBase& questData, QuestKind kind, int32_t index, int32_t progress,
                      std::function<void(QuestKind)> onClick, int32_t rounds = 1);
    void EnableProgressBtn();
    void EnableGetBtn(bool isLoopQuest);
    void EnableLockBtn();
    void EnableSuccessBtn();
    void OnClickGetButton();

    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionPopup_questSlot* Create(engine::Transform* parent, const char* name);

private:
    void ShowOnly(const engine::Ref<engine::GameObject>& shown);
};

// The quest tab: the two loop quests and a window of achievement entries around the current one. It follows the
// player's quest slots frame by frame while shown.
class UIMissionPopup_quest : public engine::Component {
public:
    static constexpr int32_t ArchiveShowCount = 11;

    engine::Ref<UIMissionPopup_questSlot> loopQuestKill;
    engine::Ref<UIMissionPopup_questSlot> loopQuestGacha;
    engine::Ref<UIMissionPopup_questSlot> archiveOriginalSlot;
    engine::Ref<engine::Transform> archiveContent;
    int32_t cachedIndex = 0;
    int32_t cachedProgress = 0;
    int32_t cachedCompleted = 0;

    void Refresh();
    QuestUISlotInfo GetLoopQuestUISlotInfo(Player& player, QuestKind kind);
    void Refresh_Archive(Player& player);
    void OnClickGetButtonDelegate(QuestKind kind);
    // The entries the achievement rows show, in row order, for the current entry and the ladder's length.
    static std::vector<int32_t> ArchiveWindow(int32_t current, int32_t count);

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
    static UIMissionPopup_quest* Create(engine::Transform* parent);
};

}  // namespace game
