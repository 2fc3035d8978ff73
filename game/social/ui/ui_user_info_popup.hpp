#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/social/account_character_index.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class InputField;
class Text;
}  // namespace engine::ui
namespace game {

class CostumeInfo;
class UISpritePivotSetter;
struct BackEndPlayerStatus;

// An icon with its grade text.
struct UIUserInfoAttachSlot {
    engine::Ref<engine::ui::Image> Icon;
    engine::Ref<engine::ui::Text> RairityText;
};

// One stat row of the popup.
class UIUserInfoStatusSlot : public engine::Component {
public:
    engine::Ref<engine::ui::Text> statusNameText;
    engine::Ref<engine::ui::Text> statusValueText;

    void VisitFields(engine::FieldVisitor& v) override;
};

struct UserInfoStatusEntry {
    std::string Name;
    std::string Value;
};

// One player's profile: nickname, the main character's costume as an animated preview, weapon and armour with their
// grade, attached summons and six combat stats; for another player also whispering, blocking and reporting.
class UIUserInfoPopup : public engine::Component {
public:
    static engine::Ref<UIUserInfoPopup>& instance();
    // Opens the popup of the play screen, when there is one, on a player's profile.
    static void Open(const std::string& nickName, int32_t index, const std::string& userId) {
        if (UIUserInfoPopup* popup = instance().get()) popup->OpenPanel(nickName, index, userId);
    }

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Image> img_costumeIcon;
    engine::Ref<UISpritePivotSetter> previewPivotSetter;
    std::vector<UIUserInfoAttachSlot> slotSummons;
    UIUserInfoAttachSlot slotWeapon;
    UIUserInfoAttachSlot slotArmor;
    engine::Ref<UIUserInfoStatusSlot> originalSlot;
    engine::Ref<engine::Transform> content;
    engine::Ref<engine::ui::Text> NameText;
    engine::Ref<engine::ui::Text> ReportNameText;
    engine::Ref<engine::ui::Text> txt_banButton;
    // Whisper, block and report: offered only on another player's profile.
    std::vector<engine::Ref<engine::GameObject>> otherUserButtons;
    engine::Ref<engine::GameObject> ReportPanel;
    engine::Ref<engine::ui::InputField> ReportReasonInputField;
    engine::Ref<engine::ui::InputField> ReportDetailInputField;

    bool isMe = false;
    AccountCharacterIndex userIndex;
    std::string nickname;
    bool isBlocked = false;
    std::atomic<bool> blockRequested{false};
    std::atomic<bool> blockAnswered{false};
    std::atomic<bool> blockSucceeded{false};
    std::chrono::system_clock::time_point lastBlockTime{};
    const CostumeInfo* costumeInfo = nullptr;
    float frameTimer = 0.0f;
    int32_t frameIndex = 0;
    // What the last ShowUserInfo listed.
    std::vector<UserInfoStatusEntry> statusEntries;

    void OpenPanel(const std::string& nickName, int32_t ignored, const std::string& userId);
    void ClosePanel();
    void OnClickWhisper();
    void OnButtonBan();
    void ReportOpen();
    void ReportSend();
    void ReportClose();
    void ShowUserInfo(bool me);
    void BanUser();
    void UnBanUser();
    void ReportUser(const std::string& nickName, const std::string& reason, const std::string& details);
    void OnBlockResult(bool result);
    void OnReportResult(bool success);

    // The six stat rows of a status, in their order.
    static std::vector<UserInfoStatusEntry> BuildStatusEntries(const BackEndPlayerStatus& status);

    static UIUserInfoPopup* Create(engine::Transform* parent);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace game
