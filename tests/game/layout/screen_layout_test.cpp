// Every screen and popup the play screen opens, laid out at the phone's size in the game's own UI: no two texts that
// show lie over one another, no text is cut by its box, no picture shows without its sprite, and a tap on an open
// window stays with the UI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/text/format.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/backend/back_end_player_status.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/chat/chat_records.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/entity/name_label_layout.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/crafting/ui/ui_monster_get_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"
#include "game/dungeons/ui/dungeon_screens.hpp"
#include "game/dungeons/ui/ui_dungeon_result_popup.hpp"
#include "game/dungeons/ui/ui_field_dungeon_popup.hpp"
#include "game/dungeons/ui/ui_race_pvp_popups.hpp"
#include "game/dungeons/ui/ui_stage_status.hpp"
#include "game/dungeons/ui/ui_summon_dungeon_popup.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/party/ui_party_popup.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/props/ui/item_pickup_alarm.hpp"
#include "game/props/ui/prop_screens.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/shop/ui/back_end_save_reward.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/shop/ui/ui_restore_package_popup.hpp"
#include "game/shop/ui/ui_season_pass.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/shop/ui/ui_shop_tabs.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/social/ui/ui_server_guild.hpp"
#include "game/social/ui/ui_user_info_popup.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/other_player.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/language_setting.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/startup/ui/ui_server_info.hpp"
#include "game/town/npc.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/operations.hpp"
#include "protocol/realtime_presence.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/layout/text_rules.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;

// The game's window: upright, as on a phone.
constexpr int kPhoneWidth = 540;
// Both sizes are pixels. The tests set the window to them, and the checks use them as the bounds
// of the screen, with x running to the right and y upward from the lower left corner.
constexpr int kPhoneHeight = 960;

// A rectangle in screen pixels given by its lower left and upper right corners. A box with no
// width or a negative one counts as empty, which is how Intersect reports that two boxes do not
// meet.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool empty() const { return width() <= 0 || height() <= 0; }
};

// Boxes that lie apart give a box turned inside out. Spans 0 to 10 and 20 to 30 give x0 = 20 and
// x1 = 10, a width of -10. Callers must therefore test the width and the height separately:
// multiplied together, two negative sides would look like a real area.
Box Intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Half a pixel of overrun is allowed on each side, so that rounding in the layout is not reported.
// An inner edge at -0.4 against an outer edge at 0 still counts as inside, one at -0.6 does not.
bool Contains(const Box& outer, const Box& inner) {
    constexpr float slack = 0.5f;
    return inner.x0 >= outer.x0 - slack && inner.x1 <= outer.x1 + slack && inner.y0 >= outer.y0 - slack &&
           inner.y1 <= outer.y1 + slack;
}

// The screen box of a local rectangle of a transform.
Box ScreenBox(const engine::Transform& t, const engine::Rect& r) {
    // Starts turned inside out, so the first corner replaces all four values. All four corners are
    // taken rather than two opposite ones, so a turned or mirrored transform still gets an upright
    // box that encloses it.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vector3& local : {engine::Vector3(r.xMin(), r.yMin()), engine::Vector3(r.xMin(), r.yMax()),
                                         engine::Vector3(r.xMax(), r.yMin()), engine::Vector3(r.xMax(), r.yMax())}) {
        const engine::Vector3 p = t.TransformPoint(local);
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Gives at most the last four names, outermost first, such as panel/frame/row/text. It is for
// reading in a failure and is no unique key: two rows of a list can have the same path, and
// Problems merges messages that are equal word for word.
std::string PathOf(const engine::Transform* t) {
    std::string path;
    for (int depth = 0; t && depth < 4; t = t->parent(), ++depth)
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

// The local box the text's lines take in its rectangle, as aligned; false when it shows nothing. A text that
// truncates shows no more than its rectangle's height.
bool ShownBox(engine::ui::Text& text, const engine::Rect& r, engine::Rect& box) {
    if (text.visibleText().empty()) return false;
    // The rectangle's width limits the measurement just for a text that wraps, and a negative
    // width counts as 0. A text that overflows sideways is measured with 0 instead, so its box can
    // come out wider than its rectangle.
    const bool wrap = text.horizontalOverflow == engine::ui::HorizontalWrapMode::Wrap;
    engine::Vector2 size = text.MeasureFor(wrap ? std::max(r.width, 0.0f) : 0.0f);
    if (text.verticalOverflow == engine::ui::VerticalWrapMode::Truncate) size.y = std::min(size.y, r.height);
    if (size.x <= 0 || size.y <= 0) return false;
    // The alignment is read as row times three plus column, with row 0 at the top and column 0 at
    // the left. Value 4 gives 0.5 and 0.5, the middle; value 7 gives fx 0.5 and fy 1, the middle
    // of the bottom row. Reordering the enumeration would move the boxes without an error.
    const int anchor = static_cast<int>(text.alignment);
    const float fx = static_cast<float>(anchor % 3) * 0.5f, fy = static_cast<float>(anchor / 3) * 0.5f;
    // In a rectangle 100 high, a text 20 high aligned to the middle starts 40 below the top edge.
    // A text larger than its rectangle makes the difference negative and sticks out on the sides
    // its alignment leaves free: one 140 wide, centred in 100, begins 20 to the left.
    const float top = r.yMax() - (r.height - size.y) * fy;
    box = engine::Rect(r.xMin() + (r.width - size.x) * fx, top - size.y, size.x, size.y);
    return true;
}

// One graphic as the UI draws it: in drawing order, with the alpha of its groups and the clip of its masks.
struct Drawn {
    // The pointers refer to the live scene and own nothing, so a list of these is good for the
    // moment it was taken and must be taken again after frames have run. The text and image
    // pointers are null when the graphic is of another kind.
    engine::ui::Graphic* graphic = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Image* image = nullptr;
    Box box;        // what shows, clipped
    Box unclipped;  // the whole of it
    float alpha = 1;
    // The position in the list, and so in the drawing: a greater number is drawn later and lies on
    // top. The checks for what hides what compare these numbers.
    int order = 0;
    bool inList = false;  // inside a scrolled list, whose rows run past its edges by design
};

// Collects what the canvases draw by walking the transforms from parent to child. One walker is
// used for a whole set of canvases, so the numbering runs on from one canvas to the next and a
// later canvas counts as lying over an earlier one.
class DrawWalk {
public:
    std::vector<Drawn> drawn;

    // Opacity, clip and the list mark are passed by value, so what an object changes holds for
    // itself and its children but not for its siblings. An early return leaves out the whole
    // branch: for an inactive object, one without a RectTransform, one faded to nothing and one
    // clipped away.
    void Walk(engine::Transform* t, float alpha, std::optional<Box> clip, bool inList) {
        engine::GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        auto* rt = go->GetComponent<engine::ui::RectTransform>();
        if (!rt) return;
        // A group multiplies what it inherits, unless it ignores its parents and starts afresh.
        // Under an inherited 0.5 a group of 0.6 gives 0.3, or 0.6 when it ignores the parent
        // groups. A disabled group changes nothing.
        for (auto* g : go->GetComponents<engine::ui::CanvasGroup>())
            if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        if (alpha <= 0.0f) return;
        // Masks inside one another narrow the clip step by step, as a graphic shows just where all
        // of them let it through. Once nothing is left of the clip, the branch cannot show and the
        // walk leaves it.
        for (auto* m : go->GetComponents<engine::ui::RectMask2D>()) {
            if (!m->enabled()) continue;
            const engine::Rect r = m->ScreenRect();
            Box mask{r.xMin(), r.yMin(), r.xMax(), r.yMax()};
            clip = clip ? Intersect(*clip, mask) : mask;
            if (clip->empty()) return;
        }
        // The mark is set at the scrolling object and handed down, so the rows inside are spared
        // the checks for cut texts and for buttons over one another. A row half scrolled out of
        // view would fail those by its nature.
        if (go->GetComponent<engine::ui::ScrollRect>()) inList = true;
        for (auto* g : go->GetComponents<engine::ui::Graphic>()) {
            if (!g->enabled()) continue;
            Drawn d;
            d.graphic = g;
            d.text = dynamic_cast<engine::ui::Text*>(g);
            d.image = dynamic_cast<engine::ui::Image*>(g);
            d.alpha = alpha * g->color.a;
            // Taken before the entry is added, so the number equals its index in the list.
            // Graphics dropped further down use up no number.
            d.order = static_cast<int>(drawn.size());
            d.inList = inList;
            // A text is judged by the box of its lines and not by its rectangle, which is often
            // far larger. With the rectangles, two labels with plenty of air between their words
            // would be reported as overlapping.
            if (d.text) {
                engine::Rect shown;
                if (!ShownBox(*d.text, rt->rect(), shown)) continue;
                d.unclipped = ScreenBox(*t, shown);
            } else {
                d.unclipped = ScreenBox(*t, rt->rect());
            }
            // The clipped box is what the player sees and what the overlap checks use. The whole
            // box is kept beside it because a text cut by the screen or wider than its button can
            // be told just from its full size. A graphic outside its mask is dropped.
            d.box = clip ? Intersect(d.unclipped, *clip) : d.unclipped;
            if (d.box.empty()) continue;
            drawn.push_back(d);
        }
        // Children come after the object's own graphics and in sibling order, which is the order
        // of drawing: a panel's background lies under its contents, and a later sibling over an
        // earlier one.
        for (engine::Transform* child : t->children()) Walk(child, alpha, clip, inList);
    }
};

// An icon drawn untinted from a sprite that is nearly all white where it is opaque, as a bubble's body: it reads as
// a blank square, not as a picture of anything.
bool BlankWhite(const engine::ui::Image& image) {
    const engine::Sprite* sprite = image.sprite();
    const engine::Color c = image.color;
    // Pictures drawn in another way than plain are left out, and so is a picture without a sprite
    // or texture. Problems looks for a missing sprite by itself.
    if (!sprite || !sprite->texture || image.type != engine::ui::Image::Type::Simple) return false;
    // The tint must be close to white in each channel, as a coloured tint turns a white sprite
    // into a coloured shape. Sprites less than 12 pixels wide or high are too small to read as a
    // blank square.
    if (c.r < 0.9f || c.g < 0.9f || c.b < 0.9f || sprite->rect.width < 12 || sprite->rect.height < 12) return false;
    const engine::Image& pixels = sprite->texture->image();
    int opaque = 0, white = 0;
    for (int y = static_cast<int>(sprite->rect.y); y < static_cast<int>(sprite->rect.yMax()); ++y) {
        for (int x = static_cast<int>(sprite->rect.x); x < static_cast<int>(sprite->rect.xMax()); ++x) {
            // The sprite's rectangle may reach past its texture, and reading there would run off
            // the pixel array.
            if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) continue;
            // Pixels lie row after row with four bytes each, the fourth being the opacity. The row
            // is widened to size_t before the multiplication, so the index of a large texture does
            // not overflow an int.
            const uint8_t* p = &pixels.pixels[(static_cast<size_t>(y) * pixels.width + x) * 4];
            if (p[3] < 128) continue;
            ++opaque;
            if (p[0] >= 230 && p[1] >= 230 && p[2] >= 230) ++white;
        }
    }
    // With 100 opaque pixels, 80 white ones are enough. The first condition is needed for a fully
    // transparent sprite: both counts are 0 there, and 0 >= 0 alone would call it a white square.
    return opaque > 0 && white >= opaque * 4 / 5;
}

// The names, bubbles and other texts drawn in the world, as the main camera shows them on the screen.
struct WorldLabel {
    std::string what;
    Box box;
    float namePixels = 0;  // an actor's name or a bubble's words: the height of the letters on the screen
    bool bubble = false;   // a speech bubble's body or a mark over a head: no text may lie on it but its own
    // For a mark over a head it is the mark's own sprite renderer. No other label has that owner,
    // so the exception for a bubble and its own words cannot apply to a mark. It is null for a
    // text outside a bubble.
    const engine::Component* owner = nullptr;  // the bubble of a bubble's body and text
};

// Two opposite corners are projected and put in order afterwards, so the box comes out upright
// whichever way the camera maps them. The rectangle is taken to lie at depth 0, where the names
// and sprites are compared.
Box WorldToScreen(const engine::Camera& camera, const engine::Rect& r) {
    const engine::Vector3 a = camera.WorldToScreenPoint({r.xMin(), r.yMin(), 0});
    const engine::Vector3 b = camera.WorldToScreenPoint({r.xMax(), r.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The world box a sprite is drawn in, unturned.
engine::Rect SpriteBox(const engine::SpriteRenderer& sprite) {
    // The pivot is a share of the drawn size: a sprite 2 units wide with a pivot of 0.5 at x = 10
    // reaches from 9 to 11. A mirrored sprite has a negative scale, hence the absolute values. The
    // caller must have checked that the sprite is set.
    const engine::Vector3 p = sprite.transform()->position();
    const engine::Vector3 scale = sprite.transform()->lossyScale();
    const engine::Vector2 size = sprite.DrawnSize();
    const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    return engine::Rect(p.x - sprite.sprite->pivot.x * w, p.y - sprite.sprite->pivot.y * h, w, h);
}

// Gathers three kinds of labels into one list, so that one loop over pairs can compare them:
// texts, the bodies of speech bubbles and the marks over NPCs. The list is empty without a main
// camera, as nothing can then be placed on the screen.
std::vector<WorldLabel> WorldLabelsNow() {
    std::vector<WorldLabel> out;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return out;
    const Box screen{0, 0, static_cast<float>(kPhoneWidth), static_cast<float>(kPhoneHeight)};
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (engine::TextRenderer* text : root->GetComponentsInChildren<engine::TextRenderer>(false)) {
            // Hidden names are left out here, which WorldProblems counts on: when it asks whether
            // the place under an actor's feet is free, the actor's own hidden name must not be in
            // the way. Texts with less than 0.3 of opacity count as not shown.
            if (!text->isActiveAndEnabled() || text->hidden || text->text.empty() || text->color.a < 0.3f) continue;
            const Box box = WorldToScreen(*camera, text->WorldRect());
            // A text wholly outside the screen bothers nobody and is dropped. One that is partly
            // inside stays with its full box, as the part outside is not cut away here.
            if (Intersect(box, screen).empty()) continue;
            const auto* bubble = text->gameObject()->GetComponentInParent<SpeechBubbleController>();
            float namePixels = 0;
            const auto* actor = text->gameObject()->GetComponentInParent<Entity>();
            // An actor's name and the words of its speech bubble are read in passing: both must be large enough.
            if ((actor && actor->nameOverlay.get() == text) || (bubble && bubble->Message.get() == text)) {
                // The nominal letter height in world units: font size times character size over
                // pixels per unit, times the vertical scale. A size of 40 with 1 and 100 gives 0.4
                // units at scale 1. Projecting that height next turns it into screen pixels at
                // whatever zoom the camera has.
                const float units = static_cast<float>(text->fontSize) * text->characterSize / text->pixelsPerUnit *
                                    std::fabs(text->transform()->lossyScale().y);
                namePixels =
                    std::fabs(camera->WorldToScreenPoint({0, units, 0}).y - camera->WorldToScreenPoint({0, 0, 0}).y);
            }
            // The bubble above the text, if there is one, is stored as its owner. The body of the
            // same bubble gets the same owner below, and that is how the two are recognised as
            // belonging together.
            out.push_back({PathOf(text->transform()) + " \"" + text->text + "\"", box, namePixels, false, bubble});
        }
        for (SpeechBubbleController* bubble : root->GetComponentsInChildren<SpeechBubbleController>(false)) {
            engine::SpriteRenderer* body = bubble->BG.get();
            // The panel is tested besides the body, because a bubble's controller can be active
            // while its panel is switched off. The sprite must be set before SpriteBox may be
            // called.
            if (!bubble->panel || !bubble->panel->activeInHierarchy() || !body || !body->isActiveAndEnabled() ||
                !body->sprite)
                continue;
            out.push_back(
                {PathOf(body->transform()) + " (bubble)", WorldToScreen(*camera, SpriteBox(*body)), 0, true, bubble});
        }
        // The mark over an NPC's head: a picture no name may lie on either.
        for (Npc* npc : root->GetComponentsInChildren<Npc>(false)) {
            // An NPC may have both marks, one or none. A missing or inactive mark gives a null
            // sprite and is passed over.
            for (engine::GameObject* mark : {npc->obj_emoji.get(), npc->obj_jobIcon.get()}) {
                auto* sprite =
                    mark && mark->activeInHierarchy() ? mark->GetComponent<engine::SpriteRenderer>() : nullptr;
                if (!sprite || !sprite->isActiveAndEnabled() || sprite->hidden || !sprite->sprite) continue;
                out.push_back({PathOf(mark->transform()) + " (mark)", WorldToScreen(*camera, SpriteBox(*sprite)), 0,
                               true, sprite});
            }
        }
    }
    return out;
}

// The height of a name's letters on the phone's screen below which a player cannot read it.
constexpr float kReadableNamePixels = 16;

// Texts of the world over one another, or over a bubble not their own; names too small to read.
std::vector<std::string> WorldProblems() {
    // Checks in three rounds: the names of actors against the screen's edge and the controls, the
    // size of the letters, and then the labels against one another. The first round goes through
    // the actors and not through the labels, as it must also see the names that are hidden at the
    // moment.
    std::vector<std::string> out;
    const std::vector<WorldLabel> labels = WorldLabelsNow();
    const Box screen{0, 0, static_cast<float>(kPhoneWidth), static_cast<float>(kPhoneHeight)};
    std::vector<Box> controls;
    // The covered parts come from a function that may not be set; the list then stays empty and
    // nothing counts as under a control. They are shares of the screen, so a part from 0.25 to 0.5
    // across becomes 135 to 270 pixels.
    if (NameLabelLayout::coveredParts)
        for (const engine::Rect& share : NameLabelLayout::coveredParts())
            controls.push_back({share.xMin() * kPhoneWidth, share.yMin() * kPhoneHeight, share.xMax() * kPhoneWidth,
                                share.yMax() * kPhoneHeight});
    // Under a control by more than a rounding's worth; touching: by anything at all.
    auto underControls = [&](const Box& box, float by = 2.0f) {
        for (const Box& part : controls) {
            // The overlap must exceed the tolerance both ways. A long name that just grazes a bar
            // by one pixel in height passes with the tolerance of 2, but not where the caller asks
            // for 0.
            const Box both = Intersect(part, box);
            if (both.width() > by && both.height() > by) return true;
        }
        return false;
    };
    if (const engine::Camera* camera = engine::Camera::main()) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            for (Entity* actor : root->GetComponentsInChildren<Entity>(false)) {
                engine::TextRenderer* name = actor->nameOverlay.get();
                if (!name || !name->isActiveAndEnabled() || name->text.empty() || name->color.a < 0.3f) continue;
                // The actor's position is taken as the point where it stands, and the whole
                // judgement of a hidden name rests on whether this point is on the screen.
                const engine::Vector3 foot = camera->WorldToScreenPoint(actor->transform()->position());
                const Box box = WorldToScreen(*camera, name->WorldRect());
                const std::string what = PathOf(name->transform()) + " \"" + name->text + "\"";
                const bool footShown = foot.x >= 0 && foot.y >= 0 && foot.x <= kPhoneWidth && foot.y <= kPhoneHeight;
                // From here the two cases part. A name that shows must be whole and clear of the
                // controls. A name that does not show is judged below, where staying hidden needs
                // a reason.
                if (!name->hidden) {
                    // An actor's name (a bubble's words go with their bubble) that runs off the screen's edge is
                    // cut; one that lies wholly past it while its actor stands on the screen leaves the actor
                    // nameless.
                    if ((footShown || !Intersect(box, screen).empty()) && !Contains(screen, box))
                        out.push_back("in the world, a name cut by the screen's edge: " + what);
                    // A name partly under the play screen's controls (the bars, the tracker, the buttons, the
                    // see-through chat strip) reads as cut or shows through them.
                    if (underControls(box))
                        out.push_back("in the world, a name drawn through the play screen's controls: " + what);
                    continue;
                }
                // A name kept out of sight while its actor stands clear of the controls and the place right under
                // its feet reads whole, with room to spare, leaves the actor nameless for nothing.
                const Box body{foot.x - 8, foot.y, foot.x + 8, foot.y + 16};
                // The place tried for the name is a strip one and a half name heights tall that
                // begins 2 pixels below the feet, as wide as the name's present box. With the feet
                // at 100 and a name 20 high it reaches from 68 to 98.
                const float height = box.height();
                const Box under{box.x0, foot.y - 2 - height * 1.5f, box.x1, foot.y - 2};
                bool taken = false;
                for (const WorldLabel& label : labels) {
                    const Box both = Intersect(label.box, under);
                    // Another label that reaches into the strip by more than a pixel both ways
                    // makes the place taken, and then the name is hidden with good reason.
                    taken = taken || (both.width() > 1.0f && both.height() > 1.0f);
                }
                // All the conditions must hold before a hidden name is reported. The strip is
                // tested with a tolerance of 0 and so more strictly than a name that shows: a
                // place that barely touches a control is no reproach to the layout.
                if (footShown && !taken && !underControls(body) && !underControls(under, 0) && Contains(screen, under))
                    out.push_back("in the world, a name hidden though the place under its actor's feet reads whole: " +
                                  what);
            }
            // The mark over an NPC's head shows through the controls just as a name does.
            for (Npc* npc : root->GetComponentsInChildren<Npc>(false))
                for (engine::GameObject* mark : {npc->obj_emoji.get(), npc->obj_jobIcon.get()}) {
                    auto* sprite =
                        mark && mark->activeInHierarchy() ? mark->GetComponent<engine::SpriteRenderer>() : nullptr;
                    if (sprite && sprite->isActiveAndEnabled() && !sprite->hidden && sprite->sprite &&
                        underControls(WorldToScreen(*camera, SpriteBox(*sprite))))
                        out.push_back("in the world, a mark drawn through the play screen's controls: " +
                                      PathOf(mark->transform()));
                }
        }
    }
    // Labels that are neither a name nor a bubble's words have a pixel height of 0 and are skipped
    // by the first condition.
    for (const WorldLabel& label : labels)
        if (label.namePixels > 0 && label.namePixels < kReadableNamePixels)
            out.push_back("in the world, a text too small to read (" +
                          std::to_string(static_cast<int>(label.namePixels)) + " pixels): " + label.what);
    for (size_t i = 0; i < labels.size(); ++i) {
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const WorldLabel& a = labels[i];
            const WorldLabel& b = labels[j];
            // Bubble bodies and marks may lie over one another; what must stay readable is text.
            // Hence a pair is looked at further when at least one of the two is a text.
            if (a.bubble && b.bubble) continue;
            // A bubble's words lie on its own body by design. Both have that bubble as owner,
            // while the words of one bubble on the body of another have different owners and are
            // reported.
            if ((a.bubble || b.bubble) && a.owner && a.owner == b.owner) continue;
            const Box both = Intersect(a.box, b.box);
            if (both.width() <= 1.0f || both.height() <= 1.0f) continue;
            out.push_back("in the world, " + a.what + " over " + b.what);
        }
    }
    return out;
}

