/*
 * Reads Tiled's JSON maps and tilesets into TiledMap and TiledTileset, checking fields on the way
 * and throwing MapLoadError at the first problem. ReadTiledMap loads the text and ParseTiledMap
 * takes it from there: header, properties, tilesets (external ones are read from their own files),
 * then layers, with groups handled by recursion. CheckGids runs last because tile ids can be
 * resolved only once the tilesets are in the map. A Where travels down with the parser and gains a
 * part at each level, so an error names the file and the path to the faulty element.
 */
#include "engine/map/tiled_format.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace engine {

using nlohmann::json;

namespace {

// Where in a file a problem is: the file, then layer/object/property names as the parser descends.
class Where {
public:
    explicit Where(std::string file) : file_(std::move(file)) {}
    // Returns an extended copy and leaves this one as it is, so siblings parsed from the same
    // parent do not pick up each other's names.
    Where With(const std::string& part) const {
        Where w = *this;
        w.parts_.push_back(part);
        return w;
    }
    // Joins the parts with colons, for example: town.tmj: layer "walls": object 7: width and
    // height must not be negative. Being noreturn, it lets callers use a value straight after a
    // failed check without an else.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string msg = file_;
        for (const auto& p : parts_) msg += ": " + p;
        msg += ": " + what;
        throw MapLoadError(msg);
    }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<std::string> parts_;
};

// Runs on JSON that has not been checked yet, because it names the element in the errors of those
// very checks. Hence it tests each type itself and leaves out what does not fit: id 7 and name
// door give object 7 "door", and a value that is no object gives plain "object".
std::string ObjectLabel(const json& o) {
    std::string label = "object";
    if (o.is_object()) {
        if (auto it = o.find("id"); it != o.end() && it->is_number_integer())
            label += " " + std::to_string(it->get<int>());
        if (auto it = o.find("name"); it != o.end() && it->is_string() && !it->get<std::string>().empty())
            label += " \"" + it->get<std::string>() + "\"";
    }
    return label;
}

// Null means the key is absent or j is no object. A member holding JSON null is still present, so
// the readers below reject it as the wrong type and do not use their fallback. The pointer leads
// into j and lives no longer than it.
const json* Member(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

int ReqInt(const json& j, const char* key, const Where& w) {
    const json* v = Member(j, key);
    if (!v) w.Fail(fmt::format("missing field \"{}\"", key));
    // A number written with a fraction counts as floating point, so 32.0 is refused as well as
    // 32.5.
    if (!v->is_number_integer()) w.Fail(fmt::format("field \"{}\" must be an integer", key));
    // Read in 64 bits so that a value such as 3000000000 reaches the range check before it is
    // narrowed to int.
    int64_t x = v->get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) w.Fail(fmt::format("field \"{}\" is out of range", key));
    return static_cast<int>(x);
}

// The fallback covers only a missing key; a present value of the wrong type or range still fails.
// The other Opt readers follow the same rule.
int OptInt(const json& j, const char* key, int fallback, const Where& w) {
    return Member(j, key) ? ReqInt(j, key, w) : fallback;
}

double OptNum(const json& j, const char* key, double fallback, const Where& w) {
    const json* v = Member(j, key);
    if (!v) return fallback;
    // Integers pass too: a coordinate may be written as 16 or as 16.0.
    if (!v->is_number()) w.Fail(fmt::format("field \"{}\" must be a number", key));
    double x = v->get<double>();
    if (!std::isfinite(x)) w.Fail(fmt::format("field \"{}\" is not finite", key));
    return x;
}

std::string OptStr(const json& j, const char* key, const std::string& fallback, const Where& w) {
    const json* v = Member(j, key);
    if (!v) return fallback;
    if (!v->is_string()) w.Fail(fmt::format("field \"{}\" must be a string", key));
    return v->get<std::string>();
}

bool OptBool(const json& j, const char* key, bool fallback, const Where& w) {
    const json* v = Member(j, key);
    if (!v) return fallback;
    if (!v->is_boolean()) w.Fail(fmt::format("field \"{}\" must be true or false", key));
    return v->get<bool>();
}

