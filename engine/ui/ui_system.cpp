/*
 * Drives one scene's canvases through the frame: Update gives the active root canvases the screen
 * size and scale, LateUpdate lays them out, and drawing walks each tree from the root down with
 * alpha and clip carried in a UiDrawContext. Drawing starts from an attached render system through
 * DrawScreen, or from Render when there is none; both end in DrawCanvasesTo. The canvas list holds
 * Refs, so a destroyed canvas reads empty and is skipped. Render system, backend and font are
 * borrowed pointers.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/font.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scratch_list.hpp"
#include "engine/ui/ui_draw.hpp"

namespace engine::ui {

UISystem::UISystem() : eventSystem_(std::make_unique<EventSystem>(*this)) {}

UISystem::~UISystem() {
    // The render system and the input hook both hold this object's address, so they must let go of
    // it first.
    if (renderSystem_) renderSystem_->RemoveScreenLayer(this);
    if (answersPointerOverUI_) Input::SetPointerOverUIHook(nullptr);
}

void UISystem::AnswerPointerOverUI() {
    answersPointerOverUI_ = true;
    // The world reads a press a frame after the UI took it, when its click may have closed the window under the
    // pointer: a press that landed on the UI stays the UI's.
    Input::SetPointerOverUIHook([this](int pointerId, Vector2 screenPosition) {
        // A negative id such as -1 is read as pointer 0. With no press on record, or once the
        // pressed object is destroyed, the answer comes from the raycast alone.
        const PointerEventData* press = eventSystem_->pointer(std::max(pointerId, 0));
        return (press && press->pointerPressRaycast) || eventSystem_->RaycastTop(screenPosition) != nullptr;
    });
}

void UISystem::AttachRenderSystem(RenderSystem& render) {
    // Leaves the former render system first, or it would go on drawing this layer as well.
    if (renderSystem_) renderSystem_->RemoveScreenLayer(this);
    renderSystem_ = &render;
    backend_ = &render.backend();
    font_ = &render.defaultFont();
    render.AddScreenLayer(this);
}

void UISystem::DetachRenderSystem() {
    if (renderSystem_) renderSystem_->RemoveScreenLayer(this);
    renderSystem_ = nullptr;
    backend_ = nullptr;
    font_ = nullptr;
}

UISystem& UISystem::Install(Scene& scene) {
    if (UISystem* existing = scene.GetService<UISystem>()) return *existing;
    UISystem* ui = scene.AdoptSystem(std::make_unique<UISystem>());
    scene.SetService<UISystem>(ui);
    return *ui;
}

UISystem* UISystem::Of(const Scene* scene) { return scene ? scene->GetService<UISystem>() : nullptr; }

Font& UISystem::font() {
    if (font_) return *font_;
    // Made on first need and kept afterwards, so a reference handed out earlier stays valid when
    // another font is set.
    if (!fallbackFont_) fallbackFont_ = std::make_unique<FixedAdvanceFont>();
    return *fallbackFont_;
}

void UISystem::SetScreenSize(Vector2 pixels) {
    // From here on ApplyScreen no longer follows the backend or Screen size. Each side is at least
    // one pixel: (0, 720) becomes (1, 720).
    explicitSize_ = true;
    screenSize_ = Vector2(std::max(1.0f, pixels.x), std::max(1.0f, pixels.y));
    ApplyScreen();
}

void UISystem::RegisterCanvas(Canvas* canvas) {
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == canvas) return;
    canvases_.emplace_back(canvas);
    if (canvas->isRootCanvas()) {
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        canvas->ApplyScreen(screenSize_, scaler ? scaler->ComputeScaleFactor(screenSize_) : 1.0f);
    }
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; }),
                    canvases_.end());
}

std::vector<Canvas*> UISystem::RootCanvasesInOrder() const {
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& c : canvases_)
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c.get());
    // Stable, so equal sorting orders keep registration order: A, B and C registered with orders
    // 5, 0 and 5 come out as B, A, C, with C on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UISystem::ApplyScreen() {
    if (!explicitSize_) {
        Vector2 size = backend_ ? Vector2(static_cast<float>(backend_->outputWidth()),
                                          static_cast<float>(backend_->outputHeight()))
                                : Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        screenSize_ = Vector2(std::max(1.0f, size.x), std::max(1.0f, size.y));
    }
    for (Canvas* c : RootCanvasesInOrder()) {
        auto* scaler = c->GetComponent<CanvasScaler>();
        c->ApplyScreen(screenSize_, scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screenSize_) : 1.0f);
    }
}

void UISystem::Layout() {
    for (Canvas* c : RootCanvasesInOrder())
        if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void UISystem::ForceUpdateCanvases() {
    ApplyScreen();
    Layout();
}

void UISystem::Update(double) { ApplyScreen(); }

void UISystem::LateUpdate(double) { Layout(); }

namespace {
// Draws one object and what lies below it, the object's own graphics before its children, so
// children and later siblings cover what came before. Alpha and clip are changed on the shared
// context, so every way out has to put back what it changed. An inactive object, or one without a
// RectTransform, ends the walk for its whole subtree.
void DrawTree(Transform* t, UiDrawContext& ctx) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    RectTransform* rt = RectTransform::Of(go);
    if (!rt) return;
    const UiParts& parts = rt->parts();
    float savedAlpha = ctx.alpha();
    for (CanvasGroup* g : parts.groups) {
        if (!g->enabled()) continue;
        // Groups on one object apply in turn: under an alpha of 0.5, a group of 0.5 gives 0.25,
        // while one with ignoreParentGroups gives 0.5 whatever came before.
        ctx.SetAlpha(g->ignoreParentGroups ? g->alpha : ctx.alpha() * g->alpha);
    }
    if (ctx.alpha() <= 0.0f) {
        ctx.SetAlpha(savedAlpha);
        return;
    }
    std::optional<Rect> savedClip = ctx.clip();
    // A mask wholly outside the clip hides its object and everything below it: the rows of a long list scrolled
    // out of view are passed over without visiting them or touching the backend's clip.
    std::optional<Rect> within = savedClip;
    for (RectMask2D* m : parts.masks) {
        if (!m->enabled()) continue;
        Rect r = m->ScreenRect();
        if (within) {
            // With a clip spanning x 80 to 180, a mask from 150 to 250 leaves 150 to 180, width
            // 30; a mask from 200 to 250 gives 200 to 180, width -20, and the subtree is passed
            // over.
            float x0 = std::max(r.xMin(), within->xMin()), x1 = std::min(r.xMax(), within->xMax());
            float y0 = std::max(r.yMin(), within->yMin()), y1 = std::min(r.yMax(), within->yMax());
            r = Rect(x0, y0, x1 - x0, y1 - y0);
        }
        if (r.width <= 0.0f || r.height <= 0.0f) {
            ctx.SetAlpha(savedAlpha);
            return;
        }
        within = r;
    }
    bool clipped = false;
    for (RectMask2D* m : parts.masks) {
        if (!m->enabled()) continue;
        ctx.PushClip(m->ScreenRect());
        clipped = true;
    }
    bool hidden = clipped && ctx.clip() && (ctx.clip()->width <= 0.0f || ctx.clip()->height <= 0.0f);
    if (!hidden) {
        // Copied: the parts may be rebuilt if drawing adds a component.
        const ScratchList<Graphic*> graphics(parts.graphics);
        for (Graphic* g : graphics)
            if (g->enabled()) g->Draw(ctx);
        for (Transform* child : t->children()) DrawTree(child, ctx);
    }
    // One call covers all the pushes above, as it is given the clip from before the first of them.
    if (clipped) ctx.PopClip(savedClip);
    ctx.SetAlpha(savedAlpha);
}
}  // namespace

void UISystem::DrawCanvases() {
    if (backend_) DrawCanvasesTo(*backend_);
}

void UISystem::DrawCanvasesTo(RenderBackend& backend) {
    UiDrawContext ctx(backend, font(), static_cast<float>(backend.outputHeight()));
    for (Canvas* c : RootCanvasesInOrder()) DrawTree(c->transform(), ctx);
}

void UISystem::Render() {
    if (!renderSystem_) DrawCanvases();
}

}  // namespace engine::ui
