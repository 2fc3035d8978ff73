/*
 * Takes the player from an authenticated start to a character in play. StartSelectCharacter
 * fetches the server records, settles a device move and then goes on either with the local
 * characters or with the cloud copy; both ways meet in SelectCharacterCreate, which enters with
 * the first local character, asks for a reload or creates one. Two stored values steer this:
 * GPGSLoad is 1 once this device has taken the account's data, and DBCheck_PlayerLevel above 1
 * means that a missing or level 1 character is suspicious. The cloud steps run through callbacks
 * that return to CloudLoadResult until a read succeeds or the player cancels.
 */
#include "game/startup/ui/character_select_ui.hpp"

#include <map>

#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/character_creation.hpp"
#include "game/startup/ui/in_game_start_ui.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "game/startup/ui/startup_panels.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::Log;
using engine::PlayerPrefs;
namespace ui = startup_ui;

CharacterSelectUI* CharacterSelectUI::Create(engine::Transform* parent) {
    engine::GameObject* root = ui::Screen(parent, "CharacterSelectUI", {0, 0, 0, 0}, true);
    auto* self = root->AddComponent<CharacterSelectUI>();
    // The component sits on the root, while this child is what StartSelectCharacter shows and
    // EnterWithCharacter hides.
    self->Panel = ui::Screen(root->transform(), "Panel", {0.06f, 0.08f, 0.10f, 1}, false);
    engine::Transform* panel = self->Panel->transform();
    ui::Label(panel, "Title", GameUtil::GetLocalizedText("UIConst_CharacterSelect_Title"), 34, {0, 260}, {800, 60});

    self->CreateCharacterPanel = ui::Panel(panel, "CreateCharacterPanel", {560, 320});
    engine::Transform* create = self->CreateCharacterPanel->transform();
    ui::Label(create, "Text", GameUtil::GetLocalizedText("UIConst_CharacterCreate_Text"), 26, {0, 100}, {520, 60});
    self->nameInput = ui::Input(create, "nameInput", "UIConst_CharacterCreate_Placeholder", {0, 10}, 16);
    // The button callbacks capture a Ref from Self() and test it, so a late press on a destroyed
    // screen is ignored.
    self->CraeteCharacterButton =
        ui::Button(create, "CraeteCharacterButton", "UIConst_Button_Confirm", {-130, -100}, [s = self->Self()] {
            if (s) s->CreateCharacterCompleteButton();
        });
    ui::Button(create, "CloseButton", "UIConst_Button_Cancel", {130, -100}, [s = self->Self()] {
        if (s) s->CloseCreateCharacterButton();
    });
    self->NameCheckPanel = ui::Panel(create, "NameCheckPanel", {520, 80}, {0.5f, 0.1f, 0.1f, 0.95f});
    self->NameCheckPanel->transform()->SetLocalPosition({0, 200, 0});
    self->textNameCheck =
        ui::Label(self->NameCheckPanel->transform(), "textNameCheck",
                  GameUtil::GetLocalizedText("UIConst_CharacterCreate_NameCheck"), 24, {0, 0}, {500, 70});

    self->MoveServerPanel = ui::Panel(panel, "MoveServerPanel", {640, 240});
    ui::Label(self->MoveServerPanel->transform(), "Text", GameUtil::GetLocalizedText("UIConst_CharacterSelect_Move"),
              26, {0, 0}, {600, 200});

    // Holds the three cloud panels below. None of them can be seen unless this window is shown
    // too, so the code that switches them shows the window as well.
    self->WarningCloudWindow = ui::Panel(panel, "WarningCloudWindow", {700, 400});
    engine::Transform* cloud = self->WarningCloudWindow->transform();
    // Active from the start, so showing the window alone already presents the loading text.
    self->CloudLoadDefaultPanel = ui::Panel(cloud, "CloudLoadDefaultPanel", {660, 200}, {0, 0, 0, 0}, true);
    ui::Label(self->CloudLoadDefaultPanel->transform(), "Text",
              GameUtil::GetLocalizedText("UIConst_CharacterSelect_CloudLoading"), 26, {0, 40}, {640, 120});
    ui::Button(self->CloudLoadDefaultPanel->transform(), "CancelButton", "UIConst_Button_Cancel", {0, -60},
               [s = self->Self()] {
                   if (s) s->CloudCancleWarningOpen();
               });
    // Takes the place of the loading panel when the cloud was read but left no local character.
    self->CloudReloadPanel = ui::Panel(cloud, "CloudReloadPanel", {660, 200}, {0, 0, 0, 0});
    ui::Label(self->CloudReloadPanel->transform(), "Text",
              GameUtil::GetLocalizedText("UIConst_CharacterSelect_CloudEmpty"), 26, {0, 40}, {640, 120});
    ui::Button(self->CloudReloadPanel->transform(), "CloudReloadButton", "UIConst_Button_Reload", {-130, -60},
               [s = self->Self()] {
                   if (s) s->CloudReloadButton();
               });
    ui::Button(self->CloudReloadPanel->transform(), "CancelButton", "UIConst_Button_Cancel", {130, -60},
               [s = self->Self()] {
                   if (s) s->CloudCancleWarningOpen();
               });
    // Asks for confirmation before the cloud copy is given up. It opens over whichever cloud panel
    // is showing and changes nothing until confirmed.
    self->CloudCancleWarningPanel = ui::Panel(cloud, "CloudCancleWarningPanel", {660, 300}, {0.2f, 0.1f, 0.1f, 0.98f});
    ui::Label(self->CloudCancleWarningPanel->transform(), "Text",
              GameUtil::GetLocalizedText("UIConst_CharacterSelect_CloudCancel"), 26, {0, 60}, {620, 140});
    ui::Button(self->CloudCancleWarningPanel->transform(), "CloudReloadCancleButton", "UIConst_Button_Confirm",
               {-130, -90}, [s = self->Self()] {
                   if (s) s->CloudReloadCancleButton();
               });
    ui::Button(self->CloudCancleWarningPanel->transform(), "CloseButton", "UIConst_Button_Cancel", {130, -90},
               [s = self->Self()] {
                   if (s) s->CloudCancleWarningClose();
               });

    self->DBReloadPanel = ui::Panel(panel, "DBReloadPanel", {700, 300});
    ui::Label(self->DBReloadPanel->transform(), "Text", GameUtil::GetLocalizedText("UIConst_CharacterSelect_DBReload"),
              26, {0, 60}, {660, 140});
    ui::Button(self->DBReloadPanel->transform(), "DBCheckCloudReloadButton", "UIConst_Button_Reload", {0, -90},
               [s = self->Self()] {
                   if (s) s->DBCheckCloudReloadButton();
               });
    return self;
}

