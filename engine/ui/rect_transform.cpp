#include "engine/ui/rect_transform.hpp"

#include <cmath>
#include <typeinfo>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

int ParentId(const Transform* t) {
    const Transform* p = t ? t->parent() : nullptr;
    return p ? p->gameObject()->GetInstanceID() : 0;
}
}  // namespace

RectTransform::RectTransform() { ++structureVersion_; }

RectTransform::~RectTransform() { ++structureVersion_; }

void RectTransform::OnDestroy() { ++structureVersion_; }

uint64_t RectTransform::TreeStamp() { return Transform::hierarchyVersion() + structureVersion_; }

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    if (!p) return nullptr;
    int id = p->gameObject()->GetInstanceID();
    if (id == parentRectFor_) {
        if (RectTransform* cached = parentRect_.get()) return cached;
    }
    RectTransform* cached = Of(p->gameObject());
    parentRect_ = cached;
    parentRectFor_ = id;
    return cached;
}

RectTransform* RectTransform::Of(const GameObject* go) {
    if (!go) return nullptr;
    // The RectTransform comes right after the Transform on objects made as UI objects.
    if (go->componentCount() > 1) {
        Component* c = go->GetComponentAt(1);
        if (c && typeid(*c) == typeid(RectTransform) && !c->IsDestroyed()) return static_cast<RectTransform*>(c);
    }
    return go->GetComponent<RectTransform>();
}

const UiParts& RectTransform::parts() const {
    GameObject* go = gameObject();
    size_t count = go->componentCount();
    Component* last = count ? go->GetComponentAt(count - 1) : nullptr;
    int lastId = last ? last->GetInstanceID() : 0;
    if (partsValid_ && count == partsCount_ && lastId == partsLastId_) return parts_;
    parts_ = UiParts{};
    for (size_t i = 0; i < count; ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c || c->IsDestroyed()) continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) parts_.layoutElements.push_back({c, e});
        if (auto* ctl = dynamic_cast<ILayoutController*>(c))
            parts_.controllers.push_back({c, ctl, dynamic_cast<ILayoutSelfController*>(c) != nullptr});
        if (auto* ig = dynamic_cast<ILayoutIgnorer*>(c)) parts_.ignorers.push_back({c, ig});
        if (auto* g = dynamic_cast<Graphic*>(c)) parts_.graphics.push_back(g);
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) parts_.groups.push_back(g);
        if (auto* m = dynamic_cast<RectMask2D*>(c)) parts_.masks.push_back(m);
        if (auto* cv = dynamic_cast<Canvas*>(c); cv && !parts_.canvas) parts_.canvas = cv;
    }
    partsCount_ = count;
    partsLastId_ = lastId;
    partsValid_ = true;
    return parts_;
}

bool RectTransform::HasLayoutControllerBelow() const {
    const uint64_t stamp = TreeStamp();
    if (controllersStamp_ == stamp) return controllersBelow_;
    bool found = !parts().controllers.empty();
    if (Transform* t = transform(); t && !found) {
        for (Transform* child : t->children()) {
            const RectTransform* rt = Of(child->gameObject());
            if (rt && rt->HasLayoutControllerBelow()) {
                found = true;
                break;
            }
        }
    }
    controllersBelow_ = found;
    controllersStamp_ = stamp;
    return found;
}

Rect RectTransform::rect() const {
    const uint64_t stamp = TreeStamp();
    if (rectStamp_ == stamp) return rect_;
    Vector2 parentSize;
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    rectStamp_ = stamp;
    return rect_;
}

