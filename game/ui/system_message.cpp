#include "game/ui/system_message.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/chat/ui/ui_chatting.hpp"

namespace game {

namespace {
engine::Ref<UISystemMessage>& InstanceSlot() {
    static engine::Ref<UISystemMessage> instance;
    return instance;
}
}  // namespace

UISystemMessage* UISystemMessage::Instance() { return InstanceSlot().get(); }
void UISystemMessage::ResetForTests() { InstanceSlot() = nullptr; }

void UISystemMessage::Awake() {
    InstanceSlot() = this;
    SystemMessageSink::Install(this, this);
    canShowNext_ = true;
}

void UISystemMessage::CreateMessagePopup(const std::string& text, engine::Color color) {
    if (UICameraOff::CameraOff) return;
    if (static_cast<int>(messageQueue_.size()) > MAX_QUEUE_COUNT) messageQueue_.erase(messageQueue_.begin());
    messageQueue_.push_back(MessageInfo{text, color});
    ShowMessagePopup();
}

namespace {

// Where the messages start, in the UI root, with nothing open: just below the middle.
constexpr engine::Vector2 kFieldStart{0.0f, -60.0f};
// The least room a message takes to show and rise a little, UI units.
constexpr float kLeastBand = 110.0f;
// The least a message rises in a band, UI units: a band that leaves it less is no band for it.
constexpr float kLeastRise = 10.0f;

engine::ui::Image* Backing(const SystemMessagePopup& popup);

// The world box of a rect transform.
engine::Rect WorldBox(const engine::ui::RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    return engine::Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

// The parts kept clear that show, as world boxes.
std::vector<engine::Rect> KeptClear(const engine::Transform& root, const engine::Transform& area) {
    std::vector<engine::Rect> out;
    for (const UIKeepClear* clear : root.gameObject()->GetComponentsInChildren<UIKeepClear>(false)) {
        const auto* rect = clear->GetComponent<engine::ui::RectTransform>();
        if (!rect || !clear->isActiveAndEnabled() || (clear->shows && !clear->shows()) ||
            clear->transform()->IsChildOf(&area))
            continue;
        out.push_back(WorldBox(*rect));
    }
    return out;
}

// The window open over the middle of the screen under the messages, and its frame; false when none is.
bool OpenWindowFrame(const engine::Transform& area, const engine::Rect& screen, engine::Transform*& layer,
                     engine::Rect& frame) {
    engine::Transform* root = area.parent();
    // The window is the topmost layer under the messages with a picture over the middle of the screen (the play
    // controls leave the middle to the field); a fanfare that takes no taps counts as one, also while it grows.
    const engine::Vector2 middle(screen.center().x, screen.center().y);
    for (int i = area.GetSiblingIndex() - 1; i >= 0; --i) {
        engine::Transform* candidate = root->GetChild(i);
        if (!candidate->gameObject()->activeInHierarchy()) continue;
        if (const auto* coming = candidate->gameObject()->GetComponent<UIFrameToCome>();
            coming && coming->frame && coming->comes && coming->comes()) {
            layer = candidate;
            frame = WorldBox(*coming->frame);
            return true;
        }
        bool over = false;
        for (auto* image : candidate->gameObject()->GetComponentsInChildren<engine::ui::Image>(false))
            if (image->isActiveAndEnabled() && image->color.a >= 0.3f &&
                WorldBox(*image->rectTransform()).Contains(middle)) {
                over = true;
                break;
            }
        if (!over) continue;
        // The window's frame: the largest picture of it that does not fill the screen (the dimming behind it does).
        float frameArea = 0;
        for (auto* image : candidate->gameObject()->GetComponentsInChildren<engine::ui::Image>(false)) {
            if (!image->isActiveAndEnabled() || image->color.a < 0.5f) continue;
            const engine::Rect box = WorldBox(*image->rectTransform());
            const float a = box.width * box.height;
            if (a >= 0.9f * screen.width * screen.height || a <= frameArea) continue;
            frame = box;
            frameArea = a;
        }
        layer = candidate;
        return frameArea > 0;
    }
    return false;
}

}  // namespace

bool BandBesideOpenWindow(const engine::Transform& area, engine::Transform*& layer, float& from, float& to,
                          float least) {
    engine::Transform* root = area.parent();
    const auto* rootRect = root ? root->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rootRect) return false;
    const engine::Rect screen = WorldBox(*rootRect);
    engine::Rect frame;
    if (screen.height <= 0 || !OpenWindowFrame(area, screen, layer, frame)) return false;
    // The bands above and below the frame, in world y, each short of the parts the messages keep clear of.
    float aboveFrom = frame.yMax(), aboveTo = screen.yMax(), belowFrom = screen.yMin(), belowTo = frame.yMin();
    for (const engine::Rect& box : KeptClear(*root, area)) {
        if (box.yMin() < aboveTo && box.yMax() > aboveFrom) aboveTo = std::max(aboveFrom, box.yMin());
        if (box.yMin() < belowTo && box.yMax() > belowFrom) belowFrom = std::min(belowTo, box.yMax());
    }
    const float units = rootRect->rect().height / screen.height;
    const float above = (aboveTo - aboveFrom) * units, below = (belowTo - belowFrom) * units;
    if (std::max(above, below) < least) return false;
    const float bottom = screen.yMin();
    if (above >= below) {
        from = (aboveFrom - bottom) * units;
        to = (aboveTo - bottom) * units;
    } else {
        from = (belowFrom - bottom) * units;
        to = (belowTo - bottom) * units;
    }
    const float half = rootRect->rect().height * 0.5f;
    from -= half;
    to -= half;
    return true;
}

float UISystemMessage::Lift() const {
    // A message of two lines starts as far from the band's edge as its own half height, so that it clears it too.
    const SystemMessagePopup* newest = activePopups_.empty() ? nullptr : activePopups_.back().get();
    const engine::ui::Image* back = newest ? Backing(*newest) : nullptr;
    return std::max(kLeastBand * 0.25f, back ? back->rectTransform()->rect().height * 0.5f + 4.0f : 0.0f);
}

float UISystemMessage::LeastBand() const { return std::max(kLeastBand, 2.0f * Lift() + kLeastRise); }

// Over the field the messages rise from just below the middle; a part kept clear above them (the mission banner,
// the unfolded top menu) ends their rise below it.
bool UISystemMessage::BandOverTheField(float& from, float& to) const {
    const engine::Transform* root = transform()->parent();
    const auto* rootRect = root ? root->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rootRect || !systemMessagePopup) return false;
    const engine::Rect screen = WorldBox(*rootRect);
    if (screen.height <= 0) return false;
    const float units = rootRect->rect().height / screen.height;
    const float half = rootRect->rect().height * 0.5f;
    const float lift = Lift();
    from = kFieldStart.y - lift;
    const float fullTop = kFieldStart.y + systemMessagePopup->DESTROY_POS + lift;
    to = fullTop;
    for (const engine::Rect& box : KeptClear(*root, *transform())) {
        const float bottom = (box.yMin() - screen.yMin()) * units - half;
        const float top = (box.yMax() - screen.yMin()) * units - half;
        if (top > kFieldStart.y && bottom < to) to = std::max(kFieldStart.y, bottom);
    }
    return to < fullTop && to - from >= LeastBand();
}

