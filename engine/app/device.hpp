#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the device itself tells or offers: the battery level, the clipboard and the share sheet. The windowed game
// installs the desktop's answers; headless runs (and tests) keep them in memory.
class Device {
public:
    // The battery level in 0..1; negative when the device cannot tell (a desktop on mains power, headless runs).
    static float batteryLevel();
    static void SetBatteryLevelProvider(std::function<float()> provider);

    static void SetClipboardText(std::string_view text);
    static std::string clipboardText();
    static void SetClipboardProvider(std::function<void(const std::string&)> write, std::function<std::string()> read);

    // Hands a text to the share sheet. A desktop has none: the text goes to the clipboard so that it can be pasted
    // wherever the player wants to share it. Every shared text is kept for tests.
    static void Share(std::string_view text, std::string_view subject);
    static const std::vector<std::string>& sharedTexts();

    static void ResetForTests();
};

}  // namespace engine
