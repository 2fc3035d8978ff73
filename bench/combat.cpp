/*
 * Times a crowded fight frame by frame. Battle resets the engine's static state, registers three
 * skills, and places a player, 20 summons and 300 monsters that find targets and cast on their own
 * as its Step drives the frame loop. CycleFighter supplies the cast cycle for summons and
 * monsters, while the player keeps its own state step and only asks for skills. BM_Combat builds a
 * new Battle for each iteration, warms it up, and times the rest in thread CPU time.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/auto_select_target.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"

namespace {

using namespace game;

constexpr int kFrames = 1000;
constexpr double kFrameDelta = 1.0 / 60.0;

// The cast cycle of an actor without a state step of its own: a ready skill whose checks pass starts its cast,
// lands when the cast time has run out, and the actor waits out the attack time before the next one.
template <typename Base>
class CycleFighter : public Base {
public:
    // Returns the state to be in next. While casting, attackingSkill tells the two halves apart:
    // -1 means the cast is still running, an index means the blow has landed and the attack time
    // is being waited out. With the 0.3 s cast and 0.2 s attack time of the summons' skill, a
    // cycle takes about half a second before the cooldown counts.
    EntityState UpdateState() override {
        if (this->Health <= 0) return EntityState::DEAD;
        if (this->_state == EntityState::CASTING && this->EventSkillRequest()) {
            // currentSkill is an index here, so this relies on EventSkillRequest being false while
            // it is -1.
            SkillSlot& slot = this->skills[static_cast<size_t>(this->currentSkill)];
            if (this->attackingSkill == -1) {
                if (!this->EventCastTimeElapsed()) return EntityState::CASTING;
                // Kept aside because finishing the cast may clear currentSkill, which is what the
                // next check looks for. In that case there is no attack time to wait out and
                // attackingSkill stays -1.
                const int32_t casting = this->currentSkill;
                this->FinishCastSkill(slot);
                if (this->currentSkill == -1) return EntityState::IDLE;
                this->attackingSkill = casting;
                return EntityState::CASTING;
            }
            if (!this->EventAttackTimeElapsed()) return EntityState::CASTING;
            // Both markers must go together: a leftover attackingSkill would make the next cast
            // skip its cast time and its blow.
            this->attackingSkill = -1;
            this->CancelCastSkill();
            return EntityState::IDLE;
        }
        engine::Vector2 destination;
        // The first slot that passes wins, so lower slots have priority. The checks stop at the
        // first failure, and the distance is looked at only once the caster and the target have
        // passed.
        for (size_t i = 0; i < this->skills.size(); ++i) {
            SkillSlot& slot = this->skills[i];
            if (!this->CastCheckSelf(slot, true) || !this->CastCheckTarget(slot) ||
                !this->CastCheckDistance(slot, destination))
                continue;
            this->StartCastSkill(slot, static_cast<int32_t>(i));
            return EntityState::CASTING;
        }
        return EntityState::IDLE;
    }
    // Decided by the base class at compile time: true for the summons, false for the monsters.
    bool IsLocalPlayerTeam() const override { return !std::is_base_of_v<Monster, Base>; }
};

// The player fights through its own state step; automatic play asks for its ready skills while it is idle.
class BenchPlayer : public Player {
public:
    void UpdateControl() override {
        // Runs first because it may change the state; the test below must see the state it leaves
        // behind.
        Player::UpdateControl();
        if (Health <= 0 || _state != EntityState::IDLE) return;
        for (size_t i = 0; i < skills.size(); ++i)
            if (TryUseAutoSkill(static_cast<int32_t>(i), false)) break;
    }
};

// A summon picks the nearest monster and strikes it.
class BenchSummon : public CycleFighter<Summon> {
public:
    engine::Ref<AutoSelectTarget> select;
    // Drives the target selection by hand, and only while the summon lives. The select reference
    // is empty until Battle fills it in, after the component has been added.
    void UpdateControl() override {
        if (Health > 0 && select) select->OnLateUpdate();
    }
};

// A monster keeps biting the fighter it was set on.
class BenchMonster : public CycleFighter<Monster> {};

ScriptableCharacterSprites MakeSprites() {
    ScriptableCharacterSprites s;
    for (int t = 0; t < kAnimationTypeCount; ++t)
        for (int i = 0; i < 4; ++i)
            s.spriteInfos[static_cast<size_t>(t)].sprites.push_back({"actor#" + std::to_string(i)});
    return s;
}

class Battle {
public:
    // Old state is cleared before the clocks, the seed and the layer names are set, and all of
    // that comes before any object is made, since Fighter looks the layers up by name. The fixed
    // seed starts the random sequence at the same point for every battle.
    Battle() : wall_(engine::ManualWallClock::FromEpochSeconds(1704067200)) {
        engine::SceneManager::ResetForTests();
        engine::Clock::SetGameClock(&clock_);
        engine::Clock::SetWallClock(&wall_);
        engine::Time::ResetForTests();
        engine::Random::InitState(7);
        ObserverManager::ResetForTests();
        ScriptableSkill::ResetForTests();
        engine::LayerMask::SetLayerName(8, "Player");
        engine::LayerMask::SetLayerName(9, "Monster");
        scene_ = &engine::SceneManager::CreateScene("Battle");

        strike_ = Add<TargetDamageSkill>(1);
        strike_->castTime = 0.3f;
        strike_->attackTime = 0.2f;
        strike_->castRange = 1.5f;
        strike_->cooldown = 1.0f;
        bite_ = Add<TargetDamageSkill>(2);
        bite_->castTime = 0.5f;
        bite_->attackTime = 0.3f;
        bite_->castRange = 1.0f;
        bite_->cooldown = 2.0f;
        bite_->damage = {0.2f, 0};
        area_ = Add<DotFixedRangeSkill>(3);
        area_->castTime = 0.5f;
        area_->attackTime = 0.3f;
        area_->castRange = 4.0f;
        area_->cooldown = 3.0f;
        area_->DotRange = 1.5f;
        area_->DotLife = 4.0f;
        area_->damage = {0.3f, 0};
        area_->dotSkillEffectPath = "skills/PoisonField";

        auto* player = Fighter<BenchPlayer>({0, 0}, "Player", "Tamer");
        Player::localPlayer = player;
        // The slot order matters: BenchPlayer tries the single-target strike first and the area
        // skill only when the strike is refused.
        player->skills = {Slot(*strike_), Slot(*area_)};
        player->currentSkill = -1;
        std::vector<Entity*> side{player};
        for (int i = 0; i < 20; ++i) {
            // Twenty steps of 0.314 radians make one full turn, so the summons stand evenly on a
            // circle of radius 3.
            const float a = static_cast<float>(i) * 0.314f;
            auto* summon = Fighter<BenchSummon>({3 * std::cos(a), 3 * std::sin(a)}, "Player", "Summon");
            summon->select = summon->gameObject()->AddComponent<AutoSelectTarget>();
            summon->skills = {Slot(*strike_)};
            summon->currentSkill = -1;
            side.push_back(summon);
        }
        for (int i = 0; i < 300; ++i) {
            const float a = static_cast<float>(i) * 0.0209f;
            // Radii run from 4 to 11 in steps of 0.5 and repeat every 15 monsters. All of them
            // start outside the summons' circle and beyond the 1.0 reach of their own bite.
            const float r = 4.0f + static_cast<float>(i % 15) * 0.5f;
            auto* m = Fighter<BenchMonster>({r * std::cos(a), r * std::sin(a)}, "Monster", "Monster");
            m->skills = {Slot(*bite_)};
            m->currentSkill = -1;
            // Targets are dealt out in turn over the 21 fighters of the player's side. As 300 is
            // 14 rounds and 6 over, the player and the first five summons get 15 monsters each,
            // the others 14.
            m->SetTarget(side[static_cast<size_t>(i) % side.size()]);
            monsters_.push_back(m);
        }
    }
    // The scene goes before the skills, so nothing in it outlives the skills its slots were made
    // from. The clocks and the sprite set are members and still exist while this body runs.
    ~Battle() {
        Player::localPlayer = nullptr;
        engine::SceneManager::ResetForTests();
        engine::Clock::ResetForTests();
        ObserverManager::ResetForTests();
        ScriptableSkill::ResetForTests();
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock_.Advance(kFrameDelta);
            wall_.Advance(std::chrono::milliseconds(17));
            loop_.Step(kFrameDelta);
        }
    }

    // Health taken from the monsters so far, to show the fight is on.
    double DamageTaken() {
        double taken = 0;
        // The health missing right now, so any health regained lowers the sum.
        for (BenchMonster* m : monsters_) taken += m->HealthMax() - m->Health;
        return taken;
    }

private:
    // The table entry keeps the skill alive after the local pointer is gone, so the returned raw
    // pointer is good until the table is reset. Keys must be distinct: a second skill under the
    // same key would replace the first and leave its pointer dangling.
    template <typename T>
    T* Add(int key) {
        auto s = std::make_shared<T>();
        s->_intKey = key;
        s->name = "BenchSkill" + std::to_string(key);
        ScriptableSkill::dict()[key] = s;
        return s.get();
    }
    SkillSlot Slot(const ScriptableSkill& skill) {
        SkillSlot s(skill);
        s.level = 1;
        return s;
    }
    // Builds an actor with its collider on the root and its sprite and animation on a child body.
    // The links between the components are set by hand after the actor is added, and the caller
    // still has to give it skills and set currentSkill. The health pool is 100000 times the base
    // attack.
    template <typename T>
    T* Fighter(engine::Vector2 at, const char* layer, const char* name) {
        engine::GameObject* go = scene_->CreateGameObject(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->layer = engine::LayerMask::NameToLayer(layer);
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.4f);
        engine::GameObject* body = scene_->CreateGameObject("Body", go->transform());
        body->AddComponent<engine::SpriteRenderer>();
        auto* animation = body->AddComponent<AnimationController>();
        // Every actor points at the one sprite set inside Battle, which therefore must outlive the
        // scene.
        animation->SpriteData = &sprites_;
        T* e = go->AddComponent<T>();
        e->collider = c;
        e->animationController = animation;
        e->baseAttack = 10;
        e->baseHealthMax = 1e6;
        e->battleModeType = BattleModeType::AllSkill;
        return e;
    }

    engine::ManualClock clock_;
    engine::ManualWallClock wall_;
    engine::FrameLoop loop_;
    engine::Scene* scene_ = nullptr;
    ScriptableCharacterSprites sprites_ = MakeSprites();
    TargetDamageSkill* strike_ = nullptr;
    TargetDamageSkill* bite_ = nullptr;
    DotFixedRangeSkill* area_ = nullptr;
    std::vector<BenchMonster*> monsters_;
};

double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in kilobytes, so dividing gives megabytes. It is the peak of the whole
    // process so far and never falls between battles.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// CPU time of this thread: the machine may be shared, and waiting for a core is not the frame's cost.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The player and 20 summons against 300 monsters for kFrames frames, after a second of warming up, every blow
// through the cast cycle.
void BM_Combat(benchmark::State& state) {
    double total = 0;
    double taken = 0;
    for (auto _ : state) {
        // Building the battle, the warm-up and the teardown at the end of the loop body all stay
        // outside the measured stretch.
        Battle battle;
        battle.Step(60);
        const double start = ThreadSeconds();
        battle.Step(kFrames);
        const double seconds = ThreadSeconds() - start;
        total += seconds;
        // Overwritten each time, so the counter shows the last battle only, its warm-up included.
        taken = battle.DamageTaken();
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = kFrames;
    // A mean over all iterations: 2 s in total over two iterations is 1 s per 1000 frames, or 1000
    // microseconds a frame.
    state.counters["us_per_frame"] = total / static_cast<double>(state.iterations()) / kFrames * 1e6;
    state.counters["monster_damage"] = taken;
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}

}  // namespace

BENCHMARK(BM_Combat)->UseManualTime()->Unit(benchmark::kMillisecond);
