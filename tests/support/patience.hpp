#pragma once

#include <chrono>

namespace test_support {

// How long a test waits for what another thread, process or socket does before it fails as stuck: only a hang
// outlasts it, however busy the machine is, so a test never passes or fails by how fast the machine answers.
inline constexpr std::chrono::seconds kPatience{120};

}  // namespace test_support
