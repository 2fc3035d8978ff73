/*
 * Finds sprites by reference and builds sprite sheets from JSON. LoadSprite splits a reference
 * into sheet and frame, or takes it as a whole image, and loads through Resources with the loaders
 * registered here; the sheet loader passes the file's text to SpriteSheet::FromJson. Whatever
 * cannot be found ends in PlaceholderSprite, so a non-empty reference gives a drawable sprite.
 * Placeholders live in one shared store, which LoadSprite asks before it tries to load anything.
 */
#include "engine/render/sprite.hpp"

#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/resources.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {

// Keeps the slash, so an image name can be appended directly: "sprites/hero.json" gives
// "sprites/", and a bare file name gives an empty string.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A dot counts only after the last slash: "sprites/hero.json" becomes "sprites/hero", but
// "v1.2/hero" stays whole.
std::string WithoutExtension(std::string_view path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) path = path.substr(0, dot);
    return std::string(path);
}

// Needs exactly count numbers. On false, out may be partly written: [1, 2, "x", 4] has already
// filled the first two, so callers must not use it.
bool ReadFloats(const nlohmann::json& value, float* out, size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

std::unique_ptr<Texture2D> LoadTexture(const std::string& contentPath, FilterMode filter, std::string& error) {
    std::optional<std::filesystem::path> file = Resources::ResolvePath(contentPath);
    if (!file) {
        error = "image path \"" + contentPath + "\" is outside the content folder";
        return nullptr;
    }
    std::string why;
    std::optional<Image> image = Image::Load(*file, &why);
    if (!image) {
        error = "image \"" + contentPath + "\" could not be read: " + why;
        return nullptr;
    }
    return std::make_unique<Texture2D>(contentPath, std::move(*image), filter);
}

// Placeholders: one per missing reference, made once, logged once.
struct PlaceholderStore {
    std::unique_ptr<Texture2D> texture;
    // The transparent comparison lets find take a string_view without building a string. Each
    // sprite has its own allocation, so pointers given out stay valid while others are added.
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
};

// Built on first use and shared by LoadSprite, PlaceholderSprite and the test reset.
PlaceholderStore& Placeholders() {
    static PlaceholderStore store;
    return store;
}

const Texture2D& PlaceholderTexture() {
    PlaceholderStore& store = Placeholders();
    if (!store.texture) {
        constexpr int kSize = 32;
        Image image(kSize, kSize, 0xFF00FFFFu);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // A border two texels wide around checks of 8 by 8: texel (1, 9) is border, (2, 2)
                // falls in check 0+0 and takes the first colour, (8, 2) in check 1+0 and takes the
                // second.
                bool edge = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
                bool check = ((x / 8) + (y / 8)) % 2 == 0;
                image.SetPixel(x, y, edge ? 0x000000FFu : (check ? 0xFF00FFFFu : 0x7F007FFFu));
            }
        }
        store.texture = std::make_unique<Texture2D>("placeholder", std::move(image));
    }
    return *store.texture;
}

}  // namespace

