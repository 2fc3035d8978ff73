#include "game/core/entity/name_label_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/font.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/monsters/summon.hpp"
#include "game/town/npc.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using game::NameLabelLayout;

class NameLabelLayoutTest : public actors_test::ActorTest {
protected:
    // A name as the actor templates carry it: under the anchor's point, centred, 56 pixels at 100 per unit.
    engine::TextRenderer* GiveName(game::Entity* e, const std::string& text, float height = 1.6f) {
        engine::GameObject* pos = world->Create("NamePos", e->transform());
        pos->transform()->SetLocalPosition({0, height, 0});
        auto* name = pos->AddComponent<engine::TextRenderer>();
        name->font = &font;
        name->fontSize = 56;
        name->anchor = engine::TextAnchor::LowerCenter;
        name->text = text;
        e->namePosTransform = pos->transform();
        e->nameOverlay = name;
        actors.push_back(e);
        return name;
    }

    // A speech bubble showing a line, made as the actor makes it: 0.7 above its name.
    game::SpeechBubbleController* GiveBubble(game::Entity* e, const std::string& line) {
        engine::GameObject* root = world->Create("SpeechBubbleController", e->transform());
        root->transform()->SetPosition(e->nameOverlay->transform()->position() + engine::Vector3(0, 0.7f, 0));
        auto* bubble = root->AddComponent<game::SpeechBubbleController>();
        engine::GameObject* panel = world->Create("Panel", root->transform());
        bubble->panel = panel;
        auto* body = world->Create("Body", panel->transform())->AddComponent<engine::SpriteRenderer>();
        bubbleSprite.rect = engine::Rect(0, 0, 240, 80);  // 2.4 by 0.8 units
        body->sprite = &bubbleSprite;
        body->transform()->SetLocalPosition({0, 0.4f, 0});
        bubble->BG = body;
        auto* message = world->Create("Message", body->transform())->AddComponent<engine::TextRenderer>();
        message->font = &font;
        message->fontSize = 40;
        message->text = line;
        bubble->Message = message;
        e->speechBubbleController = bubble;
        return bubble;
    }

    // A shown health bar under the name, as the actor prototypes carry it: 1.2 by 0.16 units.
    game::HealthPointProgressBar* GiveBar(game::Entity* e) {
        engine::GameObject* go = world->Create("HealthBar", e->namePosTransform.get());
        go->transform()->SetLocalPosition({-0.6f, -0.16f, 0});
        auto* bar = go->AddComponent<game::HealthPointProgressBar>();
        auto* back = world->Create("Back", go->transform())->AddComponent<engine::SpriteRenderer>();
        barSprite.rect = engine::Rect(0, 0, 120, 16);
        barSprite.pivot = {0, 0};
        back->sprite = &barSprite;
        e->UIHealthBar = bar;
        return bar;
    }

    void Arrange(double dt = 1.0 / 60.0) { NameLabelLayout::Arrange(actors, dt); }

    // Every shown name and bubble, as drawn.
    std::vector<std::pair<std::string, engine::Rect>> Drawn() {
        std::vector<std::pair<std::string, engine::Rect>> out;
        for (game::Entity* e : actors) {
            if (e->nameOverlay && e->nameOverlay->isActiveAndEnabled() && !e->nameOverlay->hidden)
                out.push_back({e->gameObject()->name + " name", e->nameOverlay->WorldRect()});
            if (auto* bar = e->UIHealthBar.get(); bar && bar->isActiveAndEnabled()) {
                const engine::Vector3 p = bar->transform()->position();
                out.push_back({e->gameObject()->name + " bar", engine::Rect(p.x, p.y, 1.2f, 0.16f)});
            }
            if (auto* b = e->speechBubbleController.get(); b && b->panel->activeInHierarchy()) {
                const engine::Vector3 p = b->BG->transform()->position();
                out.push_back({e->gameObject()->name + " bubble", engine::Rect(p.x - 1.2f, p.y - 0.4f, 2.4f, 0.8f)});
            }
        }
        return out;
    }

