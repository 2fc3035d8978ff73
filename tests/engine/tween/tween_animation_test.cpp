/*
 * Checks the component that plays a tween set up through its fields, whether added in code or
 * loaded from a template. The fixture clears the shared bindings and registers one that exposes a
 * test component's colour, so that fades and tints have something to act on. Fields are set right
 * after the component is added, and the first world step then starts it if autoPlay is on. The
 * tests cover the playback controls, what happens when the target or owner is destroyed, and event
 * bindings that must survive being copied.
 */
#include "engine/tween/tween_animation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tween_bindings.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

constexpr double kFrame = 0.25;

// Stands for a drawn component (a sprite, an image) that the drawing layer binds.
struct Tint : Component {
    Color color = Color::white();
};

class TweenAnimationComponent : public ::testing::Test {
protected:
    void SetUp() override {
        // Bindings outlive a single test, so leftovers are cleared first; otherwise a colour
        // lookup could find an entry from another test.
        TweenBindings::ResetForTests();
        RegisterTweenComponents();
        // For an object without a Tint the property is returned empty, which tells the caller that
        // this binding doesn't apply. The getter and setter keep a bare pointer to the component,
        // and owner names the object they depend on.
        TweenBindings::AddColor([](GameObject& go) {
            TweenProperty<Color> p;
            if (auto* tint = go.GetComponent<Tint>()) {
                p.owner = tint;
                p.get = [tint] { return tint->color; };
                p.set = [tint](Color c) { tint->color = c; };
            }
            return p;
        });
    }
    void TearDown() override { TweenBindings::ResetForTests(); }

    // Linear ease makes the position a plain share of the distance after each frame. The fields
    // must be set before the world steps, as the tween is made from them when the component
    // starts.
    TweenAnimation* AddMove(GameObject* go, Vector3 end, float duration) {
        auto* anim = go->AddComponent<TweenAnimation>();
        anim->animationType = TweenAnimationType::LocalMove;
        anim->endValueV3 = end;
        anim->duration = duration;
        anim->easeType = Ease::Linear;
        return anim;
    }

    HeadlessWorld world{kFrame};
};

}  // namespace

TEST_F(TweenAnimationComponent, PlaysOnStartAndRestartsFromTheSameStart) {
    GameObject* go = world.Create("banner");
    go->transform()->SetLocalPosition(Vector3(2, 0, 0));
    TweenAnimation* anim = AddMove(go, Vector3(6, 0, 0), 1.0f);
    int completed = 0;
    anim->onComplete.AddListener([&] { ++completed; });
    // One frame is a quarter of the way from 2 to 6, hence 3.
    world.Step(1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 3.0f);
    world.Step(4);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 6.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(anim->tween()) << "kept for the next restart";
    anim->Restart();
    // Restart puts the object back at once, without waiting for a step, and returns to the first
    // start of 2 rather than the current 6.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
    world.Step(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 4.0f);
}

TEST_F(TweenAnimationComponent, WaitsForAControlWhenNotAutoPlaying) {
    GameObject* go = world.Create("slot");
    TweenAnimation* anim = AddMove(go, Vector3(0, 4, 0), 1.0f);
    anim->autoPlay = false;
    world.Step(2);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    // With autoPlay off no tween exists until a control is used; Goto below creates it.
    EXPECT_FALSE(anim->tween());
    // The second argument says whether to play on after the jump. With false the position stays at
    // 2 over two frames, with true one more frame takes it to 3.
    anim->Goto(0.5f, false);
    world.Step(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 2.0f);
    anim->Goto(0.5f, true);
    world.Step(1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 3.0f);
    anim->Pause();
    world.Step(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 3.0f);
    anim->Rewind();
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 0.0f);
    anim->PlayForward();
    world.Step(4);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 4.0f);
}