// Entry point of the selection, called by InGameStartUI once the local save is open and belongs to
// the account. A return inside the switch means that the player or a callback must continue; a
// break goes on to SelectCharacterCreate.
void CharacterSelectUI::StartSelectCharacter() {
    widgets::Show(Panel, true);
    // The records must be fetched before any path reaches EnterWithCharacter, which tidies them
    // and looks up the server copy in them.
    CharacterIndateDatasLoad();
    switch (ServerTableUtil::LoadDeviceMoveSave()) {
        case DeviceMoveLoadResult::Wait:
            widgets::Show(MoveServerPanel, true);
            return;
        case DeviceMoveLoadResult::Failed:
            // The moved characters are in place, but the move is not finished until the service knows: the
            // player connects again, and the next selection finishes it without applying it again.
            Log::Info("기기 이전 완료를 서버에 알리지 못함");
            widgets::Show(MoveServerPanel, true);
            return;
        case DeviceMoveLoadResult::Loaded:
            Log::Debug("정상적으로 DB등록이 된상태이며 DB로드후 게임진입하면 되는구간.[Success]");
            Log::Debug("서버 로드됨");
            // Data that came with a device move counts as the account's data, so the cloud is not
            // asked for it at the next selection.
            if (PlayerPrefs::GetInt("GPGSLoad", 0) != 1) {
                PlayerPrefs::SetInt("GPGSLoad", 1);
                PlayerPrefs::Save();
            }
            break;
        case DeviceMoveLoadResult::Nothing:
            // With no move to settle, the flag decides: not 1 sends the player through the cloud
            // load, 1 goes straight on with the local characters.
            if (PlayerPrefs::GetInt("GPGSLoad", 0) != 1) {
                Log::Debug("클라우드 기준으로 DB를 등록하는 구간 클라우드로드 창이 사라지면 DB 덮어씌우기 끝난상태.");
                Log::Debug("GPGS Load != 0 ");
                // The device counts as having taken the account's data only once the cloud copy was read.
                widgets::Show(WarningCloudWindow, true);
                // False here means not loaded yet, and is what starts the first load.
                CloudLoadResult(false);
                return;
            }
            widgets::Show(WarningCloudWindow, false);
            break;
    }
    // Reached after a finished move or when the device already holds the account's data; nothing
    // was read from the cloud in this pass, hence false.
    SelectCharacterCreate(false);
}

