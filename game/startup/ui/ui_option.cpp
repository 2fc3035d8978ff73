/*
 * Holds the player's settings, applies them, and builds the options screen that edits them. Start
 * calls LoadSettings, which reads PlayerPrefs and goes through RefreshOptions to the Set and Init
 * methods; these update the widgets, the sound, the frame rate and the lighting. A click or a
 * moved slider takes the other way in, through an OnClick or OnChanged method that applies the
 * value and stores it under the same key. The values are not tied to one screen, so they can be
 * read while none exists. Create wires the widgets to their handlers by method name, so
 * RegisterMethods has to come first.
 */
#include "game/startup/ui/ui_option.hpp"

#include <string>

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/data/game_util.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_restore_package_popup.hpp"
#include "game/startup/ui/in_game_start_ui.hpp"
#include "game/startup/ui/language_setting.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"

namespace game {

using engine::Color;
using engine::PlayerPrefs;
using engine::Vector2;
using engine::ui::Controls;

namespace {

// Lights the entry whose index equals v and turns the others off: v = 1 of three gives off, on,
// off. A value outside the list turns all of them off.
void ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& highlights, int v) {
    for (size_t i = 0; i < highlights.size(); ++i)
        if (highlights[i]) highlights[i]->SetActive(static_cast<int>(i) == v);
}

SoundController* Sound() { return SoundController::Instance(); }

// With no alarm popup in the HUD nothing happens and the confirm action is dropped, so the action
// cannot run without being confirmed.
void OpenAlarm(const std::string& term, std::function<void()> confirm) {
    if (auto* alarmPopup = HudScreens::Get().alarmPopup.get())
        alarmPopup->Open(GameUtil::GetLocalizedText(term), true, std::move(confirm));
}

}  // namespace

// The lit button and the content go together and the dim button is their opposite, so one of the
// two stacked buttons is visible at a time.
void UIOptionTabObject::SetOn(bool on) {
    if (obj_tabOn) obj_tabOn->SetActive(on);
    if (obj_content) obj_content->SetActive(on);
    if (obj_tabOff) obj_tabOff->SetActive(!on);
}

void UIOptionTabObject::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_tabOn", obj_tabOn);
    v.Field("obj_tabOff", obj_tabOff);
    v.Field("obj_content", obj_content);
}

engine::Ref<UIOption>& UIOption::instance() {
    static engine::Ref<UIOption> one;
    return one;
}

// Puts the values back to the defaults LoadSettings uses for missing keys, so the two lists must
// be kept in step. Stored preferences and widgets are left as they are.
void UIOption::ResetForTests() {
    instance() = nullptr;
    bgSoundValue = effectSoundValue = 0.7f;
    performance = quality = 0;
    ShowFullSkillEffect = ShowItemDrop = ShowHPBar = ShowKeyPad = 1;
    guildAlarm = moveIndex = 0;
    autoPotionType = 1;
    usePotionIntKey = autoFoodType = useFoodIntKey = useStoneIntKey = 0;
    // These three are not read from preferences: SetQualityButton derives them, and the values
    // here are the ones it sets for quality 0.
    ShowLight = true;
    ShowSkillEffect = DamageFont = 1;
}

// The second argument is what a missing key yields, as on a first start: sound at 0.7, drops,
// health bars and key pad on, guild alarm off. The keys must match those written by the OnClick
// and OnChanged methods, or a choice would be lost on the next load.
void UIOption::LoadSettings() {
    bgSoundValue = PlayerPrefs::GetFloat("BGSound", 0.7f);
    effectSoundValue = PlayerPrefs::GetFloat("EffectSound", 0.7f);
    performance = PlayerPrefs::GetInt("Performance", 0);
    quality = PlayerPrefs::GetInt("Quality", 0);
    ShowFullSkillEffect = PlayerPrefs::GetInt("ShowFullSkillEffect", 1);
    ShowItemDrop = PlayerPrefs::GetInt("ShowItemDrop", 1);
    ShowHPBar = PlayerPrefs::GetInt("ShowHPBar", 1);
    ShowKeyPad = PlayerPrefs::GetInt("ShowKeyPad", 1);
    guildAlarm = PlayerPrefs::GetInt("GuildAlarm", 0);
    // Read back as stored: the movement control copes with a value its chooser never writes.
    moveIndex = PlayerPrefs::GetInt("MoveIndex", 0);
    autoPotionType = PlayerPrefs::GetInt("AutoPotionType", 1);
    usePotionIntKey = PlayerPrefs::GetInt("UsePotionIntKey", 0);
    autoFoodType = PlayerPrefs::GetInt("AutoFoodType", 0);
    useFoodIntKey = PlayerPrefs::GetInt("UseFoodIntKey", 0);
    useStoneIntKey = PlayerPrefs::GetInt("UseStoneIntKey", 0);
    // Comes last, as it passes on the values read above.
    RefreshOptions();
}

