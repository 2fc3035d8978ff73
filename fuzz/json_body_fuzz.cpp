// A JSON body as the service and the client receive it: ParseBody, then the error fields of an answer.
#include "fuzz/fuzz_support.hpp"
#include "protocol/answer.hpp"
#include "protocol/json_body.hpp"
#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    protocol::ParsedBody body = protocol::ParseBody(fuzz::Text(data, size));
    if (!body.Ok()) {
        if (!body.value.is_null()) fuzz::Fail("a refused body keeps a value");
        return 0;
    }
    if (protocol::JsonDepth(body.value) > protocol::kMaxJsonDepth) fuzz::Fail("a body deeper than the limit was accepted");
    if (!protocol::AllNumbersFinite(body.value)) fuzz::Fail("a body with a non-finite number was accepted");
    (void)protocol::ErrorCodeOf(body.value);
    (void)protocol::MessageOf(body.value);
    // What one side writes, the other reads back the same.
    std::string text = body.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    protocol::ParsedBody again = protocol::ParseBody(text);
    if (!again.Ok()) fuzz::Fail("a body written again does not parse: " + text);
    return 0;
}
