#include "game/core/entity/name_label_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/entity/health_point_progress_bar.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/player/player.hpp"

namespace game {
namespace {

// Whose name is placed first: the local player's, then NPCs', other players', summons', the rest.
int RankOf(const Entity& e) {
    if (&e == Player::localPlayer.get()) return 0;
    if (e.Kind() == EntityKind::Npc) return 1;
    if (e.Kind() == EntityKind::OtherPlayer) return 2;
    if (e.Kind() == EntityKind::Summon) return 3;
    return 4;
}

bool Shown(const engine::Component* c) { return c && c->isActiveAndEnabled(); }

// A sprite's drawn rectangle, unturned.
bool SpriteRect(engine::SpriteRenderer* sprite, engine::Rect& rect) {
    if (!Shown(sprite) || !sprite->sprite) return false;
    const engine::Vector3 pos = sprite->transform()->position();
    const engine::Vector3 scale = sprite->transform()->lossyScale();
    const engine::Vector2 size = sprite->DrawnSize();
    const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    if (w <= 0 || h <= 0) return false;
    rect = engine::Rect(pos.x - sprite->sprite->pivot.x * w, pos.y - sprite->sprite->pivot.y * h, w, h);
    return true;
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return engine::Rect(x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y);
}

// The shown part of a speech bubble: its body and text, or its icon.
bool BubbleRect(SpeechBubbleController& bubble, engine::Rect& rect) {
    if (!bubble.panel || !bubble.panel->activeInHierarchy()) return false;
    bool any = false;
    auto add = [&](const engine::Rect& r) {
        rect = any ? Union(rect, r) : r;
        any = true;
    };
    engine::Rect r;
    if (SpriteRect(bubble.BG.get(), r)) add(r);
    if (Shown(bubble.Message.get()) && !bubble.Message->text.empty()) add(bubble.Message->WorldRect());
    if (SpriteRect(bubble.sp_Icon.get(), r)) add(r);
    return any;
}

// The labels placed so far, in buckets of a grid, so a label meets only the few that stand near it.
class PlacedLabels {
public:
    explicit PlacedLabels(size_t expected) {
        rects_.reserve(expected);
        cells_.reserve(expected * 4);
    }

    void Add(const engine::Rect& r) {
        const auto index = static_cast<uint32_t>(rects_.size());
        rects_.push_back(r);
        ForCells(r, [&](int64_t key) { cells_[key].push_back(index); });
        ForColumns(r, [&](int64_t column) {
            auto [it, added] = columnTops_.try_emplace(column, r.yMax());
            if (!added) it->second = std::max(it->second, r.yMax());
            auto [low, fresh] = columnBottoms_.try_emplace(column, r.yMin());
            if (!fresh) low->second = std::min(low->second, r.yMin());
        });
    }

    // The edge of the labels placed in the rectangle's columns farthest the way it moves: the highest top edge going
    // up, the lowest bottom edge going down; false when there are none.
    bool FarEdgeOfColumns(const engine::Rect& r, bool up, float& edge) const {
        const auto& edges = up ? columnTops_ : columnBottoms_;
        bool any = false;
        ForColumns(r, [&](int64_t column) {
            const auto found = edges.find(column);
            if (found == edges.end() || (any && !Beyond(found->second, edge, up))) return;
            edge = found->second;
            any = true;
        });
        return any;
    }

    // The edge of the placed labels that overlap the rectangle nearest the way it moves: the lowest top edge going
    // up, the highest bottom edge going down; false when none overlaps.
    bool NearEdgeOver(const engine::Rect& r, bool up, float& edge) const {
        bool any = false;
        ForCells(r, [&](int64_t key) {
            const auto found = cells_.find(key);
            if (found == cells_.end()) return;
            for (const uint32_t i : found->second) {
                const engine::Rect& p = rects_[i];
                const float e = up ? p.yMax() : p.yMin();
                if (!r.Overlaps(p) || (any && !Beyond(edge, e, up))) continue;
                edge = e;
                any = true;
            }
        });
        return any;
    }

    bool OverlapsAny(const engine::Rect& r) const {
        float top = 0;
        return NearEdgeOver(r, true, top);
    }

private:
    // Whether a lies further than b the way a label moves.
    static bool Beyond(float a, float b, bool up) { return up ? a > b : a < b; }

    // World units of a bucket: about half a name's width and a little more than its height.
    static constexpr float kCellWidth = 1.0f, kCellHeight = 0.75f;

    template <typename F>
    static void ForColumns(const engine::Rect& r, F&& f) {
        const auto x0 = static_cast<int64_t>(std::floor(r.xMin() / kCellWidth));
        const auto x1 = static_cast<int64_t>(std::floor(r.xMax() / kCellWidth));
        for (int64_t x = x0; x <= x1; ++x) f(x);
    }

