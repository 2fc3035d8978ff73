// Rich text as the game shows it: content texts and, escaped, what other players write.
#include "engine/text/rich_text.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    std::vector<engine::RichTextRun> runs = engine::ParseRichText(text);
    std::string stripped = engine::StripRichText(text);
    (void)engine::NamedRichTextColor(text);
    // Escaped text from another player shows exactly as written: one plain run, no tag taking effect.
    std::string escaped = engine::EscapeRichText(text);
    if (escaped.find('<') != std::string::npos) fuzz::Fail("an escaped text still holds a tag opener");
    for (const auto& run : engine::ParseRichText(escaped))
        if (run.style != engine::RichTextStyle{}) fuzz::Fail("an escaped text took a style");
    if (engine::StripRichText(escaped) != escaped) fuzz::Fail("stripping changed an escaped text");
    std::string joined;
    for (const auto& run : runs) {
        if (run.text.empty()) fuzz::Fail("an empty run was kept");
        if (run.style.size && !(*run.style.size > 0)) fuzz::Fail("a size that is not positive");
        joined += run.text;
    }
    if (joined != stripped) fuzz::Fail("the visible text is not the runs' texts");
    return 0;
}