void UIOption::RefreshOptions() {
    UIOption* o = instance().get();
    if (!o) {
        // Without the screen the values still reach the sound, the frame rate and the lights.
        if (SoundController* s = Sound()) {
            s->SetBGMOption(bgSoundValue);
            s->SetEffectOption(effectSoundValue);
        }
        return;
    }
    // The Init and Set methods are used here, not the OnClick ones, so that loading does not write
    // the preferences back.
    o->InitBGMSound(bgSoundValue);
    o->InitEffectSound(effectSoundValue);
    o->SetPerformanceButton(performance);
    // Besides its own highlight this also sets ShowLight, ShowSkillEffect and DamageFont, which
    // have no keys of their own.
    o->SetQualityButton(quality);
    o->SetFullSkillEffectButton(ShowFullSkillEffect);
    o->SetItemDropButton(ShowItemDrop);
    o->SetHPBarButton(ShowHPBar);
    o->SetKeyPadButton(ShowKeyPad);
    o->SetGuildAlarmButton(guildAlarm);
}

// Starts on the account tab whatever was shown last. The settings are not read again, because the
// handlers keep values and widgets in step while the game runs.
void UIOption::Open() {
    if (panel) panel->SetActive(true);
    SetAccountTab(true);
}

void UIOption::Close() {
    if (panel) panel->SetActive(false);
}

bool UIOption::IsOpen() const { return panel && panel->activeSelf(); }

// The index comes from the argument Create gives the tab buttons: 0 is the account tab, and any
// other value selects the game tab.
void UIOption::OnClickTab(int index) { SetAccountTab(index == 0); }

void UIOption::SetAccountTab(bool account) {
    isAccountTab = account;
    if (accountTabObject) accountTabObject->SetOn(account);
    if (gameTabObject) gameTabObject->SetOn(!account);
}

// The argument moves the slider, while the sound takes the stored value; RefreshOptions passes
// that same value, so both agree.
void UIOption::InitBGMSound(float v) {
    // Without notice, because the slider's change event would run OnChangedBGMSound and store the
    // value just loaded.
    if (bgmSlider) bgmSlider->SetValueWithoutNotify(v);
    if (SoundController* s = Sound()) s->SetBGMOption(bgSoundValue);
}

void UIOption::InitEffectSound(float v) {
    if (effectSlider) effectSlider->SetValueWithoutNotify(v);
    if (SoundController* s = Sound()) s->SetEffectOption(effectSoundValue);
}

// The event's number is ignored and the slider itself is read. The value is stored even when there
// is no sound controller, and is then applied by a later refresh.
void UIOption::OnChangedBGMSound(float) {
    if (!bgmSlider) return;
    bgSoundValue = bgmSlider->value();
    PlayerPrefs::SetFloat("BGSound", bgSoundValue);
    if (SoundController* s = Sound()) s->SetBGMOption(bgSoundValue);
}

void UIOption::OnChangedEffectSound(float) {
    if (!effectSlider) return;
    effectSoundValue = effectSlider->value();
    PlayerPrefs::SetFloat("EffectSound", effectSoundValue);
    if (SoundController* s = Sound()) s->SetEffectOption(effectSoundValue);
}

