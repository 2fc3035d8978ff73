/*
 * Turns a list of damaged or refused files into text for the player and shows it with one or two
 * buttons. Open describes the files one by one, picks the title and button label from their
 * outcomes and stores the caller's callback; a button leads to Close, which hides the panel and
 * runs that callback with the choice made. ShowStorageFault is the route used in play: it opens
 * the same panel for a single file, with quitting as the callback. Describe and the term lookups
 * hold no state, so they work without a popup.
 */
#include "game/startup/ui/ui_local_damage_popup.hpp"

#include "engine/app/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/startup_panels.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace ui = startup_ui;
using Outcome = engine::DamagedFile::Outcome;

namespace {

// A name the player can find: inside the data folder relative to it, elsewhere in full.
std::string Shown(const std::filesystem::path& file, const std::filesystem::path& dataFolder) {
    if (file.empty()) return {};
    // For a data folder /data, the file /data/saves/a.dat becomes saves/a.dat, while /other/a.dat
    // becomes ../other/a.dat and is shown in full. The result is empty when no relative path
    // exists, so that is tested before its first part is read.
    auto relative = file.lexically_relative(dataFolder);
    if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    return file.string();
}

const char* TermOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::RestoredFromBackup:
            return "UIConst_LocalDamage_Backup";
        case Outcome::CloudOffered:
            return "UIConst_LocalDamage_Cloud";
        case Outcome::Remade:
            return "UIConst_LocalDamage_Remade";
        case Outcome::EntriesDropped:
            return "UIConst_LocalDamage_Entries";
        case Outcome::BackupSetAside:
            return "UIConst_LocalDamage_BackupAside";
        case Outcome::CannotRemake:
            return "UIConst_LocalDamage_Kept";
        // Describe deals with this outcome before it asks for a term, so the fallback below serves
        // just to give a value on all paths. With no default label, a compiler can warn when a new
        // outcome is added.
        case Outcome::LeftAsItWas:
            break;
    }
    return "UIConst_LocalDamage_Kept";
}

}  // namespace

const char* UILocalDamagePopup::StorageFaultTerm(engine::StorageFault fault) {
    switch (fault) {
        case engine::StorageFault::DiskFull:
            return "UIConst_Storage_Full";
        case engine::StorageFault::ReadOnly:
            return "UIConst_Storage_ReadOnly";
        case engine::StorageFault::NoPermission:
            return "UIConst_Storage_NoPermission";
        case engine::StorageFault::NotAFolder:
            return "UIConst_Storage_NotAFolder";
        case engine::StorageFault::NameTooLong:
            return "UIConst_Storage_TooLong";
        case engine::StorageFault::LinkInPlace:
            return "UIConst_Storage_LinkInPlace";
        case engine::StorageFault::FolderInPlace:
            return "UIConst_Storage_FolderInPlace";
        case engine::StorageFault::NoLocks:
            return "UIConst_Storage_NoLocks";
        // A fault recorded as None still needs some words, so it shares the general input and
        // output error.
        case engine::StorageFault::None:
        case engine::StorageFault::IoError:
            break;
    }
    return "UIConst_Storage_IoError";
}

std::string UILocalDamagePopup::Describe(const engine::DamagedFile& file, const std::filesystem::path& dataFolder) {
    // The disk's fault is the folder's: it is named in full, for the player to free or open it.
    if (file.outcome == Outcome::LeftAsItWas)
        return engine::Format(GameUtil::GetLocalizedText(StorageFaultTerm(file.fault)),
                              file.file.parent_path().string(), file.file.filename().string());
    std::string entries;
    // The separator goes in front of all but the first name: a and b give "a, b", and an empty
    // list gives empty text.
    for (const auto& e : file.entries) entries += (entries.empty() ? "" : ", ") + e;
    // A copy kept where it was is named by its own path, in full, for the player to send.
    const std::string kept = file.outcome == Outcome::CannotRemake
                                 ? (file.setAside.empty() ? file.file : file.setAside).string()
                                 : Shown(file.setAside, dataFolder);
    // The translated texts depend on this order of arguments: the file, the copy kept, the
    // entries. The last two may be empty.
    return engine::Format(GameUtil::GetLocalizedText(TermOf(file.outcome)), Shown(file.file, dataFolder), kept,
                          entries);
}

