#include "server/info/info_module.hpp"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

#include "protocol/operations.hpp"
#include "protocol/typed_value.hpp"
#include "server/service.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;

namespace {
json LoadEvents(const std::filesystem::path& file) {
    json rows = json::array();
    if (!std::filesystem::exists(file)) return rows;
    std::ifstream in(file);
    auto j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        throw std::runtime_error(fmt::format("{}: needs an \"events\" list", file.string()));
    }
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
        const auto& e = j["events"][i];
        auto text = [&](const char* key) {
            if (!e.is_object() || !e.contains(key) || !e[key].is_string()) {
                throw std::runtime_error(fmt::format("{}: event {}: {} must be a text", file.string(), i, key));
            }
            return e[key].get<std::string>();
        };
        if (!e.is_object() || !e.contains("content") || !e["content"].is_object()) {
            throw std::runtime_error(fmt::format("{}: event {}: content must be an object", file.string(), i));
        }
        json row = {{"title", text("title")},
                    {"startDate", text("startDate")},
                    {"endDate", text("endDate")},
                    {"content", e["content"].dump()}};
        rows.push_back(protocol::ToTypedRow(row));
    }
    return rows;
}
}  // namespace

void InfoModule::Register(Service& service) {
    eventRows_ = LoadEvents(service.settings().contentDir / "events.json");
    auto& r = service.router();
    r.Register(protocol::op::kServerTime, Access::Public, [](const Call& call) {
        return Answer::Success({{"utcTime", FormatUtc(call.context.clock.Now(), 3)}});
    });
    r.Register(protocol::op::kEventList, Access::Account, [this](const Call&) {
        return Answer::Success({{"rows", eventRows_}});
    });
}

}  // namespace server
