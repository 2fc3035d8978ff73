/*
 * Offers one sub mission in a window: Open looks the mission up by key, fills in the texts and
 * picks either the start NPC's idle animation or a placeholder, then shows the panel. While a
 * preview is playing, Update passes the frame's time to StepPreview, which moves the figure on.
 * The accept button works from the key and NPC that Open stored, so Open has to come first. Close
 * hides the panel and not the component's own object. Create builds the tree hidden and binds both
 * buttons by method name.
 */
#include "game/missions/ui/ui_sub_mission_popup.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/startup/ui/ui_sprite_pivot_setter.hpp"
#include "game/town/npc.hpp"
#include "game/town/scriptable_npc.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

// A key whose mission is not a sub mission fails the cast and changes nothing, so an offer already
// on screen stays. The NPC may be null, as OnClickAccept tests it before use.
void UISubMissionPopup::Open(int32_t missionKey, Npc* npc) {
    const auto* sub = dynamic_cast<const SubMissionInfo*>(ScriptableMission::Instance().Find(missionKey));
    if (!sub) return;
    missionIntKey = missionKey;
    targetNpc = npc;
    // The figure comes from the mission's own start NPC record; the npc argument is only kept for
    // the refresh after accepting.
    const NpcInfo* starter = ScriptableNpc::Instance().FindNpcInfo(sub->startNpc);
    // A non-null result implies a non-null starter, which is why the branch below reads starter
    // without a test of its own.
    const ScriptableCharacterSprites::SpriteInfo* frames =
        starter && starter->spriteData ? &starter->spriteData->spriteInfos[0] : nullptr;
    // A start NPC without frames shows the placeholder instead of a figure.
    if (frames && !frames->sprites.empty()) {
        if (obj_hasPreview) obj_hasPreview->SetActive(true);
        if (obj_emptyPreview) obj_emptyPreview->SetActive(false);
        if (txt_previewName) txt_previewName->SetText(starter->GetName());
        previewSpriteInfo = frames;
        // Reopening starts the cycle over in step with the first sprite; a leftover timer would
        // cut that sprite short.
        frameTimer = 0;
        frameIndex = 0;
        // The idle time covers the whole cycle and is shared evenly: 0.8 seconds over 4 sprites
        // gives 0.2 seconds each.
        frameTime = starter->idleTime / static_cast<float>(frames->sprites.size());
        widgets::ShowSprite(img_preview, frames->sprites[0]);
        if (pivotSetter) pivotSetter->ResetSpritePivot();
        isPlayPreview = true;
    } else {
        if (obj_hasPreview) obj_hasPreview->SetActive(false);
        if (obj_emptyPreview) obj_emptyPreview->SetActive(true);
        // Keeps StepPreview from drawing, since previewSpriteInfo may still point at the frames of
        // an earlier offer.
        isPlayPreview = false;
    }
    if (txt_name) txt_name->SetText(sub->GetName());
    if (txt_desc) txt_desc->SetText(sub->GetDescription());
    if (panel) panel->SetActive(true);
}

// Advances at most one sprite per call and keeps the surplus time. With a frame time of 0.2, a
// timer at 0.15 and a step of 0.1 make 0.25: the next sprite shows and 0.05 carries over.
void UISubMissionPopup::StepPreview(float deltaTime) {
    if (!isPlayPreview || !previewSpriteInfo || previewSpriteInfo->sprites.empty()) return;
    frameTimer += deltaTime;
    // A frame time of 0 (an NPC without idle time) keeps the first frame.
    if (frameTime <= 0 || frameTimer < frameTime) return;
    frameTimer -= frameTime;
    // Wraps around after the last sprite: with 4 sprites, index 3 is followed by 0.
    frameIndex = (frameIndex + 1) % static_cast<int32_t>(previewSpriteInfo->sprites.size());
    widgets::ShowSprite(img_preview, previewSpriteInfo->sprites[static_cast<size_t>(frameIndex)]);
}

void UISubMissionPopup::Update() { StepPreview(engine::Time::deltaTime()); }

// Without a local player the click does nothing and the offer stays open. Otherwise the popup
// closes, even if no mission was there to accept.
void UISubMissionPopup::OnClickAccept() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const BaseMissionInfo* mission = ScriptableMission::Instance().Find(missionIntKey);
    if (mission && !mission->missionIntKeys.empty()) {
        // What is accepted is the first entry of the mission's own key list, not missionIntKey
        // itself.
        player->MissionAccept(mission->missionIntKeys.front(), nullptr);
        if (targetNpc) {
            // Has to follow MissionAccept, or the NPC would be refreshed before the mission was
            // taken.
            targetNpc->RefreshMissionState();
            targetNpc->ResetCollision();
        }
    }
    Close();
}

