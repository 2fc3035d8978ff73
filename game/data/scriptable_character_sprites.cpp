/*
 * Loads character sprite sets from JSON, keeps them by path and picks the frame to show for an
 * animation and time. Load completes the path, consults the cache and passes new content to
 * FromText, which returns a set only if it added no problem. GetSprite then works on the finished
 * set and falls back to the idle row, which FromText requires to have a frame.
 */
#include "game/data/scriptable_character_sprites.hpp"

#include <cmath>
#include <map>

#include "engine/log/log.hpp"
#include "game/data/content_descriptors.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/table_reading.hpp"

namespace game {
std::string_view AnimationTypeName(AnimationType type) {
    auto i = static_cast<int32_t>(type);
    // The bound includes 7 because the name table has an extra entry for max; other values outside
    // the enum give an empty view.
    return i >= 0 && i <= kAnimationTypeCount ? kAnimationTypeNames[static_cast<size_t>(i)] : std::string_view{};
}

const SpriteRef* ScriptableCharacterSprites::GetSprite(AnimationType animationType, float normalisedTime) const {
    auto type = static_cast<int32_t>(animationType);
    // Here max is refused, as there is no sprite row for it.
    if (type < 0 || type >= kAnimationTypeCount) return nullptr;
    const std::vector<SpriteRef>* frames = &spriteInfos[static_cast<size_t>(type)].sprites;
    if (frames->empty()) frames = &spriteInfos[0].sprites;
    if (frames->empty()) return nullptr;
    size_t count = frames->size();
    if (count == 1) return &frames->front();
    // Times outside [0, 1) (a finished animation, a late frame) stay on the first or last frame.
    float position = std::floor(static_cast<float>(count) * normalisedTime);
    // Written as a negation so that a NaN time also gives the first frame instead of reaching the
    // cast below.
    if (!(position >= 0.0f)) return &frames->front();
    if (position >= static_cast<float>(count)) return &frames->back();
    // With 4 frames, a time of 0.6 gives 2.4, floored to index 2, the third frame.
    return &(*frames)[static_cast<size_t>(position)];
}

namespace {
// Sprite sets by normalised content path; a set that failed is remembered as null so it is reported once.
std::map<std::string, std::unique_ptr<ScriptableCharacterSprites>>& Cache() {
    static std::map<std::string, std::unique_ptr<ScriptableCharacterSprites>> cache;
    return cache;
}
}  // namespace

std::unique_ptr<ScriptableCharacterSprites> ScriptableCharacterSprites::FromText(std::string_view text,
                                                                                 const std::string& file,
                                                                                 ContentProblems& problems) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // also numbers too large for a double (1e999)
        problems.Add(file, "", "", std::string("is not valid JSON: ") + e.what());
        return nullptr;
    }
    // The collector may already hold problems from other content, so success is judged by whether
    // the count grew.
    size_t before = problems.size();
    CheckTableKeys(doc, file, {"spriteInfos"}, problems);
    auto set = std::make_unique<ScriptableCharacterSprites>();
    set->path = file;
    auto it = doc.is_object() ? doc.find("spriteInfos") : doc.end();
    if (it == doc.end() || !it->is_array()) {
        problems.Add(file, "", "spriteInfos", "must be a list of SpriteInfo");
        return nullptr;
    }
    if (it->size() > static_cast<size_t>(kAnimationTypeCount))
        problems.Add(file, "", "spriteInfos", "must hold at most 7 entries (idle .. death)");
    // A shorter list is allowed: the rows left empty play as idle. Entries past the seventh are
    // reported above but not read.
    for (size_t i = 0; i < it->size() && i < static_cast<size_t>(kAnimationTypeCount); ++i) {
        RowPlace at{file, "spriteInfos[" + std::to_string(i) + "] (" + std::string(kAnimationTypeNames[i]) + ")",
                    &problems};
        SpriteInfoDescriptor().Read((*it)[i], set->spriteInfos[i], at);
    }
    if (set->spriteInfos[0].sprites.empty())
        problems.Add(file, "spriteInfos[0] (idle)", "sprites", "must hold at least one frame");
    if (problems.size() != before) return nullptr;
    return set;
}

const ScriptableCharacterSprites* ScriptableCharacterSprites::Load(std::string_view path, ContentProblems* problems) {
    std::string file(path);
    // Adding the extension first lets "Tamer" and "Tamer.json" share one cache entry.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    auto& cache = Cache();
    // A remembered failure returns null without adding anything to the caller's problems.
    if (auto it = cache.find(file); it != cache.end()) return it->second.get();
    ContentProblems local;
    ContentProblems& sink = problems ? *problems : local;
    std::unique_ptr<ScriptableCharacterSprites> set;
    // If the content cannot be read, the set stays null and is cached that way below.
    if (auto doc = ReadContentJson(file, sink)) set = FromText(doc->dump(), file, sink);
    if (!problems)
        for (const ContentProblem& p : local.items()) engine::Log::Error("{}", p.ToString());
    // The cache owns the set, so the returned pointer stays valid until ResetForTests.
    return cache.emplace(file, std::move(set)).first->second.get();
}

// Destroys the cached sets, so pointers from earlier Load calls must not be used afterwards.
void ScriptableCharacterSprites::ResetForTests() { Cache().clear(); }

}  // namespace game
