#include "engine/assets/content_root.hpp"

namespace engine {

const std::filesystem::path& ContentRoot() {
    static const std::filesystem::path root = TAMER_CONTENT_DIR;
    return root;
}

}  // namespace engine