TEST_F(TweenAnimationComponent, FadesAndTintsThroughTheBindings) {
    GameObject* go = world.Create("icon");
    auto* tint = go->AddComponent<Tint>();
    auto* fade = go->AddComponent<TweenAnimation>();
    fade->animationType = TweenAnimationType::Fade;
    fade->endValueFloat = 0.0f;
    fade->easeType = Ease::Linear;
    world.Step(2);
    EXPECT_EQ(tint->color, Color(1, 1, 1, 0.5f));

    GameObject* other = world.Create("other");
    auto* color = world.Create("driver")->AddComponent<TweenAnimation>();
    // The component sits on one object and animates another, which has no Tint, so no binding
    // matches.
    color->target = other;
    color->animationType = TweenAnimationType::Color;
    color->endValueColor = Color::black();
    LogCapture log;
    world.Step(1);
    // Restart looks for a target again and fails again, but must not repeat the warning.
    color->Restart();
    EXPECT_EQ(log.Count("has nothing of that kind to animate"), 1) << "warned once";
    EXPECT_FALSE(color->tween());
}

TEST_F(TweenAnimationComponent, DiesWithItsTargetOrItsOwnObject) {
    GameObject* driver = world.Create("driver");
    GameObject* moved = world.Create("moved");
    TweenAnimation* anim = AddMove(driver, Vector3(8, 0, 0), 2.0f);
    anim->target = moved;
    GameObject* self = world.Create("self");
    TweenAnimation* own = AddMove(self, Vector3(8, 0, 0), 2.0f);
    // One frame of 0.25 s is an eighth of the 2 s move, so x is 8 / 8 = 1.
    world.Step(1);
    EXPECT_FLOAT_EQ(moved->transform()->localPosition().x, 1.0f);
    // The handle is copied first because the component is destroyed together with its object and
    // can't be asked afterwards.
    TweenHandle ownTween = own->tween();
    Object::Destroy(moved);
    Object::Destroy(self);
    world.Step(1);
    EXPECT_FALSE(anim->tween());
    EXPECT_FALSE(ownTween);
    // The component itself is still alive on the driver, so the call is valid, but with its target
    // gone it must not create a new tween.
    anim->Restart();
    EXPECT_FALSE(anim->tween()) << "nothing left to animate";
}

TEST_F(TweenAnimationComponent, LoadedFromATemplateAndCopiedWithItsBindings) {
    // The template refers to the method by name, so the name has to be registered before the text
    // is loaded.
    MethodRegistry::Register<TweenAnimation>("Rewind", &TweenAnimation::Rewind);
    // Enums are stored as numbers, so 35 must go on meaning Ease::Custom and loopType 1
    // LoopType::Yoyo, as checked below; renumbering either enum would change what saved templates
    // do.
    const std::string text = R"({
      "name": "Popup",
      "components": [{"type": "TweenAnimation", "fields": {
        "animationType": 3, "endValueV3": [2, 2, 1], "duration": 0.5, "easeType": 35,
        "easeCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
                               {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]},
        "loops": 2, "loopType": 1, "autoKill": true,
        "onComplete": [{"target": "Close", "method": "Rewind"}]
      }}],
      "children": [{"name": "Close", "components": [{"type": "TweenAnimation", "fields": {
        "animationType": 1, "endValueV3": [5, 0, 0], "autoPlay": false}}]}]
    })";
    std::vector<std::string> errors;
    auto tmpl = GameObjectTemplate::FromText(text, "Popup.json", errors, true);
    ASSERT_NE(tmpl, nullptr) << (errors.empty() ? "" : errors.front());
    GameObject* popup = Instantiate(*tmpl);
    auto* anim = popup->GetComponent<TweenAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->easeType, Ease::Custom);
    EXPECT_EQ(anim->easeCurve.length(), 2);
    EXPECT_EQ(anim->loopType, LoopType::Yoyo);
    // The event's target "Close" has to resolve to the child of this new copy, so the test looks
    // up the same child and watches it.
    GameObject* close = popup->transform()->Find("Close")->gameObject();
    auto* closeAnim = close->GetComponent<TweenAnimation>();
    // Moves the child away from 0 and leaves it paused there, so that its return to 0 can be put
    // down to the Rewind call.
    closeAnim->Goto(0.5f, false);
    EXPECT_NE(close->transform()->localPosition().x, 0.0f);
    // Two loops of 0.5 s take four frames. Yoyo ends at the starting scale, and autoKill then
    // drops the tween.
    world.Step(4);
    EXPECT_EQ(popup->transform()->localScale(), Vector3(1, 1, 1)) << "there and back";
    EXPECT_FALSE(anim->tween());
    EXPECT_EQ(close->transform()->localPosition().x, 0.0f) << "the copied binding rewound the child";
}