// Replaces the manager's list of server records for this account. Without a manager nothing is
// loaded, and the later steps work with the local character alone.
void CharacterSelectUI::CharacterIndateDatasLoad() {
    if (BackEndServerManager* m = BackEndServerManager::instance())
        m->CharacterIndateDatas = ServerTableUtil::LoadMyCharacterIndates();
}

// Chooses the next step from what the local database holds. fromCloud tells whether a cloud read
// has just finished, which changes the answer when no character is found.
void CharacterSelectUI::SelectCharacterCreate(bool fromCloud) {
    std::vector<std::string> names = LocalDatabase::GetCharacterNames();
    if (!names.empty()) {
        EnterWithCharacter(names, names.front(), fromCloud);
        return;
    }
    // A player who made the nickname in this run has no earlier character to look for, so both
    // reload questions are skipped and creation follows at once.
    if (!InGameStartUI::IsFirstLoginUser) {
        if (fromCloud) {
            Log::Debug("클라우드 로드를 진행했지만 케릭터가 없는상태 다시 로드할지 물어보기");
            widgets::Show(WarningCloudWindow, true);
            widgets::Show(CloudLoadDefaultPanel, false);
            widgets::Show(CloudReloadPanel, true);
            return;
        }
        // A recorded level above 1 contradicts an empty database: with 30 stored and no names, the
        // player is offered a reload instead of a new character.
        if (PlayerPrefs::GetInt("DBCheck_PlayerLevel", 0) > 1) {
            widgets::Show(DBReloadPanel, true);
            return;
        }
    }
    // Creation is tried without asking first; with an empty input field it uses the nickname, and
    // the input panel opens only if that name is refused.
    CreateCharacterCompleteButton();
    Log::Debug("생성된 케릭터 없음");
}

// Serves both the confirm button and the automatic creation. A typed name is used as it is; the
// nickname is handed over only when the field is empty, so typing "Rex" passes "Rex" and an empty
// fallback.
void CharacterSelectUI::CreateCharacterCompleteButton() {
    const std::string typed = nameInput ? nameInput->text() : std::string();
    BackEndServerManager* m = BackEndServerManager::instance();
    std::optional<std::string> name = NewCharacterName(typed, typed.empty() && m ? m->GetNickName() : std::string());
    // No usable name came back: the panel is opened with the warning and the field is cleared.
    // Confirming it while still empty tries the nickname once more.
    if (!name) {
        widgets::Show(CreateCharacterPanel, true);
        widgets::Show(NameCheckPanel, true);
        if (nameInput) nameInput->SetText("");
        return;
    }
    widgets::Show(CreateCharacterPanel, false);
    // Goes back to the selection, which now has to find the new character in GetCharacterNames and
    // enter with it. If it were not listed there, the two methods would keep calling each other.
    if (CreateFirstCharacter(*name)) SelectCharacterCreate(false);
}

// Deletes server rows that do not fit the local characters. names must be the full list of local
// names, because the rows of any record whose nickname is not in it are removed. The list in
// memory is left as it was.
void CharacterSelectUI::TidyServerRecords(const std::vector<std::string>& names) {
    BackEndServerManager* m = BackEndServerManager::instance();
    if (!m || !m->CharacterIndateDatas) return;
    const auto& records = *m->CharacterIndateDatas;
    for (const CharacterIndateData& r : records) {
        if (std::find(names.begin(), names.end(), r.nickName) != names.end()) continue;
        ServerTableUtil::DeleteRows(ServerTableUtil::GetRowKeys(r, true));
        Log::Info("싱크가 안맞는 : {} 삭제", r.nickName);
    }
    // The second pass looks for names with more than one record. For A, B, A the count of A is 2,
    // so the record at index 2 loses its rows and the one at index 0 stays; one record per name is
    // dropped in a call.
    std::map<std::string, int> counts;
    for (const CharacterIndateData& r : records) ++counts[r.nickName];
    for (const auto& [nick, count] : counts) {
        if (count < 2) continue;
        // The last record of the name loses its rows: the first is the one selection takes.
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            if (it->nickName != nick) continue;
            ServerTableUtil::DeleteRows(ServerTableUtil::GetRowKeys(*it, true));
            break;
        }
        Log::Info("중복된 : {} 삭제", nick);
    }
}