    void ExpectApart(const std::string& when) {
        const auto drawn = Drawn();
        for (size_t i = 0; i < drawn.size(); ++i) {
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                // An actor's bar sits right under its own name.
                if (drawn[i].first.substr(0, drawn[i].first.rfind(' ')) ==
                        drawn[j].first.substr(0, drawn[j].first.rfind(' ')) &&
                    (drawn[i].first.ends_with(" bar") || drawn[j].first.ends_with(" bar")))
                    continue;
                EXPECT_FALSE(drawn[i].second.Overlaps(drawn[j].second))
                    << when << ": " << drawn[i].first << " over " << drawn[j].first;
            }
        }
    }

    float Rise(game::Entity* e) const { return e->nameOverlay->displayOffset.y; }

    // The mark an NPC shows over its head ("!"), 0.5 by 0.5 units.
    void GiveMark(game::Entity* npc) {
        engine::GameObject* go = world->Create("Emoji", npc->transform());
        go->transform()->SetLocalPosition({0, 2.3f, 0});
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        markSprite.rect = engine::Rect(0, 0, 50, 50);
        sprite->sprite = &markSprite;
        npc->obj_emoji = go;
        // The NPC's template gives its own mark field the same object.
        if (auto* n = dynamic_cast<game::Npc*>(npc)) n->obj_emoji = go;
    }

    // The main camera, showing 8 by 8 units around a point.
    void LookAt(engine::Vector2 at) {
        engine::GameObject* go = world->Create("Main Camera");
        go->tag = "MainCamera";
        auto* camera = go->AddComponent<engine::Camera>();
        camera->orthographicSize = 4;
        go->transform()->SetPosition({at.x, at.y, -10});
        view = camera->worldViewRect();
        cameraObject = go;
    }

    // The view following the tamer moves.
    void MoveView(engine::Vector2 to) {
        cameraObject->transform()->SetPosition({to.x, to.y, -10});
        view = cameraObject->GetComponent<engine::Camera>()->worldViewRect();
    }

    // Controls over the given parts of the world, as the play screen gives them: shares of the view.
    void Cover(std::vector<engine::Rect> parts) {
        NameLabelLayout::coveredParts = [this, parts] {
            std::vector<engine::Rect> shares;
            for (const engine::Rect& c : parts)
                shares.emplace_back((c.x - view.x) / view.width, (c.y - view.y) / view.height, c.width / view.width,
                                    c.height / view.height);
            return shares;
        };
    }

    engine::Rect MarkRect(game::Entity* npc) const {
        const engine::Vector3 p = npc->obj_emoji->transform()->position();
        return engine::Rect(p.x - 0.25f, p.y - 0.25f, 0.5f, 0.5f);
    }

    void TearDown() override {
        NameLabelLayout::coveredParts = nullptr;
        actors_test::ActorTest::TearDown();
    }

    engine::FixedAdvanceFont font;
    engine::Sprite bubbleSprite;
    engine::Sprite barSprite;
    engine::Sprite markSprite;
    engine::Rect view;
    engine::GameObject* cameraObject = nullptr;
    std::vector<game::Entity*> actors;
};

TEST_F(NameLabelLayoutTest, NamesOfActorsStandingTogetherRiseClearOfOneAnotherAndSettleBackWhenTheyPart) {
    game::Player* tamer = MakeLocalPlayer({0, 0}, "Tamer");
    auto* slime = MakeActor<game::Summon>({0.4f, -0.1f}, "Slime");
    auto* bat = MakeActor<game::Summon>({-0.3f, 0.2f}, "Bat");
    auto* guide = MakeActor<game::Npc>({0.9f, 0.3f}, "Guide");
    GiveName(tamer, "Tester");
    GiveName(slime, "슬라임", 1.2f);
    GiveName(bat, "잎사귀 박쥐", 1.3f);
    GiveName(guide, "안내원 리나");
    // In a fight: the bars show under the names and rise with them.
    game::HealthPointProgressBar* tamerBar = GiveBar(tamer);
    game::HealthPointProgressBar* slimeBar = GiveBar(slime);
    const engine::Vector3 slimeBarPlace = slimeBar->transform()->localPosition();

    Arrange();
    ExpectApart("all four on one spot");
    EXPECT_FLOAT_EQ(tamerBar->raisedBy, 0);
    EXPECT_FLOAT_EQ(slimeBar->raisedBy, Rise(slime));
    EXPECT_NEAR(slimeBar->transform()->position().y + 0.16f, slime->nameOverlay->WorldRect().yMin(), 1e-4f);
    // The local player's own name keeps its place; the guide's rises over it, and the summons', which would stand
    // higher still, go under their feet.
    EXPECT_FLOAT_EQ(Rise(tamer), 0);
    EXPECT_GT(Rise(guide), 0);
    EXPECT_LT(Rise(slime), 0);
    EXPECT_LT(Rise(bat), 0);
    EXPECT_LE(slime->nameOverlay->WorldRect().yMax(), slime->transform()->position().y);

    // They walk apart: every name settles back onto its anchor, never over another on the way.
    slime->transform()->SetPosition({-8, 0, 0});
    bat->transform()->SetPosition({8, 0, 0});
    guide->transform()->SetPosition({0, 6, 0});
    for (int frame = 0; frame < 120; ++frame) {
        Arrange();
        ExpectApart("settling, frame " + std::to_string(frame));
    }
    for (game::Entity* e : actors) EXPECT_FLOAT_EQ(Rise(e), 0) << e->gameObject()->name;
    EXPECT_NEAR(slimeBar->transform()->localPosition().y, slimeBarPlace.y, 1e-5f);
    EXPECT_FLOAT_EQ(slimeBar->raisedBy, 0);

    // A name alone never moves.
    Arrange();
    for (game::Entity* e : actors) EXPECT_FLOAT_EQ(Rise(e), 0) << e->gameObject()->name;
}