// The stored key, NPC and preview state are left as they are.
void UISubMissionPopup::Close() {
    if (panel) panel->SetActive(false);
}

// The running preview and targetNpc are not visited; Open and StepPreview set them.
void UISubMissionPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("obj_hasPreview", obj_hasPreview);
    v.Field("obj_emptyPreview", obj_emptyPreview);
    v.Field("img_preview", img_preview);
    v.Field("pivotSetter", pivotSetter);
    v.Field("txt_previewName", txt_previewName);
    v.Field("txt_name", txt_name);
    v.Field("txt_desc", txt_desc);
    v.Field("missionIntKey", missionIntKey);
}

UISubMissionPopup* UISubMissionPopup::Create(engine::Transform* parent) {
    // The buttons below name their handlers by these strings, so both spellings must match.
    engine::MethodRegistry::Register<UISubMissionPopup>("OnClickAccept", &UISubMissionPopup::OnClickAccept);
    engine::MethodRegistry::Register<UISubMissionPopup>("Close", &UISubMissionPopup::Close);
    engine::GameObject* root = PanelLayout::Fill(parent, "UISubMissionPopup");
    auto* popup = root->AddComponent<UISubMissionPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 560});
    engine::Transform* w = window->transform();
    engine::ui::Text* title =
        PanelLayout::Label(w, "txt_title", GameUtil::GetLocalizedText("UIConst_SubMissionPopup_01"), 22,
                           TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, -12});

    engine::GameObject* has = widgets::Area(w, "obj_hasPreview", {0, 1}, {0, 1}, {0, 1}, {200, 250}, {20, -60});
    popup->obj_hasPreview = has;
    popup->img_preview = Controls::CreateImage(has->transform(), "img_preview", engine::Color(1, 1, 1, 1));
    Controls::Place(popup->img_preview->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 200});
    popup->img_preview->preserveAspect = true;
    popup->img_preview->raycastTarget = false;
    // Character frames are 32 texels.
    popup->pivotSetter = popup->img_preview->gameObject()->AddComponent<UISpritePivotSetter>();
    popup->pivotSetter->defaultSize = 32;
    popup->txt_previewName = PanelLayout::Label(has->transform(), "txt_previewName", "", 20, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_previewName->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 40});
    engine::ui::Text* empty =
        PanelLayout::Label(w, "obj_emptyPreview", "?", 60, TextAnchor::MiddleCenter, PanelLayout::SubText);
    // Same anchors, size and offset as obj_hasPreview, so Open can swap the two without shifting
    // the layout.
    Controls::Place(empty->gameObject(), {0, 1}, {0, 1}, {0, 1}, {200, 250}, {20, -60});
    empty->gameObject()->SetActive(false);
    popup->obj_emptyPreview = empty->gameObject();

    popup->txt_name = PanelLayout::Label(w, "txt_name", "", 26, TextAnchor::UpperLeft);
    // With stretched anchors the negative width is taken off the window's: 600 - 260 = 340.
    // Starting at 236 it clears the preview, which ends at 220, and leaves 24 on the right.
    Controls::Place(popup->txt_name->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-260, 40}, {236, -64});
    popup->txt_desc = PanelLayout::Label(w, "txt_desc", "", 20, TextAnchor::UpperLeft, PanelLayout::SubText);
    Controls::Place(popup->txt_desc->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-260, 200}, {236, -112});

    engine::ui::Button* refuse = PanelLayout::Button(
        w, "btn_refuse", GameUtil::GetLocalizedText("UIConst_SubMissionPopup_03"), popup, "Close", 22);
    // The two buttons hang by their facing edges, 12 to each side of the centre, which leaves a
    // gap of 24.
    Controls::Place(refuse->gameObject(), {0.5f, 0}, {0.5f, 0}, {1, 0}, {220, 72}, {-12, 28});
    engine::ui::Button* accept = PanelLayout::Button(
        w, "btn_accept", GameUtil::GetLocalizedText("UIConst_SubMissionPopup_02"), popup, "OnClickAccept", 22);
    Controls::Place(accept->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 0}, {220, 72}, {12, 28});
    popup->panel->SetActive(false);
    return popup;
}

}  // namespace game
