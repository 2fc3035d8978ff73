#pragma once

#include <memory>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/data/content_info.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/core/actor_fixture.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace combat_test {

// A targeted skill that only counts its applications; the test decides whether its target check passes.
class CountingSkill : public game::ScriptableSkill {
public:
    mutable int applyCount = 0;
    bool targetCheck = true;
    bool CheckTarget(const game::Entity* caster) const override { return targetCheck && caster && caster->target(); }
    bool CheckDistance(const game::Entity* caster, int32_t, engine::Vector2& destination) const override {
        game::Entity* target = caster ? caster->target() : nullptr;
        if (!target) return false;
        engine::Vector2 there(target->transform()->position());
        destination = there;
        return engine::Vector2::Distance(engine::Vector2(caster->transform()->position()), there) <=
               EffectiveCastRange(caster, target);
    }
    void ApplySkill(game::Entity*, int32_t, game::Entity*) const override { ++applyCount; }
};

// Records every message of one kind that reaches the hub.
template <typename T>
class Recorder {
public:
    Recorder() { game::ObserverManager::Instance().AddObserver<T>(game::ObserverCallback(this, &Recorder::Record)); }
    void Record(const T& m) { received.push_back(m); }
    std::vector<T> received;
};

class CombatTest : public actors_test::ActorTest {
protected:
    explicit CombatTest(double frameDelta = tamer_test::HeadlessWorld::kDefaultFrameDelta) : ActorTest(frameDelta) {
        Reset();
        // No popup template: the messages stay queued where the tests read them.
        world->Create("SystemMessage")->AddComponent<game::UISystemMessage>();
        // The reward popup that grants shown to the player reach.
        engine::GameObject* ui = world->Create("GameUIManager");
        game::ShopScreens::Of(*ui->AddComponent<game::GameUIManager>()).commonRewardPopup = rewardPopup =
            game::UICommonRewardPopup::Create(ui->transform());
        // Ground for the agents that walk.
        tamer_test::AddFlatNavMesh(world->scene(), {-40, -40, 80, 80});
    }
    ~CombatTest() override {
        Reset();
        // The content table is loaded once per process: what a test put in it must not reach the next tests.
        if (contentsChanged_) game::ScriptableContents::ResetForTests();
    }
    static void Reset() {
        game::UISystemMessage::ResetForTests();
        game::GameUIManager::ResetForTests();
        game::UIPlayerController::ResetForTests();
        game::UIOption::ResetForTests();
    }
    game::UICommonRewardPopup* rewardPopup = nullptr;
    // The amounts the reward popup lists, oldest first.
    std::vector<std::string> rewardAmounts() const {
        std::vector<std::string> out;
        for (const auto& info : rewardPopup->rewardInfos) out.push_back(info->amountText);
        return out;
    }

    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        if (auto* m = game::UISystemMessage::Instance())
            for (const auto& info : m->messageQueue()) out.push_back(info.message);
        return out;
    }

    // The local player after its first frame (Start resets health to full then, so health the tests set stays),
    // with no skill requested and without automatic targeting (which would drop the targets the tests choose).
    game::Player* MakeSettledPlayer() {
        game::Player* p = MakeLocalPlayer();
        p->baseHealthMax = 100;
        world->Step();
        p->currentSkill = -1;
        p->autoSelectTarget = nullptr;
        return p;
    }

    // A definition of a kind put in the skill table for the test.
    template <typename Kind>
    Kind* AddSkillOf(int32_t key) {
        auto s = std::make_shared<Kind>();
        s->_intKey = key;
        game::ScriptableSkill::dict()[key] = s;
        return s.get();
    }

    CountingSkill* AddCountingSkill(int32_t key, float cast, float attack, float cooldown, float range) {
        CountingSkill* s = AddSkillOf<CountingSkill>(key);
        s->castTime = cast;
        s->attackTime = attack;
        s->cooldown = cooldown;
        s->castRange = range;
        return s;
    }

    // The player's only skill, learned at level 1.
    static void Learn(game::Player* player, const game::ScriptableSkill& skill) {
        game::SkillSlot slot(skill);
        slot.level = 1;
        player->skills = {slot};
    }

    // A content item put in the table for the test.
    template <typename Kind = game::ContentResourceItem>
    std::shared_ptr<Kind> AddContent(int32_t index, bool notSave = false) {
        auto info = std::make_shared<Kind>();
        info->intKey = index;
        info->itemName = "Test" + std::to_string(index);
        info->isNotSave = notSave;
        game::ScriptableContents::Instance().dict[index] = info;
        contentsChanged_ = true;
        return info;
    }

private:
    bool contentsChanged_ = false;
};

}  // namespace combat_test
