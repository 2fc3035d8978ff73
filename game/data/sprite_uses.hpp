#pragma once

#include <string>
#include <vector>

#include "game/data/content_problems.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

// Where content names a sprite: the file, row and field, as problem reports name them.
struct SpriteUse {
    std::string file;
    std::string row;
    std::string field;
    std::string reference;
};

// While one is alive, every sprite reference that a table descriptor reads on this thread is noted in it (the
// content check gathers them this way). Recorders nest: the innermost one takes the notes.
class SpriteUseRecorder {
public:
    SpriteUseRecorder();
    ~SpriteUseRecorder();
    SpriteUseRecorder(const SpriteUseRecorder&) = delete;
    SpriteUseRecorder& operator=(const SpriteUseRecorder&) = delete;

    const std::vector<SpriteUse>& uses() const { return uses_; }
    void Add(SpriteUse use) { uses_.push_back(std::move(use)); }

    // Notes references read into a field (a list's items as "field[i]"); nothing when no recorder is alive.
    static void Note(const std::string& file, const std::string& row, const std::string& field, const SpriteRef& ref);
    static void Note(const std::string& file, const std::string& row, const std::string& field,
                     const std::vector<SpriteRef>& refs);

private:
    std::vector<SpriteUse> uses_;
    SpriteUseRecorder* outer_ = nullptr;
};

// Reports each used sprite that does not resolve: a sheet frame ("sprites/items#gold") needs the sheet and the
// frame, an image path ("sprites/icon") needs the image. Empty references are skipped.
void CheckSpriteUses(const std::vector<SpriteUse>& uses, ContentProblems& problems);

}  // namespace game