// Used for loading as well as for clicks. Without a GameStartInitScript the choice is still kept
// and highlighted, but the frame rate is not touched.
void UIOption::SetPerformanceButton(int v) {
    performance = v;
    ShowOnly(obj_performance, v);
    GameStartInitScript* init = GameStartInitScript::instance();
    if (!init) return;
    // High and middle share the default frame rate; of the three levels, low alone changes it.
    // Other values leave the rate as it is.
    if (v == 0 || v == 1)
        init->SetFPSDefault();
    else if (v == 2)
        init->SetFPSLow();
}

// The levels count downwards in cost: 0 is lights with HDR, 1 is lights without it, 2 is no
// lights, no skill effects and no damage font.
void UIOption::SetQualityButton(int v) {
    quality = v;
    ShowOnly(obj_quality, v);
    engine::RenderSystem* render = engine::SceneManager::GetActiveScene().GetService<engine::RenderSystem>();
    // Stays null when the active scene has no render system; the flags are then still set and the
    // HDR step is left out.
    engine::LightingQualitySettings* settings = render ? &render->lighting().qualitySettings : nullptr;
    // HDR keeps its last value here, and choosing 0 or 1 later sets it again.
    if (v == 2) {
        SetActiveLight(false);
        ShowLight = false;
        ShowSkillEffect = DamageFont = 0;
    } else if (v == 1 || v == 0) {
        SetActiveLight(true);
        ShowLight = true;
        if (settings) settings->HDR = v == 0 ? 1 : 0;
        ShowSkillEffect = DamageFont = 1;
    }
}

// Lighting is switched by filling or emptying the camera list of the render system. The list is
// taken by reference, so changes act on the renderer's own data.
void UIOption::SetActiveLight(bool on) {
    engine::RenderSystem* render = engine::SceneManager::GetActiveScene().GetService<engine::RenderSystem>();
    if (!render) return;
    std::vector<engine::LightingCameraSetting>& list = render->lighting().cameraSettings;
    if (on) {
        // Fills an empty list alone, so switching on twice does not add a second entry or replace
        // the one in use.
        if (list.empty()) list = {savedCameraSettings};
    } else if (!list.empty()) {
        // Saved before the clear, as the entry is gone afterwards. A second call finds the list
        // empty and leaves the saved copy alone.
        savedCameraSettings = list.front();
        list.clear();
    }
}

// This and the four setters below keep the value and move the highlight, without storing anything.
// In these rows 0 is off and 1 is on, after the order of the labels in Create.
void UIOption::SetFullSkillEffectButton(int v) {
    ShowFullSkillEffect = v;
    ShowOnly(obj_fullSkilleffect, v);
}

void UIOption::SetItemDropButton(int v) {
    ShowItemDrop = v;
    ShowOnly(obj_itemDrop, v);
}

void UIOption::SetHPBarButton(int v) {
    ShowHPBar = v;
    ShowOnly(obj_hpBar, v);
}

void UIOption::SetKeyPadButton(int v) {
    ShowKeyPad = v;
    ShowOnly(obj_keyPad, v);
}

void UIOption::SetGuildAlarmButton(int v) {
    guildAlarm = v;
    ShowOnly(obj_guildAlarm, v);
}

// The click handlers for the choice rows share this shape: apply through the matching setter, then
// store under the key LoadSettings reads. The value is the button's index within its row, so
// reordering the labels in Create would change what stored numbers mean.
void UIOption::OnClickPerformance(int v) {
    performance = v;
    SetPerformanceButton(v);
    PlayerPrefs::SetInt("Performance", performance);
}

void UIOption::OnClickQuality(int v) {
    quality = v;
    SetQualityButton(v);
    PlayerPrefs::SetInt("Quality", quality);
}

void UIOption::OnClickShowFullSkillEffectButton(int v) {
    ShowFullSkillEffect = v;
    SetFullSkillEffectButton(v);
    PlayerPrefs::SetInt("ShowFullSkillEffect", ShowFullSkillEffect);
}

void UIOption::OnClickItemDropButton(int v) {
    ShowItemDrop = v;
    SetItemDropButton(v);
    PlayerPrefs::SetInt("ShowItemDrop", ShowItemDrop);
}