Vector2 RectTransform::AnchorReference(const RectTransform* parent) const {
    if (!parent) return {};
    Rect pr = parent->rect();
    Vector2 anchorPivot(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                        anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    return pr.position() + Vector2::Scale(anchorPivot, pr.size());
}

void RectTransform::SyncFromTransform() const {
    Transform* t = transform();
    if (!applied_ || !t) return;
    Vector2 local = t->localPosition();
    int parentId = ParentId(t);
    if (parentId == writtenParentId_) {
        if (local == writtenLocal_) return;
        anchoredPosition_ = local - writtenReference_;
        writtenLocal_ = local;
        return;
    }
    // A new parent: an unchanged localPosition means the local values were kept, so the anchored position is kept
    // too; a changed one means the world position was kept and the anchored position follows from it.
    if (local == writtenLocal_) {
        const_cast<RectTransform*>(this)->Apply(true);
        return;
    }
    anchoredPosition_ = local - AnchorReference(parentRect());
    // The new parent may be another size: the elements below are placed again against this one's new rectangle.
    const_cast<RectTransform*>(this)->Apply(true);
}

void RectTransform::Apply(bool sizeChanged) {
    // A size change reaches every element below through the loop at the end, which drops their kept rectangles.
    if (sizeChanged) rectStamp_ = 0;
    Transform* t = transform();
    if (!t) return;
    Vector2 reference = AnchorReference(parentRect());
    Vector3 local = t->localPosition();
    Vector3 wanted(reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, local.z);
    if (!(wanted == local)) t->SetLocalPosition(wanted);
    writtenLocal_ = Vector2(wanted);
    writtenReference_ = reference;
    writtenParentId_ = ParentId(t);
    applied_ = true;
    if (!sizeChanged) return;
    for (Transform* child : t->children()) {
        if (auto* rt = Of(child->gameObject())) {
            rt->SyncFromTransform();
            rt->Apply(true);
        }
    }
}

void RectTransform::ForceUpdateRectTransforms() {
    SyncFromTransform();
    Apply(true);
}

void RectTransform::Awake() { ForceUpdateRectTransforms(); }

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SyncFromTransform();
    if (anchorMin_ == v) return;
    anchorMin_ = v;
    Apply(true);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SyncFromTransform();
    if (anchorMax_ == v) return;
    anchorMax_ = v;
    Apply(true);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncFromTransform();
    if (anchorMin_ == min && anchorMax_ == max) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Apply(true);
}

void RectTransform::SetPivot(Vector2 v) {
    SyncFromTransform();
    if (pivot_ == v) return;
    pivot_ = v;
    Apply(true);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    SyncFromTransform();
    if (sizeDelta_ == v && applied_) return;
    sizeDelta_ = v;
    Apply(true);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SyncFromTransform();
    if (anchoredPosition_ == v && applied_) return;
    anchoredPosition_ = v;
    Apply(false);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    SyncFromTransform();
    Vector2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Apply(true);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    SyncFromTransform();
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Apply(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    SyncFromTransform();
    int a = static_cast<int>(axis);
    Vector2 parentSize;
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vector2 sd = sizeDelta_;
    At(sd, a) = size - At(parentSize, a) * (At(anchorMax_, a) - At(anchorMin_, a));
    if (sd == sizeDelta_) return;
    sizeDelta_ = sd;
    Apply(true);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    SyncFromTransform();
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    Vector2 min = anchorMin_, max = anchorMax_, sd = sizeDelta_, position = anchoredPosition_;
    At(min, a) = anchor;
    At(max, a) = anchor;
    At(sd, a) = size;
    At(position, a) = end ? -inset - size * (1.0f - At(pivot_, a)) : inset + size * At(pivot_, a);
    // Layout groups place every child this way on every pass: an unchanged child is left alone.
    const bool sizeChanged = !(min == anchorMin_ && max == anchorMax_ && sd == sizeDelta_);
    if (applied_ && !sizeChanged && position == anchoredPosition_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = sd;
    anchoredPosition_ = position;
    Apply(sizeChanged || !applied_);
}

void RectTransform::Stretch() {
    SyncFromTransform();
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    sizeDelta_ = Vector2::zero();
    anchoredPosition_ = Vector2::zero();
    Apply(true);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin()), Vector3(r.xMin(), r.yMax()), Vector3(r.xMax(), r.yMax()),
            Vector3(r.xMax(), r.yMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    if (Transform* t = transform())
        for (auto& c : corners) c = t->TransformPoint(c);
    return corners;
}

Rect RectTransform::GetWorldBounds() const {
    const auto corners = GetWorldCorners();
    return Rect::Around(corners);
}

void RectTransform::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    SyncFromTransform();
    // The fields may be written straight from here (copies, templates): the kept rectangles below may be stale.
    ++structureVersion_;
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("sizeDelta", sizeDelta_);
    v.Field("anchoredPosition", anchoredPosition_);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& local) {
    Transform* t = rect.transform();
    if (!t) return false;
    Vector3 s = t->lossyScale();
    if (s.x == 0.0f || s.y == 0.0f) return false;
    Vector3 p = t->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = Vector2(p.x, p.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    Rect r = rect.rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine::ui