    template <typename F>
    static void ForCells(const engine::Rect& r, F&& f) {
        const auto x0 = static_cast<int64_t>(std::floor(r.xMin() / kCellWidth));
        const auto x1 = static_cast<int64_t>(std::floor(r.xMax() / kCellWidth));
        const auto y0 = static_cast<int64_t>(std::floor(r.yMin() / kCellHeight));
        const auto y1 = static_cast<int64_t>(std::floor(r.yMax() / kCellHeight));
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                f(static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) |
                                       static_cast<uint32_t>(x)));
    }

    std::vector<engine::Rect> rects_;
    std::unordered_map<int64_t, std::vector<uint32_t>> cells_;
    std::unordered_map<int64_t, float> columnTops_;
    std::unordered_map<int64_t, float> columnBottoms_;
};

// A height at or above the rectangle's own (at or below it, going down) where it overlaps none of the placed ones:
// it moves just past the nearest label in its way until none is; deep in a crowd, after a few such steps, it goes
// past every label placed in its columns at once, so a crowd costs no more per label than a few.
float ClearHeight(engine::Rect rect, const PlacedLabels& placed, bool up = true) {
    constexpr int kSteps = 6;
    auto past = [&](float edge) {
        return up ? edge + NameLabelLayout::Gap : edge - NameLabelLayout::Gap - rect.height;
    };
    float edge = 0;
    for (int step = 0; placed.NearEdgeOver(rect, up, edge); ++step) {
        if (step == kSteps) {
            placed.FarEdgeOfColumns(rect, up, edge);
            return up ? std::max(rect.y, past(edge)) : std::min(rect.y, past(edge));
        }
        rect.y = past(edge);
    }
    return rect.y;
}

// The rise to use this frame: at once when more room is needed, settling back otherwise while the place nearer its
// actor is still clear. Above the actor a label settles down, below it (a negative rise) up.
float NextRise(const engine::Rect& rest, float needed, float current, const PlacedLabels& placed, double dt) {
    const bool below = needed < 0;
    // Going over to the other side of the actor is done at once.
    if ((current < 0) != below) return needed;
    const float step = static_cast<float>(NameLabelLayout::SettleSpeed * dt);
    float settled;
    if (!below) {
        if (!(current > needed)) return needed;
        settled = std::max(needed, current - step);
    } else {
        if (!(current < needed)) return needed;
        settled = std::min(needed, current + step);
    }
    engine::Rect at = rest;
    at.y += settled;
    return placed.OverlapsAny(at) ? needed : settled;
}

// What of the world the screen shows names in: the main camera's view, less the parts the screen's controls cover.
struct NameView {
    bool known = false;
    engine::Rect view;
    std::vector<engine::Rect> covered;

    static NameView Now() {
        NameView v;
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return v;
        v.view = camera->worldViewRect();
        if (v.view.width <= 0 || v.view.height <= 0) return v;
        v.known = true;
        if (NameLabelLayout::coveredParts)
            for (const engine::Rect& share : NameLabelLayout::coveredParts())
                v.covered.emplace_back(v.view.x + share.x * v.view.width, v.view.y + share.y * v.view.height,
                                       share.width * v.view.width, share.height * v.view.height);
        return v;
    }

    // Whether a label there reads whole: inside the view from top to bottom and under none of the controls.
    bool Shows(const engine::Rect& r) const {
        if (!known) return true;
        if (r.yMax() > view.yMax() || r.yMin() < view.yMin()) return false;
        for (const engine::Rect& c : covered)
            if (r.Overlaps(c)) return false;
        return true;
    }

    // How far a label that the view's side cuts must move sideways to show whole; 0 when it shows whole, is wider
    // than the view or lies out of sight.
    float IntoView(const engine::Rect& r) const {
        if (!known || r.width > view.width || !r.Overlaps(view)) return 0;
        if (r.xMin() < view.xMin()) return view.xMin() - r.xMin();
        if (r.xMax() > view.xMax()) return view.xMax() - r.xMax();
        return 0;
    }
};

// The drawn rectangle of a shown health bar, its strips and icon together.
bool BarRect(HealthPointProgressBar* bar, engine::Rect& rect) {
    if (!Shown(bar)) return false;
    bool any = false;
    engine::Rect r;
    for (engine::SpriteRenderer* sprite : bar->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        if (!SpriteRect(sprite, r)) continue;
        rect = any ? Union(rect, r) : r;
        any = true;
    }
    return any;
}

// Moves a bar to stand the given height above its place.
void RaiseBar(HealthPointProgressBar& bar, float rise) {
    if (bar.raisedBy == rise) return;
    engine::Transform* t = bar.transform();
    t->SetPosition(t->position() + engine::Vector3(0, rise - bar.raisedBy, 0));
    bar.raisedBy = rise;
}

