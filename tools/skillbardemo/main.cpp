// Shows the skill bar of a local player whose skills and potion are cooling down, and the strip of its buffs (the
// last one about to end), in a window, and saves a screenshot of it (run it under Xvfb on a machine without a display).
//   tamer-skillbardemo FILE.png
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/clock.hpp"
#include "engine/core/frame_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "game/core/player/player.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/ui/ui_buff_status.hpp"
#include "game/skills/ui/ui_skillbar.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tools/demo_common/demo_harness.hpp"

namespace {

constexpr int kFrames = 30;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Skills of the sample content (each with its own icon) and the cooldown each has left when the screenshot is taken
// (below 0: ready).
struct DemoSkill {
    int32_t key;
    float cooldown;
    double leftAtShot;
};
constexpr DemoSkill kSkills[] = {
    {1001, 1, -1}, {1002, 10, 6.4}, {1005, 4, 0.75}, {1001, 1, 0.7}, {1003, 20, 13.2}, {1004, 8, -1}, {1006, 10, -1},
};

void SetUpPlayer(game::Player& player) {
    const double shot = game::GameUtil::GetElapsedSeconds() + kFrames * kFrameSeconds;
    for (const DemoSkill& s : kSkills) {
        auto it = game::ScriptableSkill::dict().find(s.key);
        if (it == game::ScriptableSkill::dict().end()) continue;
        it->second->cooldown = s.cooldown;
        game::SkillSlot slot(*it->second);
        slot.level = 1;
        slot.cooldownEnd = shot + s.leftAtShot;
        player.skills.push_back(slot);
    }
    // Potion 12 (five held, its quick-item cooldown 40 % left), summon stone 34 (23 held) and food 1, whose recipe
    // of two of content 31 the nine held pay four times.
    game::UIOption::usePotionIntKey = 12;
    game::UIOption::useStoneIntKey = 34;
    game::UIOption::useFoodIntKey = 1;
    player.AddContentResource(12, 5, true, false, false);
    player.AddContentResource(34, 23, true, false, false);
    player.AddContentResource(31, 9, true, false, false);
    player.monsterItemSlotCooldowns[static_cast<size_t>(game::MonsterItemSlotType::potion)] = shot + 0.4;
    // Buffs of the sample content and the seconds each has left at the screenshot.
    const std::pair<int32_t, double> buffs[] = {{5001, 210.0}, {1003, 3.6}, {1006, 1.2}};
    for (const auto& [key, left] : buffs) {
        auto it = game::ScriptableSkill::dict().find(key);
        const auto* skill = it == game::ScriptableSkill::dict().end()
                                ? nullptr
                                : dynamic_cast<const game::BuffSkill*>(it->second.get());
        if (!skill) continue;
        game::Buff buff(*skill, false, 1);
        buff.buffTimeEnd = shot + left;
        player.buffs.push_back(buff);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argc > 0 ? argv[0] : "tamer-skillbardemo");
        return 2;
    }
    // The game clock moves by each frame's step, so the cooldowns read the same at every run.
    engine::ManualClock clock;
    engine::Clock::SetGameClock(&clock);

    demo::DemoOptions options;
    std::unique_ptr<demo::DemoHarness> demo = demo::DemoHarness::Open("tamer-skillbardemo", "Tamer skill bar", options);
    if (!demo) return 1;
    engine::Scene& scene = demo->scene();
    engine::ui::Canvas* canvas = demo::BackdropCanvas(scene, {1280.0f, 720.0f}, 0.5f);

    // The player only lends its record to the bar: its object stays inactive, so no game step runs on it.
    engine::GameObject* playerObject = scene.CreateGameObject("Tamer");
    playerObject->SetActive(false);
    auto* player = playerObject->AddComponent<game::Player>();
    game::Player::localPlayer = player;
    SetUpPlayer(*player);
    game::UISkillbar::Create(canvas->transform());
    game::UIBuffStatus::Create(canvas->transform());

    engine::FrameLoop loop;
    while (loop.framesRun() < kFrames) {
        if (loop.framesRun() + 1 == kFrames) demo->render().RequestCapture();
        loop.Step(kFrameSeconds);
        clock.Advance(kFrameSeconds);
    }
    const int status = demo->SaveCapture(argv[1]) ? 0 : 1;
    demo.reset();
    engine::Clock::SetGameClock(nullptr);
    return status;
}
