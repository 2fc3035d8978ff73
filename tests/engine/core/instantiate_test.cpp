/*
 * Tests copying an object tree with Instantiate, and DumpTree, which prints such a tree as text.
 * Components expose their data through VisitFields, and the visited fields are what the tests
 * expect to find in the clone. References to something inside the copied tree must lead to its
 * copy, while those to anything outside keep their target. Values have to be in place before the
 * clone's Awake runs.
 */
#include "engine/core/instantiate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/events.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

enum class Mood { Calm = 0, Angry = 3 };

struct Stats {
    int32_t hp = 0;
    float speed = 0.0f;
    void VisitFields(FieldVisitor& v) {
        v.Field("hp", hp);
        v.Field("speed", speed);
    }
};

// Holds the kinds of field a clone has to carry: references to objects, components and transforms,
// lists, a nested struct, an enum and an event.
struct Linker : Component {
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Linker> peer;
    std::vector<Ref<Transform>> waypoints;
    std::vector<Stats> levels;
    Stats stats;
    Mood mood = Mood::Calm;
    std::string label;
    Color tint = Color::white();
    // Stays -1 until Awake runs. It isn't visited, so the clone's value comes from the clone's own
    // Awake and not from the original.
    int awakeSawHp = -1;
    AuthoredEvent onClick;

    void Awake() override { awakeSawHp = stats.hp; }
    void VisitFields(FieldVisitor& v) override {
        Component::VisitFields(v);
        v.Field("inside", inside);
        v.Field("outside", outside);
        v.Field("peer", peer);
        v.Field("waypoints", waypoints);
        v.Field("levels", levels);
        v.Field("stats", stats);
        v.Field("mood", mood);
        v.Field("label", label);
        v.Field("tint", tint);
        v.Field("onClick", onClick);
    }
};

struct Counter : Component {
    int hits = 0;
    int last = 0;
    void Hit() { ++hits; }
    void Add(int n) {
        hits += n;
        last = n;
    }
    // Leaves out last and doesn't call the base version; a disabled Counter is still expected to
    // be disabled in its clone.
    void VisitFields(FieldVisitor& v) override { v.Field("hits", hits); }
};

void RegisterTypes() {
    MethodRegistry::Register<Counter>("Hit", &Counter::Hit);
    MethodRegistry::Register<Counter>("Add", &Counter::Add);
}

}  // namespace

TEST(InstantiateCore, InternalRefsPointIntoTheCloneAndExternalOnesStay) {
    HeadlessWorld world;
    GameObject* external = world.Create("External");
    GameObject* root = world.Create("Root");
    GameObject* child = world.Create("Child", root->transform());
    GameObject* grandchild = world.Create("Grand", child->transform());
    auto* a = root->AddComponent<Linker>();
    auto* b = grandchild->AddComponent<Linker>();
    a->inside = grandchild;
    a->outside = external;
    // a and b point at each other across the tree, so each reference must end at a cloned
    // component, whichever of the two is copied first.
    a->peer = b;
    // One transform inside the tree, one outside and one empty; the clone must keep all three
    // slots in this order.
    a->waypoints = {child->transform(), external->transform(), nullptr};
    b->peer = a;

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Root(Clone)");
    auto* ca = copy->GetComponent<Linker>();
    // Only the root's name gets the (Clone) suffix, so the path below it is the same as in the
    // original.
    GameObject* cg = copy->transform()->Find("Child/Grand")->gameObject();
    auto* cb = cg->GetComponent<Linker>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(ca->inside.get(), cg);
    EXPECT_EQ(ca->outside.get(), external);
    EXPECT_EQ(ca->peer.get(), cb);
    EXPECT_EQ(cb->peer.get(), ca);
    ASSERT_EQ(ca->waypoints.size(), 3u);
    EXPECT_EQ(ca->waypoints[0].get(), copy->transform()->GetChild(0));
    EXPECT_EQ(ca->waypoints[1].get(), external->transform());
    EXPECT_FALSE(ca->waypoints[2]);
    // The original is untouched.
    EXPECT_EQ(a->inside.get(), grandchild);
    EXPECT_EQ(b->peer.get(), a);
}

