#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/damaged_file.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "game/core/screens/storage_fault_screen.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

// Tells the player which of the game's files on this device could not be read and what was done: the backup
// loaded, the cloud save offered, the file made again, or kept for them to send; or which fault of which folder's
// disk kept a file from being used, nothing changed; in play, which fault of which folder refused a save. Built
// hidden.
class UILocalDamagePopup : public engine::Component, public StorageFaultScreen {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> MessageText;
    engine::Ref<engine::GameObject> ContinueButton;
    engine::Ref<engine::GameObject> LoadCloudButton;

    // `onClose` gets true when the player chose to load the cloud save (offered only when a save had no backup).
    void Open(const std::vector<engine::DamagedFile>& files, std::function<void(bool loadCloud)> onClose);
    bool IsOpen() const;
    // Over everything else; its button ends the game. Once open, later refusals add nothing.
    void ShowStorageFault(const engine::DamagedFile& refused) override;

    // The player's text for one file, in the current language; `dataFolder` shortens the names shown.
    static std::string Describe(const engine::DamagedFile& file, const std::filesystem::path& dataFolder);
    // The term telling the player of a disk fault, with the folder as {0} and the file's name as {1}.
    static const char* StorageFaultTerm(engine::StorageFault fault);
    static UILocalDamagePopup* Create(engine::Transform* parent);
    // One built for play, installed as the screen of the saves' disk faults.
    static UILocalDamagePopup* CreateForPlay(engine::Transform* parent);

private:
    void Close(bool loadCloud);

    std::function<void(bool)> onClose_;
};

}  // namespace game
