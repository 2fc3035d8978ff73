/*
 * Checks that JSON templates become sleeping prototype trees, that Instantiate turns them into
 * live copies, and that defects are reported by file, object and field. TestMover carries fields
 * of many kinds, and its VisitFields supplies the names that the JSON keys and the error messages
 * use. The fixture registers the component and its method, then points Resources at the fixture
 * content in strict mode. Some tests load files from there, others hand JSON text straight to
 * FromText.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_source_dir.hpp"
#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/events.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

// A plain struct rather than a component, used both as a single field and as a list element, so
// that errors inside it carry a nested path such as "stats.attak" or "route[0].attack".
struct MoverStats {
    int32_t attack = 0;
    std::vector<std::string> tags;
    void VisitFields(FieldVisitor& v) {
        v.Field("attack", attack);
        v.Field("tags", tags);
    }
};

// The counters hits and awakeCalls are left out of VisitFields: they record what happened to the
// object and are not template data.
struct TestMover : Component {
    float speed = 1.0f;
    int32_t hp = 0;
    std::string label;
    Color tint;
    Vector3 home;
    Ref<GameObject> body;
    Ref<GameObject> self;
    Ref<TestMover> bodyMover;
    Ref<GameObject> projectile;
    MoverStats stats;
    std::vector<MoverStats> route;
    AuthoredEvent onDeath;
    int hits = 0;
    int awakeCalls = 0;

    void Awake() override { ++awakeCalls; }
    void Hit(int n) { hits += n; }
    void VisitFields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("hp", hp);
        v.Field("label", label);
        v.Field("tint", tint);
        v.Field("home", home);
        v.Field("body", body);
        v.Field("self", self);
        v.Field("bodyMover", bodyMover);
        v.Field("projectile", projectile);
        v.Field("stats", stats);
        v.Field("route", route);
        v.Field("onDeath", onDeath);
    }
};

class TemplateAssets : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::Register<TestMover>("TestMover");
        // Events in a template name their method as text, so "Hit" has to be registered before a
        // template that calls it is read.
        MethodRegistry::Register<TestMover>("Hit", &TestMover::Hit);
        Resources::SetContentRoot((tamer_test::TestSourceDir() / "engine/assets/fixtures/content").string());
        // In strict mode a defective file yields no template at all, which the last test relies
        // on.
        Resources::SetStrict(true);
    }
    HeadlessWorld world;
};

}  // namespace

TEST_F(TemplateAssets, LoadsTreeWithComponentsFieldsAndReferences) {
    auto* tmpl = Resources::Load<GameObjectTemplate>("templates/monsters/Slime");
    ASSERT_NE(tmpl, nullptr);
    GameObject* root = tmpl->root();
    EXPECT_EQ(root->name, "Slime");
    EXPECT_EQ(root->tag, "Enemy");
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 1));
    auto* m = root->GetComponent<TestMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->hp, 30);
    EXPECT_EQ(m->label, "slime");
    EXPECT_EQ(m->tint, Color::FromRGBA32(255, 0, 0, 128));
    EXPECT_EQ(m->home, Vector3(4, 5, 0));
    // References are compared with the objects found in the tree itself, which shows that the
    // paths in the file were resolved to this tree's own objects.
    GameObject* body = root->transform()->Find("Body")->gameObject();
    EXPECT_EQ(m->body.get(), body);
    EXPECT_EQ(m->self.get(), root);
    EXPECT_EQ(m->bodyMover.get(), body->GetComponent<TestMover>());
    // This reference leads out of the file, to the root of another template.
    ASSERT_TRUE(m->projectile);
    EXPECT_EQ(m->projectile->name, "Arrow");
    EXPECT_EQ(m->stats.attack, 3);
    EXPECT_EQ(m->stats.tags, (std::vector<std::string>{"green", "small"}));
    ASSERT_EQ(m->route.size(), 2u);
    EXPECT_EQ(m->route[1].tags, (std::vector<std::string>{"x"}));
    EXPECT_EQ(m->onDeath.GetPersistentEventCount(), 1);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(body->GetComponent<TestMover>()->enabled());
    // The prototype sleeps.
    EXPECT_EQ(m->awakeCalls, 0);
    // Stepping the world must not wake the prototype either, since it is only a model for copies.
    world.Step();
    EXPECT_EQ(m->awakeCalls, 0);
    // Cached: the same template comes back.
    EXPECT_EQ(Resources::Load<GameObjectTemplate>("templates/monsters/Slime.json"), tmpl);
}

TEST_F(TemplateAssets, InstantiateMakesAWakingCopyWithRemappedReferences) {
    auto* tmpl = Resources::Load<GameObjectTemplate>("templates/monsters/Slime");
    ASSERT_NE(tmpl, nullptr);
    // The position given here replaces the template's own (1, 2, 0), as the check for (10, 0, 0)
    // shows.
    GameObject* a = Instantiate(*tmpl, Vector3(10, 0, 0));
    GameObject* b = Instantiate(*tmpl);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->scene(), &world.scene());
    auto* ma = a->GetComponent<TestMover>();
    // Awake has already run when Instantiate returns; no step of the world is needed first.
    EXPECT_EQ(ma->awakeCalls, 1);
    EXPECT_EQ(a->transform()->position(), Vector3(10, 0, 0));
    GameObject* bodyA = a->transform()->Find("Body")->gameObject();
    // References inside the tree must follow the copy. Were they left as they stand in the
    // template, both copies would share the prototype's Body.
    EXPECT_EQ(ma->body.get(), bodyA);
    EXPECT_NE(ma->body.get(), b->transform()->Find("Body")->gameObject());
    // A reference to another template stays on that template.
    EXPECT_EQ(ma->projectile.get(), Resources::Load<GameObjectTemplate>("templates/Arrow")->root());
    // The event's target is remapped like the other references: the hits land on this copy's Body
    // and the prototype's Body stays at 0.
    ma->onDeath.Invoke();
    EXPECT_EQ(bodyA->GetComponent<TestMover>()->hits, 4);
    EXPECT_EQ(tmpl->root()->transform()->Find("Body")->gameObject()->GetComponent<TestMover>()->hits, 0);
}

TEST_F(TemplateAssets, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Messages read file, object path, then field, so a fault in child B of A is reported under
    // "A/B". The number 3000000000 is valid JSON but exceeds 2147483647, the largest 32-bit
    // integer, and so gets the same message as text in that field.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"sped": 1}}]})",
         "t.json: A: TestMover.sped: unknown field"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "TestMover", "fields": {"hp": "x"}}]}]})",
         "t.json: A/B: TestMover.hp: expected a 32-bit integer"},
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"hp": 3000000000}}]})",
         "t.json: A: TestMover.hp: expected a 32-bit integer"},
        {R"({"name": "A", "components": [{"type": "Nope"}]})",
         "t.json: A: components[0]: no component type is registered as 'Nope'"},
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"body": "Missing"}}]})",
         "t.json: A: TestMover.body: path 'Missing' names nothing"},
        {R"({"name": "A", "children": [{"name": "C"}], "components": [{"type": "TestMover", "fields": {"bodyMover": "C"}}]})",
         "t.json: A: TestMover.bodyMover: path 'C' has nothing of the field's type"},
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"stats": {"attak": 1}}}]})",
         "t.json: A: TestMover.stats.attak: unknown field"},
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"route": [{"attack": true}]}}]})",
         "t.json: A: TestMover.route[0].attack: expected a 32-bit integer"},
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"home": [1]}}]})",
         "t.json: A: TestMover.home: expected [x, y] or [x, y, z]"},
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"tint": "#12345"}}]})",
         "t.json: A: TestMover.tint: expected a colour"},
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"onDeath": [{"method": "Fly"}]}}]})",
         "t.json: A: TestMover.onDeath[0]: no method 'Fly' is registered for the target"},
        {R"({"name": "A", "components": [{"type": "TestMover", "fields": {"onDeath": [{"method": "Hit", "argument": "x"}]}}]})",
         "t.json: A: TestMover.onDeath[0]: method 'Hit' takes int but the argument is string"},
        {R"({"name": "A", "layer": "Nowhere"})", "t.json: A: layer: no layer is named 'Nowhere'"},
        {R"({"name": "A", "colour": 1})", "t.json: A: colour: unknown key"},
        {R"({"name": "A", "transform": {"positon": [0, 0]}})", "t.json: A: transform.positon: unknown field"},
        {R"({"name": "A", )", "t.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        // The last argument asks for strict reading, so a single defect is enough to get null
        // back.
        auto t = GameObjectTemplate::FromText(c.json, "t.json", errors, true);
        EXPECT_EQ(t, nullptr);
        // One defect must give one message, without follow-up errors.
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test and a message
        // may go on with further detail.
        EXPECT_EQ(errors[0].rfind(c.expected, 0), 0u) << errors[0];
    }
}

TEST_F(TemplateAssets, LenientLoadSkipsTheBadFieldAndKeepsTheRest) {
    std::vector<std::string> errors;
    auto t = GameObjectTemplate::FromText(
        R"({"name": "A", "components": [{"type": "TestMover", "fields": {"hp": "x", "speed": 4}}]})", "t.json", errors,
        false);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(errors.size(), 1u);
    auto* m = t->root()->GetComponent<TestMover>();
    // The refused "x" leaves hp at the 0 from its initialiser, while speed from the same object is
    // still read.
    EXPECT_EQ(m->hp, 0);
    EXPECT_EQ(m->speed, 4.0f);
}

TEST_F(TemplateAssets, StrictResourceLoadOfADefectiveFileFailsWithItsName) {
    LogCapture capture;
    EXPECT_EQ(Resources::Load<GameObjectTemplate>("templates/bad/UnknownField"), nullptr);
    // The log must name the file by its path under the content root, with the extension that the
    // request left out, and then the child object at fault.
    EXPECT_TRUE(capture.Contains("templates/bad/UnknownField.json: Broken/Part: TestMover.sped: unknown field"));
}
