/*
 * Builds the language panel of the options and, once the player confirms a choice, switches the
 * language and rewrites the texts already on screen. A language button reaches its handler by
 * registered name, and the handler asks through the shared alarm popup before anything changes.
 * After the switch, the labels of the panel's scene and of the persistent scene are matched to
 * terms through the old language's words and given the new ones. That matching needs the old
 * language's code, so it has to be read before the switch.
 */
#include "game/startup/ui/language_setting.hpp"

#include <unordered_map>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/entity/entity.hpp"
#include "game/data/game_util.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/text_controls.hpp"

namespace game {

using engine::ui::Controls;

namespace {

// Null while there is no UI manager or no popup has been set on it; both click handlers then do
// nothing, so the language can't change without a confirmation.
UIAlarmPopup* Alarm() {
    GameUIManager* ui = GameUIManager::Instance();
    return ui ? HudScreens::Of(*ui).alarmPopup.get() : nullptr;
}

}  // namespace

void LanguageSetting::OpenPanel() {
    if (panel) panel->SetActive(true);
}

void LanguageSetting::ClosePanel() {
    if (panel) panel->SetActive(false);
}

// Reads the panel's own switch, so a panel left open counts as open even while a parent hides it.
bool LanguageSetting::IsOpen() const { return panel && panel->activeSelf(); }

void LanguageSetting::OnClickLanguage(std::string languageName) {
    UIAlarmPopup* alarm = Alarm();
    if (!alarm) return;
    // The answer comes after this call has returned, and the panel may be gone by then. The
    // language is still switched in that case; only the relabelling and closing are skipped.
    engine::Ref<LanguageSetting> self(this);
    alarm->Open(GameUtil::GetLocalizedText("UIConst_LanguageSetting_01"), true, [self, languageName] {
        const std::string before = engine::Localization::CurrentLanguageCode();
        GameUtil::SetLanguage(languageName);
        if (!self) return;
        engine::Scene* scene = self->gameObject()->scene();
        engine::Scene& kept = engine::SceneManager::GetPersistentScene();
        // When the panel itself lives in the persistent scene, the second entry is null, so that
        // scene isn't walked twice.
        for (engine::Scene* each : {scene, &kept == scene ? nullptr : &kept}) {
            if (!each) continue;
            RelabelScreens(*each, before);
            Entity::RelabelNamesIn(*each);
        }
        self->ClosePanel();
    });
}

void LanguageSetting::OnClickWillUpdate() {
    if (UIAlarmPopup* alarm = Alarm()) alarm->Open(GameUtil::GetLocalizedText("UIConstCommon_WillUpdate"), true, {});
}

// Returns 0 without touching a label when the language hasn't changed or the old one has no terms.
int LanguageSetting::RelabelScreens(engine::Scene& scene, const std::string& fromLanguage) {
    const std::string to = engine::Localization::CurrentLanguageCode();
    if (to == fromLanguage) return 0;
    const auto* from = engine::Localization::TermsOf(fromLanguage);
    if (!from) return 0;
    // The term behind each shown text not tagged with its own; a text two terms share goes to the first of them.
    std::unordered_map<std::string, const std::string*> termOf;
    // Empty texts stay out, or an empty label would match a term. The map holds pointers to the
    // keys in the old language's table, so that table must stay unchanged during the walk.
    for (const auto& [term, text] : *from)
        if (!text.empty()) termOf.emplace(text, &term);
    int changed = 0;
    int changedByWords = 0;
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        for (engine::ui::Text* label : root->GetComponentsInChildren<engine::ui::Text>(true)) {
            // A label tagged with its term, or written from one, still showing that term's words, is rewritten
            // by it.
            const std::string* term = nullptr;
            // A term counts only while the label still shows its old words; a label since given
            // other text falls through to the next way of finding a term.
            auto shows = [&](const std::string& tagged) {
                auto written = from->find(tagged);
                return written != from->end() && written->second == label->text();
            };
            if (const auto* tag = label->gameObject()->GetComponent<TermLabel>(); tag && shows(tag->term))
                term = &tag->term;
            else if (!label->term().empty() && shows(label->term()))
                term = &label->term();
            bool byWords = false;
            if (!term) {
                // Only a whole-text match counts, so a player's name or a number that equals no
                // term's text is left alone.
                auto it = termOf.find(label->text());
                if (it == termOf.end()) continue;
                term = it->second;
                byWords = true;
            }
            const std::string* text = engine::Localization::FindText(*term);
            // A term with no text in the new language keeps its old words on screen, and one that
            // reads the same in both isn't counted as changed.
            if (!text || *text == label->text()) continue;
            if (byWords) ++changedByWords;
            label->SetText(*text, *term);
            ++changed;
        }
    }
    engine::Log::Info("The language is now {}: {} texts on screen changed, {} of them found by their words", to,
                      changed, changedByWords);
    return changed;
}

