/*
 * Answers battery, clipboard and sharing requests from one process-wide state, through installed
 * callbacks where there are any and from memory otherwise. Sharing goes through the clipboard
 * path, so a shared text replaces the clipboard's content. The state has no lock of its own.
 */
#include "engine/app/device.hpp"

#include "engine/log/log.hpp"

namespace engine {
namespace {

struct DeviceState {
    std::function<float()> battery;
    std::function<void(const std::string&)> writeClipboard;
    std::function<std::string()> readClipboard;
    std::string clipboard;
    std::vector<std::string> shared;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

}  // namespace

float Device::batteryLevel() {
    const auto& battery = State().battery;
    return battery ? battery() : -1.0f;
}

void Device::SetBatteryLevelProvider(std::function<float()> provider) { State().battery = std::move(provider); }

void Device::SetClipboardText(std::string_view text) {
    auto& s = State();
    s.clipboard = std::string(text);
    // The copy in memory is made even with a writer installed, so clipboardText still has the last
    // text set here when no reader is.
    if (s.writeClipboard) s.writeClipboard(s.clipboard);
}

std::string Device::clipboardText() {
    auto& s = State();
    return s.readClipboard ? s.readClipboard() : s.clipboard;
}

void Device::SetClipboardProvider(std::function<void(const std::string&)> write, std::function<std::string()> read) {
    State().writeClipboard = std::move(write);
    State().readClipboard = std::move(read);
}

void Device::Share(std::string_view text, std::string_view subject) {
    State().shared.emplace_back(text);
    SetClipboardText(text);
    Log::Info("Shared \"{}\" (subject \"{}\") through the clipboard", text, subject);
}

const std::vector<std::string>& Device::sharedTexts() { return State().shared; }

void Device::ResetForTests() { State() = DeviceState{}; }

}  // namespace engine
