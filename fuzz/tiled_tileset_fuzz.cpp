// A Tiled tileset (.tsj) as the game reads it, beside the shipped tile image. A refused tileset throws
// MapLoadError; any other exception is a fault. An accepted tileset written again reads back.
#include "engine/map/tiled_format.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path maps = fuzz::CopyOfContent("maps");
    const std::filesystem::path file = maps / "fuzzed.tsj";
    engine::TiledTileset tileset;
    try {
        tileset = engine::ParseTiledTileset(std::string(fuzz::Text(data, size)), file);
    } catch (const engine::MapLoadError&) {
        return 0;
    }
    std::string written = engine::WriteTiledTilesetJson(tileset);
    try {
        (void)engine::ParseTiledTileset(written, file);
    } catch (const engine::MapLoadError& e) {
        fuzz::Fail(std::string("an accepted tileset written again is refused: ") + e.what());
    }
    return 0;
}