// Loads the named character, compares it with the server copy and makes it the local player. It
// can stop early with the selection still on screen: when the load gives nothing, or when the
// level check fails.
void CharacterSelectUI::EnterWithCharacter(const std::vector<std::string>& names, const std::string& name,
                                           bool fromCloud) {
    Player* p = LocalDatabase::LoadCharacter(name);
    if (!p) return;
    // A level 1 character on a device that recorded a higher level is treated as lost progress.
    // With 40 stored and level 1 loaded, the object just created is destroyed, so it does not
    // linger in the scene, and the reload is offered.
    if (PlayerPrefs::GetInt("DBCheck_PlayerLevel", 0) > 1 && p->level == 1) {
        engine::Object::Destroy(p->gameObject());
        widgets::Show(DBReloadPanel, true);
        return;
    }
    if (BackEndServerManager* m = BackEndServerManager::instance()) {
        TidyServerRecords(names);
        const CharacterIndateData* chosen = nullptr;
        if (m->CharacterIndateDatas) {
            // Takes the first match, the same record that TidyServerRecords leaves in place.
            // chosen points into the list, so the list must not be replaced while it is in use.
            for (const auto& r : *m->CharacterIndateDatas) {
                if (r.nickName == name) {
                    chosen = &r;
                    break;
                }
            }
        }
        std::optional<ServerCharacterInfo> info;
        if (chosen) {
            // SelectServerCharacter gets a pointer it may write through, so it works on a copy and
            // the manager's list stays unchanged.
            CharacterIndateData record = *chosen;
            info = ServerTableUtil::SelectServerCharacter(&record);
        }
        // Without a server record the local character enters play as it was loaded.
        if (info) TakeServerRecord(*p, *info, fromCloud, *m->characterInfo);
    }
    widgets::Show(Panel, false);
    // Set last, after the server record was taken in. UIAccountSaveWarningPopup watches this value
    // and reads the level a single time, so it has to see the finished character.
    Player::localPlayer = p;
    Log::Info("The character {} (level {}) enters play.", p->gameObject()->name, p->level);
    ServerTableUtil::InsertGameLog(
        "InGameLogin", engine::Format("Level : {0} / exp : {1:F2} / BMGem : {2} / FreeGem : {3} / Gold : {4}", p->level,
                                      p->GetExpRate(), p->_bmGem, p->_freeGem, p->gold));
}

void CharacterSelectUI::OpenCreateChacterButton() { widgets::Show(CreateCharacterPanel, true); }
void CharacterSelectUI::CloseCreateCharacterButton() { widgets::Show(CreateCharacterPanel, false); }

// True ends the cloud step and continues the selection. False does more than report a failure: it
// keeps the window up and starts another attempt, which is why the reload buttons and the open
// callback call it as well.
void CharacterSelectUI::CloudLoadResult(bool loaded) {
    if (loaded) {
        Log::Debug("Cloud Load Result true");
        widgets::Show(WarningCloudWindow, false);
        SelectCharacterCreate(true);
        return;
    }
    Log::Debug("Cloud Load Result false");
    widgets::Show(WarningCloudWindow, true);
    auto self = Self();
    // Two callbacks, since one attempt performs one step: an open reports to CloudOpenWait, which
    // comes back here for the read, and a read reports its result directly.
    bool started = OnCloudCharacterLoad(
        [self](bool ok) {
            if (self) self->CloudLoadResult(ok);
        },
        [self](bool opened) {
            if (self) self->CloudOpenWait(opened);
        });
    // Without a saved-game service the window stays up; the player leaves it through the cancel warning.
    if (!started) Log::Info("No saved-game service; the cloud load waits for the player.");
}

