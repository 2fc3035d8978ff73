#include "game/town/pedlar.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/fields.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/table_reading.hpp"
#include "game/town/base_citizen.hpp"
#include "game/town/scriptable_pedlar.hpp"
#include "game/town/town_components.hpp"

namespace game {

void Pedlar::ChildCitizenInfo::VisitFields(engine::FieldVisitor& v) { v.Field("citizen", citizen); }

void Pedlar::VisitFields(engine::FieldVisitor& v) {
    Npc::VisitFields(v);
    v.Field("pedlarGrade", pedlarGrade);
    v.Field("performanceOrder", performanceOrder);
    v.Field("childCitizenInfos", childCitizenInfos);
    v.Field("original_propPedlarBox", original_propPedlarBox);
    v.Field("idleAniTime", idleAniTime);
    v.Field("moveAniTime", moveAniTime);
}

namespace {

struct PedlarSlot {
    std::unique_ptr<ScriptablePedlar> table;
    bool tried = false;
};

PedlarSlot& Slot() {
    static PedlarSlot slot;
    return slot;
}

}  // namespace

ScriptablePedlar* ScriptablePedlar::Instance() {
    PedlarSlot& slot = Slot();
    if (!slot.tried) {
        slot.tried = true;
        ContentProblems problems;
        const std::string file = TablePath(DataName);
        if (auto doc = ReadContentJson(file, problems)) slot.table = FromJson(*doc, file, problems);
        ReportContentProblems(DataName, problems);
    }
    return slot.table.get();
}

void ScriptablePedlar::SetInstanceForTests(std::unique_ptr<ScriptablePedlar> table) {
    Slot().table = std::move(table);
    Slot().tried = Slot().table != nullptr;
}

void ScriptablePedlar::ResetForTests() { SetInstanceForTests(nullptr); }

std::unique_ptr<ScriptablePedlar> ScriptablePedlar::FromJson(const nlohmann::json& doc, const std::string& file,
                                                             ContentProblems& problems) {
    CheckTableKeys(doc, file, {"pedlarPrefabs"}, problems);
    auto it = doc.find("pedlarPrefabs");
    if (it == doc.end() || !it->is_array()) {
        problems.Add(file, "", "pedlarPrefabs", "must be a list of pedlar template paths");
        return nullptr;
    }
    RegisterTownComponents();
    auto table = std::make_unique<ScriptablePedlar>();
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string row = "pedlarPrefabs[" + std::to_string(i) + "]";
        const nlohmann::json& entry = (*it)[i];
        const auto* tmpl =
            entry.is_string()
                ? engine::Resources::Load<engine::GameObjectTemplate>("templates/" + entry.get<std::string>())
                : nullptr;
        if (!tmpl || !tmpl->root() || !tmpl->root()->GetComponent<Pedlar>()) {
            problems.Add(file, row, "", "must name a template under templates/ whose root carries a Pedlar");
            continue;
        }
        table->pedlarPrefabs.push_back(tmpl);
    }
    return table;
}

const Pedlar* ScriptablePedlar::GetPedlar(size_t index) const {
    if (index >= pedlarPrefabs.size()) return nullptr;
    return pedlarPrefabs[index]->root()->GetComponent<Pedlar>();
}

}  // namespace game
