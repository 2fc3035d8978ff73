#pragma once

#include <filesystem>

namespace spritegen {

// The icon sheets named by the content tables and skills: items.png/json (content items, their drop frames and
// small price icons), equipment.png/json (weapons, armour, costumes) and skills.png/json, under `folder`.
bool ItemSheets(const std::filesystem::path& folder);

}  // namespace spritegen