TEST_F(NameLabelLayoutTest, ACrowdWalkingThroughOneAnotherNeverDrawsANameOrBubbleOverAnother) {
    game::Player* tamer = MakeLocalPlayer({0, 0}, "Tamer");
    GiveName(tamer, "Tester");
    std::vector<game::Entity*> walkers;
    const char* names[] = {"슬라임", "잎사귀 박쥐", "안내원 리나", "마을 촌장", "Hunter"};
    for (int i = 0; i < 5; ++i) {
        game::Entity* e = i < 2 ? static_cast<game::Entity*>(MakeActor<game::Summon>({}, names[i]))
                                : static_cast<game::Entity*>(MakeActor<game::Npc>({}, names[i]));
        GiveName(e, names[i], 1.2f + 0.1f * static_cast<float>(i));
        walkers.push_back(e);
    }
    GiveBubble(walkers[2], "어서 오세요!");
    GiveBubble(tamer, "Hello");
    // Each walker crosses the tamer on its own line, at its own speed, for ten seconds.
    engine::Random::InitState(7);
    std::vector<engine::Vector2> from, velocity;
    for (size_t i = 0; i < walkers.size(); ++i) {
        from.push_back({engine::Random::Range(-4.0f, 4.0f), engine::Random::Range(-2.0f, 2.0f)});
        velocity.push_back({engine::Random::Range(-1.5f, 1.5f), engine::Random::Range(-0.5f, 0.5f)});
    }
    for (int frame = 0; frame < 600; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        for (size_t i = 0; i < walkers.size(); ++i) {
            const engine::Vector2 p = from[i] + velocity[i] * (t - 5.0f);
            walkers[i]->transform()->SetPosition({p.x, p.y, 0});
        }
        Arrange();
        ExpectApart("frame " + std::to_string(frame));
        EXPECT_FLOAT_EQ(Rise(tamer), 0);
        if (HasFailure()) break;
    }
}

TEST_F(NameLabelLayoutTest, ABubbleRisesWithItsSpeakersNameAndRestsAtItsPlaceWhenAlone) {
    game::Player* tamer = MakeLocalPlayer({0, 0}, "Tamer");
    auto* elder = MakeActor<game::Npc>({0.5f, 0}, "Elder");
    GiveName(tamer, "Tester");
    GiveName(elder, "마을 촌장");
    game::SpeechBubbleController* bubble = GiveBubble(elder, "잘 왔네");
    const engine::Vector3 rest = bubble->transform()->position();

    Arrange();
    ExpectApart("the elder beside the tamer");
    ASSERT_GT(Rise(elder), 0);
    EXPECT_GE(bubble->transform()->position().y - rest.y, Rise(elder) - 1e-5f);
    // Its bubble stays above the elder's own risen name.
    EXPECT_GE(bubble->BG->transform()->position().y - 0.4f, elder->nameOverlay->WorldRect().yMax());

    elder->transform()->SetPosition({10, 0, 0});
    for (int frame = 0; frame < 120; ++frame) Arrange();
    EXPECT_FLOAT_EQ(Rise(elder), 0);
    EXPECT_NEAR(bubble->transform()->position().y, elder->nameOverlay->transform()->position().y + 0.7f, 1e-5f);
    EXPECT_NEAR(bubble->transform()->position().x, 10, 1e-5f);

    // A hidden name takes no room.
    elder->transform()->SetPosition({0.5f, 0, 0});
    bubble->panel->SetActive(false);
    elder->nameOverlay->gameObject()->SetActive(false);
    for (int frame = 0; frame < 120; ++frame) Arrange();
    EXPECT_FLOAT_EQ(Rise(tamer), 0);
    tamer->nameOverlay->displayOffset = {};
    Arrange();
    EXPECT_FLOAT_EQ(Rise(tamer), 0);
}

