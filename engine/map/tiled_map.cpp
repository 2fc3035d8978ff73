/*
 * Answers lookups on a loaded map and compares two maps; only the property setters change stored
 * data. Lookups scan in stored order, and a miss comes back as null, an empty optional or an empty
 * gid instead of an error. Returned pointers lead into the map's own vectors, so they last only
 * until the vector holding the item is changed or destroyed. Group layers can nest, so searches
 * over layers and objects recurse through shared helpers.
 */
#include "engine/map/tiled_map.hpp"

namespace engine {

const TiledProperty* TiledProperties::Find(const std::string& name) const {
    // With duplicate names the first one wins, here and in Upsert, so a setter changes the same
    // entry a getter reads.
    for (const auto& p : items) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

std::optional<std::string> TiledProperties::GetString(const std::string& name) const {
    const auto* p = Find(name);
    if (!p || (p->type != TiledPropertyType::String && p->type != TiledPropertyType::File)) return std::nullopt;
    return p->text;
}

std::optional<int64_t> TiledProperties::GetInt(const std::string& name) const {
    const auto* p = Find(name);
    // An object property keeps the id it refers to in intValue, so it reads back like a plain int.
    if (!p || (p->type != TiledPropertyType::Int && p->type != TiledPropertyType::Object)) return std::nullopt;
    return p->intValue;
}

std::optional<double> TiledProperties::GetFloat(const std::string& name) const {
    const auto* p = Find(name);
    if (!p) return std::nullopt;
    if (p->type == TiledPropertyType::Float) return p->floatValue;
    // An int 3 reads as 3.0; magnitudes beyond 2^53 may be rounded.
    if (p->type == TiledPropertyType::Int) return static_cast<double>(p->intValue);
    return std::nullopt;
}

std::optional<bool> TiledProperties::GetBool(const std::string& name) const {
    const auto* p = Find(name);
    if (!p || p->type != TiledPropertyType::Bool) return std::nullopt;
    return p->boolValue;
}

std::optional<TiledColor> TiledProperties::GetColor(const std::string& name) const {
    const auto* p = Find(name);
    if (!p || p->type != TiledPropertyType::Color) return std::nullopt;
    return p->color;
}

// Returns the entry to fill in, keeping its place in the list when the name exists. Use the
// reference at once: a later insertion can move the items.
TiledProperty& TiledProperties::Upsert(const std::string& name, TiledPropertyType type) {
    for (auto& p : items) {
        if (p.name == name) {
            // Reset every field first. An int 5 turned into a string would otherwise keep intValue
            // 5 and compare unequal to a fresh string property.
            p = TiledProperty{};
            p.name = name;
            p.type = type;
            return p;
        }
    }
    auto& p = items.emplace_back();
    p.name = name;
    p.type = type;
    return p;
}

void TiledProperties::SetString(const std::string& name, std::string value) {
    Upsert(name, TiledPropertyType::String).text = std::move(value);
}
void TiledProperties::SetFile(const std::string& name, std::string value) {
    Upsert(name, TiledPropertyType::File).text = std::move(value);
}
void TiledProperties::SetInt(const std::string& name, int64_t value) {
    Upsert(name, TiledPropertyType::Int).intValue = value;
}
void TiledProperties::SetFloat(const std::string& name, double value) {
    Upsert(name, TiledPropertyType::Float).floatValue = value;
}
void TiledProperties::SetBool(const std::string& name, bool value) {
    Upsert(name, TiledPropertyType::Bool).boolValue = value;
}
void TiledProperties::SetColor(const std::string& name, TiledColor value) {
    Upsert(name, TiledPropertyType::Color).color = value;
}
void TiledProperties::SetObject(const std::string& name, int64_t objectId) {
    Upsert(name, TiledPropertyType::Object).intValue = objectId;
}

const TiledTileInfo* TiledTileset::FindTile(int localId) const {
    for (const auto& t : tiles) {
        if (t.id == localId) return &t;
    }
    return nullptr;
}

TileGid TiledLayer::TileAt(int column, int row) const {
    // Once there are chunks, they alone decide the result; width, height and data are ignored.
    if (!chunks.empty()) {
        for (const auto& c : chunks) {
            if (column >= c.x && column < c.x + c.width && row >= c.y && row < c.y + c.height) {
                // Chunk origins may be negative, so make the position relative first. In a chunk
                // at (-16, 0) that is 16 wide, tile (-3, 2) gives 2 * 16 + 13 = 45.
                size_t i =
                    static_cast<size_t>(row - c.y) * static_cast<size_t>(c.width) + static_cast<size_t>(column - c.x);
                // Data shorter than the declared size reads as empty tiles.
                return i < c.data.size() ? c.data[i] : TileGid{};
            }
        }
        return {};
    }
    // The column needs its own check: column 10 in a layer 10 wide would otherwise index the first
    // tile of the next row.
    if (column < 0 || row < 0 || column >= width || row >= height) return {};
    size_t i = static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column);
    return i < data.size() ? data[i] : TileGid{};
}

namespace {

// A layer is tested before its children, and a group's children before the group's next sibling. A
// "walls" layer inside the first group therefore hides a top-level "walls" after it.
const TiledLayer* FindIn(const std::vector<TiledLayer>& layers, const std::string& name) {
    for (const auto& l : layers) {
        if (l.name == name) return &l;
        if (l.kind == TiledLayerType::Group) {
            if (const auto* found = FindIn(l.layers, name)) return found;
        }
    }
    return nullptr;
}

void CollectObjects(const std::vector<TiledLayer>& layers, std::vector<const TiledObject*>& out) {
    for (const auto& l : layers) {
        if (l.kind == TiledLayerType::Object) {
            for (const auto& o : l.objects) out.push_back(&o);
        } else if (l.kind == TiledLayerType::Group) {
            CollectObjects(l.layers, out);
        }
    }
}

// Compares copies with the resolved image path blanked, since that path depends on where the files
// lie. All other fields count, firstgid and source included.
bool SameTileset(const TiledTileset& a, const TiledTileset& b) {
    TiledTileset x = a, y = b;
    x.imagePath.clear();
    y.imagePath.clear();
    return x == y;
}

}  // namespace

const TiledLayer* TiledMap::FindLayer(const std::string& name) const { return FindIn(layers, name); }

std::vector<const TiledObject*> TiledMap::AllObjects() const {
    std::vector<const TiledObject*> out;
    CollectObjects(layers, out);
    return out;
}

const TiledObject* TiledMap::FindObject(int id) const {
    // Builds the whole object list on each call, so many lookups by id cost a full walk each.
    for (const auto* o : AllObjects()) {
        if (o->id == id) return o;
    }
    return nullptr;
}

const TiledTileset* TiledMap::TilesetFor(TileGid gid, int* localId) const {
    if (gid.empty()) return nullptr;
    const TiledTileset* best = nullptr;
    for (const auto& ts : tilesets) {
        // The owner is the tileset with the highest firstgid not above the id, so the list need
        // not be sorted. With firstgids 1 and 101, raw 0x80000069 has id 105 once the flip bit is
        // masked off, picks 101 and gives local id 4.
        if (static_cast<uint32_t>(ts.firstgid) <= gid.id() && (!best || ts.firstgid > best->firstgid)) best = &ts;
    }
    if (!best) return nullptr;
    int local = static_cast<int>(gid.id()) - best->firstgid;
    // A tilecount of 0 means the upper end is not checked. On every null return localId is left
    // untouched.
    if (best->tilecount > 0 && local >= best->tilecount) return nullptr;
    if (localId) *localId = local;
    return best;
}

bool TiledMap::SameContent(const TiledMap& o) const {
    // Fields are listed by hand, so a new TiledMap field must be added here or differences in it
    // go unnoticed.
    if (version != o.version || tiledversion != o.tiledversion || orientation != o.orientation ||
        renderorder != o.renderorder || width != o.width || height != o.height || tilewidth != o.tilewidth ||
        tileheight != o.tileheight || infinite != o.infinite || nextlayerid != o.nextlayerid ||
        nextobjectid != o.nextobjectid || backgroundcolor != o.backgroundcolor || properties != o.properties ||
        layers != o.layers || tilesets.size() != o.tilesets.size()) {
        return false;
    }
    for (size_t i = 0; i < tilesets.size(); ++i) {
        if (!SameTileset(tilesets[i], o.tilesets[i])) return false;
    }
    return true;
}

}  // namespace engine
