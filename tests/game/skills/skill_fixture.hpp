#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/layer_mask.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace skills_test {

// A headless world with the two combat layers named and helpers for fighters with colliders.
class SkillTest : public actors_test::ActorTest {
protected:
    SkillTest() {
        engine::LayerMask::SetLayerName(8, "Player");
        engine::LayerMask::SetLayerName(9, "Monster");
    }

    template <typename T>
    T* MakeFighter(engine::Vector2 at, const char* layer, float radius = 0.5f, const char* name = "Fighter") {
        T* e = MakeActor<T>(at, name);
        e->gameObject()->layer = engine::LayerMask::NameToLayer(layer);
        auto* c = e->gameObject()->template AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        e->collider = c;
        e->animationController = e->gameObject()->template AddComponent<game::AnimationController>();
        // Reading the maximum once settles it, so the damage rule's own read rescales nothing.
        e->HealthMax();
        e->Health = 100;
        return e;
    }
    game::Monster* MakeMonster(engine::Vector2 at, const char* name = "Monster") {
        return MakeFighter<game::Monster>(at, "Monster", 0.5f, name);
    }
};

// A folder of definition files, removed at the end.
class SkillFolder {
public:
    SkillFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("tamer_skills_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(path_);
    }
    ~SkillFolder() { std::filesystem::remove_all(path_); }
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((path_ / file).parent_path());
        std::ofstream(path_ / file) << text;
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Loading a folder that holds only this text as "b.json" fails, and its first problem names `problem`.
inline void ExpectLoadProblem(const char* text, const char* problem) {
    SkillFolder f;
    f.Write("b.json", text);
    std::vector<std::string> problems;
    EXPECT_FALSE(game::ScriptableSkill::LoadSkills(f.path(), problems)) << text;
    ASSERT_FALSE(problems.empty()) << text;
    EXPECT_NE(problems[0].find(problem), std::string::npos) << problems[0];
}

}  // namespace skills_test