UILocalDamagePopup* UILocalDamagePopup::Create(engine::Transform* parent) {
    engine::GameObject* root = ui::Screen(parent, "UILocalDamagePopup", {0, 0, 0, 0}, true);
    auto* self = root->AddComponent<UILocalDamagePopup>();
    // The button handlers keep this reference and test it on a click, rather than holding the bare
    // pointer.
    engine::Ref<UILocalDamagePopup> s(self);
    self->Panel = ui::Screen(root->transform(), "Panel", {0, 0, 0, 0.85f}, false);
    engine::GameObject* box = ui::Panel(self->Panel->transform(), "Box", {600, 560}, {0.14f, 0.10f, 0.10f, 1}, true);
    self->TitleText = ui::Label(box->transform(), "Title", GameUtil::GetLocalizedText("UIConst_LocalDamage_Title"), 28,
                                {0, 225}, {560, 80});
    self->MessageText = ui::Label(box->transform(), "MessageText", "", 22, {0, 20}, {540, 320});
    self->ContinueButton =
        ui::Button(box->transform(), "ContinueButton", "UIConst_LocalDamage_Continue", {0, -215}, [s] {
            if (s) s->Close(false);
        })->gameObject();
    self->LoadCloudButton =
        ui::Button(box->transform(), "LoadCloudButton", "UIConst_LocalDamage_LoadCloud", {-130, -215},
                   [s] {
                       if (s) s->Close(true);
                   },
                   {240, 64})
            ->gameObject();
    // Hidden until Open finds a file whose outcome offers the cloud save.
    widgets::Show(self->LoadCloudButton.get(), false);
    return self;
}

// Needs at least one file, since an empty list would get the storage title. A callback still
// waiting from an earlier Open is replaced without being run.
void UILocalDamagePopup::Open(const std::vector<engine::DamagedFile>& files,
                              std::function<void(bool loadCloud)> onClose) {
    onClose_ = std::move(onClose);
    std::string text;
    bool offerCloud = false;
    bool anyDamaged = false;
    for (const auto& f : files) {
        text += (text.empty() ? "" : "\n\n") + Describe(f, engine::Application::persistentDataPath());
        offerCloud = offerCloud || f.outcome == Outcome::CloudOffered;
        // One file with another outcome than LeftAsItWas is enough for the damage title and the
        // Continue label, even if the rest were left alone.
        anyDamaged = anyDamaged || f.outcome != Outcome::LeftAsItWas;
    }
    // A disk that cannot be written damages nothing: the title says what it is, and the game stops at the button.
    if (TitleText)
        TitleText->SetText(
            GameUtil::GetLocalizedText(anyDamaged ? "UIConst_LocalDamage_Title" : "UIConst_Storage_Title"));
    if (ContinueButton)
        if (engine::ui::Text* label = widgets::ButtonLabel(ContinueButton->GetComponent<engine::ui::Button>()))
            label->SetText(
                GameUtil::GetLocalizedText(anyDamaged ? "UIConst_LocalDamage_Continue" : "UIConst_Button_Quit"));
    engine::Log::Info("The player is told of damaged files: {}", text);
    // Escaped so that a file name containing something like <b> is shown as written and not taken
    // for markup; the log line gets the plain text.
    if (MessageText) MessageText->SetText(engine::EscapeRichText(text));
    widgets::Show(LoadCloudButton.get(), offerCloud);
    // Makes room for the cloud button, which stands at x -130; alone, this button goes back to the
    // centre.
    if (ContinueButton) ContinueButton->transform()->SetLocalPosition({offerCloud ? 130.0f : 0.0f, -215, 0});
    widgets::Show(Panel.get(), true);
}

// Create by itself installs nothing, so a popup made that way gets no faults from play.
UILocalDamagePopup* UILocalDamagePopup::CreateForPlay(engine::Transform* parent) {
    UILocalDamagePopup* self = Create(parent);
    StorageFaultScreen::Install(self, self->gameObject());
    return self;
}

void UILocalDamagePopup::ShowStorageFault(const engine::DamagedFile& refused) {
    // Keeps the first notice and its callback; opening again would replace both.
    if (IsOpen()) return;
    Open({refused}, [](bool) { engine::Application::Quit(); });
    // In play the save on disk is the last good one; what is played from now on would be lost.
    if (MessageText)
        MessageText->SetText(engine::EscapeRichText(Describe(refused, engine::Application::persistentDataPath()) +
                                                    "\n\n" + GameUtil::GetLocalizedText("UIConst_Storage_InPlay")));
    // Moved behind its siblings in order, so it is drawn over windows created after it.
    if (engine::Transform* t = transform()) t->SetAsLastSibling();
}

bool UILocalDamagePopup::IsOpen() const { return Panel && Panel->activeInHierarchy(); }

// The panel is hidden and the member emptied before the callback runs, so the callback may call
// Open again: the new panel stays visible and the new callback is not wiped.
void UILocalDamagePopup::Close(bool loadCloud) {
    widgets::Show(Panel.get(), false);
    auto done = std::move(onClose_);
    // A moved-from std::function has no promised content, so it is cleared by hand; a second Close
    // then runs nothing.
    onClose_ = nullptr;
    if (done) done(loadCloud);
}

}  // namespace game