// The mark shown over an NPC's head (its mission's mark or its job's icon); null when none shows.
engine::SpriteRenderer* ShownMark(Entity& e) {
    if (e.Kind() != EntityKind::Npc) return nullptr;
    for (engine::GameObject* go : {e.obj_emoji.get(), e.HeadIcon()}) {
        if (!go || !go->activeInHierarchy()) continue;
        auto* sprite = go->GetComponent<engine::SpriteRenderer>();
        engine::Rect r;
        if (SpriteRect(sprite, r)) return sprite;
    }
    return nullptr;
}

struct Label {
    Entity* owner = nullptr;
    engine::TextRenderer* name = nullptr;    // null: no shown name
    HealthPointProgressBar* bar = nullptr;   // null: no shown health bar
    engine::SpriteRenderer* mark = nullptr;  // null: no mark over the head
    int rank = 0;
    int order = 0;
    float rise = 0;
};

// Where a label goes: how far from its place over its actor's head (negative: under the feet), or out of sight.
struct Placing {
    float rise = 0;
    bool hidden = false;
};

// Grown by the given height above and below.
engine::Rect Taller(const engine::Rect& r, float by) { return engine::Rect(r.x, r.y - by, r.width, r.height + 2 * by); }

// Where the label goes: up just clear of the labels in its way (`over` holds it with its mark); under the actor's
// feet (`rest` without the mark, clear of the labels there) where the place over the head would not read whole, or
// lies higher up than over one label of its size while the place under the feet is nearer; out of sight where
// neither place reads whole.
Placing Needed(const Label& label, const engine::Rect& over, const engine::Rect& rest, float current, bool hidden,
               const NameView& view, const PlacedLabels& placed) {
    // A label under its actor's feet goes back over the head, and a hidden one shows again, only with half its height
    // to spare, so that an actor or a view moving by a little does not send it from one side to the other and back.
    const float spare = rest.height * 0.5f;
    const float overSpare = current < 0 || hidden ? spare : 0;
    const float up = ClearHeight(over, placed) - over.y;
    engine::Rect high = over;
    high.y += up;
    const bool overShows = view.Shows(Taller(high, overSpare));
    if (overShows && up + overSpare <= over.height + 2 * NameLabelLayout::Gap) return {up, false};
    engine::Rect under = rest;
    under.y = label.owner->transform()->position().y - NameLabelLayout::Gap - rest.height;
    under.y = ClearHeight(under, placed, false);
    const float down = under.y - rest.y;
    const float underGap = label.owner->transform()->position().y - under.yMax();
    if (!view.Shows(Taller(under, hidden ? spare : 0))) {
        if (overShows) return {up, false};
        return {current, true};
    }
    if (!overShows || underGap < up + overSpare) return {down, false};
    return {up, false};
}

// Moves a mark's drawn rectangle to the given one.
void PlaceMark(engine::SpriteRenderer& mark, const engine::Rect& to) {
    engine::Rect now;
    if (!SpriteRect(&mark, now)) return;
    engine::Transform* t = mark.transform();
    t->SetPosition(t->position() + engine::Vector3(to.x - now.x, to.y - now.y, 0));
}

// Where an NPC's mark goes when its name has left the place over the head: over the head still, where that place
// reads whole and holds no other label; else beside the name under the feet; else nowhere (false).
bool MarkAway(engine::Rect mark, const engine::Rect* under, const NameView& view, const PlacedLabels& placed,
              engine::Rect& out) {
    const float up = ClearHeight(mark, placed) - mark.y;
    engine::Rect high = mark;
    high.y += up;
    if (up <= mark.height + 2 * NameLabelLayout::Gap && view.Shows(high) && view.IntoView(high) == 0) {
        out = high;
        return true;
    }
    if (!under) return false;
    for (const float x : {under->xMax() + NameLabelLayout::Gap, under->xMin() - NameLabelLayout::Gap - mark.width}) {
        engine::Rect beside(x, under->y + (under->height - mark.height) * 0.5f, mark.width, mark.height);
        if (placed.OverlapsAny(beside) || !view.Shows(beside) || view.IntoView(beside) != 0) continue;
        out = beside;
        return true;
    }
    return false;
}

}  // namespace

std::function<std::vector<engine::Rect>()> NameLabelLayout::coveredParts;