// Performs the next step toward the cloud data: reads the save if it is open, otherwise asks for
// it to be opened. Returns false only when there is neither a save handle nor a service to ask.
// onResult is used by the read alone, onOpened by the open alone.
bool CharacterSelectUI::OnCloudCharacterLoad(std::function<void(bool)> onResult, std::function<void(bool)> onOpened) {
    if (LocalDatabase::cloudSaveGame) {
        if (LocalDatabase::cloudSaveGame->isOpen && LocalDatabase::savedGames) {
            Log::Debug("OnCloudCharacterLoad 3");
            auto self = Self();
            // The service gives data first and error second, while OnCloudDataRead takes them the
            // other way round. Both are strings, so a mix-up would still compile.
            LocalDatabase::savedGames->ReadBinaryData(
                *LocalDatabase::cloudSaveGame, [self, onResult](const std::string& data, const std::string& error) {
                    if (self) self->OnCloudDataRead(error, data, onResult);
                });
        } else {
            Log::Debug("OnCloudCharacterLoad 2");
            LocalDatabase::OpenCloudSave(std::move(onOpened));
        }
        return true;
    }
    if (!LocalDatabase::savedGames) {
        Log::Debug("OnCloudCharacterLoad 0");
        return false;
    }
    Log::Debug("OnCloudCharacterLoad 1");
    LocalDatabase::OpenCloudSave(std::move(onOpened));
    return true;
}

// Ends a read. An error leaves GPGSLoad untouched, so the device still counts as not having the
// account's data, and the false result leads to another attempt.
void CharacterSelectUI::OnCloudDataRead(const std::string& error, const std::string& bytes,
                                        const std::function<void(bool)>& onResult) {
    if (!error.empty()) {
        Log::Info("Reading saved game data failed with error: {}", error);
        if (onResult) onResult(false);
        return;
    }
    Log::Debug("Cloud Data Recv");
    // An empty save is a successful read with nothing to apply. The selection then goes on with
    // fromCloud set and, if no character exists locally, asks whether to load again.
    if (!bytes.empty()) {
        Log::Debug("Cloud Data Length > 0");
        LocalDatabase::CloudLoad(bytes);
    }
    // Stored after CloudLoad, so the device is not marked before the data has been handed to the
    // database.
    PlayerPrefs::SetInt("GPGSLoad", 1);
    PlayerPrefs::Save();
    if (onResult) onResult(true);
}

void CharacterSelectUI::CloudOpenWait(bool) {
    // Bounds the open and retry cycle. WaitCount values 0 to 10 pass, which makes eleven retries;
    // the next callback returns here and the window stays until the player acts. The opened flag
    // is not looked at, because OnCloudCharacterLoad checks the save itself.
    if (WaitCount > 10) return;
    ++WaitCount;
    Log::Debug("CloudOpenWait");
    CloudLoadResult(false);
}

void CharacterSelectUI::CloudReloadButton() {
    auto now = engine::Clock::UtcNow();
    // One reload per minute: after a press at 12:00:00, one at 12:00:59 is refused and one at
    // 12:01:00 is accepted. lastReloadTime starts at the clock's epoch, so the first press passes.
    if (now < lastReloadTime + std::chrono::minutes(1)) {
        Log::Error("연속누르기 방지");
        return;
    }
    lastReloadTime = now;
    // Swaps the question for the loading text before the load starts, since the load may answer
    // and change the panels again.
    widgets::Show(CloudLoadDefaultPanel, true);
    widgets::Show(CloudReloadPanel, false);
    widgets::Show(WarningCloudWindow, true);
    CloudLoadResult(false);
}

void CharacterSelectUI::DBCheckCloudReloadButton() {
    // Cleared before loading. With the old level still stored, a level 1 or missing character
    // after the reload would bring the same panel up again.
    PlayerPrefs::SetInt("DBCheck_PlayerLevel", 0);
    PlayerPrefs::Save();
    widgets::Show(DBReloadPanel, false);
    widgets::Show(CloudLoadDefaultPanel, true);
    widgets::Show(CloudReloadPanel, false);
    widgets::Show(WarningCloudWindow, true);
    CloudLoadResult(false);
}

void CharacterSelectUI::CloudReloadCancleButton() {
    widgets::Show(CloudCancleWarningPanel, false);
    widgets::Show(WarningCloudWindow, false);
    // Going on without the cloud copy is the player's choice to take this device's data as the account's.
    PlayerPrefs::SetInt("GPGSLoad", 1);
    PlayerPrefs::Save();
    // Passing false keeps the selection from asking about the cloud again right after the player
    // declined it.
    SelectCharacterCreate(false);
}

// Opening or closing this question does not stop a load that is already running.
void CharacterSelectUI::CloudCancleWarningOpen() { widgets::Show(CloudCancleWarningPanel, true); }
void CharacterSelectUI::CloudCancleWarningClose() { widgets::Show(CloudCancleWarningPanel, false); }

}  // namespace game