bool UISystemMessage::FindBand(engine::Transform*& layer, float& from, float& to) const {
    if (BandBesideOpenWindow(*transform(), layer, from, to, LeastBand())) return true;
    layer = nullptr;
    return BandOverTheField(from, to);
}

void UISystemMessage::PutAwayShown() {
    for (const engine::Ref<SystemMessagePopup>& p : activePopups_) {
        if (!p) continue;
        p->isDestroyed = true;
        p->gameObject()->SetActive(false);
    }
    activePopups_.clear();
    canShowNext_ = true;
    ShowMessagePopup();
}

void UISystemMessage::ShowMessagePopup() {
    if (!canShowNext_ || messageQueue_.empty()) return;
    SystemMessagePopup* popup = nullptr;
    if (static_cast<int>(popups_.size()) < kMaxPopups) {
        if (!systemMessagePopup) return;
        engine::GameObject* copy = engine::Instantiate(systemMessagePopup->gameObject(), transform());
        copy->SetActive(true);
        popup = copy->GetComponent<SystemMessagePopup>();
        if (!popup) return;
        copy->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        popups_.emplace_back(popup);
    } else {
        popup = popups_[popupCount_].get();
        if (!popup) return;
        popup->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        std::erase_if(activePopups_, [popup](const engine::Ref<SystemMessagePopup>& p) { return p.get() == popup; });
        popup->Refresh();
        popupCount_ = (popupCount_ + 1) % kMaxPopups;
    }
    const MessageInfo& next = messageQueue_.front();
    popup->ShowMessage(next.message, next.color);
    // Over an open window a message rises beside its frame, in the band with the more room, keeping off what the
    // window shows; over the field it rises from just below the middle.
    float from = 0, to = 0;
    engine::Transform* layer = nullptr;
    auto* area = GetComponent<engine::ui::RectTransform>();
    popup->FitRise(*systemMessagePopup, 1);
    activePopups_.emplace_back(popup);
    if (area && FindBand(layer, from, to)) {
        RiseBeside(layer, from, to);
    } else if (area && activePopups_.size() == 1) {
        area->SetAnchoredPosition(kFieldStart);
        besideLayer_ = nullptr;
    }
    if (UIChatting* chat = UIChatting::instance().get()) chat->SetUISystemMessage(next.message);
    messageQueue_.erase(messageQueue_.begin());
    canShowNext_ = false;
    for (size_t i = 0; i + 1 < activePopups_.size(); ++i)
        if (activePopups_[i]) activePopups_[i]->SetFastMove();
    MakeRoomForNewest();
}

