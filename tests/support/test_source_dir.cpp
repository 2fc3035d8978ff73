/*
 * Gives the folder compiled in as TAMER_TEST_SOURCE_DIR, built once.
 */
#include "tests/support/test_source_dir.hpp"

namespace tamer_test {

const std::filesystem::path& TestSourceDir() {
    static const std::filesystem::path dir = TAMER_TEST_SOURCE_DIR;
    return dir;
}

}  // namespace tamer_test
