/*
 * Writes an object tree as indented text, one line per object, with the state of the UI components
 * found on it. DumpUi starts at the root and DumpObject recurses, adding a parent's line before
 * those of its children. Inactive objects are listed too, marked "off" by their own flag and not
 * their parent's.
 */
#include "engine/ui/ui_dump.hpp"

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine::ui {

namespace {
// Escapes quotes and backslashes and writes a line break as \n, so that text can't split an
// object's line: a"b becomes "a\"b".
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void AppendSelectable(std::string& line, const char* kind, const ui::Selectable& s) {
    line += ' ';
    line += kind;
    if (!s.IsInteractable()) line += " not-interactable";
}

void DumpObject(const GameObject& go, int depth, std::string& out) {
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += go.name;
    if (!go.activeSelf()) line += " off";
    for (size_t i = 0; i < go.componentCount(); ++i) {
        Component* c = go.GetComponentAt(i);
        // Skips empty slots and components already destroyed but still listed.
        if (!c || c->IsDestroyed()) continue;
        // The first matching type wins, so a component adds at most one entry; types not tested
        // here add nothing.
        if (auto* t = dynamic_cast<Text*>(c)) {
            line += " text=" + Quote(t->text());
            if (!t->enabled()) line += " (hidden)";
        } else if (auto* b = dynamic_cast<Button*>(c)) {
            AppendSelectable(line, "button", *b);
        } else if (auto* tg = dynamic_cast<Toggle*>(c)) {
            AppendSelectable(line, tg->isOn() ? "toggle=on" : "toggle=off", *tg);
        } else if (auto* sl = dynamic_cast<Slider*>(c)) {
            // The formatted string is a temporary that lives until the call returns, long enough
            // for its c_str() to be copied into the line.
            AppendSelectable(line, fmt::format("slider={:g}", sl->value()).c_str(), *sl);
        } else if (auto* in = dynamic_cast<InputField*>(c)) {
            AppendSelectable(line, ("input=" + Quote(in->text())).c_str(), *in);
        } else if (auto* dd = dynamic_cast<Dropdown*>(c)) {
            AppendSelectable(line, fmt::format("dropdown={}", dd->value()).c_str(), *dd);
        } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
            // Only departures from the defaults shown are spelled out, for example
            // "group(alpha=0.5 no-raycasts)" for an interactable group that lets raycasts through.
            line += fmt::format(" group(alpha={:g}{}{})", g->alpha, g->interactable ? "" : " not-interactable",
                                g->blocksRaycasts ? "" : " no-raycasts");
        }
    }
    out += line;
    out += '\n';
    for (Transform* child : go.transform()->children()) DumpObject(*child->gameObject(), depth + 1, out);
}
}  // namespace

std::string DumpUi(const GameObject& root) {
    std::string out;
    DumpObject(root, 0, out);
    return out;
}

}  // namespace engine::ui
