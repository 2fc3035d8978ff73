// Typed column values as a row read from the service carries them, and number texts.
#include <cmath>

#include "fuzz/fuzz_support.hpp"
#include "fuzz/typed_rows.hpp"
#include "protocol/json_body.hpp"
#include "protocol/typed_value.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    if (auto i = protocol::ParseInt64(text)) {
        // std::to_string gives the reference spelling, so an integer must not come out with a
        // fraction or an exponent.
        if (protocol::NumberText(nlohmann::json(*i)) != std::to_string(*i)) fuzz::Fail("integer text changed");
    }
    if (auto d = protocol::ParseDouble(text)) {
        if (!std::isfinite(*d)) fuzz::Fail("a non-finite number text was read");
        auto back = protocol::ParseDouble(protocol::NumberText(nlohmann::json(*d)));
        // Equality is exact: the text must carry enough digits to give the same double. NaN, which
        // is unequal to itself, was ruled out above.
        if (!back || *back != *d) fuzz::Fail("a number does not survive its own text");
    }

    protocol::ParsedBody body = protocol::ParseBody(text);
    if (!body.Ok()) return 0;
    const nlohmann::json& value = body.value;
    fuzz::ReadEveryColumn(value);
    // The body is tried in both roles: here as a typed value, below as a plain one that ToTyped
    // wraps first.
    if (auto plain = protocol::FromTyped(value)) {
        fuzz::ReadEveryColumn(*plain);
        (void)protocol::ToTyped(*plain);
    }
    // A plain value written typed reads back as itself.
    auto back = protocol::FromTyped(protocol::ToTyped(value));
    if (!back) fuzz::Fail("a plain value written typed does not read back");
    if (*back != value) fuzz::Fail("a plain value changed through its typed form: " + value.dump());
    (void)protocol::ToTypedRow(value);
    return 0;
}
