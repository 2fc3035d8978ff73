#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A Tiled custom property. The type names are Tiled's own: string, int, float, bool, color, file, object.
enum class TiledPropertyType { String, Int, Float, Bool, Color, File, Object };

struct TiledColor {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const TiledColor&) const = default;
};

struct TiledProperty {
    std::string name;
    TiledPropertyType type = TiledPropertyType::String;
    // String and File use `text`; Int and Object use `intValue`; Float `floatValue`; Bool `boolValue`; Color `color`.
    std::string text;
    int64_t intValue = 0;
    double floatValue = 0;
    bool boolValue = false;
    TiledColor color;

    bool operator==(const TiledProperty&) const = default;
};

// Properties in file order, with typed lookups that miss quietly (a wrong type counts as missing).
class TiledProperties {
public:
    std::vector<TiledProperty> items;

    const TiledProperty* Find(const std::string& name) const;
    std::optional<std::string> GetString(const std::string& name) const;  // string or file
    std::optional<int64_t> GetInt(const std::string& name) const;         // int or object
    std::optional<double> GetFloat(const std::string& name) const;        // float, or int widened
    std::optional<bool> GetBool(const std::string& name) const;
    std::optional<TiledColor> GetColor(const std::string& name) const;

    void SetString(const std::string& name, std::string value);
    void SetFile(const std::string& name, std::string value);
    void SetInt(const std::string& name, int64_t value);
    void SetFloat(const std::string& name, double value);
    void SetBool(const std::string& name, bool value);
    void SetColor(const std::string& name, TiledColor value);
    void SetObject(const std::string& name, int64_t objectId);

    bool operator==(const TiledProperties&) const = default;

private:
    TiledProperty& Upsert(const std::string& name, TiledPropertyType type);
};

// The flip bits Tiled stores in the top of a global tile id.
struct TileGid {
    static constexpr uint32_t kFlipHorizontal = 0x80000000u;
    static constexpr uint32_t kFlipVertical = 0x40000000u;
    static constexpr uint32_t kFlipDiagonal = 0x20000000u;
    static constexpr uint32_t kRotateHex120 = 0x10000000u;
    static constexpr uint32_t kFlagMask = 0xF0000000u;

    uint32_t raw = 0;

    uint32_t id() const { return raw & ~kFlagMask; }
    bool empty() const { return id() == 0; }
    bool flipX() const { return (raw & kFlipHorizontal) != 0; }
    bool flipY() const { return (raw & kFlipVertical) != 0; }
    bool flipDiagonal() const { return (raw & kFlipDiagonal) != 0; }
    bool operator==(const TileGid&) const = default;
};

struct TiledTileInfo {
    int id = 0;  // local id within the tileset
    std::string type;
    TiledProperties properties;
    bool operator==(const TiledTileInfo&) const = default;
};

struct TiledTileset {
    int firstgid = 1;
    std::string source;  // external .tsj path as written in the map (empty when embedded)
    std::string name;
    int tilewidth = 0, tileheight = 0;
    int tilecount = 0, columns = 0;
    int margin = 0, spacing = 0;
    std::string image;      // as written (relative to the tileset file)
    std::string imagePath;  // resolved against the folder of the file that names it
    int imagewidth = 0, imageheight = 0;
    std::vector<TiledTileInfo> tiles;
    TiledProperties properties;

    const TiledTileInfo* FindTile(int localId) const;
    bool operator==(const TiledTileset&) const = default;
};

struct TiledPoint {
    double x = 0, y = 0;
    bool operator==(const TiledPoint&) const = default;
};

enum class TiledObjectShape { Rectangle, Point, Ellipse, Polygon, Polyline, Tile, Text };

// Coordinates are Tiled's pixels, y down. A rectangle or ellipse's (x, y) is its top-left corner, a tile object's its
// bottom-left; polygon points are relative to (x, y). Rotation is in degrees, clockwise, about (x, y).
struct TiledObject {
    int id = 0;
    std::string name;
    std::string type;  // "class" in newer files
    TiledObjectShape shape = TiledObjectShape::Rectangle;
    double x = 0, y = 0, width = 0, height = 0, rotation = 0;
    bool visible = true;
    TileGid gid;
    std::vector<TiledPoint> points;
    std::string text;
    TiledProperties properties;
    bool operator==(const TiledObject&) const = default;
};

struct TiledChunk {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<TileGid> data;
    bool operator==(const TiledChunk&) const = default;
};

enum class TiledLayerType { Tile, Object, Image, Group };

struct TiledLayer {
    int id = 0;
    std::string name;
    std::string type;  // the layer's class
    TiledLayerType kind = TiledLayerType::Tile;
    bool visible = true;
    double opacity = 1;
    double offsetx = 0, offsety = 0;
    TiledProperties properties;

    // Tile layers: either `data` (finite maps, width x height, row by row) or `chunks` (infinite maps).
    int width = 0, height = 0;
    std::vector<TileGid> data;
    std::vector<TiledChunk> chunks;

    std::vector<TiledObject> objects;  // object layers
    std::string image;                 // image layers
    std::vector<TiledLayer> layers;    // group layers

    // Tile at (column, row) in tile coordinates; empty outside the layer.
    TileGid TileAt(int column, int row) const;
    bool operator==(const TiledLayer&) const = default;
};

struct TiledMap {
    std::string path;  // file the map was read from
    std::string version = "1.10";
    std::string tiledversion = "1.10.2";
    std::string orientation = "orthogonal";
    std::string renderorder = "right-down";
    int width = 0, height = 0;
    int tilewidth = 0, tileheight = 0;
    bool infinite = false;
    int nextlayerid = 1, nextobjectid = 1;
    std::optional<TiledColor> backgroundcolor;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;

    // Depth-first through group layers; the first layer with this name, or null.
    const TiledLayer* FindLayer(const std::string& name) const;
    // Every object of every object layer (groups included), in file order.
    std::vector<const TiledObject*> AllObjects() const;
    const TiledObject* FindObject(int id) const;
    // The tileset a gid belongs to and the local id within it; null for an empty or unknown gid.
    const TiledTileset* TilesetFor(TileGid gid, int* localId = nullptr) const;

    // Equal content; `path` and resolved image paths are not compared.
    bool SameContent(const TiledMap& other) const;
};

// A map or tileset file that cannot be used. The message names the file and, where there is one, the layer or
// object and the field at fault.
class MapLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