TEST_F(NameLabelLayoutTest, ASummonsNameGoesUnderItsFeetRatherThanHighOverTheNameAndMarkOfAnNpcAboveIt) {
    MakeLocalPlayer({-6, 0}, "Tamer");
    auto* npc = MakeActor<game::Npc>({0, 0.2f}, "Lina");
    auto* slime = MakeActor<game::Summon>({0.2f, 0}, "Slime");
    GiveName(npc, "안내원 리나");
    GiveMark(npc);
    GiveName(slime, "슬라임");

    Arrange();
    ExpectApart("the slime under the guide");
    // Over the guide's name and its mark the slime's name would read as the guide's; under its feet it stands
    // right by its sprite.
    const engine::Rect name = slime->nameOverlay->WorldRect();
    EXPECT_LE(name.yMax(), slime->transform()->position().y);
    EXPECT_GT(name.yMax(), slime->transform()->position().y - 0.2f);
    EXPECT_FLOAT_EQ(Rise(npc), 0);

    // Once the guide walks off, the name settles back over the slime's head, clear of everything on the way.
    npc->transform()->SetPosition({6, 0.2f, 0});
    for (int frame = 0; frame < 120; ++frame) {
        Arrange();
        ExpectApart("settling, frame " + std::to_string(frame));
    }
    EXPECT_FLOAT_EQ(Rise(slime), 0);
}

TEST_F(NameLabelLayoutTest, NamesAtTheViewsEdgesAndUnderTheScreensControlsMoveToWhereTheyReadWhole) {
    MakeLocalPlayer({0, 0}, "Tamer");
    LookAt({0, 0});
    // Two summons side by side just under the view's top edge, one past its left edge, one under a control.
    auto* slime = MakeActor<game::Summon>({-1.0f, view.yMax() - 0.5f}, "Slime");
    auto* bat = MakeActor<game::Summon>({-0.6f, view.yMax() - 0.4f}, "Bat");
    auto* west = MakeActor<game::Summon>({view.xMin() + 0.1f, 0}, "West");
    auto* covered = MakeActor<game::Summon>({2.0f, -2.0f}, "Covered");
    GiveName(slime, "슬라임", 1.2f);
    GiveName(bat, "잎사귀 박쥐", 1.2f);
    GiveName(west, "불꽃 슬라임", 1.2f);
    GiveName(covered, "슬라임", 1.2f);
    // A control over the place over the last one's head, as the shares of the view the play screen gives.
    const engine::Rect control(2.0f - 1.0f, -2.0f + 1.0f, 2.0f, 1.0f);
    NameLabelLayout::coveredParts = [this, control] {
        return std::vector<engine::Rect>{engine::Rect((control.x - view.x) / view.width,
                                                      (control.y - view.y) / view.height, control.width / view.width,
                                                      control.height / view.height)};
    };

    for (int frame = 0; frame < 3; ++frame) Arrange();
    ExpectApart("at the edges");
    for (game::Entity* e : {slime, bat, west, covered}) {
        const engine::Rect name = e->nameOverlay->WorldRect();
        EXPECT_GE(name.xMin(), view.xMin()) << e->gameObject()->name;
        EXPECT_LE(name.xMax(), view.xMax()) << e->gameObject()->name;
        EXPECT_GE(name.yMin(), view.yMin()) << e->gameObject()->name;
        EXPECT_LE(name.yMax(), view.yMax()) << e->gameObject()->name;
        EXPECT_FALSE(name.Overlaps(control)) << e->gameObject()->name;
    }
    // Under their own feet, not stacked up at the edge.
    for (game::Entity* e : {slime, bat, covered})
        EXPECT_LE(e->nameOverlay->WorldRect().yMax(), e->transform()->position().y) << e->gameObject()->name;
    EXPECT_FLOAT_EQ(Rise(west), 0);

    // Walked back into the middle, every name stands over its head again.
    slime->transform()->SetPosition({-1.5f, 0, 0});
    bat->transform()->SetPosition({1.5f, 0, 0});
    west->transform()->SetPosition({-4.0f, -1.5f, 0});
    covered->transform()->SetPosition({-2.0f, -2.5f, 0});
    for (int frame = 0; frame < 3; ++frame) Arrange();
    for (game::Entity* e : {slime, bat, west, covered}) {
        EXPECT_FLOAT_EQ(Rise(e), 0) << e->gameObject()->name;
        EXPECT_FLOAT_EQ(e->nameOverlay->displayOffset.x, 0) << e->gameObject()->name;
    }
}

