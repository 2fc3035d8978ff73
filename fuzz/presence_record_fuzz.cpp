// The packed presence record a player publishes and every other player's client reads, and channel names.
#include <cmath>

#include "fuzz/fuzz_support.hpp"
#include "protocol/realtime_presence.hpp"

namespace rt = protocol::realtime;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    (void)rt::PresenceChannelNumber(text, 1000);
    // to_string writes no leading zeros or plus sign, so a reader that accepted such a spelling of
    // the number would be caught by this comparison with the whole input.
    if (auto number = rt::PresenceChannelNumber(text, INT32_MAX)) {
        if (rt::PresenceChannelName(std::to_string(*number)) != text) fuzz::Fail("channel name changed");
    }
    if (auto stream = rt::ChattStreamJson::FromJsonText(text)) {
        auto back = rt::ChattStreamJson::FromJsonText(stream->ToJsonText());
        if (!back || back->stream != stream->stream) fuzz::Fail("a stream written again reads otherwise");
    }
    auto info = rt::ChattSyncInfo::FromWireText(text);
    if (!info) return 0;
    // isfinite is false for infinities and for NaN alike.
    if (!std::isfinite(info->PositionX) || !std::isfinite(info->PositionY) || !std::isfinite(info->Damage) ||
        !std::isfinite(info->Speed))
        fuzz::Fail("a record with a non-finite number was read");
    std::string wire = info->ToWireText();
    auto again = rt::ChattSyncInfo::FromWireText(wire);
    if (!again) fuzz::Fail("a read record written again is refused: " + wire);
    // The input may spell the same record differently, so it is not compared. The first written
    // text is the reference, and writing the reread record must give it again.
    if (again->ToWireText() != wire) fuzz::Fail("a record changed through its wire text: " + wire);
    return 0;
}
