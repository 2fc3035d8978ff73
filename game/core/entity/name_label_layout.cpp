#include "game/core/entity/name_label_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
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
        });
    }

    // The highest top edge of the labels placed in the rectangle's columns; false when there are none.
    bool TopOfColumns(const engine::Rect& r, float& top) const {
        bool any = false;
        ForColumns(r, [&](int64_t column) {
            const auto found = columnTops_.find(column);
            if (found == columnTops_.end() || (any && found->second <= top)) return;
            top = found->second;
            any = true;
        });
        return any;
    }

    // The lowest top edge of the placed labels that overlap the rectangle; false when none does.
    bool LowestTopOver(const engine::Rect& r, float& top) const {
        bool any = false;
        ForCells(r, [&](int64_t key) {
            const auto found = cells_.find(key);
            if (found == cells_.end()) return;
            for (const uint32_t i : found->second) {
                const engine::Rect& p = rects_[i];
                if (!r.Overlaps(p) || (any && p.yMax() >= top)) continue;
                top = p.yMax();
                any = true;
            }
        });
        return any;
    }

    bool OverlapsAny(const engine::Rect& r) const {
        float top = 0;
        return LowestTopOver(r, top);
    }

private:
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
};

// A height at or above the rectangle's own where it overlaps none of the placed ones: it rises just over the lowest
// label in its way until none is; deep in a crowd, after a few such steps, it goes over every label placed in its
// columns at once, so a crowd costs no more per label than a few.
float ClearHeight(engine::Rect rect, const PlacedLabels& placed) {
    constexpr int kSteps = 6;
    float top = 0;
    for (int step = 0; placed.LowestTopOver(rect, top); ++step) {
        if (step == kSteps) {
            placed.TopOfColumns(rect, top);
            return std::max(rect.y, top + NameLabelLayout::Gap);
        }
        rect.y = top + NameLabelLayout::Gap;
    }
    return rect.y;
}

// The rise to use this frame: at once when more room is needed, settling down otherwise while the lower place is
// still clear.
float NextRise(const engine::Rect& rest, float needed, float current, const PlacedLabels& placed, double dt) {
    if (!(current > needed)) return needed;
    const float settled = std::max(needed, current - static_cast<float>(NameLabelLayout::SettleSpeed * dt));
    engine::Rect at = rest;
    at.y += settled;
    return placed.OverlapsAny(at) ? needed : settled;
}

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

}  // namespace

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

    PlacedLabels placed(labels.size() * 2);
    // Each actor's name and health bar rise together, the bar staying under the name.
    for (Label& label : labels) {
        engine::Rect rest;
        bool any = false;
        float current = 0;
        if (label.name) {
            rest = label.name->WorldRect();
            current = label.name->displayOffset.y;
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
        const float nameTop = rest.yMax();
        engine::Rect mark;
        if (label.mark && SpriteRect(label.mark, mark)) {
            mark.y = nameTop + Gap;
            rest = Union(rest, mark);
        } else {
            label.mark = nullptr;
        }
        const float needed = ClearHeight(rest, placed) - rest.y;
        label.rise = NextRise(rest, needed, current, placed, dt);
        if (label.name) label.name->displayOffset.y = label.rise;
        if (label.bar) RaiseBar(*label.bar, label.rise);
        if (label.mark) {
            engine::Rect now;
            SpriteRect(label.mark, now);
            engine::Transform* t = label.mark->transform();
            t->SetPosition(t->position() + engine::Vector3(0, mark.y + label.rise - now.y, 0));
        }
        rest.y += label.rise;
        placed.Add(rest);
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
        engine::Rect from = rest;
        from.y += label.rise;
        const float needed = ClearHeight(from, placed) - rest.y;
        const float rise = NextRise(rest, needed, current, placed, dt);
        t->SetPosition(restPos + engine::Vector3(0, rise, 0));
        rest.y += rise;
        placed.Add(rest);
    }
}

}  // namespace game