TEST(InstantiateCore, CopiesValuesTransformsAndFlagsBeforeWaking) {
    HeadlessWorld world;
    GameObject* root = world.Create("Root");
    root->layer = 5;
    root->tag = "Enemy";
    root->transform()->SetLocalPosition({1, 2, 3});
    root->transform()->SetLocalEulerAngles({0, 0, 90});
    root->transform()->SetLocalScale({2, 2, 1});
    GameObject* hidden = world.Create("Hidden", root->transform());
    hidden->SetActive(false);
    auto* l = root->AddComponent<Linker>();
    l->stats = {42, 1.5f};
    l->levels = {{1, 0.5f}, {2, 0.75f}};
    l->mood = Mood::Angry;
    l->label = "boss";
    l->tint = Color(0.5f, 0.25f, 1.0f, 0.5f);
    auto* off = root->AddComponent<Counter>();
    off->SetEnabled(false);
    off->hits = 7;

    // The given position takes the place of (1, 2, 3); rotation and scale still come from the
    // original.
    GameObject* copy = Instantiate(root, Vector3(10, 0, 0));
    auto* cl = copy->GetComponent<Linker>();
    // No frame has been stepped, so Awake ran within Instantiate, and 42 shows that stats had been
    // copied by then. The original's own Awake saw 0, since its stats were set after AddComponent.
    EXPECT_EQ(cl->awakeSawHp, 42);
    EXPECT_EQ(cl->levels.size(), 2u);
    EXPECT_EQ(cl->levels[1].hp, 2);
    EXPECT_EQ(cl->mood, Mood::Angry);
    EXPECT_EQ(cl->label, "boss");
    EXPECT_EQ(cl->tint, l->tint);
    EXPECT_EQ(copy->layer, 5);
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_EQ(copy->transform()->position(), Vector3(10, 0, 0));
    EXPECT_EQ(copy->transform()->localEulerAngles(), Vector3(0, 0, 90));
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 1));
    EXPECT_FALSE(copy->transform()->Find("Hidden")->gameObject()->activeSelf());
    auto* coff = copy->GetComponent<Counter>();
    EXPECT_FALSE(coff->enabled());
    EXPECT_EQ(coff->hits, 7);
}

TEST(InstantiateCore, AuthoredBindingsSurviveCloningAndCodeListenersDoNot) {
    RegisterTypes();
    HeadlessWorld world;
    GameObject* outsideTarget = world.Create("Outside");
    auto* outsideCounter = outsideTarget->AddComponent<Counter>();
    GameObject* root = world.Create("Button");
    auto* insideCounter = world.Create("Label", root->transform())->AddComponent<Counter>();
    auto* l = root->AddComponent<Linker>();
    l->onClick.AddPersistentListener(insideCounter, "Hit");
    // This target lies outside the copied tree, so the clone calls this same Counter and brings it
    // to 5.
    l->onClick.AddPersistentListener(outsideCounter->gameObject(), "Add", MethodArgument::Int(5));
    int codeCalls = 0;
    l->onClick.AddListener([&] { ++codeCalls; });

    GameObject* copy = Instantiate(root);
    auto* cl = copy->GetComponent<Linker>();
    auto* copyCounter = copy->transform()->Find("Label")->gameObject()->GetComponent<Counter>();
    ASSERT_EQ(cl->onClick.GetPersistentEventCount(), 2);
    // Counts code listeners alone: the two authored bindings are there, yet it is 0.
    EXPECT_EQ(cl->onClick.listenerCount(), 0u);
    cl->onClick.Invoke();
    EXPECT_EQ(copyCounter->hits, 1);
    // The clone's binding now leads to its own Label, so the original's counter isn't touched.
    EXPECT_EQ(insideCounter->hits, 0);
    EXPECT_EQ(outsideCounter->hits, 5);
    EXPECT_EQ(codeCalls, 0);
}

TEST(InstantiateCore, DumpShowsFieldsAndRefsAsPaths) {
    HeadlessWorld world;
    GameObject* external = world.Create("External");
    GameObject* root = world.Create("Root");
    GameObject* child = world.Create("Child", root->transform());
    auto* l = root->AddComponent<Linker>();
    l->inside = child;
    l->outside = external;
    l->stats.hp = 9;
    std::string dump = DumpTree(*root);
    // A target inside the dumped tree is written as its path below the root; one outside gets a
    // marker in front of its name.
    EXPECT_NE(dump.find("inside: Child"), std::string::npos) << dump;
    EXPECT_NE(dump.find("outside: <outside> External"), std::string::npos) << dump;
    EXPECT_NE(dump.find("hp: 9"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  Child layer=Default tag=Untagged"), std::string::npos) << dump;
    // A copy dumps the same apart from its root's name.
    std::string copyDump = DumpTree(*Instantiate(root));
    // The first line holds the root's name, Root or Root(Clone), so both texts are compared from
    // the first line break on. References inside the tree leave that name out and match as they
    // are.
    EXPECT_EQ(copyDump.substr(copyDump.find('\n')), dump.substr(dump.find('\n')));
}
