#include "game/startup/ui/play_screen.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/camera/ui/screen_layout.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/chat/ui/chat_screen.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/core/entity/name_label_layout.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/crafting_ui.hpp"
#include "game/crafting/ui/ui_monster_get_popup.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/guide_ui.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/missions/model/move_mission_point.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/missions_ui.hpp"
#include "game/missions/ui/ui_auto_move_alarm.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/ui/character_panel.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/skills/ui/ui_buff_status.hpp"
#include "game/skills/ui/ui_skillbar.hpp"
#include "game/stage/map_custom_render_controller.hpp"
#include "game/stage/ui/editor_popups.hpp"
#include "game/stage/ui/play_world.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/stage/world_maps.hpp"
#include "game/startup/character_creation.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/startup/ui/ui_review_popup.hpp"
#include "game/startup/ui/ui_season_reset_popup.hpp"
#include "game/town/pedlar_spawner.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/play_hud.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_notification.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "game/ui/ui_top_bar.hpp"

namespace game {

using namespace engine;

namespace {

// The upright strip the play screen is laid out on.
constexpr Vector2 UIRootSize{720.0f, 1280.0f};

// The pictures the UI manager hands dropped items: one for equipment, a summon stone's three frames for monsters.
constexpr const char* EquipDropIcon = "sprites/equipment#weapon_01";
constexpr const char* MonsterDropIcons[] = {"sprites/items#summonstone_01_drop_0",
                                            "sprites/items#summonstone_01_drop_1",
                                            "sprites/items#summonstone_01_drop_2"};

// The child of the UI root that holds the component, or none when it lies elsewhere.
Transform* LayerOf(Transform* uiRoot, const Component* component) {
    if (!component) return nullptr;
    for (Transform* t = component->transform(); t; t = t->parent())
        if (t->parent() == uiRoot) return t;
    return nullptr;
}

}  // namespace

// The parts of the view that the bars, the tracker, the chat strip and the play controls over the field cover: each
// of their pictures and texts that shows, as shares of the UI root the view fills.
std::vector<Rect> CoveredParts(GameUIManager& manager) {
    std::vector<Rect> out;
    const engine::ui::RectTransform* root = manager.UIRootTransform();
    if (!root) return out;
    const auto view = root->GetWorldCorners();
    const float w = view[2].x - view[0].x, h = view[2].y - view[0].y;
    if (w <= 0 || h <= 0) return out;
    const UIChatting* chat = UIChatting::instance().get();
    // The play controls (the top menu, the skill bar, the buttons) lie under one layer.
    const Transform* controls =
        StartupScreens::Of(manager).topMenu ? StartupScreens::Of(manager).topMenu->transform()->parent() : nullptr;
    const Transform* parts[] = {
        controls,
        HudScreens::Of(manager).leftWindow ? HudScreens::Of(manager).leftWindow->transform() : nullptr,
        DungeonScreens::Of(manager).stageStatus ? DungeonScreens::Of(manager).stageStatus->transform() : nullptr,
        StageScreens::Of(manager).minimapController ? StageScreens::Of(manager).minimapController->transform()
                                                    : nullptr,
        PanelScreens::Of(manager).bottom && PanelScreens::Of(manager).bottom->menuTab
            ? PanelScreens::Of(manager).bottom->menuTab->transform()
            : nullptr,
        chat && chat->simpleChatting ? chat->simpleChatting->transform() : nullptr};
    for (const Transform* part : parts) {
        if (!part || !part->gameObject()->activeInHierarchy()) continue;
        for (const auto* g : part->gameObject()->GetComponentsInChildren<engine::ui::Graphic>(false)) {
            if (!g->isActiveAndEnabled() || g->color.a < 0.3f) continue;
            const auto c = g->rectTransform()->GetWorldCorners();
            const Rect share((c[0].x - view[0].x) / w, (c[0].y - view[0].y) / h, (c[2].x - c[0].x) / w,
                             (c[2].y - c[0].y) / h);
            // Whole-screen layers hold the controls; they cover nothing themselves.
            if (share.width * share.height < 0.5f) out.push_back(share);
        }
    }
    return out;
}

void StackPlayScreen(GameUIManager& manager) {
    if (!manager.UIRootTransform()) return;
    Transform* uiRoot = manager.UIRootTransform()->transform();
    Transform* controls = uiRoot->Find("MainRootUI");
    if (!controls) return;
    // The bars and notices over the field (the pick-up notices and the minimap among them) lie just under the play
    // controls, and so under every window.
    const Component* bars[] = {
        DungeonScreens::Of(manager).stageStatus.get(), DungeonScreens::Of(manager).stageStatus_boss.get(),
        MissionScreens::Of(manager).autoMoveAlarm.get(), PropScreens::Of(manager).itemPickupAlarm.get(),
        StageScreens::Of(manager).minimapController.get()};
    for (const Component* bar : bars) {
        Transform* layer = LayerOf(uiRoot, bar);
        if (layer && layer->GetSiblingIndex() > controls->GetSiblingIndex())
            layer->SetSiblingIndex(controls->GetSiblingIndex());
    }
    // The chat strip and the left window go with the play controls too: every window covers them. So does the
    // mission banner over the tracker: a window the player has open keeps its title and close button in view.
    int next = controls->GetSiblingIndex() + 1;
    UIChatting* chat = UIChatting::instance().get();
    Transform* withControls[] = {LayerOf(uiRoot, chat ? chat->simpleChatting.get() : nullptr),
                                 LayerOf(uiRoot, HudScreens::Of(manager).leftWindow.get()),
                                 LayerOf(uiRoot, MissionScreens::Of(manager).missionSuccessPopup.get())};
    for (Transform* layer : withControls)
        if (layer && layer->GetSiblingIndex() > next) layer->SetSiblingIndex(next++);
    // Over the windows: what was just received (the reward popup, and over it the fanfare), so that no window opened
    // with them hides them; then the guide with its lock and the controls it points at, its dialogue, the idle screen,
    // then the exit popup, the confirmation popup and the system messages on top.
    const Component* top[] = {ShopScreens::Of(manager).commonRewardPopup.get(),
                              CraftingScreens::Of(manager).monsterGetPopup.get(),
                              GuideScreens::Of(manager).guideManager.get(),
                              GuideScreens::Of(manager).guideDialogue.get(),
                              CameraScreens::Of(manager).sleepEffect.get(),
                              CameraScreens::Of(manager).cameraOff.get(),
                              UISeasonResetPopup::instance().get(),
                              UIGameExitPopup::Instance().get(),
                              HudScreens::Of(manager).alarmPopup.get(),
                              UISystemMessage::Instance()};
    for (const Component* popup : top)
        if (Transform* layer = LayerOf(uiRoot, popup)) layer->SetAsLastSibling();
}

bool AttachPlayControls(engine::Scene& scene, engine::GameObject* mainCamera) {
    using engine::ui::Controls;
    engine::ui::UISystem* ui = engine::ui::UISystem::Of(&scene);
    if (!ui) {
        ui = &engine::ui::UISystem::Install(scene);
        if (engine::RenderSystem* render = scene.GetService<engine::RenderSystem>()) ui->AttachRenderSystem(*render);
        ui->AnswerPointerOverUI();
    }
    if (Player* player = Player::localPlayer.get(); player && !player->agent)
        player->agent = player->gameObject()->AddComponent<NavMeshAgent2D>();
    AttachFollowCamera(mainCamera);

    engine::ui::Canvas* canvas = Controls::CreateCanvas(scene, "Canvas", UIRootSize, 1.0f);
    // The UI root is the portrait strip the camera fits it to.
    engine::GameObject* uiRoot = Controls::CreateUIObject("UIRoot", canvas->transform());
    Controls::Place(uiRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, UIRootSize);
    // A window wider than the strip (full screen on a landscape display) shows bars beside it: what waits parked
    // past the strip's edges (the sliding talk button) stays hidden there, and out of reach of the pointer.
    uiRoot->AddComponent<engine::ui::RectMask2D>();
    engine::GameObject* managerObject = Controls::CreateUIObject("GameUIManager", uiRoot->transform());
    auto* manager = managerObject->AddComponent<GameUIManager>();
    manager->SetRoots(canvas, canvas->GetComponent<engine::ui::RectTransform>(),
                      uiRoot->GetComponent<engine::ui::RectTransform>());
    // What dropped equipment and summon stones show on the ground and on their way to the tamer.
    manager->equipDropIconSprite = engine::LoadSprite(EquipDropIcon);
    manager->monsterDropIconSprites.clear();
    for (const char* frame : MonsterDropIcons) manager->monsterDropIconSprites.push_back(engine::LoadSprite(frame));
    engine::GameObject* mainRoot = Controls::CreateUIObject("MainRootUI", uiRoot->transform());
    // The play controls keep clear of the bottom panel's tab bar and of the chat strip that sits over it.
    static_assert(UIChatting_Simple::ClosedBottom >= UIBottom::TabBarHeight);
    // The raised strip lies above the open panel, and the panel's close button beside it.
    static_assert(UIBottom::TabBarHeight + UIBottom::PanelHeight <=
                  UIRootSize.y - UIChatting_Simple::RaisedTop - UIChatting_Simple::StripHeight);
    static_assert((UIRootSize.x + UIChatting_Simple::StripWidth) / 2 <=
                  UIRootSize.x - UIBottom::CloseButtonMargin - UIBottom::CloseButtonSize.x);
    Controls::Place(mainRoot, {0, 0}, {1, 1}, {0.5f, 1}, {0, -UIChatting_Simple::ClosedTop});
    UITopBar::Create(mainRoot->transform());
    UISkillbar::Create(mainRoot->transform());
    UIBuffStatus::Create(mainRoot->transform());
    HudScreens::Of(*manager).playerController = UIPlayerController::Create(mainRoot->transform());
    PlayHud hud;
    std::string error;
    if (!BuildPlayHud(uiRoot->transform(), mainRoot, mainCamera, *manager, hud, error)) {
        engine::Log::Error("{}", error);
        return false;
    }
    BuildCharacterPanel(uiRoot->transform(), *manager);
    AttachShopUi(*manager, uiRoot->transform());
    AttachCraftingUi(*manager, uiRoot->transform());
    BuildChatScreen(uiRoot->transform());
    AttachMissionsUi(*manager, uiRoot->transform());
    // The left window comes after the party popup its party tab opens. Its mission tab is the one chosen from the
    // start; it shows once the open world is entered, when the tamer's missions are in place.
    HudScreens::Of(*manager).leftWindow = UILeftWindow::Create(uiRoot->transform());
    HudScreens::Of(*manager).leftWindow->Initialize();
    HudScreens::Of(*manager).leftWindow->InitializeObserver();
    HudScreens::Of(*manager).leftWindow->currentTab = LeftWindowTab::Quest;
    if (Player* tamer = Player::localPlayer.get(); tamer && tamer->successLocalPlayerInitialize())
        HudScreens::Of(*manager).leftWindow->Open();
    else
        HudScreens::Of(*manager).leftWindow->Close();
    UISeasonResetPopup::Create(uiRoot->transform());
    StartupScreens::Of(*manager).reviewPopup = UIReviewPopup::Create(uiRoot->transform());
    UINotification::Create(uiRoot->transform());
    AttachGuideUi(*manager, uiRoot->transform());
    HudScreens::Of(*manager).alarmPopup = UIAlarmPopup::Create(uiRoot->transform());
    UISystemMessage::Create(uiRoot->transform());
    // At a field's edge the camera keeps the tamer and its name clear of the bars and the tracker over the field;
    // the other names over the field keep out from under them too.
    auto covered = [manager = engine::Ref<GameUIManager>(manager)] {
        return manager ? CoveredParts(*manager) : std::vector<Rect>{};
    };
    if (auto* follow = mainCamera ? mainCamera->GetComponent<CameraMMO2D>() : nullptr) follow->coveredParts = covered;
    NameLabelLayout::coveredParts = covered;
    return true;
}

void PlayField::LateUpdate() {
    if (joined_) return;
    Player* player = Player::localPlayer.get();
    if (!player) return;
    joined_ = true;
    if (!player->collider) {
        auto* collider = player->gameObject()->AddComponent<CircleCollider2D>();
        collider->SetRadius(0.4f);
        player->collider = collider;
    }
    if (!player->agent) player->agent = player->gameObject()->AddComponent<NavMeshAgent2D>();
    Scene& scene = *gameObject()->scene();
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    if (!AttachPlayControls(scene, cam)) {
        Log::Error("The play-screen controls could not be built");
        return;
    }
    GameUIManager* manager = GameUIManager::Instance();
    if (manager && manager->UIRootTransform()) {
        AttachStageUi(*manager, manager->UIRootTransform()->transform());
        StackPlayScreen(*manager);
    }
    // The prototypes name the actor layers the first time one is made.
    engine::Object::Destroy(ScriptableMonster::Instance().InstantiateSummon());
    GiveFirstSummons(*player);
    Log::Debug("Field actors: {} attached summons", player->attachSummons.size());
}

WorldMaps BuildPlayWorld(Scene& scene, const PlayWorldOptions& options) {
    WorldMaps maps = BuildWorldMaps(scene, options.mapPaths, options.withTiles);
    if (maps.mapsBuilt == 0) Log::Error("No map of the world could be built; there is nothing to play in");
    GameObject* camera = CreateMainCamera(scene);
    if (maps.render) {
        maps.render->GameCamera = camera->GetComponent<Camera>();
        maps.render->CameraTransform = camera->transform();
    }
    // Once in the scene: it keeps one slot per pedlar kind.
    scene.CreateGameObject("PedlarSpawner")->AddComponent<PedlarSpawner>();
    if (options.withPlayField) scene.CreateGameObject("PlayField")->AddComponent<PlayField>();
    // Beside the map-editing markers the maps register: the editing scenes' spawner popup.
    RegisterEditorPopupComponents();
    return maps;
}

}  // namespace game