void NameLabelLayout::Arrange(const std::vector<Entity*>& actors, double dt) {
    std::vector<Label> labels;
    for (Entity* e : actors) {
        if (!e || !e->isActiveAndEnabled()) continue;
        engine::TextRenderer* name = e->nameOverlay.get();
        if (!Shown(name) || name->text.empty()) name = nullptr;
        HealthPointProgressBar* bar = e->UIHealthBar.get();
        if (bar && !Shown(bar)) {
            // A hidden bar goes back to its place, to show there next time.
            RaiseBar(*bar, 0);
            bar = nullptr;
        }
        if (!name && !bar && !e->speechBubbleController) continue;
        labels.push_back({e, name, bar, ShownMark(*e), RankOf(*e), e->GetInstanceID(), 0});
    }
    std::sort(labels.begin(), labels.end(),
              [](const Label& a, const Label& b) { return std::tie(a.rank, a.order) < std::tie(b.rank, b.order); });

    const NameView view = NameView::Now();
    PlacedLabels placed(labels.size() * 2);
    // Each actor's name and health bar rise together, the bar staying under the name.
    for (Label& label : labels) {
        engine::Rect rest;
        bool any = false;
        float current = 0;
        if (label.name) {
            rest = label.name->WorldRect();
            current = label.name->displayOffset.y;
            rest.x -= label.name->displayOffset.x;
            rest.y -= current;
            any = true;
        }
        engine::Rect bar;
        if (label.bar && BarRect(label.bar, bar)) {
            if (!label.name) current = label.bar->raisedBy;
            bar.y -= label.bar->raisedBy;
            rest = any ? Union(rest, bar) : bar;
            any = true;
        }
        if (!any) continue;
        // A mark over the head stands just above the name, and rises with it.
        engine::Rect mark;
        if (!label.mark || !SpriteRect(label.mark, mark)) label.mark = nullptr;
        // A name that the view's side would cut (an actor past the field's edge) moves in to show whole.
        float aside = 0;
        if (label.mark) {
            mark.x = rest.x + (rest.width - mark.width) * 0.5f;
            mark.y = rest.yMax() + Gap;
            aside = label.name ? view.IntoView(Union(rest, mark)) : 0;
            mark.x += aside;
        } else if (label.name) {
            aside = view.IntoView(rest);
        }
        rest.x += aside;
        const engine::Rect over = label.mark ? Union(rest, mark) : rest;
        const bool wasHidden = label.name && label.name->hidden;
        const Placing placing = Needed(label, over, rest, current, wasHidden, view, placed);
        // Only a name waits out of sight; a bar alone stays where it is drawn.
        const bool hide = placing.hidden && label.name;
        label.rise = hide ? 0 : NextRise(placing.rise < 0 ? rest : over, placing.rise, current, placed, dt);
        if (label.name) {
            label.name->hidden = hide;
            if (!hide) label.name->displayOffset = engine::Vector2(aside, label.rise);
        }
        if (label.bar) RaiseBar(*label.bar, label.rise);
        engine::Rect drawn = rest;
        drawn.y += label.rise;
        if (hide) {
            // Its bar, if any, still shows at its place.
            if (label.bar && BarRect(label.bar, bar)) placed.Add(bar);
        } else if (label.rise >= 0) {
            placed.Add(label.mark ? Union(drawn, engine::Rect(mark.x, mark.y + label.rise, mark.width, mark.height))
                                  : drawn);
        } else {
            placed.Add(drawn);
        }
        if (!label.mark) continue;
        // Under the feet or out of sight, the name leaves its mark to find room of its own, apart from the name.
        engine::Rect markAt(mark.x, mark.y + label.rise, mark.width, mark.height);
        bool markShows = true;
        if (hide || label.rise < 0) {
            markAt.y = rest.y;
            markShows = MarkAway(markAt, hide ? nullptr : &drawn, view, placed, markAt);
        }
        label.mark->hidden = !markShows;
        if (!markShows) continue;
        PlaceMark(*label.mark, markAt);
        if (hide || label.rise < 0) placed.Add(markAt);
    }
    // Bubbles go over the names, each from where its actor's risen name puts it.
    for (Label& label : labels) {
        SpeechBubbleController* bubble = label.owner->speechBubbleController.get();
        if (!bubble) continue;
        engine::Transform* t = bubble->transform();
        engine::Vector3 restPos = label.owner->nameOverlay ? label.owner->nameOverlay->transform()->position() +
                                                                 engine::Vector3(0, BubbleAboveName, 0)
                                                           : label.owner->transform()->position();
        restPos.z = t->position().z;
        engine::Rect shown;
        if (!BubbleRect(*bubble, shown)) {
            t->SetPosition(restPos);
            continue;
        }
        const float current = t->position().y - restPos.y;
        engine::Rect rest = shown;
        rest.y -= current;
        // Over a name put under its actor the bubble stays at its own place.
        engine::Rect from = rest;
        from.y += std::max(label.rise, 0.0f);
        const float needed = ClearHeight(from, placed) - rest.y;
        const float rise = NextRise(rest, needed, current, placed, dt);
        t->SetPosition(restPos + engine::Vector3(0, rise, 0));
        rest.y += rise;
        placed.Add(rest);
    }
}

}  // namespace game