// The texts the world shows: actors' names, bubbles' words.
std::vector<layout_rules::ShownText> WorldTextsNow() {
    // Takes in names that are hidden or off the screen as well, unlike WorldLabelsNow, since a
    // word in the wrong language is wrong wherever it stands and may come into view a moment
    // later.
    std::vector<layout_rules::ShownText> out;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (engine::TextRenderer* text : root->GetComponentsInChildren<engine::TextRenderer>(false))
            if (text->isActiveAndEnabled() && !text->text.empty() && text->color.a >= 0.3f)
                out.push_back({"in the world, " + PathOf(text->transform()), text->text});
    return out;
}

// One entry of the walk through the screens. The entries are written as brace lists, so the order
// of the fields matters: to set the modal mark an entry must also write out its moments. Moments
// must ascend, because CheckScreens waits for the difference between one and the next.
struct Screen {
    std::string name;
    // Opens the screen as the game does; false when it cannot be opened.
    std::function<bool()> open;
    // The window the screen is, for the tap check; none for notices that are not windows.
    std::function<engine::GameObject*()> window;
    // Moments after opening at which the screen is checked: notices move, so one look is not enough for them.
    std::vector<double> moments = {1.5};
    // A question that must be answered first: while it shows, nothing else of the screen takes a tap.
    bool modal = false;
    // The tamer stands where the play screen must show it: it and its name lie clear of the controls.
    bool tamerInView = false;
};

// Brings the game into play at the phone's size, opens screen after screen and gathers what is
// wrong as lines of text. EnterAtPhoneSize comes first; CheckScreens then closes what is open,
// opens the next screen and calls Problems at its moments. The functions that look for problems
// return an empty list when they find none, and also when the part they look at is not there.
class ScreenLayout : public startup_test::PlayScreenFlowTest {
protected:
    // The window size is global. Left at the phone's size, it would change the layout in tests
    // that run afterwards in the same process.
    void TearDown() override {
        engine::Screen::SetSize(engine::Screen::kHeadlessWidth, engine::Screen::kHeadlessHeight);
    }

    // The popup is reached through the shop's third page, so the number of pages is tested before
    // that page is read. The result is null when the shop, the page or the popup is missing or the
    // page has another type.
    static UINpcShop_BuyPopup* EtcBuyPopup() {
        if (!ShopScreens::Get().shopPopup || ShopScreens::Get().shopPopup->contents.size() < 3) return nullptr;
        auto* etc = dynamic_cast<UIShopPopup_etc*>(ShopScreens::Get().shopPopup->contents[2].get());
        return etc ? etc->rubyPopup.get() : nullptr;
    }

