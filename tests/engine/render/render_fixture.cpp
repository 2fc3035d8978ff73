#include "tests/engine/render/render_fixture.hpp"

#include <fstream>
#include <random>

#include "engine/assets/resources.hpp"
#include "engine/render/image.hpp"

namespace render_test {

TempContent::TempContent() {
    std::random_device rd;
    root = std::filesystem::temp_directory_path() / ("tamer-render-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root);
    engine::Resources::SetContentRoot(root);
}

TempContent::~TempContent() {
    engine::Resources::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void TempContent::WritePng(const std::string& relative, int width, int height, uint32_t rgba) const {
    std::filesystem::path file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    engine::Image(width, height, rgba).SavePng(file);
}

}  // namespace render_test
