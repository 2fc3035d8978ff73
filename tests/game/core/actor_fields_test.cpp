/*
 * Checks that instantiating an object yields a copy that stands on its own: plain values are
 * carried over, and references to parts inside the original point to the matching parts of the
 * copy. It also checks that the core components are registered under their names.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.hpp"
#include "engine/core/instantiate.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/animation/sprite_animation.hpp"
#include "game/core/animation/sprite_fields.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using namespace game;

class ActorFieldsTest : public actors_test::ActorTest {};

TEST_F(ActorFieldsTest, CopyOfAnActorKeepsItsPartsInsideTheCopy) {
    engine::GameObject* root = world->Create("Slime");
    // The source stays inactive while its fields are filled in, and it is copied in that state.
    root->SetActive(false);
    auto* actor = root->AddComponent<actors_test::TestActor>();
    engine::GameObject* body = world->Create("Body", root->transform());
    body->AddComponent<engine::SpriteRenderer>();
    auto* ac = body->AddComponent<AnimationController>();
    ac->spriteDataPath = "tables/CharacterSprites/Slime";
    ac->fadeTime = 0.5f;
    actor->animationController = ac;
    actor->namePosTransform = body->transform();
    actor->defenceElement = ElementType::water;
    actor->baseHealthMax = 340;

    engine::GameObject* copy = engine::Instantiate(root);
    auto* copied = copy->GetComponent<actors_test::TestActor>();
    ASSERT_NE(copied, nullptr);
    engine::GameObject* copiedBody = copy->transform()->GetChild(0)->gameObject();
    // Compared with the copy's own child. A reference copied unchanged would still point to the
    // original's body, and the copy would then animate the wrong object.
    EXPECT_EQ(copied->animationController.get(), copiedBody->GetComponent<AnimationController>());
    EXPECT_EQ(copied->namePosTransform.get(), copiedBody->transform());
    EXPECT_EQ(copied->defenceElement, ElementType::water);
    EXPECT_DOUBLE_EQ(copied->baseHealthMax, 340);
    EXPECT_EQ(copied->animationController->spriteDataPath, "tables/CharacterSprites/Slime");
    EXPECT_FLOAT_EQ(copied->animationController->fadeTime, 0.5f);
}

TEST_F(ActorFieldsTest, CopyOfASpriteListKeepsItsRows) {
    engine::GameObject* box = world->Create("Box");
    box->SetActive(false);
    auto* renderer = box->AddComponent<engine::SpriteRenderer>();
    auto* list = box->AddComponent<SpriteAnimationList>();
    // This reference leads to a component on the same object, so the copy has to end up with its
    // own renderer.
    list->rendererComponent = renderer;
    SpriteAnimationInfo hit;
    hit.sprites = {{"props#box_0"}, {"props#box_1"}};
    hit.playTime = 0.4f;
    hit.isLoop = false;
    list->infos = {hit};
    list->isStartPlay = true;

    engine::GameObject* copy = engine::Instantiate(box);
    auto* copiedList = copy->GetComponent<SpriteAnimationList>();
    ASSERT_EQ(copiedList->infos.size(), 1u);
    EXPECT_EQ(copiedList->infos[0].sprites, hit.sprites);
    EXPECT_FLOAT_EQ(copiedList->infos[0].playTime, 0.4f);
    EXPECT_FALSE(copiedList->infos[0].isLoop);
    EXPECT_TRUE(copiedList->isStartPlay);
    EXPECT_EQ(copiedList->rendererComponent.get(), copy->GetComponent<engine::SpriteRenderer>());
    // Activation is what computes the time per sprite: 0.4 seconds over two sprites gives 0.2. The
    // rows have to be in the copy by then.
    copy->SetActive(true);
    EXPECT_FLOAT_EQ(copiedList->infos[0].changeTime, 0.2f);
}

TEST_F(ActorFieldsTest, ComponentsAreRegisteredByName) {
    // Called here so that the test does not depend on another one having registered the components
    // first.
    RegisterCoreComponents();
    for (const char* name : {"AnimationController", "SpriteAnimation", "SpriteAnimationList", "Player"})
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(name)) << name;
}

}  // namespace
