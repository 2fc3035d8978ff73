#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app/damaged_file.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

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
// disk kept a file from being used, nothing changed. Built hidden.
class UILocalDamagePopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> MessageText;
    engine::Ref<engine::GameObject> ContinueButton;
    engine::Ref<engine::GameObject> LoadCloudButton;

    // `onClose` gets true when the player chose to load the cloud save (offered only when a save had no backup).
    void Open(const std::vector<engine::DamagedFile>& files, std::function<void(bool loadCloud)> onClose);
    bool IsOpen() const;

    // The player's text for one file, in the current language; `dataFolder` shortens the names shown.
    static std::string Describe(const engine::DamagedFile& file, const std::filesystem::path& dataFolder);
    // The term telling the player of a disk fault, with the folder as {0}.
    static const char* StorageFaultTerm(engine::StorageFault fault);
    static UILocalDamagePopup* Create(engine::Transform* parent);

private:
    void Close(bool loadCloud);

    std::function<void(bool)> onClose_;
};

}  // namespace game
