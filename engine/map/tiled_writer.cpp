/*
 * Turns a map or a tileset into JSON text by building an nlohmann json tree and dumping it with a
 * one-space indent. Tile arrays take a detour: while a map is written, a thread-local pointer
 * names the list that collects their text, and the tree holds only a marker string for each. The
 * order is fixed: set the pointer, build the layers, dump the tree, then replace the markers. The
 * json type sorts object keys, so the order of assignments does not affect the output.
 */
#include "engine/map/tiled_format.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Alpha comes first: opaque red is "#ffff0000".
std::string FormatColor(const TiledColor& c) { return fmt::format("#{:02x}{:02x}{:02x}{:02x}", c.a, c.r, c.g, c.b); }

json WriteProperties(const TiledProperties& props) {
    json list = json::array();
    for (const auto& p : props.items) {
        json j;
        j["name"] = p.name;
        // String and File share a value field, as do Int and Object, so the written type is what
        // tells them apart on reading.
        switch (p.type) {
            case TiledPropertyType::String:
                j["type"] = "string", j["value"] = p.text;
                break;
            case TiledPropertyType::File:
                j["type"] = "file", j["value"] = p.text;
                break;
            case TiledPropertyType::Int:
                j["type"] = "int", j["value"] = p.intValue;
                break;
            case TiledPropertyType::Object:
                j["type"] = "object", j["value"] = p.intValue;
                break;
            case TiledPropertyType::Float:
                j["type"] = "float", j["value"] = p.floatValue;
                break;
            case TiledPropertyType::Bool:
                j["type"] = "bool", j["value"] = p.boolValue;
                break;
            case TiledPropertyType::Color:
                j["type"] = "color", j["value"] = FormatColor(p.color);
                break;
        }
        list.push_back(std::move(j));
    }
    return list;
}

// The part common to embedded and standalone tilesets. It leaves out firstgid and source, which
// belong to the map's reference, and the resolved imagePath, which exists only in memory.
json WriteTilesetBody(const TiledTileset& ts) {
    json t;
    t["columns"] = ts.columns;
    // Without an image, its size is left out too.
    if (!ts.image.empty()) {
        t["image"] = ts.image;
        t["imageheight"] = ts.imageheight;
        t["imagewidth"] = ts.imagewidth;
    }
    t["margin"] = ts.margin;
    t["name"] = ts.name;
    t["spacing"] = ts.spacing;
    t["tilecount"] = ts.tilecount;
    t["tileheight"] = ts.tileheight;
    t["tilewidth"] = ts.tilewidth;
    if (!ts.properties.items.empty()) t["properties"] = WriteProperties(ts.properties);
    if (!ts.tiles.empty()) {
        json tiles = json::array();
        for (const auto& tile : ts.tiles) {
            json tj;
            tj["id"] = tile.id;
            if (!tile.type.empty()) tj["type"] = tile.type;
            if (!tile.properties.items.empty()) tj["properties"] = WriteProperties(tile.properties);
            tiles.push_back(std::move(tj));
        }
        t["tiles"] = std::move(tiles);
    }
    return t;
}

// Tile data is written one row per line, as Tiled does, instead of one number per line: the arrays are put in as
// placeholders and spliced into the text afterwards.
struct GidRows {
    // The position in this list is the number in the marker.
    std::vector<std::string> texts;
};
// Not owned, and null except while WriteTiledMapJson runs. Being thread-local, it keeps maps
// written on different threads from mixing their rows.
thread_local GidRows* gidRows = nullptr;

// Returns a marker string while a map is being written, or a real array when no list is set. Raw
// values are written, so flip bits survive as part of the number.
json WriteGids(const std::vector<TileGid>& gids, int width) {
    std::string text = "[";
    for (size_t i = 0; i < gids.size(); ++i) {
        // Break the line before each row but the first: six gids 1 to 6 with width 3 give
        // "[1,2,3,\n4,5,6]". The width test also avoids a modulo by zero; everything then stays on
        // one line.
        if (i) text += (width > 0 && i % static_cast<size_t>(width) == 0) ? ",\n" : ",";
        text += std::to_string(gids[i].raw);
    }
    text += "]";
    if (!gidRows) return json::parse(text);
    gidRows->texts.push_back(std::move(text));
    return "@@gids" + std::to_string(gidRows->texts.size() - 1) + "@@";
}

std::string SpliceGids(std::string out, const GidRows& rows) {
    for (size_t i = rows.texts.size(); i-- > 0;) {
        // The key includes the quotes the dump puts around a string, so the replacement leaves an
        // array and not a quoted text. The closing @@ keeps marker 1 from matching inside marker
        // 10.
        std::string key = "\"@@gids" + std::to_string(i) + "@@\"";
        auto pos = out.find(key);
        if (pos != std::string::npos) out.replace(pos, key.size(), rows.texts[i]);
    }
    return out;
}

