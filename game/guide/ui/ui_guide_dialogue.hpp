#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Player;

// The guide NPC's speech box: pages typed out one character at a time, an optional lock background and skip
// button, and an end action after the last page.
class UIGuideDialogue : public engine::Component {
public:
    static constexpr float TYPING_INTERVAL = 0.05f;
    static constexpr char TAG_OPEN = '<';
    static constexpr char TAG_CLOSE = '>';
    static constexpr const char* COLOR_END_TAG = "</color>";

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> obj_lockBG;
    engine::Ref<engine::ui::RectTransform> trans_dialogue;
    engine::Ref<engine::ui::Text> txt_npcName;
    engine::Ref<engine::ui::Text> txt_desc;
    engine::Ref<engine::GameObject> obj_skip;
    engine::Ref<Player> player;
    std::vector<std::string> pages;
    int pageIndex = 0;
    int shownLength = 0;
    bool isPageComplete = false;
    float typingTimer = 0.0f;
    std::function<void(Player*)> onEndAction;
    std::function<void()> onSkipAction;

    void ShowDialogue(Player* who, const std::string& npcNameKey, std::vector<std::string> pageTexts,
                      std::function<void(Player*)> onEnd, bool lockScreen, bool forceBottom,
                      std::function<void()> onSkip);
    void SetDialoguePosition(bool top);
    void OnClickDialogue();
    void OnClickSkip();
    void OnCompletedCurrentPage();
    void ClosePanel();
    bool IsOpen() const;
    bool IsTop() const { return isTop_; }

    // The first `length` UTF-16 units of the page, never cut inside a tag or a character, with an open colour span
    // closed; `length` moves past a tag the cut fell into.
    static std::string CloseOpenTags(const std::string& page, int& length);

    void Update() override;

    static UIGuideDialogue* Create(engine::Transform* parent);
    static void RegisterMethods();

private:
    const std::string& CurrentPage() const;
    bool isTop_ = false;
};

}  // namespace game