// Returns -1 for anything that is not a hex digit; ParseColor relies on the negative value to
// reject the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Tiled writes colours as #RRGGBB or #AARRGGBB.
std::optional<TiledColor> ParseColor(const std::string& s) {
    if (s.empty()) return std::nullopt;
    // The # is optional; the digit count below leaves it out.
    size_t start = s[0] == '#' ? 1 : 0;
    size_t n = s.size() - start;
    if (n != 6 && n != 8) return std::nullopt;
    uint8_t bytes[4];
    for (size_t i = 0; i < n / 2; ++i) {
        // Two digits make one byte: "8" and "0" give 8 * 16 + 0 = 128.
        int hi = HexDigit(s[start + 2 * i]), lo = HexDigit(s[start + 2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    TiledColor c;
    if (n == 6) {
        // Six digits carry no alpha, so the colour is opaque.
        c.r = bytes[0], c.g = bytes[1], c.b = bytes[2], c.a = 255;
    } else {
        // With eight digits alpha comes first: #80FF0000 is red at alpha 128.
        c.a = bytes[0], c.r = bytes[1], c.g = bytes[2], c.b = bytes[3];
    }
    return c;
}

// Reads the custom properties of a map, layer, object, tileset or tile. A missing list is normal
// and gives none; a malformed entry stops the load.
TiledProperties ParseProperties(const json& owner, const Where& w) {
    TiledProperties props;
    const json* list = Member(owner, "properties");
    if (!list) return props;
    if (!list->is_array()) w.Fail("\"properties\" must be an array");
    std::set<std::string> seen;
    for (const auto& p : *list) {
        if (!p.is_object()) w.Fail("a property must be an object");
        std::string name = OptStr(p, "name", "", w);
        if (name.empty()) w.Fail("a property has no name");
        // From here on errors name the property; before this its name was not known to be usable.
        Where pw = w.With("property \"" + name + "\"");
        // insert reports false for a name already in the set, so no later entry can silently
        // replace an earlier one.
        if (!seen.insert(name).second) pw.Fail("is given twice");
        // An entry without a type is read as a string.
        std::string type = OptStr(p, "type", "string", pw);
        const json* v = Member(p, "value");
        if (!v) pw.Fail("has no value");
        TiledProperty prop;
        prop.name = name;
        if (type == "string" || type == "file") {
            prop.type = type == "string" ? TiledPropertyType::String : TiledPropertyType::File;
            if (!v->is_string()) pw.Fail(fmt::format("{} value must be text", type));
            prop.text = v->get<std::string>();
        } else if (type == "int" || type == "object") {
            // An object property holds the id of another object. It is stored as a plain number,
            // and whether that object exists is not checked here.
            prop.type = type == "int" ? TiledPropertyType::Int : TiledPropertyType::Object;
            if (!v->is_number_integer()) pw.Fail(fmt::format("{} value must be an integer", type));
            prop.intValue = v->get<int64_t>();
        } else if (type == "float") {
            prop.type = TiledPropertyType::Float;
            if (!v->is_number()) pw.Fail("float value must be a number");
            prop.floatValue = v->get<double>();
            if (!std::isfinite(prop.floatValue)) pw.Fail("float value is not finite");
        } else if (type == "bool") {
            prop.type = TiledPropertyType::Bool;
            if (!v->is_boolean()) pw.Fail("bool value must be true or false");
            prop.boolValue = v->get<bool>();
        } else if (type == "color") {
            prop.type = TiledPropertyType::Color;
            // A value that is not text takes the same path as malformed text: both end as nullopt
            // and give the one message.
            auto c = v->is_string() ? ParseColor(v->get<std::string>()) : std::nullopt;
            if (!c) pw.Fail("color value must be #RRGGBB or #AARRGGBB");
            prop.color = *c;
        } else {
            // Types outside this list, such as "class", stop the load so that their data is not
            // dropped unnoticed.
            pw.Fail(fmt::format("unsupported property type \"{}\"", type));
        }
        props.items.push_back(std::move(prop));
    }
    return props;
}

// Reads the whole file as bytes; binary mode keeps line endings unchanged. It knows no Where, so
// the message holds just the path, and ParseTiledMap replaces it for tilesets with one that names
// the map.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapLoadError(file.string() + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

json ParseJson(const std::string& text, const Where& w) {
    try {
        // No return is needed after the catch block, since Fail does not come back.
        return json::parse(text);
    } catch (const json::exception& e) {
        // Malformed text, and numbers too large for a double (1e999), which the parser reports apart.
        w.Fail(std::string("is not valid JSON (") + e.what() + ")");
    }
}

// A path named inside a content file: relative, and staying inside `root` once resolved against `base`.
std::filesystem::path ResolveInside(const std::filesystem::path& base, const std::string& relative,
                                    const std::filesystem::path& root, const Where& w, const char* what) {
    std::filesystem::path rel(relative);
    if (relative.empty()) w.Fail(fmt::format("{} path is empty", what));
    // has_root_name also refuses a Windows path such as C:maps, which has a drive yet does not
    // count as absolute. Appending a rooted path would discard `base`.
    if (rel.is_absolute() || rel.has_root_name())
        w.Fail(fmt::format("{} path \"{}\" must be relative", what, relative));
    // Worked out on the text alone, so the file need not exist yet. From content/maps,
    // ../tiles/a.png becomes content/tiles/a.png.
    auto full = (base / rel).lexically_normal();
    auto r = root.lexically_normal();
    auto inside = full.lexically_relative(r);
    // Seen from root content, content/tiles/a.png is tiles/a.png and passes, while ../../a.png
    // from content/maps starts with ".." and fails. An empty result means no relative path exists,
    // for instance when one path is absolute and the other is not.
    if (inside.empty() || *inside.begin() == "..") {
        w.Fail(fmt::format("{} path \"{}\" leaves the content folder", what, relative));
    }
    return full;
}

// Reads one grid of tile ids in row order. `expected` is width times height, and later code
// computes column and row from the index, so the count must match exactly.
std::vector<TileGid> ParseGids(const json& data, size_t expected, const Where& w) {
    // Tiled can also store tile data as an encoded string. That gets a message of its own because
    // the remedy is a setting in the editor.
    if (data.is_string()) w.Fail("encoded tile data is not supported; save the layer as CSV/array data");
    if (!data.is_array()) w.Fail("\"data\" must be an array");
    if (data.size() != expected) w.Fail(fmt::format("\"data\" has {} tiles, expected {}", data.size(), expected));
    std::vector<TileGid> out;
    out.reserve(expected);
    for (const auto& v : data) {
        if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
            w.Fail("tile ids must be non-negative integers");
        uint64_t raw = v.get<uint64_t>();
        // The whole 32-bit range is accepted and kept raw, because Tiled uses the highest bits of
        // an id as flip flags.
        if (raw > 0xFFFFFFFFull) w.Fail("a tile id is out of range");
        out.push_back(TileGid{static_cast<uint32_t>(raw)});
    }
    return out;
}

TiledObject ParseObject(const json& o, const Where& lw) {
    // The label is made before the check below so that even an entry that is no object gets a
    // location in its error.
    Where w = lw.With(ObjectLabel(o));
    if (!o.is_object()) w.Fail("must be a JSON object");
    TiledObject obj;
    obj.id = ReqInt(o, "id", w);
    obj.name = OptStr(o, "name", "", w);
    // "type" wins and "class" is the substitute. The inner call is evaluated first in any case, so
    // a "class" that is not text fails even when "type" is given.
    obj.type = OptStr(o, "type", OptStr(o, "class", "", w), w);
    obj.x = OptNum(o, "x", 0, w);
    obj.y = OptNum(o, "y", 0, w);
    obj.width = OptNum(o, "width", 0, w);
    obj.height = OptNum(o, "height", 0, w);
    obj.rotation = OptNum(o, "rotation", 0, w);
    obj.visible = OptBool(o, "visible", true, w);
    // Zero is allowed.
    if (obj.width < 0 || obj.height < 0) w.Fail("width and height must not be negative");
    auto readPoints = [&](const char* key, size_t minimum) {
        // Not tested for null: the branches that call this have just found the key.
        const json* pts = Member(o, key);
        if (!pts->is_array()) w.Fail(fmt::format("\"{}\" must be an array of points", key));
        for (const auto& p : *pts) {
            if (!p.is_object()) w.Fail(fmt::format("\"{}\" must be an array of points", key));
            // Points are relative to the object's x and y, and a missing coordinate counts as 0.
            obj.points.push_back({OptNum(p, "x", 0, w), OptNum(p, "y", 0, w)});
        }
        if (obj.points.size() < minimum) w.Fail(fmt::format("\"{}\" needs at least {} points", key, minimum));
    };
    // The first matching key decides, so the order is a priority: an object with both "polygon"
    // and "gid" is a polygon. Flags set to false fall through to the next test. When nothing
    // matches, the shape stays at TiledObject's default.
    if (OptBool(o, "point", false, w)) {
        obj.shape = TiledObjectShape::Point;
    } else if (OptBool(o, "ellipse", false, w)) {
        obj.shape = TiledObjectShape::Ellipse;
    } else if (Member(o, "polygon")) {
        obj.shape = TiledObjectShape::Polygon;
        readPoints("polygon", 3);
    } else if (Member(o, "polyline")) {
        obj.shape = TiledObjectShape::Polyline;
        readPoints("polyline", 2);
    } else if (Member(o, "gid")) {
        obj.shape = TiledObjectShape::Tile;
        const json* g = Member(o, "gid");
        // The bounds are checked in 64 bits; past this point the cast to 32 bits loses nothing.
        if (!g->is_number_integer() || g->get<int64_t>() < 0 || g->get<int64_t>() > 0xFFFFFFFFll)
            w.Fail("\"gid\" must be a tile id");
        obj.gid = TileGid{static_cast<uint32_t>(g->get<int64_t>())};
    } else if (const json* t = Member(o, "text")) {
        obj.shape = TiledObjectShape::Text;
        if (t->is_object()) obj.text = OptStr(*t, "text", "", w);
    }
    obj.properties = ParseProperties(o, w);
    return obj;
}

// Parses one layer and, for a group, its children. Both id sets are passed by reference through
// the whole recursion, so an id used inside a group also clashes with one outside it.
TiledLayer ParseLayer(const json& l, const Where& mw, bool infinite, int mapW, int mapH, std::set<int>& objectIds,
                      std::set<int>& layerIds) {
    // Read ahead of the object check because the name is part of the location every later error
    // reports.
    std::string name = l.is_object() ? OptStr(l, "name", "", mw) : "";
    Where w = mw.With("layer \"" + name + "\"");
    if (!l.is_object()) w.Fail("must be a JSON object");
    TiledLayer layer;
    layer.name = name;
    layer.id = OptInt(l, "id", 0, w);
    // 0 stands for a missing id, and any number of layers may lack one.
    if (layer.id != 0 && !layerIds.insert(layer.id).second) w.Fail(fmt::format("layer id {} is used twice", layer.id));
    layer.type = OptStr(l, "class", "", w);
    layer.visible = OptBool(l, "visible", true, w);
    layer.opacity = OptNum(l, "opacity", 1, w);
    layer.offsetx = OptNum(l, "offsetx", 0, w);
    layer.offsety = OptNum(l, "offsety", 0, w);
    layer.properties = ParseProperties(l, w);
    std::string type = OptStr(l, "type", "", w);
    if (type == "tilelayer") {
        layer.kind = TiledLayerType::Tile;
        if (infinite) {
            const json* chunks = Member(l, "chunks");
            if (!chunks || !chunks->is_array()) w.Fail("an infinite map's tile layer needs \"chunks\"");
            for (const auto& c : *chunks) {
                TiledChunk chunk;
                chunk.x = ReqInt(c, "x", w);
                chunk.y = ReqInt(c, "y", w);
                chunk.width = ReqInt(c, "width", w);
                chunk.height = ReqInt(c, "height", w);
                // Checked before the size is used: at most 4096 * 4096 = 16,777,216 tiles are
                // expected per chunk, and a width above zero is what lets CheckGids divide by it.
                if (chunk.width <= 0 || chunk.height <= 0 || chunk.width > 4096 || chunk.height > 4096)
                    w.Fail("chunk size is out of range");
                const json* d = Member(c, "data");
                if (!d) w.Fail("a chunk has no \"data\"");
                chunk.data = ParseGids(*d, static_cast<size_t>(chunk.width) * static_cast<size_t>(chunk.height), w);
                layer.chunks.push_back(std::move(chunk));
            }
            // For an infinite map the layer's own size is only recorded; the chunks define where
            // tiles lie.
            layer.width = OptInt(l, "width", 0, w);
            layer.height = OptInt(l, "height", 0, w);
        } else {
            layer.width = OptInt(l, "width", mapW, w);
            layer.height = OptInt(l, "height", mapH, w);
            // A finite layer must cover the map exactly. A missing size takes the map's and so
            // passes.
            if (layer.width != mapW || layer.height != mapH) w.Fail("size differs from the map's");
            const json* d = Member(l, "data");
            if (!d) w.Fail("missing field \"data\"");
            layer.data = ParseGids(*d, static_cast<size_t>(mapW) * static_cast<size_t>(mapH), w);
        }
    } else if (type == "objectgroup") {
        layer.kind = TiledLayerType::Object;
        const json* objs = Member(l, "objects");
        if (objs) {
            if (!objs->is_array()) w.Fail("\"objects\" must be an array");
            for (const auto& o : *objs) {
                layer.objects.push_back(ParseObject(o, w));
                // The object is already in the list at this point, which does no harm, as Fail
                // throws and the whole layer is discarded.
                if (!objectIds.insert(layer.objects.back().id).second)
                    w.With(ObjectLabel(o)).Fail(fmt::format("object id {} is used twice", layer.objects.back().id));
            }
        }
    } else if (type == "imagelayer") {
        layer.kind = TiledLayerType::Image;
        // Kept as written: unlike a tileset's image, this path is neither resolved nor checked
        // against the content folder.
        layer.image = OptStr(l, "image", "", w);
    } else if (type == "group") {
        layer.kind = TiledLayerType::Group;
        const json* sub = Member(l, "layers");
        if (sub) {
            if (!sub->is_array()) w.Fail("\"layers\" must be an array");
            // Passing w makes locations nest, as in layer "outer": layer "inner".
            for (const auto& s : *sub)
                layer.layers.push_back(ParseLayer(s, w, infinite, mapW, mapH, objectIds, layerIds));
        }
    } else {
        w.Fail(fmt::format("unknown layer type \"{}\"", type));
    }
    return layer;
}

// Shared by external and embedded tilesets. It leaves firstgid and source alone, because those
// belong to the map's reference to the tileset; the caller sets them.
void ParseTilesetBody(const json& t, TiledTileset& ts, const std::filesystem::path& file, const TiledReadOptions& opt,
                      const Where& w) {
    ts.name = OptStr(t, "name", "", w);
    ts.tilewidth = ReqInt(t, "tilewidth", w);
    ts.tileheight = ReqInt(t, "tileheight", w);
    ts.tilecount = ReqInt(t, "tilecount", w);
    ts.columns = OptInt(t, "columns", 0, w);
    ts.margin = OptInt(t, "margin", 0, w);
    ts.spacing = OptInt(t, "spacing", 0, w);
    // Tile sizes must be above zero, while a tile count or column count of 0 is accepted.
    if (ts.tilewidth <= 0 || ts.tileheight <= 0 || ts.tilecount < 0 || ts.columns < 0)
        w.Fail("tile size and count must be positive");
    ts.image = OptStr(t, "image", "", w);
    ts.imagewidth = OptInt(t, "imagewidth", 0, w);
    ts.imageheight = OptInt(t, "imageheight", 0, w);
    if (!ts.image.empty()) {
        // Without a configured root, the folder of the file itself is the boundary.
        auto root = opt.root.empty() ? file.parent_path() : opt.root;
        // The image is looked up relative to the file that names it, so an external tileset's
        // image is found from the tileset's folder and not the map's.
        ts.imagePath = ResolveInside(file.parent_path(), ts.image, root, w, "image").string();
    }
    ts.properties = ParseProperties(t, w);
    if (const json* tiles = Member(t, "tiles")) {
        if (!tiles->is_array()) w.Fail("\"tiles\" must be an array");
        for (const auto& tj : *tiles) {
            TiledTileInfo info;
            info.id = ReqInt(tj, "id", w);
            Where tw = w.With(fmt::format("tile {}", info.id));
            // Ids here are local to the tileset and start at 0: with a tilecount of 64 the last
            // valid one is 63. When tilecount is 0 only negative ids are refused.
            if (info.id < 0 || (ts.tilecount > 0 && info.id >= ts.tilecount)) tw.Fail("id is outside the tileset");
            info.type = OptStr(tj, "type", OptStr(tj, "class", "", tw), tw);
            info.properties = ParseProperties(tj, tw);
            ts.tiles.push_back(std::move(info));
        }
    }
}

// Verifies that placed tiles belong to one of the map's tilesets. `layers` is separate from `map`
// so that the recursion can walk a group's children while still looking up tilesets in the whole
// map.
void CheckGids(const TiledMap& map, const std::vector<TiledLayer>& layers, const Where& mw) {
    for (const auto& l : layers) {
        Where w = mw.With("layer \"" + l.name + "\"");
        auto check = [&](TileGid g, int col, int row) {
            // Empty cells are normal and need no tileset.
            if (!g.empty() && !map.TilesetFor(g))
                w.Fail(fmt::format("tile {} at ({}, {}) belongs to no tileset", g.id(), col, row));
        };
        if (l.kind == TiledLayerType::Tile) {
            // The index becomes a position: with width 10, entry 25 is column 5, row 2. The max
            // keeps the divisor at 1 or more for a layer of zero width.
            for (size_t i = 0; i < l.data.size(); ++i)
                check(l.data[i], static_cast<int>(i % static_cast<size_t>(std::max(1, l.width))),
                      static_cast<int>(i / static_cast<size_t>(std::max(1, l.width))));
            // Chunk positions are added so that the error gives map coordinates, which may be
            // negative.
            for (const auto& c : l.chunks)
                for (size_t i = 0; i < c.data.size(); ++i)
                    check(c.data[i], c.x + static_cast<int>(i % static_cast<size_t>(c.width)),
                          c.y + static_cast<int>(i / static_cast<size_t>(c.width)));
        } else if (l.kind == TiledLayerType::Object) {
            for (const auto& o : l.objects) {
                // A tile object exists to show a tile, so the exemption for empty ids that cells
                // have is not applied here.
                if (o.shape == TiledObjectShape::Tile && !map.TilesetFor(o.gid))
                    w.With(fmt::format("object {} \"{}\"", o.id, o.name)).Fail("its tile belongs to no tileset");
            }
        } else if (l.kind == TiledLayerType::Group) {
            CheckGids(map, l.layers, w);
        }
    }
}

}  // namespace

TiledTileset ParseTiledTileset(const std::string& text, const std::filesystem::path& file,
                               const TiledReadOptions& options) {
    Where w(file.string());
    json t = ParseJson(text, w);
    if (!t.is_object()) w.Fail("must hold a JSON object");
    // A missing "type" is accepted; only one that says something else is refused.
    if (OptStr(t, "type", "tileset", w) != "tileset") w.Fail("is not a tileset (\"type\" is not \"tileset\")");
    TiledTileset ts;
    // firstgid keeps its default, because a standalone tileset does not know which ids a map gives
    // it. ParseTiledMap fills it in.
    ParseTilesetBody(t, ts, file, options, w);
    return ts;
}

// `file` need not be read here, but it matters: it appears in every error, becomes map.path, and
// its folder is the base for relative tileset and image paths.
TiledMap ParseTiledMap(const std::string& text, const std::filesystem::path& file, const TiledReadOptions& options) {
    Where w(file.string());
    json m = ParseJson(text, w);
    if (!m.is_object()) w.Fail("must hold a JSON object");
    if (OptStr(m, "type", "map", w) != "map") w.Fail("is not a map (\"type\" is not \"map\")");
    TiledMap map;
    map.path = file.string();
    // The version may be text or a number; a number is turned into its JSON text, so 1.1 becomes
    // "1.1".
    if (const json* v = Member(m, "version")) map.version = v->is_string() ? v->get<std::string>() : v->dump();
    map.tiledversion = OptStr(m, "tiledversion", "", w);
    map.orientation = OptStr(m, "orientation", "orthogonal", w);
    // The rest of the engine's map code computes positions on a rectangular grid, which other
    // orientations do not follow.
    if (map.orientation != "orthogonal") w.Fail(fmt::format("orientation \"{}\" is not supported", map.orientation));
    map.renderorder = OptStr(m, "renderorder", "right-down", w);
    map.infinite = OptBool(m, "infinite", false, w);
    map.width = ReqInt(m, "width", w);
    map.height = ReqInt(m, "height", w);
    map.tilewidth = ReqInt(m, "tilewidth", w);
    map.tileheight = ReqInt(m, "tileheight", w);
    if (map.tilewidth <= 0 || map.tileheight <= 0) w.Fail("tile size must be positive");
    // Bounds a layer at 8192 * 8192 = 67,108,864 cells. A size of zero is allowed.
    if (map.width < 0 || map.height < 0 || map.width > 8192 || map.height > 8192) w.Fail("map size is out of range");
    map.nextlayerid = OptInt(m, "nextlayerid", 1, w);
    map.nextobjectid = OptInt(m, "nextobjectid", 1, w);
    if (const json* bg = Member(m, "backgroundcolor")) {
        // Unlike a property, the background is optional as a whole, but a value that is present
        // has to be a valid colour.
        auto c = bg->is_string() ? ParseColor(bg->get<std::string>()) : std::nullopt;
        if (!c) w.Fail("\"backgroundcolor\" is not a colour");
        map.backgroundcolor = c;
    }
    map.properties = ParseProperties(m, w);

    // Fixed once from the map and handed to every tileset. A tileset in a subfolder is therefore
    // held to the map's root, not to its own folder.
    auto root = options.root.empty() ? file.parent_path() : options.root;
    if (const json* sets = Member(m, "tilesets")) {
        if (!sets->is_array()) w.Fail("\"tilesets\" must be an array");
        for (const auto& s : *sets) {
            // Tilesets are named in errors by their position, counted from 0, since the name may
            // sit in a file not read yet.
            Where sw = w.With("tileset " + std::to_string(map.tilesets.size()));
            TiledTileset ts;
            ts.firstgid = ReqInt(s, "firstgid", sw);
            if (ts.firstgid < 1) sw.Fail("\"firstgid\" must be at least 1");
            std::string source = OptStr(s, "source", "", sw);
            if (!source.empty()) {
                auto path = ResolveInside(file.parent_path(), source, root, sw, "tileset");
                std::string body;
                try {
                    // Just the reading is inside the try: its failure is reported against the map
                    // that holds the reference, while errors within the tileset's content pass
                    // through with the tileset's own path.
                    body = ReadFile(path);
                } catch (const MapLoadError&) {
                    sw.Fail(fmt::format("tileset \"{}\" cannot be read", source));
                }
                // The next assignment replaces the whole struct, so the map's firstgid is saved
                // first and put back after.
                int firstgid = ts.firstgid;
                ts = ParseTiledTileset(body, path, TiledReadOptions{root});
                ts.firstgid = firstgid;
                ts.source = source;
            } else {
                // An embedded tileset has its fields next to firstgid in the same object, and its
                // image path is relative to the map file.
                ParseTilesetBody(s, ts, file, TiledReadOptions{root}, sw);
            }
            map.tilesets.push_back(std::move(ts));
        }
    }

    const json* layers = Member(m, "layers");
    if (!layers || !layers->is_array()) w.Fail("missing \"layers\" array");
    // One pair of sets for the entire map, which makes the uniqueness checks reach across layers
    // and groups.
    std::set<int> objectIds, layerIds;
    for (const auto& l : *layers)
        map.layers.push_back(ParseLayer(l, w, map.infinite, map.width, map.height, objectIds, layerIds));
    // Needs both the tilesets and the finished layers, so it comes last; a map that is returned
    // has passed it.
    CheckGids(map, map.layers, w);
    return map;
}

// Failure to open the file and failure to parse it both arrive as MapLoadError, so callers such as
// the resource loader need a single catch.
TiledMap ReadTiledMap(const std::filesystem::path& file, const TiledReadOptions& options) {
    return ParseTiledMap(ReadFile(file), file, options);
}

}  // namespace engine
