// A Tiled map (.tmj) as the game reads it, beside the shipped tileset it may name. A refused map throws
// MapLoadError; any other exception is a fault. An accepted map written again reads back.
#include "engine/map/tiled_format.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path maps = fuzz::CopyOfContent("maps");
    const std::filesystem::path file = maps / "fuzzed.tmj";
    engine::TiledMap map;
    try {
        map = engine::ParseTiledMap(std::string(fuzz::Text(data, size)), file);
    } catch (const engine::MapLoadError&) {
        return 0;
    }
    (void)map.AllObjects();
    std::string written = engine::WriteTiledMapJson(map);
    try {
        (void)engine::ParseTiledMap(written, file);
    } catch (const engine::MapLoadError& e) {
        fuzz::Fail(std::string("an accepted map written again is refused: ") + e.what());
    }
    return 0;
}