void UIOption::OnClickHPBarButton(int v) {
    ShowHPBar = v;
    SetHPBarButton(v);
    PlayerPrefs::SetInt("ShowHPBar", ShowHPBar);
}

void UIOption::OnClickKeyPadButton(int v) {
    ShowKeyPad = v;
    SetKeyPadButton(v);
    PlayerPrefs::SetInt("ShowKeyPad", ShowKeyPad);
}

void UIOption::OnClickGuildAlarmButton(int v) {
    guildAlarm = v;
    SetGuildAlarmButton(v);
    PlayerPrefs::SetInt("GuildAlarm", guildAlarm);
}

void UIOption::OpenLanguageSetting() {
    if (languageSetting) languageSetting->OpenPanel();
}

// The browser is opened from the confirm action, so a player who declines stays in the game.
void UIOption::OnClickOpenStore() {
    OpenAlarm("UIConst_Option_33", [] { engine::Application::OpenURL(StorePageUrl); });
}

void UIOption::OnClickOpenCafe() {
    OpenAlarm("UIConst_Option_33", [] { engine::Application::OpenURL(StorePageUrl); });
}

void UIOption::OpenDailyRewrard() {
    if (auto* dailyReward = ShopScreens::Get().dailyReward.get()) dailyReward->Open();
}

// The entry can be locked through the backend link. If it is locked, the player gets a message and
// the options stay open; otherwise the restore popup takes over and the options close.
void UIOption::OnClickRestorePackage() {
    // With no link at all the lock cannot be asked for, and the entry counts as unlocked.
    if (const BackEndServerManager* link = BackEndServerManager::instance();
        link && link->GetDungeonLock(LockRestorePackageIndex)) {
        if (UISystemMessage* m = UISystemMessage::Instance())
            m->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Option_35"));
        return;
    }
    if (auto* restorePackagePopup = ShopScreens::Get().restorePackagePopup.get()) restorePackagePopup->Open();
    Close();
}

// Must run before Start: RefreshOptions finds the screen through this reference, and without it
// the sliders and highlights would not be set.
void UIOption::Awake() { instance() = this; }

void UIOption::Start() {
    // The settings load with the play scene, while the screen itself stays closed.
    LoadSettings();
}

void UIOption::OnDestroy() {
    // Clears the reference just for the screen it points to, so an old screen destroyed late does
    // not remove its successor.
    if (instance().get() == this) instance() = nullptr;
}

// Buttons, sliders and tabs call their target by these strings, so each name must be spelled
// exactly as in the widget code, "OpenDailyRewrard" included. A handler that is renamed must be
// changed in both places.
void UIOption::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UIOption>("Open", &UIOption::Open);
    MethodRegistry::Register<UIOption>("Close", &UIOption::Close);
    MethodRegistry::Register<UIOption>("OnClickTab", &UIOption::OnClickTab);
    MethodRegistry::Register<UIOption>("OnChangedBGMSound", &UIOption::OnChangedBGMSound);
    MethodRegistry::Register<UIOption>("OnChangedEffectSound", &UIOption::OnChangedEffectSound);
    MethodRegistry::Register<UIOption>("OnClickPerformance", &UIOption::OnClickPerformance);
    MethodRegistry::Register<UIOption>("OnClickQuality", &UIOption::OnClickQuality);
    MethodRegistry::Register<UIOption>("OnClickShowFullSkillEffectButton", &UIOption::OnClickShowFullSkillEffectButton);
    MethodRegistry::Register<UIOption>("OnClickItemDropButton", &UIOption::OnClickItemDropButton);
    MethodRegistry::Register<UIOption>("OnClickHPBarButton", &UIOption::OnClickHPBarButton);
    MethodRegistry::Register<UIOption>("OnClickKeyPadButton", &UIOption::OnClickKeyPadButton);
    MethodRegistry::Register<UIOption>("OnClickGuildAlarmButton", &UIOption::OnClickGuildAlarmButton);
    MethodRegistry::Register<UIOption>("OpenLanguageSetting", &UIOption::OpenLanguageSetting);
    MethodRegistry::Register<UIOption>("OnClickOpenStore", &UIOption::OnClickOpenStore);
    MethodRegistry::Register<UIOption>("OnClickOpenCafe", &UIOption::OnClickOpenCafe);
    MethodRegistry::Register<UIOption>("BanUserListOpen", &UIOption::BanUserListOpen);
    MethodRegistry::Register<UIOption>("BanUserListClose", &UIOption::BanUserListClose);
    MethodRegistry::Register<UIOption>("OnClickChangeDevice", &UIOption::OnClickChangeDevice);
    MethodRegistry::Register<UIOption>("OpenDailyRewrard", &UIOption::OpenDailyRewrard);
    MethodRegistry::Register<UIOption>("OnClickRestorePackage", &UIOption::OnClickRestorePackage);
    MethodRegistry::Register<UIOption>("OnClickSharingDownloadLink", &UIOption::OnClickSharingDownloadLink);
    MethodRegistry::Register<UIOption>("OnClickQnA", &UIOption::OnClickQnA);
    MethodRegistry::Register<UIOption>("OnClickNoticeOpen", &UIOption::OnClickNoticeOpen);
    MethodRegistry::Register<UIOption>("OnClickOpenMoveButton", &UIOption::OnClickOpenMoveButton);
}

