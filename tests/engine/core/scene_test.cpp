/*
 * Checks scene loading, service lookup by type, and tags with layer names. Loader requests a scene
 * from inside Update and the swap follows when the frame ends, so results are read after Step.
 * Objects kept by DontDestroyOnLoad move to a persistent scene, which outlives the swap and can
 * still reach services set on the world's scene.
 */
#include "engine/core/scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/transform.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {
struct Physics {
    int id = 0;
};
struct Tracker : Component {
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};
struct Loader : Component {
    // Loader isn't kept, so it disappears with the old scene and can't request the load again in
    // the next frame.
    void Update() override { SceneManager::LoadScene("Field"); }
};
}  // namespace

TEST(SceneCore, LoadSceneReplacesObjectsButKeepsDontDestroyOnLoad) {
    HeadlessWorld world;
    int built = 0;
    SceneManager::RegisterScene("Field", [&](Scene& s) {
        ++built;
        s.CreateGameObject("FieldRoot");
    });
    std::vector<std::string> loaded;
    SceneManager::AddSceneLoadedListener([&](Scene& s) { loaded.push_back(s.name()); });
    // The counter is static and outlives a test, so it starts from zero here. Keeper and Temp both
    // carry a Tracker; a final count of 1 means that only Temp's was destroyed.
    Tracker::destroyed = 0;
    GameObject* keep = world.Create("Keeper");
    keep->AddComponent<Tracker>();
    GameObject* keepChild = world.Create("KeeperChild", keep->transform());
    Object::DontDestroyOnLoad(keepChild);  // the whole tree is kept, from its root
    world.Create("Temp")->AddComponent<Tracker>();
    Ref<GameObject> keepRef = keep;

    world.Create("Loader")->AddComponent<Loader>();
    world.Step();  // the load happens at the end of the frame
    EXPECT_EQ(built, 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Field"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Field");
    EXPECT_EQ(Tracker::destroyed, 1);
    EXPECT_TRUE(keepRef);
    EXPECT_EQ(keep->scene(), &SceneManager::GetPersistentScene());
    EXPECT_EQ(keepChild->scene(), &SceneManager::GetPersistentScene());
    EXPECT_EQ(GameObject::Find("Keeper/KeeperChild"), keepChild);
    EXPECT_NE(GameObject::Find("FieldRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Temp"), nullptr);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST(SceneCore, ServicesByTypeWithPersistentSceneFallingBack) {
    HeadlessWorld world;
    Physics physics{7};
    // The scene receives the address of a local and so must not delete it. AdoptService below
    // differs: it takes ownership through the unique_ptr and returns the raw pointer.
    world.scene().SetService(&physics);
    EXPECT_EQ(world.scene().GetService<Physics>(), &physics);
    EXPECT_EQ(world.scene().GetService<int>(), nullptr);
    GameObject* keep = world.Create("Keep");
    Object::DontDestroyOnLoad(keep);
    // Nothing was set on the persistent scene itself, so this lookup has to fall back to the other
    // scene.
    EXPECT_EQ(keep->scene()->GetService<Physics>(), &physics);
    auto* owned = world.scene().AdoptService(std::make_unique<int>(3));
    EXPECT_EQ(world.scene().GetService<int>(), owned);
}

TEST(SceneCore, TagsAndLayers) {
    HeadlessWorld world;
    EXPECT_TRUE(LayerMask::SetLayerName(8, "Monster"));
    EXPECT_TRUE(LayerMask::SetLayerName(9, "Player"));
    // A layer is one bit of a 32-bit mask, so 31 is the highest index. The refused name stays
    // unknown to the lookups below.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Nope"));
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    // An unknown name adds no bit: 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Monster", "Player", "Nope"}).value, (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    GameObject* a = world.Create("A");
    a->tag = "Enemy";
    GameObject* b = world.Create("B");
    b->tag = "Enemy";
    b->SetActive(false);
    EXPECT_TRUE(a->CompareTag("Enemy"));
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
    // B carries the tag too but is inactive, so the search counts only A.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
}