void UISystemMessage::MakeRoomForNewest() {
    if (activePopups_.size() < 2) return;
    SystemMessagePopup* newest = activePopups_.back().get();
    SystemMessagePopup* previous = activePopups_[activePopups_.size() - 2].get();
    if (!newest || !previous || newest->SIZE_UP_TIME <= 0) return;
    // The older messages' burst lasts as long as the new one grows; it carries them at least as far as the two
    // bands' half heights and a gap, so that the new message never lies over the one before it.
    constexpr float gap = 6.0f;
    const engine::ui::Image* a = Backing(*newest);
    const engine::ui::Image* b = Backing(*previous);
    if (!a || !b) return;
    const float room = (a->rectTransform()->rect().height + b->rectTransform()->rect().height) * 0.5f + gap;
    const float grown = newest->SIZE_UP_MOVE_SPEED * newest->SIZE_UP_TIME;
    // The one before has just grown: it stands where its growing ends, even in the frame that reports the end.
    const float before = std::max(previous->GetPositionY(), previous->SIZE_UP_MOVE_SPEED * previous->SIZE_UP_TIME);
    const float speed = (room + grown - before) / newest->SIZE_UP_TIME;
    for (size_t i = 0; i + 1 < activePopups_.size(); ++i)
        if (SystemMessagePopup* p = activePopups_[i].get(); p && p->FAST_MOVE_SPEED < speed) p->FAST_MOVE_SPEED = speed;
}

void UISystemMessage::RiseBeside(engine::Transform* layer, float from, float to) {
    auto* area = GetComponent<engine::ui::RectTransform>();
    if (!area || !systemMessagePopup) return;
    const float lift = Lift();
    // The rise, its fade and its speed shortened alike, so that a message shows as long in a narrow band.
    const float rise = std::max(to - from - 2.0f * lift, kLeastRise);
    const float share = std::clamp(rise / systemMessagePopup->DESTROY_POS, 0.0f, 1.0f);
    area->SetAnchoredPosition({0.0f, from + lift});
    for (const engine::Ref<SystemMessagePopup>& p : activePopups_)
        if (p) p->FitRise(*systemMessagePopup, share);
    besideLayer_ = layer;
    besideFrom_ = from;
    besideTo_ = to;
}

void UISystemMessage::LateUpdate() {
    if (activePopups_.empty()) return;
    float from = 0, to = 0;
    engine::Transform* layer = nullptr;
    if (!FindBand(layer, from, to)) {
        besideLayer_ = nullptr;
        return;
    }
    // A part kept clear that shows meanwhile (the rewards beside the same window) moves the band.
    if (layer != besideLayer_.get() || from != besideFrom_ || to != besideTo_) RiseBeside(layer, from, to);
}

void UISystemMessage::EndPopupMessageSizeUpAnimation() {
    canShowNext_ = true;
    ShowMessagePopup();
}

void UISystemMessage::DestoryPopupMessage() {
    if (!activePopups_.empty()) activePopups_.erase(activePopups_.begin());
    ShowMessagePopup();
}

UISystemMessage* UISystemMessage::Create(engine::Transform* parent) {
    engine::GameObject* area = engine::ui::Controls::CreateUIObject("UISystemMessage", parent);
    // Messages rise from just below the middle: clear of the reward notice under them and, by the time they fade,
    // of the mission banner at the top.
    engine::ui::Controls::Place(area, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kFieldStart);
    auto* messages = area->AddComponent<UISystemMessage>();
    messages->systemMessagePopup = SystemMessagePopup::BuildTemplate(area->transform());
    return messages;
}