json WriteObject(const TiledObject& o) {
    json j;
    j["id"] = o.id;
    j["name"] = o.name;
    j["type"] = o.type;
    j["x"] = o.x;
    j["y"] = o.y;
    j["width"] = o.width;
    j["height"] = o.height;
    j["rotation"] = o.rotation;
    j["visible"] = o.visible;
    auto points = [&] {
        json a = json::array();
        // A list of pairs that each start with a string becomes a JSON object, so each point is
        // written as {"x": ..., "y": ...}.
        for (const auto& p : o.points) a.push_back({{"x", p.x}, {"y", p.y}});
        return a;
    };
    // The shape is told by which extra key is present; a rectangle has none. The gid, points and
    // text are written only for the shapes that use them.
    switch (o.shape) {
        case TiledObjectShape::Point:
            j["point"] = true;
            break;
        case TiledObjectShape::Ellipse:
            j["ellipse"] = true;
            break;
        case TiledObjectShape::Polygon:
            j["polygon"] = points();
            break;
        case TiledObjectShape::Polyline:
            j["polyline"] = points();
            break;
        case TiledObjectShape::Tile:
            j["gid"] = o.gid.raw;
            break;
        case TiledObjectShape::Text:
            j["text"] = {{"text", o.text}, {"wrap", true}};
            break;
        case TiledObjectShape::Rectangle:
            break;
    }
    if (!o.properties.items.empty()) j["properties"] = WriteProperties(o.properties);
    return j;
}

// Recurses for groups. The infinite flag comes from the map and is passed down unchanged, so
// nested tile layers use the same storage form as top-level ones.
json WriteLayer(const TiledLayer& l, bool infinite) {
    json j;
    j["id"] = l.id;
    j["name"] = l.name;
    // A layer's class goes under "class", because "type" holds the layer kind here; objects use
    // "type" for theirs.
    if (!l.type.empty()) j["class"] = l.type;
    j["opacity"] = l.opacity;
    j["visible"] = l.visible;
    j["x"] = 0;
    j["y"] = 0;
    if (l.offsetx != 0) j["offsetx"] = l.offsetx;
    if (l.offsety != 0) j["offsety"] = l.offsety;
    switch (l.kind) {
        case TiledLayerType::Tile:
            j["type"] = "tilelayer";
            j["width"] = l.width;
            j["height"] = l.height;
            // Infinite maps write chunks and finite ones a single array. Rows are broken at the
            // chunk's own width in the first case and at the layer's in the second.
            if (infinite) {
                json chunks = json::array();
                for (const auto& c : l.chunks)
                    chunks.push_back({{"x", c.x},
                                      {"y", c.y},
                                      {"width", c.width},
                                      {"height", c.height},
                                      {"data", WriteGids(c.data, c.width)}});
                j["chunks"] = std::move(chunks);
            } else {
                j["data"] = WriteGids(l.data, l.width);
            }
            break;
        case TiledLayerType::Object: {
            j["type"] = "objectgroup";
            j["draworder"] = "topdown";
            json objs = json::array();
            for (const auto& o : l.objects) objs.push_back(WriteObject(o));
            j["objects"] = std::move(objs);
            break;
        }
        case TiledLayerType::Image:
            j["type"] = "imagelayer";
            j["image"] = l.image;
            break;
        case TiledLayerType::Group: {
            j["type"] = "group";
            json sub = json::array();
            for (const auto& s : l.layers) sub.push_back(WriteLayer(s, infinite));
            j["layers"] = std::move(sub);
            break;
        }
    }
    if (!l.properties.items.empty()) j["properties"] = WriteProperties(l.properties);
    return j;
}

}  // namespace

// Needs no row list, as a tileset holds no tile arrays. The version fields are fixed here, while a
// map writes the ones it carries.
std::string WriteTiledTilesetJson(const TiledTileset& ts) {
    json t = WriteTilesetBody(ts);
    t["type"] = "tileset";
    t["version"] = "1.10";
    t["tiledversion"] = "1.10.2";
    return t.dump(1) + "\n";
}

std::string WriteTiledMapJson(const TiledMap& map) {
    GidRows rows;
    // Must be set before any layer is written, or WriteGids would return plain arrays and the dump
    // would put each number on its own line.
    gidRows = &rows;
    // Clears the pointer on every way out, including an exception, such as the one dump throws on
    // invalid UTF-8. It is declared after rows, so it runs before rows is destroyed and the
    // pointer never dangles.
    struct Reset {
        ~Reset() { gidRows = nullptr; }
    } reset;
    json m;
    m["compressionlevel"] = -1;
    if (map.backgroundcolor) m["backgroundcolor"] = FormatColor(*map.backgroundcolor);
    m["height"] = map.height;
    m["infinite"] = map.infinite;
    json layers = json::array();
    for (const auto& l : map.layers) layers.push_back(WriteLayer(l, map.infinite));
    m["layers"] = std::move(layers);
    m["nextlayerid"] = map.nextlayerid;
    m["nextobjectid"] = map.nextobjectid;
    m["orientation"] = map.orientation;
    if (!map.properties.items.empty()) m["properties"] = WriteProperties(map.properties);
    m["renderorder"] = map.renderorder;
    m["tiledversion"] = map.tiledversion;
    m["tileheight"] = map.tileheight;
    json sets = json::array();
    for (const auto& ts : map.tilesets) {
        json s;
        // An external tileset is written as a reference only, so changes to its tiles or
        // properties are not saved with the map; WriteTiledTilesetJson produces that text.
        if (!ts.source.empty()) {
            s["firstgid"] = ts.firstgid;
            s["source"] = ts.source;
        } else {
            s = WriteTilesetBody(ts);
            // Set after the body, because the assignment above replaces the whole value.
            s["firstgid"] = ts.firstgid;
        }
        sets.push_back(std::move(s));
    }
    m["tilesets"] = std::move(sets);
    m["tilewidth"] = map.tilewidth;
    m["type"] = "map";
    m["version"] = map.version;
    m["width"] = map.width;
    // Splicing has to follow the dump: the line breaks between rows exist only in text and would
    // be lost in the tree.
    return SpliceGids(m.dump(1), rows) + "\n";
}

}  // namespace engine
