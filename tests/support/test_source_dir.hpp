#pragma once

#include <filesystem>

namespace tamer_test {

// The tests/ folder of the source tree this build was made from (fixtures live below it).
const std::filesystem::path& TestSourceDir();

}  // namespace tamer_test