TEST_F(NameLabelLayoutTest, ANamePutUnderItsActorAtTheViewsTopStaysThereWhileTheViewMovesByALittle) {
    MakeLocalPlayer({0, -3}, "Tamer");
    LookAt({0, 0});
    auto* slime = MakeActor<game::Summon>({0, view.yMax() - 0.5f}, "Slime");
    GiveName(slime, "슬라임", 1.2f);
    Arrange();
    ASSERT_LT(Rise(slime), 0) << "over its head the name would run past the view's top";
    const float top = slime->transform()->position().y + 1.2f + 0.7f;  // about where the name over its head ends
    // The view rises until the place over the head just fits, and sways around there: the name stays put.
    for (int frame = 0; frame < 60; ++frame) {
        const float sway = 0.1f * static_cast<float>(frame % 3);
        MoveView({0, top - 4.0f + sway});
        Arrange();
        EXPECT_LT(Rise(slime), 0) << "frame " << frame;
    }
    // With room to spare it goes back over the head.
    MoveView({0, top - 4.0f + 1.0f});
    Arrange();
    EXPECT_FLOAT_EQ(Rise(slime), 0);
}

TEST_F(NameLabelLayoutTest, ANameWithNoPlaceThatReadsWholeWaitsOutOfSightAndComesBackWithRoomToSpare) {
    MakeLocalPlayer({0, 3}, "Tamer");
    LookAt({0, 0});
    auto* slime = MakeActor<game::Summon>({0, -2}, "Slime");
    engine::TextRenderer* name = GiveName(slime, "슬라임", 1.2f);
    // A see-through strip across the lower half of the view, over the places both over the head and under the feet.
    const engine::Rect strip(view.xMin(), -3.5f, view.width, 3.5f);
    Cover({strip});
    const float height = name->WorldRect().height;

    struct Step {
        float y;
        bool hidden;
        const char* where;
    };
    const Step walk[] = {
        {-2.0f, true, "in the middle of the strip"},
        {view.yMin() + 0.2f, true, "at the view's bottom, under the strip"},
        // Over its head the name would just clear the strip, but with no room to spare it stays away.
        {-1.2f + height * 0.2f, true, "just under the strip's top"},
        {-1.2f + height * 0.8f, false, "clear of the strip with room to spare"},
        // Shown, it keeps its place over the head down to where it just reads whole.
        {-1.2f + height * 0.2f, false, "back just under the strip's top"},
        {-2.0f, true, "back in the strip"},
    };
    for (const Step& step : walk) {
        slime->transform()->SetPosition({0, step.y, 0});
        for (int frame = 0; frame < 3; ++frame) Arrange();
        EXPECT_EQ(name->hidden, step.hidden) << step.where;
        // Its words and look are kept for when it shows again.
        EXPECT_EQ(name->text, "슬라임") << step.where;
        EXPECT_TRUE(name->isActiveAndEnabled()) << step.where;
        if (!name->hidden) {
            EXPECT_FALSE(name->WorldRect().Overlaps(strip)) << step.where;
            EXPECT_GE(name->WorldRect().yMin(), slime->transform()->position().y) << step.where;
        }
    }
}

