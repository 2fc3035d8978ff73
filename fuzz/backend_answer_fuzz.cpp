// A reply of the backend service as the game's client reads it: the first two bytes pick the HTTP status, the
// rest is the body. Rows in an accepted answer are then read column by column as the game reads them.
#include "fuzz/fuzz_support.hpp"
#include "fuzz/typed_rows.hpp"
#include "platform/backend/backend_client.hpp"

namespace {

void ReadRows(const nlohmann::json& answer) {
    for (const char* list : {"rows", "Rows", "rankList", "list"}) {
        auto it = answer.find(list);
        if (it == answer.end() || !it->is_array()) continue;
        for (const auto& row : *it) fuzz::ReadEveryColumn(row);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    platform::HttpReply reply;
    reply.status = 100 + (data[0] | (data[1] << 8)) % 500;
    reply.body.assign(fuzz::Text(data + 2, size - 2));
    platform::BackendResult result = platform::ReadAnswer("getRows", reply);
    if (result.StatusNumber() != reply.status) fuzz::Fail("the status changed on the way");
    (void)result.ToString();
    if (result.json.is_null()) {
        if (result.success) fuzz::Fail("a malformed answer reported as success");
        return 0;
    }
    if (!result.json.is_object()) fuzz::Fail("an answer that is not an object was accepted");
    if (result.success != (reply.status >= 200 && reply.status < 300)) fuzz::Fail("success does not follow status");
    ReadRows(result.json);
    return 0;
}