namespace {

// Distance from the top of one settings row to the next. Labels take 56 of it and choice buttons
// 52, which leaves the gaps between rows.
constexpr float kRowHeight = 64.0f;

// Placed from the parent's top left corner, so y is negative further down. The argument is what
// the named method receives on a click; an empty one is passed for methods that take none.
engine::ui::Button* MakeButton(engine::Transform* parent, const char* name, const std::string& label, Vector2 size,
                               Vector2 at, UIOption* target, const char* method, const engine::MethodArgument& arg) {
    engine::ui::Button* b = ButtonClickEvent::CreateButton(parent, name, label, target, method, arg);
    Controls::Place(b->gameObject(), {0, 1}, {0, 1}, {0, 1}, size, at);
    return b;
}

// A labelled row of choices; each choice carries the highlight shown while the setting equals its index.
std::vector<engine::Ref<engine::GameObject>> ChoiceRow(engine::Transform* parent, UIOption* target, const char* term,
                                                       const std::vector<std::string>& choiceTerms, float y,
                                                       const char* method) {
    engine::ui::Text* label =
        Controls::CreateText(parent, std::string(term), GameUtil::GetLocalizedText(term), 22, Color::white());
    Controls::Place(label->gameObject(), {0, 1}, {0, 1}, {0, 1}, {190, kRowHeight - 8}, {16, y});
    std::vector<engine::Ref<engine::GameObject>> highlights;
    // The choices share 300 units: three get 100 each and start at x 210, 310 and 410, two get 150
    // each and start at 210 and 360. With 8 taken off for the gap, both kinds of row end at x 502.
    const float width = 300.0f / static_cast<float>(choiceTerms.size());
    for (size_t i = 0; i < choiceTerms.size(); ++i) {
        // Gives names such as OnClickQuality_2, unique within the tab as long as no two rows share
        // a method.
        const std::string name = std::string(method) + "_" + std::to_string(i);
        engine::ui::Button* b = MakeButton(parent, name.c_str(), GameUtil::GetLocalizedText(choiceTerms[i]),
                                           {width - 8, kRowHeight - 12}, {210 + width * static_cast<float>(i), y - 2},
                                           target, method, engine::MethodArgument::Int(static_cast<int32_t>(i)));
        engine::ui::Image* mark = Controls::CreateImage(b->transform(), "highlight", Color(1, 0.73f, 0, 0.45f));
        Controls::Place(mark->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        // The mark covers the whole button and would otherwise catch the clicks meant for it.
        mark->raycastTarget = false;
        // Rows start with nothing lit; RefreshOptions lights the stored choice once the settings
        // are loaded.
        mark->gameObject()->SetActive(false);
        highlights.emplace_back(mark->gameObject());
    }
    return highlights;
}

engine::ui::Slider* SliderRow(engine::Transform* parent, UIOption* target, const char* term, float y,
                              const char* method) {
    engine::ui::Text* label =
        Controls::CreateText(parent, std::string(term), GameUtil::GetLocalizedText(term), 22, Color::white());
    Controls::Place(label->gameObject(), {0, 1}, {0, 1}, {0, 1}, {190, kRowHeight - 8}, {16, y});
    engine::ui::Slider* s = Controls::CreateSlider(parent, std::string(method));
    Controls::Place(s->gameObject(), {0, 1}, {0, 1}, {0, 1}, {290, 28}, {214, y - 16});
    s->onValueChanged.AddPersistentListener(target, method);
    // Makes the listener receive the slider's new number instead of a fixed argument. It acts on
    // the last call in the list, so it has to follow directly after the listener is added.
    s->onValueChanged.persistentCalls().back().passEventArgument = true;
    return s;
}

// A tab is two buttons on the same spot, a gold one for the selected state and a grey one for the
// other, with SetOn choosing between them.
UIOptionTabObject* Tab(engine::Transform* frame, engine::GameObject* content, const char* term, float x,
                       UIOption* target, int index) {
    engine::GameObject* holder = Controls::CreateUIObject(std::string(term), frame);
    Controls::Place(holder, {0, 1}, {0, 1}, {0, 1}, {250, 56}, {x, -70});
    auto* tab = holder->AddComponent<UIOptionTabObject>();
    engine::ui::ControlStyle on;
    on.button = Color(1, 0.73f, 0, 1);
    engine::ui::Button* bOn =
        Controls::CreateButton(holder->transform(), "tabOn", GameUtil::GetLocalizedText(term), on);
    Controls::Place(bOn->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    engine::ui::ControlStyle off;
    off.button = Color(0.3f, 0.32f, 0.36f, 1);
    engine::ui::Button* bOff =
        Controls::CreateButton(holder->transform(), "tabOff", GameUtil::GetLocalizedText(term), off);
    Controls::Place(bOff->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Just the grey button gets a listener, so a click on the tab already selected changes
    // nothing.
    bOff->onClick.AddPersistentListener(target, "OnClickTab", engine::MethodArgument::Int(index));
    tab->obj_tabOn = bOn->gameObject();
    tab->obj_tabOff = bOff->gameObject();
    tab->obj_content = content;
    return tab;
}

}  // namespace

UIOption* UIOption::Create(engine::Transform* parent) {
    // Comes before any widget is made, since the widgets refer to their methods by name.
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIOption", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* option = root->AddComponent<UIOption>();

    // The dimmed panel is a child of the root, so it can be hidden while the UIOption component on
    // the root stays active.
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.55f);
    option->panel = panel;

    engine::ui::ControlStyle style;
    engine::ui::Image* frame = Controls::CreateImage(panel->transform(), "frame", style.panel);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {540, 890});
    engine::Transform* f = frame->transform();

    engine::ui::Text* title = Controls::CreateText(f, "txt_title", GameUtil::GetLocalizedText("UIConst_Option_Title"),
                                                   30, Color::FromRGBA32(0xFF, 0xBB, 0x00));
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 50}, {0, -12});
    MakeButton(f, "btn_close", "X", {52, 52}, {476, -10}, option, "Close", {});

    engine::GameObject* account = Controls::CreateUIObject("accountContent", f);
    // Stretched over the frame but 140 shorter and moved down by 70: of the 890 units of height
    // 750 remain, starting 140 below the top, under the title and tabs, and ending at the lower
    // edge. Both contents share this area and SetAccountTab shows one of them.
    Controls::Place(account, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -140}, {0, -70});
    engine::GameObject* game = Controls::CreateUIObject("gameContent", f);
    Controls::Place(game, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -140}, {0, -70});
    // Frame width 540: tabs 250 wide at x 14 and 276 leave 12 between them and 14 at either side.
    // The last number is the index OnClickTab gets.
    option->accountTabObject = Tab(f, account, "UIConst_Option_AccountTab", 14, option, 0);
    option->gameTabObject = Tab(f, game, "UIConst_Option_GameTab", 276, option, 1);

    engine::Transform* a = account->transform();
    // The rows of this tab are 56 high and 66 apart, from -10 down to -406.
    MakeButton(a, "btn_store", GameUtil::GetLocalizedText("UIConst_Option_Store"), {508, 56}, {16, -10}, option,
               "OnClickOpenStore", {});
    MakeButton(a, "btn_cafe", GameUtil::GetLocalizedText("UIConst_Option_Cafe"), {508, 56}, {16, -76}, option,
               "OnClickOpenCafe", {});
    MakeButton(a, "btn_language", GameUtil::GetLocalizedText("UIConst_Option_Language"), {508, 56}, {16, -142}, option,
               "OpenLanguageSetting", {});
    MakeButton(a, "btn_banList", GameUtil::GetLocalizedText("UIConst_Option_BanList"), {508, 56}, {16, -208}, option,
               "BanUserListOpen", {});
    MakeButton(a, "btn_changeDevice", GameUtil::GetLocalizedText("UIConst_Option_ChangeDevice"), {508, 56}, {16, -274},
               option, "OnClickChangeDevice", {});
    MakeButton(a, "btn_dailyReward", GameUtil::GetLocalizedText("UIConst_Option_DailyReward"), {508, 56}, {16, -340},
               option, "OpenDailyRewrard", {});
    MakeButton(a, "btn_restorePackage", GameUtil::GetLocalizedText("UIConst_Option_RestorePackage"), {508, 56},
               {16, -406}, option, "OnClickRestorePackage", {});
    // Takes over at the next step of 66 below the last row above; a row added before it means
    // moving this number too.
    option->BuildSupportButtons(a, -472);
    option->BuildBanUserList(f);

    engine::Transform* g = game->transform();
    option->bgmSlider = SliderRow(g, option, "UIConst_Option_BGM", -8, "OnChangedBGMSound");
    option->effectSlider = SliderRow(g, option, "UIConst_Option_Effect", -8 - kRowHeight, "OnChangedEffectSound");
    // The order fixes the stored numbers: 0 for high, 1 for middle, 2 for low, as
    // SetPerformanceButton and SetQualityButton expect.
    const std::vector<std::string> levels{"UIConst_Option_High", "UIConst_Option_Middle", "UIConst_Option_Low"};
    const std::vector<std::string> offOn{"UIConst_Option_Off", "UIConst_Option_On"};
    // The third row, below the two sliders at -8 and -72, so it starts at -136.
    float y = -8 - 2 * kRowHeight;
    option->obj_performance = ChoiceRow(g, option, "UIConst_Option_Performance", levels, y, "OnClickPerformance");
    // From here on y drops by one row within the call itself: quality lands at -200 and the guild
    // alarm, the last row, at -520. A row put in between pushes down those after it.
    option->obj_quality = ChoiceRow(g, option, "UIConst_Option_Quality", levels, y -= kRowHeight, "OnClickQuality");
    option->obj_fullSkilleffect = ChoiceRow(g, option, "UIConst_Option_FullSkillEffect", offOn, y -= kRowHeight,
                                            "OnClickShowFullSkillEffectButton");
    option->obj_itemDrop =
        ChoiceRow(g, option, "UIConst_Option_ItemDrop", offOn, y -= kRowHeight, "OnClickItemDropButton");
    option->obj_hpBar = ChoiceRow(g, option, "UIConst_Option_HPBar", offOn, y -= kRowHeight, "OnClickHPBarButton");
    option->obj_keyPad = ChoiceRow(g, option, "UIConst_Option_KeyPad", offOn, y -= kRowHeight, "OnClickKeyPadButton");
    option->obj_guildAlarm =
        ChoiceRow(g, option, "UIConst_Option_GuildAlarm", offOn, y -= kRowHeight, "OnClickGuildAlarmButton");

    // Needs both tab objects, so it waits until they are built; it leaves one content visible and
    // the other hidden.
    option->SetAccountTab(true);
    // Hidden last. The root stays active, which lets Start load the settings while the screen is
    // closed.
    panel->SetActive(false);
    return option;
}

void UIOption::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("accountTabObject", accountTabObject);
    v.Field("gameTabObject", gameTabObject);
    v.Field("bgmSlider", bgmSlider);
    v.Field("effectSlider", effectSlider);
    v.Field("isAccountTab", isAccountTab);
}

}  // namespace game