    static engine::ui::UISystem* System() { return engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene()); }

    // The condition is false on purpose, so the frames run for the whole time. The canvases are
    // updated once more at the end, because the checks read boxes straight away and must not see a
    // layout from before the last change.
    void Settle(double seconds = 1.5) {
        StepUntil([] { return false; }, seconds);
        System()->ForceUpdateCanvases();
    }

    // Runs before each screen, so nothing a screen left open is judged as part of the next one.
    // Whatever may be missing is tested first, which lets it run whichever windows have been
    // built.
    static void CloseAll() {
        // Each screen is opened from the play screen as it first shows, with the top menu folded.
        if (GameUIManager* ui = GameUIManager::Instance();
            ui && StartupScreens::Of(*ui).topMenu && StartupScreens::Of(*ui).topMenu->isMenuOpen)
            StartupScreens::Of(*ui).topMenu->CloseMenu();
        if (UIGameExitPopup* exit = UIGameExitPopup::Instance().get()) {
            exit->CloseAllUI();
            exit->OnCancle();
        }
        if (UIChatting* chat = UIChatting::instance().get(); chat && chat->detailChatting)
            chat->detailChatting->ClosePanel();
        // The guide's instruction line goes with the guide that showed it.
        if (UIGuideManager* guide = GuideScreens::Get().guideManager.get(); guide && guide->guideMessage)
            guide->guideMessage->HideMessage();
        // The left window goes back to the mission tracker it starts on.
        if (GameUIManager* ui = GameUIManager::Instance();
            ui && HudScreens::Of(*ui).leftWindow && HudScreens::Of(*ui).leftWindow->currentTab != LeftWindowTab::Quest)
            HudScreens::Of(*ui).leftWindow->OnClickTab(static_cast<int>(LeftWindowTab::Quest));
        // The guild window is closed with its own buttons: its guild's page, then the window.
        if (UIServerGuild* guild = UIServerGuild::instance().get()) {
            guild->CreateClose();
            guild->GuildInfoClose();
            guild->GuildPanelClose();
        }
        // The shop's question of how many to buy is a popup of its own, over the shop.
        if (UINpcShop_BuyPopup* buy = EtcBuyPopup()) buy->Close();
        if (GameUIManager* ui = GameUIManager::Instance(); ui && StartupScreens::Of(*ui).accountSaveWarningPopup) {
            StartupScreens::Of(*ui).accountSaveWarningPopup->OnClickClosePanel();
            StartupScreens::Of(*ui).accountSaveWarningPopup->OnClickAgree();
        }
    }

    // A player on the same service with a character whose profile others read.
    std::unique_ptr<platform::BackendClient> OtherPlayer(const std::string& nickname, Player& like) {
        // Signs up a second account on the test's own service. The failures are noted with EXPECT,
        // as ASSERT leaves the function without a value and this one has to return the client. The
        // caller owns the client.
        auto other = backend->Client();
        EXPECT_TRUE(other->CustomSignUp("id_" + nickname, "password1").IsSuccess());
        EXPECT_TRUE(other->UpdateNickname(nickname).IsSuccess());
        // The status and the character go in before the index row, since that row holds the keys
        // the service gave to both. The status is a copy of the given player's, so a profile read
        // from it has real values to show.
        const auto status = other->InsertRow(
            "character_status_data",
            nlohmann::json{{"NickName", nickname}, {"StatusData", BackEndPlayerStatus::FromPlayer(like).ToJsonText()}});
        const auto character = other->InsertRow("characters", nlohmann::json{{"NickName", nickname}, {"Level", 12}});
        EXPECT_TRUE(status.IsSuccess() && character.IsSuccess());
        EXPECT_TRUE(
            other
                ->InsertRow("character_indate_info",
                            nlohmann::json{{"NickName", nickname},
                                           {"characters", character.json.value("inDate", std::string())},
                                           {"character_status_data", status.json.value("inDate", std::string())}})
                .IsSuccess());
        // Handing the client over keeps the account signed in, which FillTheService needs to let
        // it found a guild and enter scores.
        return other;
    }

    // A score of the player behind the client in the overall ranking.
    static void RankScore(platform::BackendClient& other, const std::string& nickname, int64_t score) {
        BackEndServerManager* link = Link();
        for (const RaceTableKeyInfo& info : link->RaceTableInfos) {
            // The table list has entries for several rankings, and the overall one is picked by
            // its name and by the player's country code. The score is then put in twice: as a row
            // of the table and, with that row's key, in the ranking itself.
            if (info.RankName != "account_overall_ranking" || info.CountryCode != link->GetMyCountryCode(1)) continue;
            const nlohmann::json values = {{"NickName", nickname}, {"Overall", score}};
            const auto row = other.InsertRow(info.TableName, values);
            EXPECT_TRUE(row.IsSuccess());
            EXPECT_TRUE(
                other.UpdateRankScore(info.IndateKey, info.TableName, row.json.value("inDate", std::string()), values)
                    .IsSuccess());
        }
    }

    // The service as a game that has been played a while finds it, so the screens that show its data open filled:
    // two other players with characters, a guild of theirs that the tamer has joined, scores in the ranking and a
    // post in the mailbox.
    void FillTheService(Player& player) {
        // The first account is kept in a member, because its key opens the profile screen later.
        // The second is needed just until the end of this function.
        friend_ = OtherPlayer("Haneul", player);
        auto third = OtherPlayer("Bora", player);
        // The founder is the one who can approve, so the founder's client reads the applicants and
        // lets them in. With the founder, Bora and the tamer the guild has three members, the
        // number that the guild window's entry expects.
        ASSERT_TRUE(friend_->CreateGuild("Owls", 3, {{"value_01", 1}, {"value_02", 0}, {"value_03", 0}}).success);
        const auto guild = friend_->GetGuildByName("Owls");
        ASSERT_TRUE(guild.success);
        const std::string guildInDate = protocol::ReadS(guild.json, "guildInDate").value_or("");
        ASSERT_TRUE(third->ApplyGuild(guildInDate).success);
        ASSERT_TRUE(client->ApplyGuild(guildInDate).success);
        const auto applicants = friend_->GetGuildApplicants();
        ASSERT_TRUE(applicants.success);
        // The approvals go through whatever the service lists as applied and not through known
        // names. An ASSERT leaves just this function, so the caller has to ask for a fatal failure
        // before it goes on.
        for (const auto& row : applicants.json["rows"])
            ASSERT_TRUE(friend_->ApproveApplicant(protocol::ReadS(row, "inDate").value_or("")).success);
        // The remembered guild is cleared first. If it is set after the call, it came from the
        // service as it stands now and not from an earlier read.
        Link()->MyGuildInfo = nullptr;
        Link()->GetMyGuildInfo();
        ASSERT_TRUE(Link()->MyGuildInfo) << "the tamer is in the guild";
        // The scores put the tamer, with 35042, between the two others, so the ranking shows a row
        // above the tamer's and one below it.
        RankScore(*friend_, "Haneul", 52000);
        RankScore(*third, "Bora", 8100);
        ServerTableUtil::UpdateRankingScore("account_overall_ranking", 35042, false);
        // Posts are sent by the operator, so this request goes with the operator's own token and
        // not through the tamer's client. The post is later shown in the mailbox entry and
        // received in another one.
        const auto op = backend->Operator();
        const auto post = backend->Post(
            protocol::op::kOperatorPostSend,
            {{"title", "Welcome"}, {"content", "for you"}, {"expireDays", 7}, {"itemName", "Gold"}, {"itemCount", 500}},
            op.accessToken);
        ASSERT_EQ(post.status, 200);
        friendKey_ = friend_->AccountKey();
    }

    std::unique_ptr<platform::BackendClient> friend_;
    std::string friendKey_;

    // A snapshot of what is drawn at this moment over the root canvases, with one numbering for
    // them all. Taking it walks the whole interface, so Problems takes it once and passes it on to
    // its checks.
    static std::vector<Drawn> DrawnNow() {
        DrawWalk walk;
        for (engine::ui::Canvas* canvas : System()->RootCanvasesInOrder())
            walk.Walk(canvas->transform(), 1.0f, std::nullopt, false);
        return walk.drawn;
    }

    // Whether a picture drawn nearly opaque covers the whole box, so that the world beneath it does not show.
    static bool CoveredOpaque(const std::vector<Drawn>& drawn, const Box& box) {
        // One picture has to cover the box by itself; two that cover a half each do not count. The
        // drawing order is not asked for, as the world lies beneath the whole interface and a
        // picture anywhere in it can hide a name.
        for (const Drawn& d : drawn)
            if (d.image && d.alpha >= 0.85f && Contains(d.box, box)) return true;
        return false;
    }

    // The mission tracker's rows as a player reads them: each objective within its box (the row's own shortening
    // aside), and no two rows reading the same, as then neither tells which mission it is.
    static std::vector<std::string> TrackerProblems() {
        std::vector<std::string> out;
        GameUIManager* ui = GameUIManager::Instance();
        UILeftMission* tracker =
            ui && HudScreens::Of(*ui).leftWindow ? HudScreens::Of(*ui).leftWindow->leftMission.get() : nullptr;
        // A tracker that is folded away, or has no list on display, has nothing to be read, and
        // the result is empty.
        if (!tracker || !tracker->IsShow() || !tracker->content || !tracker->content->gameObject()->activeInHierarchy())
            return out;
        std::vector<std::string> rows;
        for (int i = 0; i < tracker->content->childCount(); ++i) {
            auto* row = tracker->content->GetChild(i)->gameObject()->GetComponent<UILeftMissionSlot>();
            if (!row || !row->gameObject()->activeInHierarchy() || !row->txt_missionName) continue;
            const std::string line = row->txt_missionName->visibleText();
            const std::string what = "the tracker's row " + std::to_string(i + 1) + " \"" + line + "\"";
            // The text knows how many lines it has and how many fit in its box. Fewer shown than
            // there are means the objective is cut.
            if (row->txt_missionName->shownLineCount() < row->txt_missionName->lineCount())
                out.push_back("cut (lines below its box): " + what);
            // Name and progress are compared together. Two missions that read the same but stand
            // at 1/5 and 2/5 can be told apart, while two that agree in both parts cannot.
            const std::string reads = line + " | " + (row->txt_missionInfo ? row->txt_missionInfo->visibleText() : "");
            if (std::find(rows.begin(), rows.end(), reads) != rows.end())
                out.push_back("two rows of the tracker read the same: \"" + reads + "\"");
            rows.push_back(reads);
        }
        return out;
    }

    // Names and bubbles of the world lie under the controls and windows: where one of them lies under a text of the
    // screen, something opaque must hide it there, or the two read as one.
    static std::vector<std::string> WorldUnderScreenProblems(const std::vector<Drawn>& drawn) {
        std::vector<std::string> out;
        // Compares the labels of the world with the texts of the interface. The shared part alone
        // has to be covered, so a text on a solid panel passes even if the name runs out beyond
        // the panel.
        for (const WorldLabel& label : WorldLabelsNow()) {
            for (const Drawn& d : drawn) {
                if (d.alpha < 0.3f || !d.text || d.text->visibleText().empty()) continue;
                const Box both = Intersect(label.box, d.box);
                if (both.width() <= 2.0f || both.height() <= 2.0f || CoveredOpaque(drawn, both)) continue;
                out.push_back("a name of the world shows through " + PathOf(d.graphic->transform()) + " \"" +
                              d.text->visibleText() + "\": " + label.what);
            }
        }
        return out;
    }

    // The notices that tell the player what was just done: the system messages, the reward notice, the pick-up
    // notices and the mission banner.
    static std::vector<engine::Transform*> NoticeRoots() {
        std::vector<engine::Transform*> roots;
        GameUIManager* ui = GameUIManager::Instance();
        // Any of these may not have been built yet, so the missing ones are dropped below. The
        // callers recognise a notice by asking whether a graphic is a child of one of these roots,
        // and a new kind of notice is not checked until it is added here.
        const engine::Component* notices[] = {UISystemMessage::Instance(), ShopScreens::Get().commonRewardPopup.get(),
                                              ui ? PropScreens::Of(*ui).itemPickupAlarm.get() : nullptr,
                                              MissionScreens::Get().missionSuccessPopup.get()};
        for (const engine::Component* n : notices)
            if (n) roots.push_back(n->transform());
        return roots;
    }

    // A notice reads whole, over whatever is open, and keeps off what the open window shows and offers: no picture
    // of another part of the screen is drawn over its words, and its own pictures lie over no text and no button of
    // the window.
    static std::vector<std::string> NoticeProblems(const std::vector<Drawn>& drawn, engine::GameObject* window) {
        // Goes through the rules for notices one after another, over the same snapshot. The window
        // may be null, and then the rules about an open window find nothing. Many loops stop at
        // the first hit for a graphic, so a single misplaced notice does not fill the report.
        std::vector<std::string> out;
        const std::vector<engine::Transform*> roots = NoticeRoots();
        auto inNotice = [&](const Drawn& d) {
            for (engine::Transform* root : roots)
                if (d.graphic->transform()->IsChildOf(root)) return true;
            return false;
        };
        // The 2 pixels are an allowance for parts that meet edge to edge and differ by rounding.
        auto overlap = [](const Box& a, const Box& b) {
            const Box both = Intersect(a, b);
            return both.width() > 2.0f && both.height() > 2.0f;
        };
        // The mission banner passes under the windows the player has open (its own rule, below): its place is over
        // the field and the tracker only.
        const UIMissionSuccessPopup* banner = MissionScreens::Get().missionSuccessPopup.get();
        auto inBanner = [&](const Drawn& d) {
            return banner && d.graphic->transform()->IsChildOf(banner->transform());
        };
        auto inWindow = [&](const Drawn& d) {
            return window && d.graphic->transform()->IsChildOf(window->transform());
        };
        for (const Drawn& d : drawn) {
            if (!d.text || d.alpha < 0.3f || d.text->visibleText().empty() || !inNotice(d)) continue;
            for (const Drawn& over : drawn) {
                // Just pictures from outside the notices that are drawn later count as covering.
                // The banner's words are exempt, because a window is allowed to cover the banner.
                if (over.order <= d.order || !over.image || over.alpha < 0.3f || inNotice(over) ||
                    !overlap(over.box, d.box) || inBanner(d))
                    continue;
                out.push_back("a notice drawn under " + PathOf(over.graphic->transform()) + ": " +
                              PathOf(d.text->transform()) + " \"" + d.text->visibleText() + "\"");
                break;
            }
        }
        // Notices come one after another: none is drawn over another one still read (a toast over the toast
        // before it, a toast over the banner). A message popping in (its first 0.15 s) passes over in a blink.
        auto unitOf = [&](const Drawn& d) -> const engine::Transform* {
            // Climbs from a graphic to the message it belongs to, or else to the root of its
            // notice. The message is tested first: two messages share one root, and taking the
            // root for both would make one lying on the other look like a notice lying on itself.
            for (const engine::Transform* t = d.graphic->transform(); t; t = t->parent()) {
                if (t->gameObject()->GetComponent<SystemMessagePopup>()) return t;
                for (engine::Transform* root : roots)
                    if (t == root) return t;
            }
            return nullptr;
        };
        for (const Drawn& d : drawn) {
            if (!d.text || d.alpha < 0.3f || d.text->visibleText().empty() || !inNotice(d)) continue;
            for (const Drawn& over : drawn) {
                const engine::Transform* unit = unitOf(over);
                const auto* popping = unit ? unit->gameObject()->GetComponent<SystemMessagePopup>() : nullptr;
                // Pictures of the same unit are passed over, as a notice's words lie on its own
                // background. A message still growing is passed over too, since for that short
                // time it may cross another one.
                if (over.order <= d.order || !over.image || over.alpha < 0.5f || !inNotice(over) || unit == unitOf(d) ||
                    (popping && !popping->isSizeUpEnd) || !overlap(over.box, d.box))
                    continue;
                out.push_back("a notice drawn over another: " + PathOf(over.graphic->transform()) + " over " +
                              PathOf(d.text->transform()) + " \"" + d.text->visibleText() + "\"");
                break;
            }
        }
        // Nor is the banner drawn over any part of the open window.
        for (const Drawn& b : drawn) {
            // The rule is one-sided: the banner drawn later over a part of the window is reported,
            // while the banner beneath the window is in order. Both sides of the pair may be any
            // graphic, so a plain background of the window counts as well.
            if (b.alpha < 0.3f || !inBanner(b)) continue;
            for (const Drawn& w : drawn) {
                if (w.order >= b.order || w.alpha < 0.3f || !inWindow(w) || !overlap(b.box, w.box)) continue;
                out.push_back("the mission banner's " + PathOf(b.graphic->transform()) + " is drawn over " +
                              PathOf(w.graphic->transform()) + " of the open window");
                break;
            }
        }
        // A message keeps off the banner while both show: neither lies on the other's words. And every message
        // past its popping-in shows, whole-sized, for the reader.
        const UISystemMessage* messages = UISystemMessage::Instance();
        // Without the message system the loop runs over an empty list. Messages still popping in
        // are skipped, as their scale and place are not final then.
        for (const auto& popup : messages ? messages->activePopups() : std::vector<engine::Ref<SystemMessagePopup>>{}) {
            if (!popup || !popup->gameObject()->activeInHierarchy() || !popup->isSizeUpEnd) continue;
            const float scale = popup->transform()->localScale().x;
            // The tests for finite numbers are needed by themselves. A comparison with a NaN is
            // false, so a message whose scale had become NaN would slip past the test for less
            // than 0.5.
            if (!std::isfinite(scale) || !std::isfinite(popup->GetPositionY()) || scale < 0.5f) {
                out.push_back("the message \"" + popup->text->text() + "\" does not show (scale " +
                              std::to_string(scale) + ")");
                continue;
            }
            // The search ends after the first graphic drawn for the message, so that one stands
            // for the message as a whole. Parents are drawn before their children, which makes it
            // the outermost one that shows.
            for (const Drawn& m : drawn) {
                if (m.alpha < 0.3f || !m.graphic->transform()->IsChildOf(popup->transform())) continue;
                for (const Drawn& b : drawn) {
                    if (b.alpha < 0.3f || !inBanner(b) || !overlap(m.box, b.box)) continue;
                    out.push_back("the message \"" + popup->text->text() + "\" lies on the mission banner's " +
                                  PathOf(b.graphic->transform()));
                    break;
                }
                break;
            }
        }
        // The unfolded top menu stands over every window's top edge: a notice lies on none of its buttons.
        GameUIManager* ui = GameUIManager::Instance();
        TopMenuUI* menu = ui ? StartupScreens::Of(*ui).topMenu.get() : nullptr;
        // The check applies while the menu is unfolded and its buttons are on display. The order
        // of drawing is not asked for: a notice over a button hides it, and one beneath a button
        // cannot be read.
        if (menu && menu->isMenuOpen && menu->obj_openSlots && menu->obj_openSlots->activeInHierarchy()) {
            for (const Drawn& n : drawn) {
                if (n.alpha < 0.3f || !inNotice(n)) continue;
                for (const Drawn& m : drawn) {
                    if (m.alpha < 0.3f || !m.graphic->transform()->IsChildOf(menu->obj_openSlots->transform()) ||
                        !overlap(n.box, m.box))
                        continue;
                    out.push_back("the notice " + PathOf(n.graphic->transform()) + " lies on " +
                                  PathOf(m.graphic->transform()) + " of the unfolded top menu");
                    break;
                }
            }
        }
        // The new-monster fanfare takes no taps, but is watched as it plays: a notice lies on no part of it.
        const CraftingScreens& crafting = CraftingScreens::Get();
        engine::GameObject* fanfare = crafting.monsterGetPopup ? crafting.monsterGetPopup->obj_panel.get() : nullptr;
        // Setting the pointer to null when the panel is inactive lets the code below use it as the
        // sign that the fanfare is playing.
        if (fanfare && !fanfare->activeInHierarchy()) fanfare = nullptr;
        // Nor is any window or banner drawn over it while it plays.
        for (const Drawn& f : drawn) {
            if (!fanfare || f.alpha < 0.3f || !f.graphic->transform()->IsChildOf(fanfare->transform())) continue;
            for (const Drawn& over : drawn) {
                // Notices are left out here because the loop that follows reports them over the
                // fanfare in its own words. What remains is a window or another part drawn over
                // the fanfare.
                if (over.order <= f.order || !over.image || over.alpha < 0.3f || inNotice(over) ||
                    over.graphic->transform()->IsChildOf(fanfare->transform()) || !overlap(f.box, over.box))
                    continue;
                out.push_back("the fanfare's " + PathOf(f.graphic->transform()) + " lies under " +
                              PathOf(over.graphic->transform()));
                break;
            }
        }
        for (const Drawn& n : drawn) {
            if (n.alpha < 0.3f || !inNotice(n)) continue;
            for (const Drawn& w : drawn) {
                if (w.order >= n.order || w.alpha < 0.3f || !overlap(n.box, w.box)) continue;
                // For the fanfare any covered graphic counts, text or not, as it is there to be
                // watched. For a window the lines below are milder and let a notice lie on a plain
                // picture.
                if (fanfare && w.graphic->transform()->IsChildOf(fanfare->transform())) {
                    out.push_back("the notice " + PathOf(n.graphic->transform()) + " covers " +
                                  PathOf(w.graphic->transform()) + " of the fanfare");
                    continue;
                }
                // The banner is left out, having been compared with the window above, and more
                // strictly than here. Reporting it again would name the same overlap in two ways.
                if (!window || !w.graphic->transform()->IsChildOf(window->transform()) || inBanner(n)) continue;
                // A picture counts as a button when the control sits on the same object. A control
                // that is switched off may be covered, as a tap on it would do nothing.
                const auto* control = w.image ? w.graphic->GetComponent<engine::ui::Selectable>() : nullptr;
                const bool shows = w.text && !w.text->visibleText().empty();
                if (!shows && !(control && control->IsInteractable())) continue;
                out.push_back("the notice " + PathOf(n.graphic->transform()) + " covers " +
                              PathOf(w.graphic->transform()) +
                              (shows ? " \"" + w.text->visibleText() + "\"" : std::string(" (a button)")) +
                              " of the open window");
            }
        }
        return out;
    }

    // The guide's instruction line lies on none of the chat strip's words, wherever the strip stands.
    static std::vector<std::string> GuideHintProblems(const std::vector<Drawn>& drawn) {
        std::vector<std::string> out;
        UIGuideManager* guide = GuideScreens::Get().guideManager.get();
        UIChatting* chat = UIChatting::instance().get();
        UIGuideMessage* hint = guide ? guide->guideMessage.get() : nullptr;
        // The check needs both the guide's line and the chat strip, and ends early when one is
        // missing or the line's panel is not active.
        if (!hint || !hint->panel || !hint->panel->activeInHierarchy() || !chat || !chat->simpleChatting) return out;
        for (const Drawn& h : drawn) {
            if (h.alpha < 0.3f || !h.graphic->transform()->IsChildOf(hint->panel->transform())) continue;
            // The strip's pictures count as well as its words, and the drawing order plays no
            // part: wherever the two share more than 2 pixels both ways, one of them suffers.
            for (const Drawn& c : drawn) {
                if (c.alpha < 0.3f || !c.graphic->transform()->IsChildOf(chat->simpleChatting->transform())) continue;
                const Box both = Intersect(h.box, c.box);
                if (both.width() <= 2.0f || both.height() <= 2.0f) continue;
                out.push_back("the guide's hint " + PathOf(h.graphic->transform()) + " lies over the chat strip's " +
                              PathOf(c.graphic->transform()));
                break;
            }
        }
        return out;
    }

    // A question waiting for its answer is read alone: no message told before it still shows beside it.
    static std::vector<std::string> QuestionProblems() {
        std::vector<std::string> out;
        GameUIManager* ui = GameUIManager::Instance();
        UIAlarmPopup* question = ui ? HudScreens::Of(*ui).alarmPopup.get() : nullptr;
        const UISystemMessage* messages = UISystemMessage::Instance();
        // Where the messages stand does not matter here. While the question is open, a message
        // that is still active is reported even if it is far from it.
        if (!question || !question->IsOpen() || !messages) return out;
        for (const auto& popup : messages->activePopups())
            if (popup && popup->gameObject()->activeInHierarchy())
                out.push_back("the message \"" + popup->text->text() + "\" shows beside the question \"" +
                              question->txt_desc->text() + "\"");
        return out;
    }

    // Where the tamer's foot and name lie under a control of the screen (the notices, which pass, aside).
    static std::vector<std::string> TamerProblems(const std::vector<Drawn>& drawn) {
        std::vector<std::string> out;
        Player* tamer = Player::localPlayer.get();
        const engine::Camera* camera = engine::Camera::main();
        if (!tamer || !camera) return out;
        std::vector<std::pair<std::string, Box>> shown;
        const engine::Vector3 foot = camera->WorldToScreenPoint(tamer->transform()->position());
        // The tamer is given as a patch of 16 by 16 pixels that rises from its feet, and not as
        // its full picture. That is enough to tell whether it stands behind a bar, while a high
        // hat or a pet beside it does not disturb the check.
        shown.push_back({"the tamer", {foot.x - 8, foot.y, foot.x + 8, foot.y + 16}});
        if (tamer->nameOverlay && tamer->nameOverlay->isActiveAndEnabled())
            shown.push_back({"the tamer's name", WorldToScreen(*camera, tamer->nameOverlay->WorldRect())});
        const Box screen{0, 0, static_cast<float>(kPhoneWidth), static_cast<float>(kPhoneHeight)};
        const std::vector<engine::Transform*> notices = NoticeRoots();
        for (const auto& [what, box] : shown) {
            // Both the feet and the name must be whole on the screen. This is the point of the
            // entries that send the tamer to the field's edges, where the camera may not follow
            // it.
            if (!Contains(screen, box)) out.push_back(what + " is cut by the screen's edge");
            // The interface is drawn over the world, so a graphic that shares more than 2 pixels
            // with the patch covers it. The texts count too. One report for the tamer and one for
            // its name are enough.
            for (const Drawn& d : drawn) {
                if (d.alpha < 0.3f) continue;
                bool notice = false;
                for (engine::Transform* n : notices) notice = notice || d.graphic->transform()->IsChildOf(n);
                const Box both = Intersect(d.box, box);
                if (notice || both.width() <= 2.0f || both.height() <= 2.0f) continue;
                out.push_back(what + " lies under " + PathOf(d.graphic->transform()));
                break;
            }
        }
        return out;
    }

    // The parts that stand on the play screen, the top menu folded or unfolded among them, each keep their own
    // place: no picture of one lies over a picture of another.
    static std::vector<std::string> StandingPartsProblems(const std::vector<Drawn>& drawn) {
        std::vector<std::string> out;
        GameUIManager* ui = GameUIManager::Instance();
        if (!ui) return out;
        // The order of this list gives each part its number, and a part that has not been built
        // stays in it as null. A further standing part is taken into the check by adding it here.
        const engine::Component* parts[] = {StartupScreens::Of(*ui).topMenu.get(),
                                            DungeonScreens::Of(*ui).stageStatus.get(),
                                            StageScreens::Of(*ui).minimapController.get()};
        // Gives the number of the part a graphic belongs to, or -1 for the rest of the screen. Two
        // pictures with the same number belong together and may overlap.
        auto partOf = [&](const Drawn& d) -> int {
            for (size_t i = 0; i < std::size(parts); ++i)
                if (parts[i] && d.graphic->transform()->IsChildOf(parts[i]->transform())) return static_cast<int>(i);
            return -1;
        };
        for (size_t i = 0; i < drawn.size(); ++i) {
            const int a = drawn[i].image && drawn[i].alpha >= 0.3f ? partOf(drawn[i]) : -1;
            if (a < 0) continue;
            // Starting after the first picture looks at each pair once and spares a picture the
            // comparison with itself.
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const int b = drawn[j].image && drawn[j].alpha >= 0.3f ? partOf(drawn[j]) : -1;
                if (b < 0 || b == a) continue;
                const Box both = Intersect(drawn[i].box, drawn[j].box);
                if (both.width() <= 2.0f || both.height() <= 2.0f) continue;
                out.push_back(PathOf(drawn[i].graphic->transform()) + " and " + PathOf(drawn[j].graphic->transform()) +
                              " lie over each other");
            }
        }
        return out;
    }

    // Every control of the screen that a tap still reaches beside the open question.
    static std::vector<std::string> ModalProblems(engine::GameObject* window) {
        std::vector<std::string> out;
        // Without a window there is no question whose own buttons could be told from the rest, so
        // nothing is checked.
        if (!window) return out;
        engine::ui::EventSystem& events = System()->eventSystem();
        for (engine::ui::Canvas* canvas : System()->RootCanvasesInOrder()) {
            for (auto* control : canvas->gameObject()->GetComponentsInChildren<engine::ui::Selectable>(false)) {
                engine::GameObject* go = control->gameObject();
                // The question's own buttons must stay in reach and are passed over, as are
                // controls that would not answer a tap in any case.
                if (!go->activeInHierarchy() || !control->IsInteractable() ||
                    go->transform()->IsChildOf(window->transform()))
                    continue;
                auto* rect = go->GetComponent<engine::ui::RectTransform>();
                if (!rect) continue;
                const engine::Vector2 at = engine::ui::EventSystem::ScreenCenterOf(*rect);
                // Parked off the screen, as the talk button waits, it is not there to tap.
                if (at.x < 0 || at.y < 0 || at.x > kPhoneWidth || at.y > kPhoneHeight) continue;
                // The tap is tried at the middle of the control and the topmost hit decides. A
                // child of the control counts as the control, since a button's label can be what
                // the tap meets first. When the question shields the screen, the topmost hit is a
                // part of the question.
                engine::GameObject* top = events.RaycastTop(at);
                if (top && (top == go || top->transform()->IsChildOf(go->transform())))
                    out.push_back("a tap beside the open question reaches " + PathOf(go->transform()));
            }
        }
        return out;
    }

    // What is wrong with the screen as it shows now; empty when nothing is.
    static std::vector<std::string> Problems(engine::GameObject* window) {
        std::vector<std::string> out;
        // One snapshot serves the checks below, and pointers into it are kept in the lists of
        // texts and buttons. It is constant, so it cannot grow and those pointers stay good until
        // the function returns.
        const std::vector<Drawn> drawn = DrawnNow();
        const Box screen{0, 0, static_cast<float>(kPhoneWidth), static_cast<float>(kPhoneHeight)};
        auto hidden = [&](const Drawn& d) {
            // A picture drawn later and nearly opaque over the whole of it hides it.
            for (const Drawn& over : drawn)
                if (over.order > d.order && over.image && over.alpha >= 0.85f && Contains(over.box, d.box)) return true;
            return false;
        };
        std::vector<const Drawn*> texts;
        for (const Drawn& d : drawn) {
            // Sorts out the texts a player can read: there are letters, they are opaque enough,
            // and no later picture covers them. The texts of a window lying wholly under another
            // one drop out here, which is why open windows do not clash with the play screen.
            if (d.text && d.alpha >= 0.3f && !d.text->visibleText().empty() && !hidden(d)) texts.push_back(&d);
        }
        for (const Drawn* t : texts) {
            const std::string name = PathOf(t->text->transform()) + " \"" + t->text->visibleText() + "\"";
            if (!t->inList) {
                // Fewer lines on display than the text has means that the rest falls below the
                // box.
                if (t->text->shownLineCount() < t->text->lineCount())
                    out.push_back("cut (lines below its box): " + name);
                // The rectangle's width is in local units and the measured box in pixels, so the
                // width is brought to pixels by the scale: 200 units at a scale of 0.5 allow 100
                // pixels, and one more for rounding. A text that does not wrap is meant to run
                // past its rectangle and is not asked.
                const engine::Rect r = t->text->rectTransform()->rect();
                if (t->text->horizontalOverflow == engine::ui::HorizontalWrapMode::Wrap &&
                    t->unclipped.width() > r.width * t->text->transform()->lossyScale().x + 1.0f)
                    out.push_back("cut (wider than its box): " + name);
                // A button's words run from edge to edge of it: they read as spilling over ("Power save").
                if (engine::Transform* parent = t->text->transform()->parent()) {
                    // Looks at the direct parent alone, where a button's label sits. A label needs
                    // 4 pixels less than its button in all, so on a button 120 pixels wide the
                    // words may take up to 116.
                    auto* button = parent->gameObject()->GetComponent<engine::ui::Selectable>();
                    auto* rect = parent->gameObject()->GetComponent<engine::ui::RectTransform>();
                    if (button && rect) {
                        const Box edges = ScreenBox(*parent, rect->rect());
                        if (t->unclipped.width() > edges.width() - 4.0f)
                            out.push_back("a button's words touch its edges: " + name);
                    }
                }
                // Wholly off the screen is parked out of sight (the talk button waits so); partly off is cut.
                if (!Contains(screen, t->unclipped) && !Intersect(screen, t->unclipped).empty())
                    out.push_back("cut (off the screen): " + name);
            }
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                // The clipped boxes are compared, so a row scrolled out of its list does not clash
                // with the text beside the list.
                const Box both = Intersect(texts[i]->box, texts[j]->box);
                if (both.width() <= 2.0f || both.height() <= 2.0f) continue;
                // A nearly opaque picture drawn over the lower one and under the upper one hides the shared part.
                const int lower = std::min(texts[i]->order, texts[j]->order);
                // The two numbers frame the search for something between them. With texts at 10
                // and 40, a solid panel at 25 over the shared part hides the lower text there; the
                // same panel at 5 lies under both and helps nothing.
                const int upper = std::max(texts[i]->order, texts[j]->order);
                bool parted = false;
                for (const Drawn& d : drawn)
                    parted = parted || (d.order > lower && d.order < upper && d.image && d.alpha >= 0.85f &&
                                        Contains(d.box, both));
                if (parted) continue;
                out.push_back("text over text: " + PathOf(texts[i]->text->transform()) + " \"" +
                              texts[i]->text->visibleText() + "\" and " + PathOf(texts[j]->text->transform()) + " \"" +
                              texts[j]->text->visibleText() + "\"");
            }
        }
        for (const Drawn& d : drawn) {
            // A placeholder stands in when a sprite was not found, and the picture still has a
            // sprite then. That is why this is asked apart from the check for a picture that has
            // none.
            if (d.image && d.image->sprite() && d.image->sprite()->isPlaceholder && !hidden(d))
                out.push_back("picture whose sprite is missing: " + PathOf(d.image->transform()) + " (" +
                              d.image->sprite()->reference + ")");
            // The cheap questions come first and the count of the pixels last, since that one
            // reads the sprite's whole area.
            if (d.image && d.image->sprite() && d.alpha >= 0.5f && !hidden(d) && BlankWhite(*d.image) &&
                d.box.width() >= 12 && d.box.height() >= 12)
                out.push_back("picture that shows as a blank white square: " + PathOf(d.image->transform()) + " (" +
                              d.image->sprite()->reference + ")");
            // From here on just pictures without a sprite are left. Such a picture is drawn as a
            // plain rectangle, which is in order for coloured fields and dimmed backgrounds, so
            // the colour has to decide.
            if (!d.image || d.image->sprite() || d.alpha < 0.5f || hidden(d)) continue;
            const engine::Color c = d.image->color;
            // Pure white with no sprite is an icon whose picture never came; controls' light fields are not.
            if (c.r < 0.999f || c.g < 0.999f || c.b < 0.999f) continue;
            // Less than 12 pixels either way is a line or a dot and not the square of a lost icon.
            if (d.box.width() < 12 || d.box.height() < 12) continue;
            out.push_back("picture without its sprite (a white square): " + PathOf(d.image->transform()));
        }
        if (window) {
            engine::ui::EventSystem& events = System()->eventSystem();
            for (const Drawn& d : drawn) {
                if (!d.graphic->transform()->IsChildOf(window->transform()) || d.alpha < 0.3f) continue;
                if (d.box.width() < 16 || d.box.height() < 16 || hidden(d)) continue;
                // The tap goes to the middle of what shows, so a part cut by a mask is tried where
                // the player can see it. An empty answer means nothing in the interface takes the
                // tap there, and it would go through to the field behind the window.
                const engine::Vector2 at((d.box.x0 + d.box.x1) * 0.5f, (d.box.y0 + d.box.y1) * 0.5f);
                if (events.RaycastAll(at).empty())
                    out.push_back("a tap on " + PathOf(d.graphic->transform()) + " reaches the world");
            }
            // Two buttons of the window over each other: a tap on the shared part reaches only one of them.
            std::vector<const Drawn*> buttons;
            for (const Drawn& d : drawn) {
                // Rows of a list are left out, as they move. A button hidden by a later picture is
                // left out too, because a tap cannot be meant for it.
                if (!d.image || d.inList || d.alpha < 0.3f || hidden(d)) continue;
                if (!d.graphic->transform()->IsChildOf(window->transform())) continue;
                auto* button = d.graphic->GetComponent<engine::ui::Selectable>();
                if (button && button->IsInteractable()) buttons.push_back(&d);
            }
            for (size_t i = 0; i < buttons.size(); ++i) {
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    engine::Transform* a = buttons[i]->graphic->transform();
                    engine::Transform* b = buttons[j]->graphic->transform();
                    // A button inside another one, such as the small one on a row that can itself
                    // be tapped, overlaps it by design.
                    if (a->IsChildOf(b) || b->IsChildOf(a)) continue;
                    const Box both = Intersect(buttons[i]->box, buttons[j]->box);
                    if (both.width() <= 2.0f || both.height() <= 2.0f) continue;
                    out.push_back("button over button: " + PathOf(a) + " and " + PathOf(b));
                }
            }
        }
        // The checks below gather their own lines and hand them over. Their order does not matter,
        // because the whole list is sorted at the end.
        for (std::string& p : WorldProblems()) out.push_back(std::move(p));
        for (std::string& p : WorldUnderScreenProblems(drawn)) out.push_back(std::move(p));
        for (std::string& p : NoticeProblems(drawn, window)) out.push_back(std::move(p));
        for (std::string& p : GuideHintProblems(drawn)) out.push_back(std::move(p));
        for (std::string& p : QuestionProblems()) out.push_back(std::move(p));
        for (std::string& p : StandingPartsProblems(drawn)) out.push_back(std::move(p));
        for (std::string& p : TrackerProblems()) out.push_back(std::move(p));
        // A switched session is checked for its words: where they lie is checked in each language's own run.
        if (Rules().onlyWords) out.clear();
        // The word rules are added after the list may have been cleared, so they are what remains
        // in a session whose language was switched. Added before, they would be thrown away with
        // the rest.
        for (std::string& p : TextRuleProblems(texts)) out.push_back(std::move(p));
        // Equal lines have to stand side by side for unique to find them. The sorting also makes
        // two failing runs easy to compare.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    // What the words and numbers of the screen break: one language at a time, particles, amounts.
    static std::vector<std::string> TextRuleProblems(const std::vector<const Drawn*>& drawnTexts) {
        // The words of the field and of the interface go through the same rules, so a name left in
        // the old language is found like a label in a window.
        std::vector<layout_rules::ShownText> texts = WorldTextsNow();
        for (const Drawn* d : drawnTexts) texts.push_back({PathOf(d->text->transform()), d->text->visibleText()});
        layout_rules::TextRules& rules = Rules();
        // The amount is written out with the game's own number format on each call, because the
        // tamer's gold may have changed since the last screen.
        if (rules.amount) rules.amountText = NumberText::Format(*rules.amount);
        std::vector<std::string> out = layout_rules::LanguageProblems(texts, rules);
        for (std::string& p : layout_rules::ParticleProblems(texts)) out.push_back(std::move(p));
        for (std::string& p : layout_rules::RawTermProblems(texts)) out.push_back(std::move(p));
        for (std::string& p : layout_rules::NumberProblems(texts, rules)) out.push_back(std::move(p));
        return out;
    }

    // One set of rules for the whole process, created on first use. It outlasts a test, so
    // ScreenLayoutIn clears it before and after each of its tests.
    static layout_rules::TextRules& Rules() {
        static layout_rules::TextRules rules;
        return rules;
    }

    // Goes through the list in order and within one session. An ASSERT ends the walk when a screen
    // does not open or shows no window, while the EXPECT for the problems found lets the walk go
    // on to the next screen.
    void CheckScreens(const std::vector<Screen>& screens) {
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name);
            CloseAll();
            // Gives what the previous screen left on display time to pass. A message still rising
            // would otherwise be reported as part of the screen opened next.
            Settle(3.5);
            // Read again for each screen, as screens change the gold. The number rules compare
            // what is shown with this amount.
            if (Player* player = Player::localPlayer.get()) Rules().amount = player->gold;
            ASSERT_TRUE(s.open()) << s.name << " does not open";
            double at = 0;
            for (const double moment : s.moments) {
                // The moments count from the opening, so what has already passed is taken off:
                // 0.1, 0.4 and 0.9 mean waits of 0.1, 0.3 and 0.5 s. Time that an opening function
                // itself lets pass comes before zero.
                Settle(moment - at);
                at = moment;
                // Asked again at each moment, because a window may close by itself, and then the
                // pointer from before would describe something no longer there.
                engine::GameObject* window = s.window ? s.window() : nullptr;
                if (s.window) {
                    ASSERT_TRUE(window && window->activeInHierarchy()) << s.name << " shows no window";
                }
                // The lines are collected into one message, so a failure lists what is wrong at
                // this moment together and under the screen's name.
                std::ostringstream all;
                for (const std::string& p : Problems(window)) all << "\n  " << p;
                // The tamer's place is a matter of layout and is left to the runs whose language
                // is not switched, like the other checks of position. The check for the open
                // question below runs in both.
                if (s.tamerInView && !Rules().onlyWords)
                    for (const std::string& p : TamerProblems(DrawnNow())) all << "\n  " << p;
                if (s.modal)
                    for (const std::string& p : ModalProblems(window)) all << "\n  " << p;
                EXPECT_TRUE(all.str().empty()) << s.name << " at " << moment << " s:" << all.str();
            }
        }
    }

    Player* EnterAtPhoneSize(const std::string& nickname) {
        // Set before the service starts, so that the first screens are already laid out for the
        // phone, and again after entering, so that the size holds whatever happened on the way.
        engine::Screen::SetSize(kPhoneWidth, kPhoneHeight);
        StartService();
        Player* player = EnterPlay(nickname);
        if (!player) return nullptr;
        engine::Screen::SetSize(kPhoneWidth, kPhoneHeight);
        // The parts of the play screen that the entries reach without asking have to exist first.
        // The function gives null when they do not come in time, and the caller has to check for
        // that.
        if (!StepUntil([] {
                GameUIManager* ui = GameUIManager::Instance();
                return ui && PanelScreens::Of(*ui).bottom && PanelScreens::Of(*ui).bottom->menuTab &&
                       DungeonScreens::Get().summonDungeonPopup && UIChatting::instance();
            }))
            return nullptr;
        Settle(2);
        return player;
    }

    // Needs the interface to exist, which is certain once EnterAtPhoneSize has succeeded. Code
    // that may run earlier asks for the pointer instead, as CloseAll does.
    static GameUIManager& UI() { return *GameUIManager::Instance(); }
    // The mission tracker's first row, while the tracker shows one.
    static engine::Transform* TrackerFirstRow() {
        // The row is looked up at each call, since the tracker may rebuild its rows, and the
        // result is null while the tracker is folded or empty.
        UILeftMission* tracker =
            HudScreens::Of(UI()).leftWindow ? HudScreens::Of(UI()).leftWindow->leftMission.get() : nullptr;
        if (!tracker || !tracker->IsShow() || tracker->content->childCount() == 0) return nullptr;
        return tracker->content->GetChild(0);
    }
    // Lets an entry give its window without testing the part first: a missing one becomes a null
    // object, which CheckScreens reports as a screen without a window.
    static engine::GameObject* Of(const engine::Component* c) { return c ? c->gameObject() : nullptr; }
};