// FromJson refuses a repeated name, so the first match is the only one. The pointer leads into
// sprites_ and is valid as long as the sheet.
const Sprite* SpriteSheet::GetSprite(std::string_view name) const {
    for (const Sprite& s : sprites_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const std::vector<const Sprite*>* SpriteSheet::GetAnimation(std::string_view name) const {
    for (const auto& [animName, frames] : animations_) {
        if (animName == name) return &frames;
    }
    return nullptr;
}

std::vector<std::string> SpriteSheet::animationNames() const {
    std::vector<std::string> names;
    for (const auto& [animName, frames] : animations_) names.push_back(animName);
    return names;
}

// Works in two stages. A fault in the document, its image or its settings returns null at once; a
// fault in one frame or animation is recorded and that item skipped, so a single run reports them
// together, and the last check decides whether the sheet is kept.
std::unique_ptr<SpriteSheet> SpriteSheet::FromJson(std::string_view jsonText, const std::string& path,
                                                   std::vector<std::string>& errors, bool strict) {
    // The caller's list may already hold entries, so only the growth from here counts against this
    // sheet.
    size_t errorsBefore = errors.size();
    auto fail = [&](const std::string& where, const std::string& what) {
        errors.push_back(path + ": " + where + (where.empty() ? "" : ": ") + what);
    };
    // The false turns exceptions off: bad text gives a discarded value, caught by the next check.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        fail("", "not a JSON object");
        return nullptr;
    }
    if (!doc.contains("image") || !doc["image"].is_string() || doc["image"].get<std::string>().empty()) {
        fail("", "\"image\" is missing");
        return nullptr;
    }
    float ppu = 100.0f;
    if (doc.contains("pixelsPerUnit")) {
        if (!doc["pixelsPerUnit"].is_number() || doc["pixelsPerUnit"].get<float>() <= 0.0f) {
            fail("", "\"pixelsPerUnit\" must be a positive number");
            return nullptr;
        }
        ppu = doc["pixelsPerUnit"].get<float>();
    }
    FilterMode filter = FilterMode::Point;
    if (doc.contains("filter")) {
        // A filter that is not a string becomes empty text and so fails the same check as an
        // unknown word.
        std::string f = doc["filter"].is_string() ? doc["filter"].get<std::string>() : "";
        if (f == "bilinear") {
            filter = FilterMode::Bilinear;
        } else if (f != "point") {
            fail("", "\"filter\" must be \"point\" or \"bilinear\"");
            return nullptr;
        }
    }
    std::string imagePath = FolderOf(path) + doc["image"].get<std::string>();
    std::string why;
    auto sheet = std::unique_ptr<SpriteSheet>(new SpriteSheet());
    sheet->path_ = path;
    sheet->texture_ = LoadTexture(imagePath, filter, why);
    if (!sheet->texture_) {
        fail("", why);
        return nullptr;
    }
    const std::string reference = WithoutExtension(path);
    // A missing list turns into a JSON null, which the array check below rejects.
    const nlohmann::json& frames = doc.contains("frames") ? doc["frames"] : nlohmann::json();
    if (!frames.is_array() || frames.empty()) {
        fail("", "\"frames\" must be a non-empty list");
        return nullptr;
    }
    std::set<std::string> names;
    sheet->sprites_.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const nlohmann::json& f = frames[i];
        std::string where = "frame " + std::to_string(i);
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || f["name"].get<std::string>().empty()) {
            fail(where, "\"name\" is missing");
            continue;
        }
        Sprite s;
        s.name = f["name"].get<std::string>();
        where = "frame \"" + s.name + "\"";
        // The name is taken before the rectangle is checked, so a frame skipped for a later fault
        // still blocks a second frame of that name.
        if (!names.insert(s.name).second) {
            fail(where, "name is used twice");
            continue;
        }
        float r[4];
        if (!f.contains("rect") || !ReadFloats(f["rect"], r, 4)) {
            fail(where, "\"rect\" must be [x, y, width, height]");
            continue;
        }
        // The far edges may touch the image's border: in an image 64 wide, x 32 with width 32
        // reaches 64 and passes, while x 33 fails.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > sheet->texture_->width() ||
            r[1] + r[3] > sheet->texture_->height()) {
            fail(where, "\"rect\" lies outside the " + std::to_string(sheet->texture_->width()) + "x" +
                            std::to_string(sheet->texture_->height()) + " image");
            continue;
        }
        s.rect = Rect(r[0], r[1], r[2], r[3]);
        if (f.contains("pivot")) {
            float p[2];
            if (!ReadFloats(f["pivot"], p, 2)) {
                fail(where, "\"pivot\" must be [x, y]");
                continue;
            }
            s.pivot = {p[0], p[1]};
        }
        if (f.contains("border")) {
            // The order is left, bottom, right, top, as in SpriteBorder. Opposite borders may meet
            // but not overlap: in a frame 16 wide, 8 and 8 pass, 8 and 9 fail.
            float b[4];
            if (!ReadFloats(f["border"], b, 4) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
                b[0] + b[2] > s.rect.width || b[1] + b[3] > s.rect.height) {
                fail(where, "\"border\" must be [left, bottom, right, top] inside the frame");
                continue;
            }
            s.border = SpriteBorder{b[0], b[1], b[2], b[3]};
        }
        s.pixelsPerUnit = ppu;
        // A plain pointer to the texture the sheet owns, so a sprite must not be used after its
        // sheet is gone.
        s.texture = sheet->texture_.get();
        // "sprites/hero.json" with frame "idle_0" gives "sprites/hero#idle_0", the form LoadSprite
        // takes apart.
        s.reference = reference + "#" + s.name;
        sheet->sprites_.push_back(std::move(s));
    }
    // Animations point into sprites_, so they are built once the frame list is complete; adding or
    // removing sprites later could leave those pointers dangling.
    if (doc.contains("animations")) {
        const nlohmann::json& anims = doc["animations"];
        if (!anims.is_object()) {
            fail("", "\"animations\" must be an object of frame name lists");
        } else {
            // The JSON library keeps object keys sorted, so animations are stored, and
            // animationNames lists them, by name and not in file order.
            for (auto it = anims.begin(); it != anims.end(); ++it) {
                std::string where = "animation \"" + it.key() + "\"";
                if (!it.value().is_array()) {
                    fail(where, "must be a list of frame names");
                    continue;
                }
                std::vector<const Sprite*> list;
                bool ok = true;
                for (const nlohmann::json& n : it.value()) {
                    // An entry that is not a string counts as an unknown frame. Skipped frames are
                    // not in the sheet either, so one bad frame also rejects the animations that
                    // use it.
                    const Sprite* s = n.is_string() ? sheet->GetSprite(n.get<std::string>()) : nullptr;
                    if (!s) {
                        fail(where, "names unknown frame " + n.dump());
                        ok = false;
                        break;
                    }
                    list.push_back(s);
                }
                // One unknown frame drops the whole animation instead of leaving a shorter one.
                if (ok) sheet->animations_.emplace_back(it.key(), std::move(list));
            }
        }
    }
    // With three frames and one bad rectangle, strict gives null and the lenient mode a sheet of
    // two. A sheet without a single good frame fails in both.
    if (errors.size() > errorsBefore && (strict || sheet->sprites_.empty())) return nullptr;
    return sheet;
}

