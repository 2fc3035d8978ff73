#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/screens/system_messages.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class SystemMessagePopup;

// Beside a layer of the UI root that grows into its place over the middle of the screen (the new-monster fanfare
// opens with a thin line and widens its band later): the frame it takes once grown, so that a message shown while it
// waits or grows rises clear of it from the start.
class UIFrameToCome : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> frame;
    // Whether the layer waits to show or shows.
    std::function<bool()> comes;
};

// On a part of the screen that stands over the windows' edges (the unfolded top menu): messages rising beside a
// window keep clear of it while it shows.
class UIKeepClear : public engine::Component {
public:
    // Whether the part shows; always when unset.
    std::function<bool()> shows;
};

// With a window open over the middle of the screen under `area` (in a layer of the UI root), the window's layer and
// the band of the root above or below its frame that has the more room, short of the parts kept clear, as local y
// from..to of the root; false when nothing is open or neither band holds `least` units.
bool BandBesideOpenWindow(const engine::Transform& area, engine::Transform*& layer, float& from, float& to,
                          float least);

struct MessageInfo {
    std::string message;
    engine::Color color;
};

// One-line toast messages over the game screen, shown one after another from a queue through a pool of popups.
// Messages are dropped while the idle screen is on. It is where the model's system messages go.
class UISystemMessage : public engine::Component, public SystemMessageSink {
public:
    static constexpr int MAX_QUEUE_COUNT = 10;
    static constexpr int kMaxPopups = 11;

    static UISystemMessage* Instance();
    static void ResetForTests();

    // The popup template copied to make popups; kept inactive.
    engine::Ref<SystemMessagePopup> systemMessagePopup;

    void CreateMessagePopup(const std::string& text) { CreateMessagePopup(text, engine::Color::white()); }
    void CreateMessagePopup(const std::string& text, engine::Color color);
    void ShowSystemMessage(const std::string& text, engine::Color color) override { CreateMessagePopup(text, color); }
    void EndPopupMessageSizeUpAnimation();
    void DestoryPopupMessage();
    void ShowMessagePopup();

    const std::vector<MessageInfo>& messageQueue() const { return messageQueue_; }
    const std::vector<engine::Ref<SystemMessagePopup>>& activePopups() const { return activePopups_; }
    const std::vector<engine::Ref<SystemMessagePopup>>& popups() const { return popups_; }
    bool canShowNext() const { return canShowNext_; }
    // Takes the messages on screen away at once: a question opening stands alone, not beside the answer to the one
    // before it.
    void PutAwayShown();

    // Builds the message area under a parent with its popup template.
    static UISystemMessage* Create(engine::Transform* parent);

    void Awake() override;
    // A window that opens over messages rising over the field (a duel's result after its word, the daily reward in
    // its turn) sends them on beside its frame, also while they grow.
    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Moves the message area to the start of the band from..to beside a window and fits the rise of the messages
    // shown to it.
    void RiseBeside(engine::Transform* layer, float from, float to);
    // Speeds the burst of the older messages so that they clear the one just shown.
    void MakeRoomForNewest();
    // How far the newest message starts from its band's edge, and the least band it shows in.
    float Lift() const;
    float LeastBand() const;
    // The band beside an open window, or over the field short of a part kept clear; false for the full rise over
    // the field.
    bool FindBand(engine::Transform*& layer, float& from, float& to) const;
    bool BandOverTheField(float& from, float& to) const;

    std::vector<MessageInfo> messageQueue_;
    // The window the messages rise beside; none over the field.
    engine::Ref<engine::Transform> besideLayer_;
    float besideFrom_ = 0, besideTo_ = 0;
    std::vector<engine::Ref<SystemMessagePopup>> activePopups_;
    bool canShowNext_ = false;
    int popupCount_ = 0;
    std::vector<engine::Ref<SystemMessagePopup>> popups_;
};

// One on-screen message: pops up small, grows while rising a little, rises, shrinks slightly, fades and hides.
class SystemMessagePopup : public engine::Component {
public:
    float SIZE_UP_START_SIZE = 0.1f;
    float SIZE_UP_MOVE_SPEED = 100.0f;
    float SIZE_UP_TIME = 0.15f;
    float SIZE_DOWN_MIN_SIZE = 0.8f;
    float FADE_START_POS = 200.0f;
    float DESTROY_POS = 400.0f;
    float SLOW_MOVE_SPEED = 200.0f;
    float FAST_MOVE_SPEED = 200.0f;
    engine::Ref<engine::ui::Text> text;

    void ShowMessage(const std::string& message, engine::Color color);
    void SetFastMove() { isFastMove = true; }
    // Shortens the rise, its fade and its speeds to the share of the template's, where the message has risen so far
    // kept at the same share of its rise.
    void FitRise(const SystemMessagePopup& rest, float share);
    void Refresh();

    float GetPositionY() const;
    float GetScale() const;
    bool isSizeUpEnd = false;
    bool isDestroyed = false;
    float timer = 0.0f;
    bool isFastMove = false;

    static SystemMessagePopup* BuildTemplate(engine::Transform* parent);

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Step(float deltaTime);
    void SetPositionY(float y);
    void AddPositionY(float dy) { SetPositionY(GetPositionY() + dy); }
    void SetScale(float s);
    void SetTextAlpha(float a);

    engine::Ref<engine::Transform> cachedTransform;
    float org_SIZE_UP_START_SIZE = 0.1f;
    float org_SIZE_UP_MOVE_SPEED = 100.0f;
    float org_SIZE_UP_TIME = 0.15f;
    float org_SIZE_DOWN_MIN_SIZE = 0.8f;
    float org_FADE_START_POS = 200.0f;
    float org_DESTROY_POS = 400.0f;
    float org_SLOW_MOVE_SPEED = 200.0f;
    float org_FAST_MOVE_SPEED = 200.0f;
    bool org_isSizeUpEnd = false;
    bool org_isDestroyed = false;
    float org_timer = 0.0f;
    bool org_isFastMove = false;
};

}  // namespace game