// The NPCs standing in the field, nearest to a point first.
std::vector<Npc*> NpcsNear(engine::Vector2 at) {
    // Collects the active NPCs of the scene and sorts them by their distance from the point. The
    // callers take the first one or two, so the ones moved about are those already close to the
    // tamer.
    std::vector<Npc*> npcs;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (Npc* npc : root->GetComponentsInChildren<Npc>(false)) npcs.push_back(npc);
    std::sort(npcs.begin(), npcs.end(), [at](Npc* a, Npc* b) {
        return engine::Vector2::Distance(at, engine::Vector2(a->transform()->position())) <
               engine::Vector2::Distance(at, engine::Vector2(b->transform()->position()));
    });
    return npcs;
}

// The field where names crowd: the tamer with its summons on top of it, beside the nearest NPCs, all speaking.
bool CrowdAroundTheTamer(Player& player) {
    // The tamer stays where it is and the others are brought to it. The answer is false without an
    // NPC or without a summon, as the place would not be crowded then and the entry would prove
    // nothing.
    const engine::Vector2 at(player.transform()->position());
    std::vector<Npc*> npcs = NpcsNear(at);
    if (npcs.empty()) return false;
    const engine::Vector2 offsets[] = {{0.6f, 0.1f}, {-0.7f, -0.2f}};
    // The bound of 2 matches the two offsets. One NPC goes to the right of the tamer and one to
    // the left, both less than a unit away, so that the names and bubbles have to make room for
    // one another.
    for (size_t i = 0; i < npcs.size() && i < 2; ++i) {
        npcs[i]->WarpPosition(at + offsets[i]);
        npcs[i]->ShowSpeechBubble(GameUtil::GetLocalizedText("UIConst_Dungeon_13"), false, 5);
    }
    int summons = 0;
    for (auto& summon : player.spawnSummons) {
        if (!summon) continue;
        // Each further summon stands 0.2 units to the right of the one before it. Empty places in
        // the list are passed over and leave no gap.
        summon->WarpPosition(at + engine::Vector2(0.2f * static_cast<float>(summons), -0.1f));
        ++summons;
    }
    player.ShowSpeechBubble(GameUtil::GetLocalizedText("UIConst_Common_1"), false, 5);
    return summons > 0;
}

