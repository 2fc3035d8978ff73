#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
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
#include "game/core/animation/animation_controller.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/player/player.hpp"
#include "game/core/stand_ins/monster_stand_ins.hpp"
#include "game/core/stand_ins/render_stand_ins.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/panel/observer/observer_manager.hpp"
#include "game/skills/definitions/skill_slot.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"
#include "game/skills/kinds/target_damage_skill.hpp"
#include "game/skills/targeting/auto_select_target.hpp"

namespace {

using namespace game;

constexpr int kFrames = 1000;
constexpr double kFrameDelta = 1.0 / 60.0;

// Casts the slot at the entity's target whenever the checks pass, then starts its cooldown.
void TryCast(Entity* self, SkillSlot& slot) {
    engine::Vector2 destination;
    if (!slot.CheckSelf(self, true) || !slot.CheckTarget(self) || !slot.CheckDistance(self, destination)) return;
    slot.ApplySkill(self);
    slot.cooldownEnd = GameUtil::GetElapsedSeconds() + slot.cooldown();
}

// The player's side: picks the nearest monster and strikes it; the player also lays damage areas.
template <typename Base>
class SideFighter : public Base {
public:
    engine::Ref<AutoSelectTarget> select;
    std::vector<SkillSlot> slots;
    EntityState UpdateState() override { return this->_state; }
    void UpdateControl() override {
        if (this->Health <= 0) return;
        if (select) select->OnLateUpdate();
        for (SkillSlot& s : slots) TryCast(this, s);
    }
    bool IsLocalPlayerTeam() const override { return true; }
};

// A monster that keeps biting the fighter it was set on.
class BenchMonster : public Monster {
public:
    SkillSlot bite;
    void UpdateControl() override {
        if (Health > 0) TryCast(this, bite);
    }
};

ScriptableCharacterSprites MakeSprites() {
    ScriptableCharacterSprites s;
    for (int t = 0; t < kAnimationTypeCount; ++t)
        for (int i = 0; i < 4; ++i)
            s.spriteInfos[static_cast<size_t>(t)].sprites.push_back({"actor#" + std::to_string(i)});
    return s;
}

class Battle {
public:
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
        strike_->castRange = 1.5f;
        strike_->cooldown = 1.0f;
        bite_ = Add<TargetDamageSkill>(2);
        bite_->castRange = 1.0f;
        bite_->cooldown = 2.0f;
        bite_->damage = {0.2f, 0};
        area_ = Add<DotFixedRangeSkill>(3);
        area_->castRange = 4.0f;
        area_->cooldown = 3.0f;
        area_->DotRange = 1.5f;
        area_->DotLife = 4.0f;
        area_->damage = {0.3f, 0};
        area_->dotSkillEffectPath = "skills/PoisonField";

        auto* player = Fighter<SideFighter<Player>>({0, 0}, "Player", "Tamer");
        Player::localPlayer = player;
        player->slots.push_back(Slot(*area_));
        std::vector<Entity*> side{player};
        for (int i = 0; i < 20; ++i) {
            const float a = static_cast<float>(i) * 0.314f;
            side.push_back(Fighter<SideFighter<Summon>>({3 * std::cos(a), 3 * std::sin(a)}, "Player", "Summon"));
        }
        for (int i = 0; i < 300; ++i) {
            const float a = static_cast<float>(i) * 0.0209f;
            const float r = 4.0f + static_cast<float>(i % 15) * 0.5f;
            auto* m = Fighter<BenchMonster>({r * std::cos(a), r * std::sin(a)}, "Monster", "Monster");
            m->bite = Slot(*bite_);
            m->SetTarget(side[static_cast<size_t>(i) % side.size()]);
            monsters_.push_back(m);
        }
    }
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
        for (BenchMonster* m : monsters_) taken += m->HealthMax() - m->Health;
        return taken;
    }

private:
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
    template <typename T>
    T* Fighter(engine::Vector2 at, const char* layer, const char* name) {
        engine::GameObject* go = scene_->CreateGameObject(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        go->layer = engine::LayerMask::NameToLayer(layer);
        auto* c = go->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.4f);
        engine::GameObject* body = scene_->CreateGameObject("Body", go->transform());
        body->AddComponent<SpriteRenderer>();
        auto* animation = body->AddComponent<AnimationController>();
        animation->SpriteData = &sprites_;
        T* e = go->AddComponent<T>();
        e->collider = c;
        e->animationController = animation;
        e->baseAttack = 10;
        e->baseHealthMax = 1e6;
        e->battleModeType = BattleModeType::AllSkill;
        if constexpr (!std::is_base_of_v<Monster, T>) {
            e->select = go->AddComponent<AutoSelectTarget>();
            e->slots.push_back(Slot(*strike_));
        }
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
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// CPU time of this thread: the machine may be shared, and waiting for a core is not the frame's cost.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The player and 20 summons against 300 monsters for kFrames frames, after a second of warming up.
void BM_Combat(benchmark::State& state) {
    double total = 0;
    double taken = 0;
    for (auto _ : state) {
        Battle battle;
        battle.Step(60);
        const double start = ThreadSeconds();
        battle.Step(kFrames);
        const double seconds = ThreadSeconds() - start;
        total += seconds;
        taken = battle.DamageTaken();
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = kFrames;
    state.counters["us_per_frame"] = total / static_cast<double>(state.iterations()) / kFrames * 1e6;
    state.counters["monster_damage"] = taken;
    state.counters["peak_MB"] = PeakMemoryMegabytes();
}

}  // namespace

BENCHMARK(BM_Combat)->UseManualTime()->Unit(benchmark::kMillisecond);