// The buttons made in Create name their handlers by these strings, so a renamed entry must be
// renamed there too.
void LanguageSetting::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<LanguageSetting>("OpenPanel", &LanguageSetting::OpenPanel);
    MethodRegistry::Register<LanguageSetting>("ClosePanel", &LanguageSetting::ClosePanel);
    MethodRegistry::Register<LanguageSetting>("OnClickLanguage", &LanguageSetting::OnClickLanguage);
    MethodRegistry::Register<LanguageSetting>("OnClickWillUpdate", &LanguageSetting::OnClickWillUpdate);
}

LanguageSetting* LanguageSetting::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("LanguageSetting", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* setting = root->AddComponent<LanguageSetting>();
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = engine::Color(0, 0, 0, 0.5f);
    engine::ui::ControlStyle style;
    engine::ui::Image* frame = Controls::CreateImage(panel->transform(), "frame", style.panel);
    Controls::Place(frame->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {440, 420});
    engine::Transform* f = frame->transform();
    engine::ui::Text* title = Controls::CreateText(
        f, "txt_title", GameUtil::GetLocalizedText("UIConst_Option_Language"), 28, engine::Color(1, 0.73f, 0, 1));
    Controls::Place(title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-120, 52}, {0, -10});
    // The title spans 60 to 380 of the frame's 440 width and the close button starts at 378, so
    // the title must not take the pointer where they overlap.
    title->raycastTarget = false;
    engine::ui::Button* close = ButtonClickEvent::CreateButton(f, "btn_close", "X", setting, "ClosePanel", {}, 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {52, 52}, {-10, -10});
    // Each language is offered under its own name, so a player can find it whatever the current language.
    struct Offer {
        const char* name;
        const char* label;
        // False leaves the button visible, but a click only opens the notice and never reaches
        // OnClickLanguage.
        bool offered;
    };
    const Offer offers[] = {{"Korean", "한국어", true}, {"English", "English", true}, {"Japanese", "日本語", false}};
    // Buttons 72 high at a step of 96 start 84, 180 and 276 below the frame's top, the last ending
    // at 348 of 420. A fourth would end at 444, outside the frame.
    float y = -84;
    for (const Offer& offer : offers) {
        engine::ui::Button* b =
            offer.offered
                ? ButtonClickEvent::CreateButton(f, std::string("btn_language_") + offer.name, offer.label, setting,
                                                 "OnClickLanguage", engine::MethodArgument::String(offer.name), 24)
                : ButtonClickEvent::CreateButton(f, std::string("btn_language_") + offer.name, offer.label, setting,
                                                 "OnClickWillUpdate", {}, 24);
        Controls::Place(b->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {360, 72}, {0, y});
        y -= 96;
    }
    setting->panel = panel;
    // Only this child is hidden; the root that carries the component stays active.
    panel->SetActive(false);
    return setting;
}

}  // namespace game