// The nearest NPC brought to where its name lies right under a control or window of the screen, as the camera
// brings names under the tracker when the tamer walks to the edge of a field.
bool PutANameUnder(Player& player, engine::GameObject* thing) {
    const engine::Camera* camera = engine::Camera::main();
    std::vector<Npc*> npcs = NpcsNear(engine::Vector2(player.transform()->position()));
    // The control must be on display, since its centre is read from its present layout. The NPC
    // needs a name, as it is the name and not the NPC that is to be placed.
    if (!camera || npcs.empty() || !thing || !thing->activeInHierarchy() || !npcs.front()->nameOverlay) return false;
    auto* rect = thing->GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    const engine::Vector2 at = engine::ui::EventSystem::ScreenCenterOf(*rect);
    const engine::Vector3 world = camera->ScreenToWorldPoint({at.x, at.y, 0});
    Npc* npc = npcs.front();
    // How far the name stands from its actor. Taking this off the target brings the name to the
    // control's centre: with the name 1.2 units above the feet, the NPC is put 1.2 units below
    // that point.
    const engine::Vector3 lift = npc->nameOverlay->transform()->position() - npc->transform()->position();
    npc->WarpPosition(engine::Vector2(world.x - lift.x, world.y - lift.y));
    return true;
}

// The tamer's first summon brought to stand on a control of the screen (beside: just past its right edge), as a
// summon following the tamer walks under the chat strip or beside the tracker.
bool PutASummonOn(Player& player, engine::GameObject* thing, bool beside = false) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !thing || !thing->activeInHierarchy()) return false;
    auto* rect = thing->GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    // The third corner is used for the right edge. Six pixels beyond it the summon stands clear of
    // the control itself, but its name, which is centred on it, still reaches back over the
    // control.
    const auto corners = rect->GetWorldCorners();
    const engine::Vector2 at = engine::ui::EventSystem::ScreenCenterOf(*rect);
    const engine::Vector3 world = camera->ScreenToWorldPoint({beside ? corners[2].x + 6 : at.x, at.y, 0});
    for (auto& summon : player.spawnSummons) {
        // The first summon that has a name is taken and the rest stay where they are. Without one
        // the entry counts as not opened.
        if (!summon || !summon->nameOverlay) continue;
        summon->WarpPosition(engine::Vector2(world.x, world.y));
        return true;
    }
    return false;
}

// Runs the whole walk in a given language. The rules and the language are global, so both are set
// up and put back around each test.
class ScreenLayoutIn : public ScreenLayout {
protected:
    // Another player's tamer comes beside the tamer with two summons out, the tamer has its two out, and the nearest
    // NPCs stand among them: names of two tamers, four summons and two NPCs within 60 pixels.
    bool TwoTamersInACrowd(Player& player) {
        // Two different monsters are needed, as the other player's two summons and the tamer's own
        // are taken from the front of this list.
        const auto& monsters = ScriptableMonster::Instance().enableSummonMonsterInfos;
        if (monsters.size() < 2) return false;
        // Walked up to the NPCs (the screens before may leave the tamer at a field's far edge), and there long
        // enough for everyone near to count as near.
        const std::vector<Npc*> npcs = NpcsNear(engine::Vector2(player.transform()->position()));
        if (npcs.empty()) return false;
        // One unit below the nearest NPC, so the two do not stand on the same point. The time
        // after it gives the game frames in which to take note of the new neighbourhood.
        player.WarpPosition(engine::Vector2(npcs.front()->transform()->position()) + engine::Vector2(0, -1.0f));
        Settle(1.5);
        // Read after the wait and not before, since the tamer may not stand exactly where it was
        // put. The other tamer and its summons are placed relative to this point.
        const engine::Vector2 at(player.transform()->position());
        protocol::realtime::ChattSyncInfo state;
        state.CostumeIndex = 1;
        state.CostumeLevel = 1;
        state.PositionX = at.x + 0.5f;
        state.PositionY = at.y + 0.3f;
        // The other player is given the tamer's own stage and advance area, so it is described as
        // standing in the same field.
        state.LocationArea = StageManager::Instance().stageIndex;
        state.AdvanceArea = player.Advance;
        state.MonsterSlot1_IntKey = monsters[0]->intKey;
        state.MonsterSlot2_IntKey = monsters[1]->intKey;
        state.Damage = 120;
        state.Level = 9;
        state.Speed = 3.2f;
        StageManager::Instance().AddChatPlayer("Haneul", state);
        // The tamer's second summon, owned since long ago: no fanfare.
        for (int32_t slot = 0; slot < Player::attachSummonMaxCount; ++slot) {
            // A place that already has a summon is left alone, so the function can follow entries
            // that have attached one. An empty place gets the monster at the same position in the
            // list.
            if (player.GetSpawnSummonIntKey(slot) >= 0) continue;
            const MonsterInfo& info = *monsters[static_cast<size_t>(slot)];
            // The monster is entered as owned before it is attached and called out. A second
            // record for one the tamer has already would show it twice in the summon list.
            if (!player.FindSummonSlot(info.intKey)) {
                player.summons.push_back(SummonSlot(info));
                // The summon list draws its rows from the records: it is told of the new one as the game tells it.
                ObserverManager::Instance().Notify(SummonListMessage());
            }
            player.SetAttachSummonSlot(slot, info.intKey);
            player.SpawnSummon(slot, info);
        }
        Settle(1.5);
        // The other player is looked up after the wait, and the entry fails if it is not in the
        // field by then.
        const auto found = StageManager::Instance().chatPlayers.find("Haneul");
        if (found == StageManager::Instance().chatPlayers.end() || !found->second) return false;
        game::OtherPlayer& other = *found->second;
        // Put there again, as it may have moved during the wait. Its summons follow at -0.2 and
        // 0.1 units to the side.
        other.WarpPosition(at + engine::Vector2(0.5f, 0.3f));
        int summons = 0;
        for (auto& summon : other.spawnSummons) {
            if (!summon) continue;
            summon->WarpPosition(at + engine::Vector2(0.3f * static_cast<float>(summons) - 0.2f, 0.25f));
            ++summons;
        }
        other.ShowSpeechBubble(GameUtil::GetLocalizedText("UIConst_Common_1"), false, 5);
        // Exactly two summons of the other tamer must be out. The tamer's own crowd is arranged
        // last, so its names and bubbles come into a place that is already full.
        return summons == 2 && CrowdAroundTheTamer(player);
    }

protected:
    // The base class prepares the game first. The rules are then replaced as a whole, so that
    // nothing from a switched session, such as checking just the words, carries over.
    void SetUp() override {
        ScreenLayout::SetUp();
        Rules() = {};
        // The languages offered under their own names.
        Rules().anyLanguage = {"한국어", "English", "日本語"};
    }
    void TearDown() override {
        // Korean is put back because the language outlasts the test just as the rules do, and a
        // test after this one would otherwise start in English.
        engine::Localization::SetLanguage("ko", true);
        Rules() = {};
        ScreenLayout::TearDown();
    }
    // Every screen in the language; with `switchTo`, in the language the player switches to from the options once
    // in play.
    void CheckEveryScreenIn(const char* language, const std::string& nickname, const char* switchTo = nullptr);
    // As a player switches: the options, the language button, the language, the confirmation.
    bool SwitchLanguageFromTheOptions(const char* languageName);
};

// The walk in a session that starts in Korean and stays so. Positions, sizes and words are all
// checked, and each of these tests enters with a nickname of its own.
TEST_F(ScreenLayoutIn, ThePlayScreenItsWindowsAndTheNamesInTheFieldShowEveryTextWholeAndApartInKorean) {
    CheckEveryScreenIn("ko", "Layout1");
}

// The same walk in English. Its words have other lengths than the Korean ones, so cuts and
// overlaps can appear here that the Korean run does not have.
TEST_F(ScreenLayoutIn, ThePlayScreenItsWindowsAndTheNamesInTheFieldShowEveryTextWholeAndApartInEnglish) {
    CheckEveryScreenIn("en", "Layout2");
}

// Starts in Korean and switches in play, so what counts is whether texts built before the switch
// have been built anew. The positions are left to the two runs above.
TEST_F(ScreenLayoutIn, AfterSwitchingToEnglishInPlayEveryScreenAndNameShowsEnglishOnly) {
    CheckEveryScreenIn("ko", "Layout3", "English");
}

// The opposite direction. The last argument is the ending of the language button's name and not a
// language code, which is why it is written out as a word.
TEST_F(ScreenLayoutIn, AfterSwitchingToKoreanInPlayNoTextOfEnglishIsLeft) {
    CheckEveryScreenIn("en", "Layout4", "Korean");
}

// Takes the player's way through the real buttons, so the confirmation and what the game does
// after it are part of the test. It stops with false at the first button that cannot be tapped.
bool ScreenLayoutIn::SwitchLanguageFromTheOptions(const char* languageName) {
    StartupScreens::Of(UI()).optionPopup->Open();
    Settle(0.5);
    UIOption& options = *StartupScreens::Of(UI()).optionPopup;
    if (!Tap(ButtonIn(options.gameObject(), "btn_language")) || !options.languageSetting) return false;
    Settle(0.5);
    // The button's name is put together from a fixed beginning and the language, such as
    // btn_language_English. The waits between the taps let each window open before the next button
    // is looked for.
    if (!Tap(ButtonIn(options.languageSetting->gameObject(), (std::string("btn_language_") + languageName).c_str())))
        return false;
    Settle(0.5);
    if (!Tap(ButtonIn(HudScreens::Of(UI()).alarmPopup->gameObject(), "btn_confirm"))) return false;
    Settle(0.5);
    // The walk starts from the bare play screen, so the options and the question are closed before
    // returning.
    CloseAll();
    return true;
}