// Each type is checked on its own, so a loader registered earlier is kept.
void RegisterRenderLoaders() {
    if (!Resources::HasLoader<Texture2D>()) {
        Resources::RegisterLoader<Texture2D>({".png"}, [](const LoadContext& c) -> std::unique_ptr<Texture2D> {
            std::string why;
            std::optional<Image> image = Image::Load(c.file, &why);
            if (!image) {
                Log::Error("Image {} could not be read: {}", c.path, why);
                return nullptr;
            }
            return std::make_unique<Texture2D>(c.path, std::move(*image));
        });
    }
    if (!Resources::HasLoader<Sprite>()) {
        Resources::RegisterLoader<Sprite>({".png"}, [](const LoadContext& c) -> std::unique_ptr<Sprite> {
            // The sprite points at this texture without owning it, so the texture has to stay
            // loaded in Resources while the sprite is in use.
            Texture2D* texture = Resources::Load<Texture2D>(c.path);
            if (!texture) return nullptr;
            auto sprite = std::make_unique<Sprite>();
            // "sprites/icon.png" gives the name "icon" and the reference "sprites/icon".
            sprite->name = std::filesystem::path(c.path).stem().string();
            sprite->reference = WithoutExtension(c.path);
            sprite->texture = texture;
            sprite->rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
            return sprite;
        });
    }
    if (!Resources::HasLoader<SpriteSheet>()) {
        Resources::RegisterLoader<SpriteSheet>({".json"}, [](const LoadContext& c) -> std::unique_ptr<SpriteSheet> {
            std::ifstream in(c.file, std::ios::binary);
            // A file that cannot be opened reads as empty text, which FromJson reports as not
            // being a JSON object.
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::vector<std::string> errors;
            auto sheet = SpriteSheet::FromJson(text, c.path, errors, Resources::strict());
            // Logged even when a sheet is returned, as the lenient mode skips bad items and
            // carries on.
            for (const std::string& e : errors) Log::Error("Sprite sheet {}", e);
            return sheet;
        });
    }
}

const Sprite* PlaceholderSprite(std::string_view reference) {
    PlaceholderStore& store = Placeholders();
    auto it = store.sprites.find(reference);
    if (it != store.sprites.end()) return it->second.get();
    Log::Warning("Sprite {} is missing; a placeholder is drawn", reference);
    const Texture2D& texture = PlaceholderTexture();
    auto sprite = std::make_unique<Sprite>();
    sprite->name = std::string(reference);
    sprite->reference = std::string(reference);
    sprite->texture = &texture;
    sprite->rect = Rect(0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height()));
    // Equal to the texture's width, so a placeholder measures 32 / 32, or 1 by 1 world unit.
    sprite->pixelsPerUnit = static_cast<float>(texture.width());
    sprite->isPlaceholder = true;
    // Taken before the move; the sprite itself stays where it is when its owner goes into the map.
    const Sprite* raw = sprite.get();
    store.sprites.emplace(std::string(reference), std::move(sprite));
    return raw;
}

const Sprite* LoadSprite(std::string_view reference) {
    if (reference.empty()) return nullptr;
    PlaceholderStore& store = Placeholders();
    // A reference that was missing once keeps its placeholder and is not loaded again until the
    // store is reset.
    if (auto it = store.sprites.find(reference); it != store.sprites.end()) return it->second.get();
    RegisterRenderLoaders();
    // The first '#' splits the reference: "sprites/hero#idle_0" loads the sheet "sprites/hero" and
    // asks it for "idle_0". A missing sheet and a missing frame both leave found null.
    size_t hash = reference.find('#');
    const Sprite* found = nullptr;
    if (hash != std::string_view::npos) {
        if (SpriteSheet* sheet = Resources::Load<SpriteSheet>(reference.substr(0, hash))) {
            found = sheet->GetSprite(reference.substr(hash + 1));
        }
    } else {
        found = Resources::Load<Sprite>(reference);
    }
    return found ? found : PlaceholderSprite(reference);
}

// Lets missing references be tried and logged again. Placeholder pointers given out before are
// invalid afterwards; the shared texture stays.
void ResetSpritePlaceholdersForTests() { Placeholders().sprites.clear(); }

}  // namespace engine