void UISystemMessage::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("systemMessagePopup", systemMessagePopup);
}

namespace {

// The dark band behind a message's text, as wide as the text and nearly opaque, so that a message reads over any
// field, bar or window it rises across, and what lies under it does not read through.
constexpr float kBackingAlpha = 0.9f;
// The widest a message's line runs before it wraps: clear of the item and auto buttons at the right.
constexpr float kMaxTextWidth = 300.0f;

engine::ui::Image* Backing(const SystemMessagePopup& popup) {
    engine::Transform* t = popup.transform()->Find("backing");
    return t ? t->gameObject()->GetComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

SystemMessagePopup* SystemMessagePopup::BuildTemplate(engine::Transform* parent) {
    engine::GameObject* root = engine::ui::Controls::CreateUIObject("SystemMessagePopup", parent);
    engine::ui::Controls::Place(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900.0f, 48.0f});
    engine::ui::Image* backing =
        engine::ui::Controls::CreateImage(root->transform(), "backing", engine::Color(0, 0, 0, kBackingAlpha));
    engine::ui::Controls::Place(backing->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900.0f, 48.0f});
    backing->raycastTarget = false;
    engine::ui::Text* label = engine::ui::Controls::CreateText(
        root->transform(), "text", "", 30, engine::Color::white(), engine::ui::TextAnchor::MiddleCenter);
    label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    label->raycastTarget = false;
    auto* rect = label->rectTransform();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* popup = root->AddComponent<SystemMessagePopup>();
    popup->text = label;
    root->SetActive(false);
    return popup;
}

void SystemMessagePopup::ShowMessage(const std::string& message, engine::Color color) {
    cachedTransform = transform();
    engine::Vector2 size;
    if (text) {
        text->SetText(message);
        text->color = color;
        // A long message (English ones run wide) wraps, so that it rises between the play controls at the sides.
        text->horizontalOverflow = engine::ui::HorizontalWrapMode::Wrap;
        text->verticalOverflow = engine::ui::VerticalWrapMode::Overflow;
        const float width = std::min(text->MeasureFor(0).x + 2.0f, kMaxTextWidth);
        size = text->MeasureFor(width);
        auto* rect = text->rectTransform();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta({width, size.y});
    }
    if (engine::ui::Image* back = Backing(*this); back && text) {
        back->rectTransform()->SetSizeDelta({size.x + 48.0f, std::max(48.0f, size.y + 12.0f)});
        back->color.a = kBackingAlpha;
    }
    isFastMove = false;
    timer = 0.0f;
    isSizeUpEnd = false;
    isDestroyed = false;
    SetScale(SIZE_UP_START_SIZE);
    SetPositionY(0.0f);
}

void SystemMessagePopup::FitRise(const SystemMessagePopup& rest, float share) {
    const float was = DESTROY_POS > 0 && rest.DESTROY_POS > 0 ? DESTROY_POS / rest.DESTROY_POS : 1.0f;
    FADE_START_POS = rest.FADE_START_POS * share;
    DESTROY_POS = rest.DESTROY_POS * share;
    SLOW_MOVE_SPEED = rest.SLOW_MOVE_SPEED * share;
    FAST_MOVE_SPEED = rest.FAST_MOVE_SPEED * share;
    SIZE_UP_MOVE_SPEED = rest.SIZE_UP_MOVE_SPEED * share;
    if (was > 0 && was != share) SetPositionY(GetPositionY() * share / was);
}

void SystemMessagePopup::Refresh() {
    SIZE_UP_START_SIZE = org_SIZE_UP_START_SIZE;
    SIZE_UP_MOVE_SPEED = org_SIZE_UP_MOVE_SPEED;
    SIZE_UP_TIME = org_SIZE_UP_TIME;
    SIZE_DOWN_MIN_SIZE = org_SIZE_DOWN_MIN_SIZE;
    FADE_START_POS = org_FADE_START_POS;
    DESTROY_POS = org_DESTROY_POS;
    SLOW_MOVE_SPEED = org_SLOW_MOVE_SPEED;
    FAST_MOVE_SPEED = org_FAST_MOVE_SPEED;
    isSizeUpEnd = org_isSizeUpEnd;
    isDestroyed = org_isDestroyed;
    timer = org_timer;
    isFastMove = org_isFastMove;
    gameObject()->SetActive(true);
}