void ScreenLayoutIn::CheckEveryScreenIn(const char* language, const std::string& nickname, const char* switchTo) {
    // As a player who chose the language in the options and started again.
    ASSERT_TRUE(engine::Localization::SetLanguage(language, true));
    Player* player = EnterAtPhoneSize(nickname);
    ASSERT_TRUE(player);
    ASSERT_EQ(engine::Localization::CurrentLanguageCode(), language);
    // Texts have to exist in the old language before the switch; one built afterwards would be
    // right in any case and would prove nothing. So a chat line is written and two windows are
    // opened and closed first.
    if (switchTo) {
        // Texts built in the first language before the switch: the tracker, the names in the field, a line the
        // game wrote in the chat.
        ObserverManager::Instance().Notify(LocalSystemChatMessage(GameUtil::GetLocalizedText("UIConst_ChatTip_02"), [] {
            return GameUtil::GetLocalizedText("UIConst_ChatTip_02");
        }));
        // The race's and PvP's reward rows, built when their windows first open.
        DungeonScreens::Get().damageRaceDungeonPopup->Open();
        DungeonScreens::Get().damageRaceDungeonPopup->Close();
        DungeonScreens::Get().pvpDungeonPopup->Open();
        DungeonScreens::Get().pvpDungeonPopup->Close();
        Settle(1);
        ASSERT_TRUE(SwitchLanguageFromTheOptions(switchTo));
        // The button's word and the language code are different spellings of one language, so the
        // word is turned into its code before the two are compared.
        ASSERT_EQ(engine::Localization::CurrentLanguageCode(), engine::Localization::LanguageCodeOf(switchTo));
        // The old language must be noted before the variable is given the new one two lines below.
        // The rules use it to know which language must be gone.
        Rules().switchedFrom = language;
        Rules().onlyWords = true;
        language = engine::Localization::CurrentLanguageCode() == "ko" ? "ko" : "en";
    }
    player->AddGold(4321, false);
    player->AddEnchantStone(50, false);
    FillTheService(*player);
    // A failed ASSERT inside the call ends just that function. Without this question the walk
    // would go on with a service that is half filled.
    if (HasFatalFailure()) return;
    const ItemInfo* gold = ScriptableContents::GetContentInfo(ScriptableContents::GoldIndex);
    const ItemInfo* gem = ScriptableContents::GetContentInfo(ScriptableContents::GemIndex);
    ASSERT_TRUE(gold && gem);

    // The list is only built here; the functions in it run later, inside CheckScreens. They
    // therefore capture pointers and loop values by copy. The screens share one session, so what
    // one entry does, such as giving gems or taking a mission, is still so for the entries after
    // it, and their order matters.
    std::vector<Screen> screens;
    // Nothing is opened here. The check covers the bare play screen, and with no window given the
    // checks for taps and buttons are left out.
    screens.push_back({"the play screen", [] { return true; }, nullptr});
    screens.push_back({"the chat strip with the longest line it shows",
                       [] {
                           UIChatting* chat = UIChatting::instance().get();
                           if (!chat || !chat->simpleChatting) return false;
                           ChatEntry entry;
                           // A player's words, typed in the language the game shows.
                           const bool korean = engine::Localization::CurrentLanguageCode() == "ko";
                           // Name and line are given in the language on display, because the
                           // language rule would otherwise report what this entry itself wrote.
                           entry.senderName = korean ? "시스템관리자다" : "SystemAdminIs";
                           entry.payload.Msg =
                               korean
                                   ? "기기를 변경하시거나, 게임을 재설치 하실 때에는 꼭 계정을 저장해 주세요"
                                   : "When you change your device or reinstall the game, be sure to save your account";
                           chat->simpleChatting->AddChat(entry.senderName, entry);
                           return true;
                       },
                       nullptr});
    // Looked at from the first frames on, as the names must not lie over one another even before
    // they have settled, and again later when they have.
    screens.push_back({"the tamer, its summons and two NPCs on one spot, all speaking",
                       [player] { return CrowdAroundTheTamer(*player); },
                       nullptr,
                       {0.05, 0.3, 0.8, 1.5, 2.5}});
    screens.push_back({"the tamer walking through a crowd",
                       [player] {
                           if (!CrowdAroundTheTamer(*player)) return false;
                           // As a tap on the ground beside the crowd sends the tamer.
                           const engine::Vector3 from = player->transform()->position();
                           if (!player->agent) return false;
                           // Six units to the right, away from the crowd. The eight moments follow
                           // the walk, in which the tamer's name passes the others and must find a
                           // new place again and again.
                           player->agent->SetDestination(engine::Vector2(from.x + 6, from.y));
                           return true;
                       },
                       nullptr,
                       {0.2, 0.5, 0.8, 1.1, 1.4, 1.7, 2.0, 2.5}});
    screens.push_back({"an NPC's name under the mission tracker's first row",
                       [player] {
                           engine::Transform* row = TrackerFirstRow();
                           // Looked at after 0.1 s, while the NPC still stands about where it was
                           // put. The name must by then have moved clear of the tracker or be out
                           // of sight.
                           return row && PutANameUnder(*player, row->gameObject());
                       },
                       nullptr,
                       {0.1}});
    screens.push_back({"an NPC's name under the map-name bar",
                       [player] {
                           if (!DungeonScreens::Get().stageStatus || !DungeonScreens::Get().stageStatus->txt_StageName)
                               return false;
                           return PutANameUnder(*player,
                                                DungeonScreens::Get().stageStatus->txt_StageName->gameObject());
                       },
                       nullptr,
                       {0.1}});
    screens.push_back({"an NPC's name under the items button",
                       [player] {
                           UIPlayerController* controls = HudScreens::Of(UI()).playerController.get();
                           // The first slot's settings button is taken as the control. Its absence
                           // makes the entry fail instead of passing with nothing placed.
                           if (!controls || controls->slots.empty() || !controls->slots.front().btn_itemSlotSetting)
                               return false;
                           return PutANameUnder(*player, controls->slots.front().btn_itemSlotSetting->gameObject());
                       },
                       nullptr,
                       {0.1}});
    screens.push_back({"an NPC's name under the options window",
                       [player] {
                           // The window is opened first, since PutANameUnder refuses a control
                           // that is not on display. A name beneath the window may show through
                           // nowhere that the window has text.
                           StartupScreens::Of(UI()).optionPopup->Open();
                           return PutANameUnder(*player, Of(StartupScreens::Of(UI()).optionPopup.get()));
                       },
                       [] { return Of(StartupScreens::Of(UI()).optionPopup.get()); },
                       {0.4}});
    for (const BottomTabType tab : {BottomTabType::stat, BottomTabType::equip, BottomTabType::skill,
                                    BottomTabType::dungeon, BottomTabType::shop}) {
        // The tab is captured by copy, as the loop is long over when the function runs. The title
        // is made from the tab's own term, which tells the failing tab in the report.
        screens.push_back(
            {std::string("the bottom panel, tab ") + BottomTabNameTerm(tab),
             [tab] {
                 // The tab is opened by a tap on its button, so this also proves that nothing lies
                 // over the button.
                 return Tap(PanelScreens::Of(UI()).bottom->menuTab->tabButtons[static_cast<size_t>(tab)]->gameObject());
             },
             [] { return PanelScreens::Of(UI()).bottom->panel.get(); }});
    }
    screens.push_back({"the top menu unfolded",
                       [] {
                           // The menu is both the thing opened and the window checked, so a tap on
                           // its parts must not go through to the field.
                           StartupScreens::Of(UI()).topMenu->OpenMenu();
                           return true;
                       },
                       [] { return Of(StartupScreens::Of(UI()).topMenu.get()); }});
    screens.push_back({"the options",
                       [] {
                           StartupScreens::Of(UI()).optionPopup->Open();
                           return true;
                       },
                       [] { return Of(StartupScreens::Of(UI()).optionPopup.get()); }});
    screens.push_back({"the shop",
                       [] {
                           ShopScreens::Get().shopPopup->Open();
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().shopPopup.get()); }});
    screens.push_back({"the summon dungeon",
                       [] {
                           // The shop and the windows after it are opened by their own function
                           // and looked at after the usual 1.5 s. The ones below that differ in
                           // nothing else follow the same pattern.
                           DungeonScreens::Get().summonDungeonPopup->Open(0);
                           return true;
                       },
                       [] { return Of(DungeonScreens::Get().summonDungeonPopup.get()); }});
    screens.push_back({"the field dungeons",
                       [] {
                           DungeonScreens::Get().fieldDungeonPopup->Open();
                           return true;
                       },
                       [] { return Of(DungeonScreens::Get().fieldDungeonPopup.get()); }});
    screens.push_back({"the damage race",
                       [] {
                           DungeonScreens::Get().damageRaceDungeonPopup->Open();
                           return true;
                       },
                       [] { return Of(DungeonScreens::Get().damageRaceDungeonPopup.get()); }});
    screens.push_back({"the PvP entry",
                       [] {
                           DungeonScreens::Get().pvpDungeonPopup->Open();
                           return true;
                       },
                       [] { return Of(DungeonScreens::Get().pvpDungeonPopup.get()); }});
    screens.push_back({"the crafting",
                       [] {
                           CraftingScreens::Get().craftPopup->Open();
                           return true;
                       },
                       [] { return Of(CraftingScreens::Get().craftPopup.get()); }});
    screens.push_back({"the monster mixing",
                       [] {
                           CraftingScreens::Get().mixMonsterPopup->Open();
                           return true;
                       },
                       [] { return Of(CraftingScreens::Get().mixMonsterPopup.get()); }});
    screens.push_back({"the item settings",
                       [] {
                           CraftingScreens::Get().itemSettingPopup->Open();
                           return true;
                       },
                       [] { return Of(CraftingScreens::Get().itemSettingPopup.get()); }});
    screens.push_back({"the weapon popup",
                       [] {
                           // The weapon and the armour popup are one object opened for different
                           // kinds of equipment. Both are checked, as the names and values shown
                           // differ in length.
                           PanelScreens::Of(UI()).equipPopup->Open(EquipType::weapon, 0);
                           return true;
                       },
                       [] { return Of(PanelScreens::Of(UI()).equipPopup.get()); }});
    screens.push_back({"the armour popup",
                       [] {
                           PanelScreens::Of(UI()).equipPopup->Open(EquipType::armor, 0);
                           return true;
                       },
                       [] { return Of(PanelScreens::Of(UI()).equipPopup.get()); }});
    screens.push_back({"the summon popup",
                       [player] {
                           std::vector<const MonsterInfo*> list;
                           // The popup takes a list of its own to page through, so the monsters
                           // are copied into one. An empty table makes the entry fail before its
                           // first element is read.
                           for (const auto& m : ScriptableMonster::Instance().enableSummonMonsterInfos)
                               list.push_back(m);
                           if (list.empty()) return false;
                           PanelScreens::Of(UI()).summonPopup->Open(list.front()->intKey, list);
                           return player != nullptr;
                       },
                       [] { return Of(PanelScreens::Of(UI()).summonPopup.get()); }});
    screens.push_back({"the monster card",
                       [] {
                           const auto& list = ScriptableMonster::Instance().enableSummonMonsterInfos;
                           if (list.empty()) return false;
                           PanelScreens::Of(UI()).cardDetailPopup->Open(list.front(), false);
                           return true;
                       },
                       [] { return Of(PanelScreens::Of(UI()).cardDetailPopup.get()); }});
    screens.push_back({"the content item detail",
                       [gold] {
                           // The amount is handed to the popup alone and the tamer's own gold is
                           // not changed by it.
                           PanelScreens::Of(UI()).contentItemDetailPopup->Open(gold, 5000);
                           return true;
                       },
                       [] { return Of(PanelScreens::Of(UI()).contentItemDetailPopup.get()); }});
    screens.push_back({"the monster get fanfare",
                       [] {
                           const auto& list = ScriptableMonster::Instance().enableSummonMonsterInfos;
                           if (list.empty()) return false;
                           CraftingScreens::Get().monsterGetPopup->Open(*list.front());
                           return true;
                       },
                       // An announcement that needs no input, as the reward notices below: not a window.
                       nullptr});
    screens.push_back({"the reward popup",
                       [gold, gem] {
                           // The rewards are first collected and then shown with one call, so both
                           // stand in the same notice. Nothing is credited to the tamer here; the
                           // entry is about how the notice looks.
                           ShopScreens::Get().commonRewardPopup->AddCommonRewardInfo(gold, 120);
                           ShopScreens::Get().commonRewardPopup->AddCommonRewardInfo(gem, 40);
                           ShopScreens::Get().commonRewardPopup->ShowRewardInfos();
                           return true;
                       },
                       nullptr});
    screens.push_back({"the level-up popup",
                       [player] {
                           // The next level is just announced. The tamer's level stays as it is,
                           // so the later entries are not affected.
                           ShopScreens::Get().commonRewardPopup->AddLevelUpInfo(player->level + 1, 1);
                           ShopScreens::Get().commonRewardPopup->ShowRewardInfos();
                           return true;
                       },
                       nullptr});
    screens.push_back({"the mission success banner",
                       [] {
                           // The banner is checked once whole and then at steps of 0.1 s while it
                           // fades, since a half-faded banner lets the tracker beneath it show.
                           MissionScreens::Get().missionSuccessPopup->Open(
                               GameUtil::GetLocalizedText("UIConst_Dungeon_13"));
                           return true;
                       },
                       nullptr,
                       // Whole, and as it fades out over the tracker.
                       {1.5, 2.05, 2.15, 2.25, 2.35, 2.45}});
    // A mission handed in while a guide has a window open: the banner passes under it, the window's title and close
    // button stay in view.
    screens.push_back({"the mission banner as a guide shows a costume's information",
                       [] {
                           // The costume window comes first and the banner second. The later one
                           // must still be drawn beneath, and with the window given NoticeProblems
                           // reports any part of the banner that lies over it.
                           PanelScreens::Of(UI()).costumePopup->Open(0);
                           MissionScreens::Get().missionSuccessPopup->Open(
                               ScriptableMissionItem::Instance().Find(23)->GetName());
                           return true;
                       },
                       [] { return Of(PanelScreens::Of(UI()).costumePopup.get()); },
                       {0.1, 0.6, 1.2, 1.8}});
    screens.push_back({"the mission banner as a guide shows a food's information",
                       [] {
                           UIItemSettingPopup* settings = CraftingScreens::Get().itemSettingPopup.get();
                           settings->Open();
                           settings->OnClickTab(0);
                           // The way leads from the item settings through the first tab to the
                           // detail button of the first food. The closing question whether the
                           // detail popup shows makes sure that the banner is checked against that
                           // popup.
                           engine::ui::Button* detail = settings->GetFoodFirstItemDetailButton();
                           if (!detail || !Tap(detail->gameObject())) return false;
                           MissionScreens::Get().missionSuccessPopup->Open(
                               ScriptableMissionItem::Instance().Find(20)->GetName());
                           return CraftingScreens::Get().skillItemDetailPopup->IsShow();
                       },
                       [] { return Of(CraftingScreens::Get().skillItemDetailPopup.get()); },
                       {0.1, 0.6, 1.2, 1.8}});
    // The elder's first talk handed in: its banner, its reward, the level it brings and the next mission's
    // acceptance message, all at once.
    screens.push_back({"the first talk handed in with its level and the next mission accepted",
                       [gold, player] {
                           MissionScreens::Get().missionSuccessPopup->Open(
                               ScriptableMissionItem::Instance().Find(1)->GetName());
                           // The two rewards share one notice, and the acceptance message comes by
                           // another way. The close moments follow how these notices rise past one
                           // another.
                           ShopScreens::Get().commonRewardPopup->AddCommonRewardInfo(gold, 50);
                           ShopScreens::Get().commonRewardPopup->AddLevelUpInfo(player->level + 1, 1);
                           ShopScreens::Get().commonRewardPopup->ShowRewardInfos();
                           UISystemMessage::Instance()->CreateMessagePopup(
                               engine::Format(GameUtil::GetLocalizedText("UIConst_AcceptMission"),
                                              ScriptableMissionItem::Instance().Find(2)->GetName()),
                               engine::Color::white());
                           return true;
                       },
                       nullptr,
                       {0.1, 0.4, 0.7, 1.0, 1.3, 1.6, 1.9, 2.2}});
    // The guide's instruction line over the play, after the bottom panel it pointed into has closed, and while
    // the panel is open with the chat strip raised over it.
    screens.push_back({"the guide's instruction line after the bottom panel closes",
                       [this] {
                           // The line is shown before the panel is opened and stays when the panel
                           // closes again. The wait of 0.3 s between the two lies within the
                           // opening and is not counted in the moments.
                           UIGuideMessage* hint = GuideScreens::Get().guideManager->guideMessage.get();
                           hint->ShowMessage(GameUtil::GetLocalizedText("UIGuidQuest_06_02"));
                           if (!Tap(PanelScreens::Of(UI()).bottom->menuTab->tabButtons[0]->gameObject())) return false;
                           Settle(0.3);
                           PanelScreens::Of(UI()).bottom->Close();
                           return true;
                       },
                       nullptr,
                       {0.1, 0.5}});
    screens.push_back({"the guide's instruction line over the open bottom panel",
                       [] {
                           // Here the panel stays open. GuideHintProblems looks for the chat strip
                           // wherever it stands, so the same check serves for the raised strip.
                           UIGuideMessage* hint = GuideScreens::Get().guideManager->guideMessage.get();
                           hint->ShowMessage(GameUtil::GetLocalizedText("UIGuidQuest_06_03"));
                           return Tap(PanelScreens::Of(UI()).bottom->menuTab->tabButtons[0]->gameObject());
                       },
                       nullptr,
                       {0.1, 0.5}});
    // A mission handed in: its banner, its reward and the next mission's acceptance message come together.
    screens.push_back({"a mission handed in and the next accepted",
                       [gold] {
                           // The three notices come from three different parts of the game and do
                           // not go through one common call. That they keep clear of one another
                           // can therefore be seen only when they are shown together.
                           MissionScreens::Get().missionSuccessPopup->Open(
                               GameUtil::GetLocalizedText("UIConst_Dungeon_13"));
                           ShopScreens::Get().commonRewardPopup->AddCommonRewardInfo(gold, 50);
                           ShopScreens::Get().commonRewardPopup->ShowRewardInfos();
                           UISystemMessage::Instance()->CreateMessagePopup(
                               engine::Format(GameUtil::GetLocalizedText("UIConst_AcceptMission"),
                                              GameUtil::GetLocalizedText("UIConst_Dungeon_13")),
                               engine::Color::white());
                           return true;
                       },
                       nullptr,
                       {0.1, 0.4, 0.7, 1.0, 1.3, 1.6, 1.9}});
    // Two sub missions taken at once: their acceptance messages read one above the other.
    screens.push_back({"two missions accepted at once",
                       [] {
                           // Both messages are made in the same frame. From 0.1 s on they must
                           // stand apart, because a message past its growth may not lie over
                           // another one's words.
                           for (const int32_t key : {201, 205}) {
                               const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(key);
                               if (!item) return false;
                               UISystemMessage::Instance()->CreateMessagePopup(
                                   engine::Format(GameUtil::GetLocalizedText("UIConst_AcceptMission"), item->GetName()),
                                   engine::Color::white());
                           }
                           return true;
                       },
                       nullptr,
                       {0.1, 0.2, 0.3, 0.5, 0.8, 1.2, 1.6}});
    // A relic earned by the mission handed in: its fanfare, the banner and the reward come together, and the
    // fanfare is watched whole as it plays.
    screens.push_back({"a relic earned with the mission's banner and reward",
                       [gold] {
                           const MissionRelicInfo* relic = ScriptableMissionRelic::Instance().GetRelicInfo(0, 0);
                           if (!relic) return false;
                           // The relic is opened in the same popup as a new monster, and so the
                           // fanfare rules in NoticeProblems apply to it as well. They find the
                           // popup themselves and need no window here.
                           CraftingScreens::Get().monsterGetPopup->Open(*relic);
                           MissionScreens::Get().missionSuccessPopup->Open(
                               GameUtil::GetLocalizedText("UIConst_Dungeon_13"));
                           ShopScreens::Get().commonRewardPopup->AddCommonRewardInfo(gold, 50);
                           ShopScreens::Get().commonRewardPopup->ShowRewardInfos();
                           return true;
                       },
                       nullptr,
                       // From when its opening line has flashed.
                       {0.6, 0.9, 1.2, 1.6, 2.0, 2.4}});
    // A relic earned as a mission is handed in from the mission window: its fanfare plays over the window.
    screens.push_back({"a relic earned with the mission window open",
                       [] {
                           const MissionRelicInfo* relic = ScriptableMissionRelic::Instance().GetRelicInfo(0, 0);
                           if (!relic) return false;
                           // The mission window is open beneath but is not given as the window.
                           // The fanfare may lie over it; what is checked is that nothing covers
                           // the fanfare.
                           MissionScreens::Get().missionPopup->Open(0);
                           CraftingScreens::Get().monsterGetPopup->Open(*relic);
                           return true;
                       },
                       nullptr,
                       {0.6, 1.2, 2.0, 2.4}});
    // A reward handed out while a window is open stays over it: an achievement's in the mission window, a craft's
    // in the crafting window.
    screens.push_back({"an achievement's reward over the mission window",
                       [gem] {
                           // The window is given here, so the reward may cover neither its texts
                           // nor its working buttons at the three moments.
                           MissionScreens::Get().missionPopup->Open(0);
                           MissionScreens::Get().missionPopup->OnClickTab(
                               static_cast<int>(UIMissionPopup::MissionTab::quest));
                           ShopScreens::Get().commonRewardPopup->AddCommonRewardInfo(gem, 500);
                           ShopScreens::Get().commonRewardPopup->ShowRewardInfos();
                           return true;
                       },
                       [] { return MissionScreens::Get().missionPopup->panel.get(); },
                       {0.3, 1.0, 1.8}});
    screens.push_back({"a craft's reward over the crafting window",
                       [gold] {
                           // The same rule for another window, whose texts and buttons stand in
                           // other places. A place for the notice that suits the mission window
                           // need not suit this one.
                           CraftingScreens::Get().craftPopup->Open();
                           ShopScreens::Get().commonRewardPopup->AddCommonRewardInfo(gold, 500);
                           ShopScreens::Get().commonRewardPopup->ShowRewardInfos();
                           return true;
                       },
                       [] { return Of(CraftingScreens::Get().craftPopup.get()); },
                       {0.3, 1.0, 1.8}});
    screens.push_back({"a lost summon dungeon floor",
                       [] {
                           const ScriptableDungeonSummon* table = ScriptableDungeonSummon::Instance();
                           if (!table) return false;
                           // The result is opened directly for a lost first entry of the table,
                           // without playing the floor. The text comes from the game's own
                           // function, so it has its real length.
                           DungeonScreens::Get().dungeonResultPopup->Open(
                               *table, nullptr, ScriptableDungeonSummon::GetResultText(0, false));
                           return true;
                       },
                       [] { return DungeonScreens::Get().dungeonResultPopup->panel.get(); }});
    for (const int32_t tab : {0, 1}) {
        // The same popup on its two pages. The tab number is captured by copy and also chooses the
        // title.
        screens.push_back({tab == 0 ? "the party popup, players nearby" : "the party popup, the party",
                           [tab] {
                               if (!PanelScreens::Of(UI()).partyPopup) return false;
                               PanelScreens::Of(UI()).partyPopup->Open();
                               PanelScreens::Of(UI()).partyPopup->OnClickTab(tab);
                               return true;
                           },
                           [] { return PanelScreens::Of(UI()).partyPopup->panel.get(); }});
    }
    screens.push_back({"the confirmation popup",
                       [] {
                           // The answer does nothing, as just the question is looked at. The
                           // moments are written out because the modal mark stands after them in
                           // the entry.
                           HudScreens::Of(UI()).alarmPopup->Open(GameUtil::GetLocalizedText("UIConst_TopMenu_13"), true,
                                                                 [] {});
                           return true;
                       },
                       [] { return HudScreens::Of(UI()).alarmPopup->panel.get(); },
                       {1.5},
                       true});
    screens.push_back({"the exit popup",
                       [] {
                           UIGameExitPopup* exit = UIGameExitPopup::Instance().get();
                           if (!exit || !exit->Panel) return false;
                           // The panel is switched on directly, which shows the question without
                           // going through the steps that lead to it. CloseAll cancels it before
                           // the next screen.
                           exit->Panel->SetActive(true);
                           return true;
                       },
                       [] { return UIGameExitPopup::Instance()->Panel.get(); },
                       {1.5},
                       true});
    screens.push_back({"the mailbox with a post",
                       [] {
                           if (!UIPost::instance()) return false;
                           // Shows the post sent in FillTheService. It must come before the entry
                           // that receives it, or the list would be empty here.
                           UIPost::instance()->OpenPanel();
                           return true;
                       },
                       [] { return Of(UIPost::instance().get()); }});
    screens.push_back({"the guild window on the tamer's guild, its members listed",
                       [] {
                           UIServerGuild* guild = UIServerGuild::instance().get();
                           if (!guild) return false;
                           guild->GuildPanelOpen();
                           guild->MyGuildOpen();
                           // Three are the founder, the other account and the tamer. Fewer rows
                           // would mean that the window opened before its data were there, and an
                           // empty list cannot show an overlap.
                           return guild->memberInfoScroll.items().size() == 3;
                       },
                       [] { return Of(UIServerGuild::instance().get()); }});
    // The top menu's refusals tell over it, unfolded: Home for a tamer too new to leave, and the gems a guild
    // costs, asked from the guild window the menu opened.
    screens.push_back({"the top menu unfolded telling why Home is refused",
                       [this] {
                           // Home brings up a question first, and it is the confirmation that
                           // brings the refusal. The wait lets the question open before its button
                           // is tapped.
                           if (!OpenMenuAndTap("btn_home")) return false;
                           Settle(0.3);
                           return Tap(ButtonIn(HudScreens::Of(UI()).alarmPopup->gameObject(), "btn_confirm"));
                       },
                       [] { return Of(StartupScreens::Of(UI()).topMenu.get()); },
                       {0.1, 0.4, 0.9, 1.4, 1.9}});
    // Home refused with the guild window open under the unfolded menu: the refusal reads over the window.
    screens.push_back({"the guild window telling why Home is refused",
                       [this] {
                           // The guild window stays open under the menu while Home is asked. It is
                           // given as the window, so the refusal must keep off the guild's texts
                           // and buttons as well as off the menu's.
                           if (!OpenMenuAndTap("btn_guild")) return false;
                           Settle(0.3);
                           if (!Tap(ButtonIn(Of(StartupScreens::Of(UI()).topMenu.get()), "btn_home"))) return false;
                           Settle(0.3);
                           return Tap(ButtonIn(HudScreens::Of(UI()).alarmPopup->gameObject(), "btn_confirm"));
                       },
                       [] { return Of(UIServerGuild::instance().get()); },
                       {0.1, 0.4, 0.9, 1.4, 1.9}});
    // Home asked again while the refusal of the first answer still rises: the question stands alone.
    screens.push_back({"Home asked again just after its refusal",
                       [this] {
                           if (!OpenMenuAndTap("btn_home")) return false;
                           Settle(0.3);
                           if (!Tap(ButtonIn(HudScreens::Of(UI()).alarmPopup->gameObject(), "btn_confirm")))
                               return false;
                           // Short enough for the refusal to be still on its way when the question
                           // comes up again. QuestionProblems then demands that the message is
                           // gone, and the modal mark that nothing beside the question takes a
                           // tap.
                           Settle(0.4);
                           return Tap(ButtonIn(Of(StartupScreens::Of(UI()).topMenu.get()), "btn_home"));
                       },
                       [] { return HudScreens::Of(UI()).alarmPopup->panel.get(); },
                       {0.1, 0.5},
                       true});
    screens.push_back({"the guild's creation telling the gems short, the top menu unfolded",
                       [this] {
                           if (!OpenMenuAndTap("btn_guild")) return false;
                           UIServerGuild* guild = UIServerGuild::instance().get();
                           if (!guild || !guild->CreatePanel || !guild->GuildCreateInput) return false;
                           // The creation panel is switched on directly, because the tamer is in a
                           // guild already. The entry that gives the tamer 100 gems comes later in
                           // the list, so the refusal for want of gems is what the button brings
                           // here.
                           guild->CreatePanel->SetActive(true);
                           guild->GuildCreateInput->SetText("Foxes");
                           return Tap(ButtonIn(guild->CreatePanel.get(), "CreateConfirmButton"));
                       },
                       [] { return UIServerGuild::instance()->CreatePanel.get(); },
                       {0.1, 0.4, 0.9, 1.4, 1.9}});
    screens.push_back({"the ranking with the players' scores",
                       [] {
                           if (!UIRankingPopup::instance()) return false;
                           // Shows the three scores entered in FillTheService, the tamer's among
                           // them.
                           UIRankingPopup::instance()->OpenStageRanking();
                           return true;
                       },
                       [] { return Of(UIRankingPopup::instance().get()); }});
    screens.push_back({"another player's profile",
                       [this] {
                           // The profile is read from the service with the key of the kept
                           // account. The entries of the status must not be empty, or the popup
                           // would pass the check with blank rows.
                           UIUserInfoPopup::Open("Haneul", 0, friendKey_);
                           UIUserInfoPopup* info = UIUserInfoPopup::instance().get();
                           return info && info->Panel && info->Panel->activeInHierarchy() &&
                                  !info->statusEntries.empty();
                       },
                       [] { return UIUserInfoPopup::instance()->Panel.get(); }});
    screens.push_back({"the tamer's own profile",
                       [player] {
                           // The tamer's own profile is asked for by nickname with an empty key.
                           // It opens the same popup, so the same proof of filled rows applies.
                           UIUserInfoPopup::Open(Link()->MyNickName, 0, "");
                           UIUserInfoPopup* info = UIUserInfoPopup::instance().get();
                           return player && info && info->Panel && info->Panel->activeInHierarchy() &&
                                  !info->statusEntries.empty();
                       },
                       [] { return UIUserInfoPopup::instance()->Panel.get(); }});
    screens.push_back({"the account-save warning",
                       [] {
                           UIAccountSaveWarningPopup* warning = StartupScreens::Of(UI()).accountSaveWarningPopup.get();
                           if (!warning || !warning->Panel) return false;
                           // Switched on directly, like the exit popup. CloseAll presses the
                           // warning's buttons to put it away again.
                           warning->Panel->SetActive(true);
                           return true;
                       },
                       [] { return StartupScreens::Of(UI()).accountSaveWarningPopup->Panel.get(); }});
    screens.push_back({"the account-save warning asking whether to leave",
                       [] {
                           UIAccountSaveWarningPopup* warning = StartupScreens::Of(UI()).accountSaveWarningPopup.get();
                           if (!warning || !warning->Panel) return false;
                           warning->Panel->SetActive(true);
                           // The tap on the warning's cancel button leads to a second panel, and
                           // that one is given as the window. As it is a question, the warning
                           // beneath it may no longer take a tap.
                           return Tap(warning->Panel->transform()->Find("CancelButton")->gameObject());
                       },
                       [] { return StartupScreens::Of(UI()).accountSaveWarningPopup->ClosePanel.get(); },
                       {1.5},
                       true});
    screens.push_back({"the chat window",
                       [] {
                           UIChatting* chat = UIChatting::instance().get();
                           if (!chat || !chat->detailChatting) return false;
                           // Opens the full window in place of the strip. CloseAll closes its
                           // panel by itself.
                           chat->detailChatting->OpenPanel();
                           return true;
                       },
                       [] { return Of(UIChatting::instance()->detailChatting.get()); }});
    screens.push_back({"the daily reward",
                       [] {
                           // Opened but not claimed. The claim has an entry of its own further on,
                           // which needs the reward to be still waiting.
                           ShopScreens::Get().dailyReward->Open();
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().dailyReward.get()); }});
    screens.push_back({"the season pass, level pass",
                       [] {
                           ShopScreens::Get().seasonPass->OpenPanel();
                           // Panel first, then page: the window is the same for both passes, and
                           // each page is checked after its own button's function has run.
                           ShopScreens::Get().seasonPass->TabButtonStagePass();
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().seasonPass.get()); }});
    screens.push_back({"the season pass, daily pass",
                       [] {
                           ShopScreens::Get().seasonPass->OpenPanel();
                           ShopScreens::Get().seasonPass->TabButtonDailyPass();
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().seasonPass.get()); }});
    screens.push_back({"the offline reward",
                       [] {
                           ShopScreens::Get().offlineRewardPopup->Open(480, 72000, 48);
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().offlineRewardPopup.get()); }});
    screens.push_back({"the save reward",
                       [] {
                           ShopScreens::Get().backEndSaveReward->RewardPanelOpen();
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().backEndSaveReward.get()); }});
    screens.push_back({"the package restore",
                       [] {
                           ShopScreens::Get().restorePackagePopup->Open();
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().restorePackagePopup.get()); }});
    screens.push_back({"system messages over a window",
                       [] {
                           StartupScreens::Of(UI()).optionPopup->Open();
                           // The message comes after the window and must lie over it, but may
                           // cover neither a text nor a working button of the options.
                           UISystemMessage::Instance()->CreateMessagePopup(
                               GameUtil::GetLocalizedText("UIConst_Common_1"), engine::Color::white());
                           return true;
                       },
                       [] { return Of(StartupScreens::Of(UI()).optionPopup.get()); },
                       // As it grows, while it shows whole, and as it fades.
                       {0.1, 0.4, 0.9, 1.4}});
    screens.push_back({"pick-up notices over the shop",
                       [gold] {
                           ShopScreens::Get().shopPopup->Open();
                           // Three notices with the amounts 10, 11 and 12, so they stay three
                           // different lines. They come in one frame, which is the tightest case
                           // for stacking them.
                           for (int i = 0; i < 3; ++i)
                               PropScreens::Of(UI()).itemPickupAlarm->PickupItem(PickupKind::Contents, gold->intKey,
                                                                                 gold->GetName(), {}, 10 + i);
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().shopPopup.get()); },
                       {0.3, 1.5}});
    screens.push_back({"a message of the shop over the shop",
                       [] {
                           ShopScreens::Get().shopPopup->Open();
                           // The same message over a window whose texts and prices stand closer
                           // together than those of the options.
                           UISystemMessage::Instance()->CreateMessagePopup(
                               GameUtil::GetLocalizedText("UIConst_Common_1"), engine::Color::white());
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().shopPopup.get()); },
                       {0.1, 0.4, 0.9, 1.4}});
    screens.push_back({"the damage race telling its level requirement",
                       [player] {
                           DungeonScreens::Get().damageRaceDungeonPopup->Open();
                           // Below the race's level, as a new tamer stands.
                           const int32_t level = player->level;
                           player->level = 1;
                           // The level is lowered for just this call and put back in the next
                           // line. Were it left at 1, the later entries that depend on the level
                           // would show something else. The popup must still be open afterwards,
                           // as a refusal does not leave it.
                           DungeonScreens::Get().damageRaceDungeonPopup->OnClickEnter();
                           player->level = level;
                           return DungeonScreens::Get().damageRaceDungeonPopup->isShow;
                       },
                       [] { return Of(DungeonScreens::Get().damageRaceDungeonPopup.get()); },
                       {0.1, 0.4, 0.9, 1.4}});
    screens.push_back({"the daily reward just claimed",
                       [] {
                           ShopScreens::Get().dailyReward->Open();
                           // Taps the button in the window itself, so the notice and the changed
                           // button come as they do for a player. This uses up the reward, so the
                           // entry that shows it unclaimed stands before.
                           return Tap(ButtonIn(ShopScreens::Get().dailyReward->panel.get(), "btn_receive"));
                       },
                       [] { return Of(ShopScreens::Get().dailyReward.get()); },
                       {0.1, 0.4, 0.9, 1.4}});
    screens.push_back({"the mailbox with a post just received",
                       [] {
                           UIPost* post = UIPost::instance().get();
                           if (!post) return false;
                           post->OpenPanel();
                           // Takes the first row that has a button for receiving. When there is
                           // none, the entry fails, so an empty mailbox does not pass unnoticed.
                           for (auto* slot : post->content->gameObject()->GetComponentsInChildren<UIPostSlot>(false))
                               if (slot->RecvButton) return Tap(slot->RecvButton->gameObject());
                           return false;
                       },
                       [] { return Of(UIPost::instance().get()); },
                       {0.1, 0.4, 0.9, 1.4}});
    // At the field's edges the camera stops at the map's border: the tamer walked there still shows clear.
    struct Edge {
        const char* name;
        // 0 is the left or lower border and 1 the right or upper one, so north-west is 0 and 1.
        float fx, fy;  // where in the map, as shares of its bounds
    };
    for (const Edge& edge : {Edge{"north", 0.5f, 1.0f}, Edge{"west", 0.0f, 0.5f}, Edge{"north-west", 0.0f, 1.0f},
                             Edge{"north-east", 1.0f, 1.0f}, Edge{"south", 0.5f, 0.0f}}) {
        screens.push_back({std::string("the tamer at the field's ") + edge.name + " edge",
                           [player, edge] {
                               const MapInfo* map = MapCustomColliderController::Instance().currentFieldMapInfo;
                               if (!map || !map->mapEvent) return false;
                               // The point is worked out from the bounds and then pulled in by
                               // half a unit. In a map from -10 to 10 a share of 0 gives -10,
                               // which becomes -9.5. The map must be at least one unit wide and
                               // high, since clamp needs its lower limit not to exceed the upper
                               // one.
                               const engine::Rect b = map->mapEvent->mapBounds;
                               // Half a unit inside, where the ground still takes a step.
                               player->WarpPosition(engine::Vector2(
                                   std::clamp(b.xMin() + edge.fx * b.width, b.xMin() + 0.5f, b.xMax() - 0.5f),
                                   std::clamp(b.yMin() + edge.fy * b.height, b.yMin() + 0.5f, b.yMax() - 0.5f)));
                               return true;
                           },
                           nullptr,
                           {2.5},
                           false,
                           true});
    }
    screens.push_back({"the shop asking how many of five summon stones to buy",
                       [player] {
                           // Gives the tamer gems, so that the stones can be paid for. They stay
                           // for the rest of the walk, so an entry that needs the tamer short of
                           // gems has to stand before this one.
                           player->AddGem(100, false, false);
                           ShopScreens::Get().shopPopup->Open();
                           ShopScreens::Get().shopPopup->OnClickTab(2);
                           // The page is fetched by its number and its type is checked, because
                           // the items and the question of how many belong to this kind of page
                           // alone.
                           auto* etc = dynamic_cast<UIShopPopup_etc*>(ShopScreens::Get().shopPopup->contents[2].get());
                           if (!etc) return false;
                           for (size_t i = 0; i < etc->items.size(); ++i) {
                               const auto* info =
                                   ScriptableShop::Instance().Find<ShopEtcInfo>(etc->items[i]->infoIntKey);
                               // Looks for the first item that is both a summon stone and sold by
                               // fives, instead of trusting a fixed place in the list. Another
                               // order of the shop's table does not disturb the entry.
                               if (!info || info->itemInfo.amount != 5 ||
                                   !dynamic_cast<const StoneContentItem*>(info->itemInfo.itemInfo().get()))
                                   continue;
                               etc->OnClickSlot(static_cast<int32_t>(i));
                               // The slot may also answer with something other than the question,
                               // so the entry counts as opened just when the popup's panel is
                               // switched on.
                               return etc->rubyPopup && etc->rubyPopup->panel && etc->rubyPopup->panel->activeSelf();
                           }
                           return false;
                       },
                       [] { return EtcBuyPopup() ? EtcBuyPopup()->panel.get() : nullptr; }});
    screens.push_back({"the world map with its places named",
                       [] {
                           // Opened on the present field. The names of the places are texts like
                           // others and must not lie over one another.
                           StageScreens::Of(UI()).worldMap->Open();
                           return true;
                       },
                       [] { return StageScreens::Of(UI()).worldMap->panel.get(); }});
    // Last, as the sub mission taken stays in the tracker.
    screens.push_back({"the mission window with a sub mission taken",
                       [player] {
                           const auto& subs = ScriptableMission::Instance().subInfos;
                           if (subs.empty() || subs.front().missionIntKeys.empty()) return false;
                           // Taken earlier in the session: its acceptance notice is long gone.
                           if (!player->GetProgressMissionSlot(subs.front().missionIntKeys.front())) {
                               // The mission is written straight into the tamer's records.
                               // Accepting it as a player does would bring a notice that this
                               // entry is not about.
                               ProgressMissionSlot taken;
                               taken.IntKey = subs.front().missionIntKeys.front();
                               player->progressMissions.push_back(taken);
                           }
                           // A mission just added stands at the end of the list, so its index is
                           // the size less one. With three missions under way that is 2.
                           MissionScreens::Get().missionPopup->Open(static_cast<int>(player->progressMissions.size()) -
                                                                    1);
                           return true;
                       },
                       [] { return MissionScreens::Get().missionPopup->panel.get(); }});
    // The window's other tabs; the waiting missions also as a tamer grown to their levels, whose rows tell the
    // distance to each mission's first NPC.
    struct MissionTabScreen {
        const char* name;
        UIMissionPopup::MissionTab tab;
        // Whether the tamer is raised to the levels of the missions before the window is opened.
        bool grown;
    };
    for (const MissionTabScreen& each :
         {MissionTabScreen{"the missions waiting to be taken", UIMissionPopup::MissionTab::waitMission, false},
          MissionTabScreen{"the waiting missions at the tamer's level, with their distances",
                           UIMissionPopup::MissionTab::waitMission, true},
          MissionTabScreen{"the quests", UIMissionPopup::MissionTab::quest, false}}) {
        screens.push_back({std::string("the mission window, ") + each.name,
                           [player, each] {
                               // The level is raised to the highest one among the sub missions
                               // open to the tamer: from 1, with missions from 3 and from 5, it
                               // becomes 5. The window builds its rows at that level, and the real
                               // one is put back once the page has been chosen.
                               const int32_t level = player->level;
                               for (const SubMissionInfo& sub : ScriptableMission::Instance().subInfos)
                                   if (each.grown && ScriptableMission::Instance().CanAccept(*player, sub, false))
                                       player->level = std::max(player->level, sub.minLevel);
                               MissionScreens::Get().missionPopup->Open(0);
                               MissionScreens::Get().missionPopup->OnClickTab(static_cast<int>(each.tab));
                               player->level = level;
                               return true;
                           },
                           [] { return MissionScreens::Get().missionPopup->panel.get(); }});
    }
    // A tamed monster: the success is told as its fanfare opens, in the same frame.
    screens.push_back(
        {"the summon stone's success told as the monster get fanfare opens",
         [] {
             const auto& list = ScriptableMonster::Instance().enableSummonMonsterInfos;
             if (list.empty()) return false;
             // The fanfare comes first and the message second, in one frame. The message must keep
             // off the fanfare although it is the later one, and the two must show together for
             // that to be seen.
             CraftingScreens::Get().monsterGetPopup->Open(*list.front());
             UISystemMessage::Instance()->CreateMessagePopup(
                 engine::Format(GameUtil::GetLocalizedText("SummonStone_System_Success"), list.front()->GetName()),
                 engine::Color::white());
             return true;
         },
         nullptr,
         // From when its opening line has flashed.
         {0.4, 0.7, 1.0, 1.3, 1.6, 1.9}});
    // The daily reward comes in its turn while the messages of what came before still rise.
    screens.push_back({"the daily reward opening over rising messages",
                       [this] {
                           UISystemMessage::Instance()->CreateMessagePopup(
                               GameUtil::GetLocalizedText("UIConst_Common_1"), engine::Color::white());
                           // Lets the message come up and start to rise before the reward opens
                           // under it. The moments count from the opening of the reward, so at 0.1
                           // s the message is about 0.4 s old.
                           Settle(0.3);
                           ShopScreens::Get().dailyReward->Open();
                           return true;
                       },
                       [] { return Of(ShopScreens::Get().dailyReward.get()); },
                       {0.1, 0.4, 0.9, 1.4}});
    // The fullest case for the names in the field. It comes after the entries with the tamer
    // alone, as the other player it brings in is not taken out again here.
    screens.push_back({"two tamers, their four summons and two NPCs within 60 pixels, all speaking",
                       [this, player] { return TwoTamersInACrowd(*player); },
                       nullptr,
                       {0.05, 0.3, 0.8, 1.5, 2.5}});
    // Summons wander past the field's border where the camera stops, to the screen's very edge: their names still
    // show whole.
    struct Border {
        const char* name;
        // The border is given twice in different measures: shares of the map say where the tamer
        // stands, shares of the screen say where the summons go. The step is in world units, like
        // the positions.
        float fx, fy;        // where in the map the tamer stands, as shares of its bounds
        float sx, sy;        // where on the screen the summons stand, as shares of it
        float stepX, stepY;  // from one summon to the next, world units
    };
    for (const Border& border :
         {Border{"west", 0.0f, 0.5f, 0.0f, 0.45f, 0.0f, -1.5f}, Border{"north", 0.5f, 1.0f, 0.45f, 1.0f, 0.8f, 0.1f}}) {
        screens.push_back({std::string("the tamer's summons past the field's ") + border.name + " edge",
                           [this, player, border] {
                               const MapInfo* map = MapCustomColliderController::Instance().currentFieldMapInfo;
                               const engine::Camera* camera = engine::Camera::main();
                               if (!map || !map->mapEvent || !camera) return false;
                               const engine::Rect b = map->mapEvent->mapBounds;
                               player->WarpPosition(engine::Vector2(
                                   std::clamp(b.xMin() + border.fx * b.width, b.xMin() + 0.5f, b.xMax() - 0.5f),
                                   std::clamp(b.yMin() + border.fy * b.height, b.yMin() + 0.5f, b.yMax() - 0.5f)));
                               // The camera has to come to rest before the screen's edge is turned
                               // into a place in the world. Asked earlier, it would give the edge
                               // of a view that is already moving on.
                               Settle(2.5);
                               // At the screen's edge, past the border: a name over a summon there runs off the
                               // screen. Feet a little inside, so the summon itself shows.
                               const engine::Vector3 edge =
                                   camera->ScreenToWorldPoint({border.sx * kPhoneWidth, border.sy * kPhoneHeight, 0});
                               // Pulls the summon a little into the screen from the side it stands
                               // on. For the west the share 0 gives 0.3 to the right, for the
                               // north the share 1 gives 0.4 downward, and the other direction
                               // stays as it is.
                               const engine::Vector2 inside(border.sx > 0.5f    ? -0.3f
                                                            : border.sx < 0.01f ? 0.3f
                                                                                : 0,
                                                            border.sy > 0.99f ? -0.4f : 0);
                               int placed = 0;
                               for (auto& summon : player->spawnSummons) {
                                   if (!summon) continue;
                                   const float n = static_cast<float>(placed);
                                   // The summons are set out along the edge: in the west the
                                   // second stands 1.5 units below the first, in the north 0.8 to
                                   // the right and 0.1 up. Each has a name that must find its own
                                   // place on the screen.
                                   summon->WarpPosition(engine::Vector2(edge.x + inside.x + border.stepX * n,
                                                                        edge.y + inside.y + border.stepY * n));
                                   ++placed;
                               }
                               return placed > 0;
                           },
                           nullptr,
                           {0.05, 0.3, 1.0}});
    }
    // A summon walks where no place by it reads whole: its name waits out of sight rather than show through.
    screens.push_back({"a summon standing in the chat strip",
                       [player] {
                           UIChatting* chat = UIChatting::instance().get();
                           if (!chat || !chat->simpleChatting || !chat->simpleChatting->trans_uiSimpleChat)
                               return false;
                           // The summon stands in the middle of the strip, where neither over its
                           // head nor under its feet is there room that is clear. WorldProblems
                           // accepts a hidden name there, but not one drawn through the strip.
                           return PutASummonOn(*player, chat->simpleChatting->trans_uiSimpleChat->gameObject());
                       },
                       nullptr,
                       {0.05, 0.3}});
    screens.push_back({"a summon standing beside the tracker's Go",
                       [player] {
                           engine::Transform* first = TrackerFirstRow();
                           auto* row = first ? first->GetComponent<UILeftMissionSlot>() : nullptr;
                           if (!row || !row->btn_move) return false;
                           // The last argument puts the summon just past the button's right edge.
                           // Its name is wider than that gap and would reach back over the button
                           // if it stayed in its usual place.
                           return PutASummonOn(*player, row->btn_move->gameObject(), true);
                       },
                       nullptr,
                       {0.05, 0.3}});
    screens.push_back({"the PvP ranking before anyone is ranked",
                       [] {
                           if (!UIRankingPopup::instance()) return false;
                           UIRankingPopup::instance()->OpenPVPRanking();
                           // FillTheService enters scores in the overall ranking alone, so this
                           // list has to be empty. The entry checks the window with nothing in it,
                           // where it must still read properly.
                           return UIRankingPopup::instance()->CacheRankList.empty();
                       },
                       [] { return Of(UIRankingPopup::instance().get()); }});
    // The server button's question, and what its reconnect tells over the field as the chat reconnects.
    screens.push_back({"the server info asking to reconnect the chat",
                       [] {
                           if (!UIServerInfo::instance()) return false;
                           // The question is opened by its own function and looked at after the
                           // usual time. The next entry goes one step further and answers it.
                           UIServerInfo::instance()->OpenReconnectPanel();
                           return true;
                       },
                       [] { return UIServerInfo::instance() ? UIServerInfo::instance()->Panel.get() : nullptr; }});
    screens.push_back({"the chat reconnecting, told over the field",
                       [] {
                           if (!UIServerInfo::instance()) return false;
                           UIServerInfo::instance()->OpenReconnectPanel();
                           // The answer starts the reconnect, and what is then told appears over
                           // the field. No window is given, since the question is not what is
                           // checked any more.
                           return Tap(ButtonIn(UIServerInfo::instance()->Panel.get(), "btn_reconnect"));
                       },
                       nullptr,
                       {0.1, 0.4, 0.9, 1.4}});
    // Two sub missions of one objective, the patrol's slimes and the second slime hunt: their rows read apart.
    screens.push_back({"the tracker with two missions of one objective",
                       [player] {
                           for (const int32_t key : {201, 205}) {
                               const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(key);
                               if (!item) return false;
                               // Entered directly with a progress of 0, unless it is under way
                               // already. A second record of the same mission would give two rows
                               // that read the same for a reason that has nothing to do with the
                               // tracker.
                               if (!player->GetProgressMissionSlot(key)) player->progressMissions.push_back({key, 0});
                           }
                           // Both are certain to exist here, as the loop has left the function if
                           // one was not found.
                           const BaseMissionItemInfo* a = ScriptableMissionItem::Instance().Find(201);
                           const BaseMissionItemInfo* b = ScriptableMissionItem::Instance().Find(205);
                           UILeftMission* tracker = HudScreens::Of(UI()).leftWindow
                                                        ? HudScreens::Of(UI()).leftWindow->leftMission.get()
                                                        : nullptr;
                           if (!tracker || !tracker->IsShow()) return false;
                           // The records were changed without the game being told, so the tracker
                           // has to be asked to draw its rows again.
                           tracker->Refresh();
                           // The entry has a point only while the two descriptions are equal. If
                           // the tables change so that they differ, it fails here and does not
                           // pass for nothing; the rows themselves are compared in
                           // TrackerProblems.
                           return a->GetDescription() == b->GetDescription();
                       },
                       nullptr});
    // The entries run here, in the order in which they were added.
    CheckScreens(screens);
}

}  // namespace
