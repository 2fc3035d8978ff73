#pragma once

#include <filesystem>

namespace engine {

// The folder the game's content ships in (tables, maps, texts, sprites): the one this build was made from.
const std::filesystem::path& ContentRoot();

}  // namespace engine