void SystemMessagePopup::Start() {
    org_SIZE_UP_START_SIZE = SIZE_UP_START_SIZE;
    org_SIZE_UP_MOVE_SPEED = SIZE_UP_MOVE_SPEED;
    org_SIZE_UP_TIME = SIZE_UP_TIME;
    org_SIZE_DOWN_MIN_SIZE = SIZE_DOWN_MIN_SIZE;
    org_FADE_START_POS = FADE_START_POS;
    org_DESTROY_POS = DESTROY_POS;
    org_SLOW_MOVE_SPEED = SLOW_MOVE_SPEED;
    org_FAST_MOVE_SPEED = FAST_MOVE_SPEED;
    org_isSizeUpEnd = isSizeUpEnd;
    org_isDestroyed = isDestroyed;
    org_timer = timer;
    org_isFastMove = isFastMove;
}

void SystemMessagePopup::Update() { Step(engine::Time::deltaTime()); }

void SystemMessagePopup::Step(float dt) {
    if (!isSizeUpEnd) {
        timer += dt;
        if (timer >= SIZE_UP_TIME) {
            timer = 0.0f;
            isSizeUpEnd = true;
            if (UISystemMessage* owner = UISystemMessage::Instance()) owner->EndPopupMessageSizeUpAnimation();
            SetScale(1.0f);
            SetPositionY(SIZE_UP_MOVE_SPEED * SIZE_UP_TIME);
        } else {
            SetScale(SIZE_UP_START_SIZE + timer * (1.0f - SIZE_UP_START_SIZE) / SIZE_UP_TIME);
            AddPositionY(SIZE_UP_MOVE_SPEED * dt);
        }
        return;
    }
    float y = GetPositionY();
    if (y > DESTROY_POS) {
        if (isDestroyed) return;
        isDestroyed = true;
        if (UISystemMessage* owner = UISystemMessage::Instance()) owner->DestoryPopupMessage();
        gameObject()->SetActive(false);
        return;
    }
    if (y > FADE_START_POS) SetTextAlpha(1.0f - (y - FADE_START_POS) / (DESTROY_POS - FADE_START_POS));
    float speed = SLOW_MOVE_SPEED;
    if (isFastMove) {
        timer += dt;
        if (timer >= SIZE_UP_TIME) {
            timer = 0.0f;
            isFastMove = false;
        }
        speed = FAST_MOVE_SPEED;
    }
    AddPositionY(speed * dt);
    float base = DESTROY_POS - SIZE_UP_MOVE_SPEED * SIZE_UP_TIME;
    SetScale(SIZE_DOWN_MIN_SIZE + (1.0f - SIZE_DOWN_MIN_SIZE) * (base - GetPositionY()) / base);
}

float SystemMessagePopup::GetPositionY() const {
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) return rect->anchoredPosition().y;
    return transform()->localPosition().y;
}

float SystemMessagePopup::GetScale() const { return transform()->localScale().x; }

void SystemMessagePopup::SetPositionY(float y) {
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({0.0f, y});
        return;
    }
    transform()->SetLocalPosition({0.0f, y, 0.0f});
}

void SystemMessagePopup::SetScale(float s) { transform()->SetLocalScale({s, s, 1.0f}); }

void SystemMessagePopup::SetTextAlpha(float a) {
    if (text) text->color.a = a;
    // The band stays dark until the words are nearly gone, so that what it rises over never reads through them.
    if (engine::ui::Image* back = Backing(*this)) back->color.a = std::min(1.0f, a / 0.3f) * kBackingAlpha;
}

void SystemMessagePopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("SIZE_UP_START_SIZE", SIZE_UP_START_SIZE);
    v.Field("SIZE_UP_MOVE_SPEED", SIZE_UP_MOVE_SPEED);
    v.Field("SIZE_UP_TIME", SIZE_UP_TIME);
    v.Field("SIZE_DOWN_MIN_SIZE", SIZE_DOWN_MIN_SIZE);
    v.Field("FADE_START_POS", FADE_START_POS);
    v.Field("DESTROY_POS", DESTROY_POS);
    v.Field("SLOW_MOVE_SPEED", SLOW_MOVE_SPEED);
    v.Field("FAST_MOVE_SPEED", FAST_MOVE_SPEED);
    v.Field("text", text);
}

}  // namespace game