TEST_F(NameLabelLayoutTest, AnNpcsMarkStaysApartFromItsNameAndFromEveryControlWhereverTheNameGoes) {
    MakeLocalPlayer({0, -3}, "Tamer");
    LookAt({0, 0});
    auto* lina = MakeActor<game::Npc>({0, 0}, "Lina");
    GiveName(lina, "안내원 리나");
    GiveMark(lina);
    auto* bar = MakeActor<game::Npc>({-3.0f, -1.5f}, "Stall");

    auto expectMarkClear = [&](const std::string& when) {
        ExpectApart(when);
        engine::SpriteRenderer* mark = lina->obj_emoji->GetComponent<engine::SpriteRenderer>();
        if (mark->hidden) return;
        const engine::Rect at = MarkRect(lina);
        for (const auto& [what, drawn] : Drawn())
            EXPECT_FALSE(at.Overlaps(drawn)) << when << ": the mark over " << what;
        EXPECT_GE(at.yMin(), view.yMin()) << when;
        EXPECT_LE(at.yMax(), view.yMax()) << when;
        if (!NameLabelLayout::coveredParts) return;
        for (const engine::Rect& share : NameLabelLayout::coveredParts()) {
            const engine::Rect control(view.x + share.x * view.width, view.y + share.y * view.height,
                                       share.width * view.width, share.height * view.height);
            EXPECT_FALSE(at.Overlaps(control)) << when;
        }
    };

    // In the open the mark stands just over the name.
    for (int frame = 0; frame < 3; ++frame) Arrange();
    expectMarkClear("in the open");
    const engine::Rect name = lina->nameOverlay->WorldRect();
    EXPECT_FLOAT_EQ(Rise(lina), 0);
    EXPECT_GE(MarkRect(lina).yMin(), name.yMax());
    EXPECT_LT(MarkRect(lina).yMin(), name.yMax() + 0.2f);

    // At the view's top the name goes under the feet, and the mark, with no room over the head, beside it.
    lina->transform()->SetPosition({0, view.yMax() - 0.5f, 0});
    for (int frame = 0; frame < 3; ++frame) Arrange();
    expectMarkClear("at the view's top");
    ASSERT_LT(Rise(lina), 0);
    const engine::Rect under = lina->nameOverlay->WorldRect();
    EXPECT_FALSE(lina->obj_emoji->GetComponent<engine::SpriteRenderer>()->hidden);
    EXPECT_LT(MarkRect(lina).yMax(), lina->transform()->position().y);
    EXPECT_GT(MarkRect(lina).yMax(), under.yMin());

    // A control over the name's place over the head but not the mark's keeps the mark over the head.
    lina->transform()->SetPosition({0, 0, 0});
    const engine::Rect side(-2.0f, 1.2f, 1.2f, 1.0f);
    Cover({side});
    for (int frame = 0; frame < 3; ++frame) Arrange();
    expectMarkClear("beside a control");
    ASSERT_LT(Rise(lina), 0);
    EXPECT_GT(MarkRect(lina).yMin(), lina->transform()->position().y);

    // Another NPC's name standing where the mark would go beside the name: the mark finds the other side, or waits.
    GiveName(bar, "상인");
    bar->transform()->SetPosition({0.0f, view.yMax() - 0.5f - 1.6f - 0.7f, 0});
    lina->transform()->SetPosition({0, view.yMax() - 0.5f, 0});
    Cover({});
    for (int frame = 0; frame < 3; ++frame) Arrange();
    expectMarkClear("beside another name");

    // In a control strip, name and mark both wait out of sight.
    lina->transform()->SetPosition({0, -2.0f, 0});
    Cover({engine::Rect(view.xMin(), -3.5f, view.width, 3.5f)});
    for (int frame = 0; frame < 3; ++frame) Arrange();
    expectMarkClear("in a strip");
    EXPECT_TRUE(lina->nameOverlay->hidden);
    EXPECT_TRUE(lina->obj_emoji->GetComponent<engine::SpriteRenderer>()->hidden);

    // Back in the open both show again, the mark over the name.
    lina->transform()->SetPosition({2.0f, 1.0f, 0});
    Cover({});
    for (int frame = 0; frame < 3; ++frame) Arrange();
    expectMarkClear("back in the open");
    EXPECT_FALSE(lina->nameOverlay->hidden);
    EXPECT_FALSE(lina->obj_emoji->GetComponent<engine::SpriteRenderer>()->hidden);
    EXPECT_GE(MarkRect(lina).yMin(), lina->nameOverlay->WorldRect().yMax());
}

}  // namespace
