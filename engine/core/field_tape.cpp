/*
 * Copies a component's stored fields by running VisitFields on both sides: Recorder appends each
 * value to a flat tape, and Player walks that tape to write the values into another component. The
 * tape holds no names, so values are matched by position and type alone, and both components must
 * visit the same fields in the same order. Object pointers found in the remap table are swapped
 * for their copies during replay.
 */
#include "engine/core/field_tape.hpp"

#include "engine/core/component.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<FieldTape::Value>& out) : out_(out) {}
    void Field(const char*, bool& v) override { out_.emplace_back(v); }
    void Field(const char*, int32_t& v) override { out_.emplace_back(v); }
    void Field(const char*, int64_t& v) override { out_.emplace_back(v); }
    void Field(const char*, float& v) override { out_.emplace_back(v); }
    void Field(const char*, double& v) override { out_.emplace_back(v); }
    void Field(const char*, std::string& v) override { out_.emplace_back(v); }
    void Field(const char*, Vector2& v) override { out_.emplace_back(v); }
    void Field(const char*, Vector3& v) override { out_.emplace_back(v); }
    void Field(const char*, Color& v) override { out_.emplace_back(v); }
    // Listeners added by code do not go on the tape, so the copy does not receive them.
    void Field(const char*, AuthoredEventBase& v) override { out_.emplace_back(v.persistentCalls()); }
    void FieldRef(const char*, RefBase& ref, const RefTarget&) override {
        out_.emplace_back(FieldTape::RefValue{ref.GetObject()});
    }
    // The size goes ahead of the elements so that Player can resize before it fills them. A list
    // of three floats takes four entries: ListSize{3}, then the floats.
    void List(const char*, ListAccess& list) override {
        size_t n = list.Size();
        out_.emplace_back(FieldTape::ListSize{n});
        for (size_t i = 0; i < n; ++i) list.VisitElement(i, *this);
    }
    void Struct(const char*, const std::function<void(FieldVisitor&)>& body) override { body(*this); }

private:
    std::vector<FieldTape::Value>& out_;
};

class Player final : public FieldVisitor {
public:
    Player(const std::vector<FieldTape::Value>& in, const std::unordered_map<const Object*, Object*>& remap)
        : in_(in), remap_(remap) {}
    // The position check catches a target that visits fewer fields than were recorded, which Take
    // cannot notice.
    bool ok() const { return ok_ && pos_ == in_.size(); }

    void Field(const char* n, bool& v) override { Take(n, v); }
    void Field(const char* n, int32_t& v) override { Take(n, v); }
    void Field(const char* n, int64_t& v) override { Take(n, v); }
    void Field(const char* n, float& v) override { Take(n, v); }
    void Field(const char* n, double& v) override { Take(n, v); }
    void Field(const char* n, std::string& v) override { Take(n, v); }
    void Field(const char* n, Vector2& v) override { Take(n, v); }
    void Field(const char* n, Vector3& v) override { Take(n, v); }
    void Field(const char* n, Color& v) override { Take(n, v); }
    void Field(const char* n, AuthoredEventBase& v) override {
        // The calls are remapped in a local list, so a failed Take leaves the target's event as it
        // was.
        std::vector<PersistentCall> calls;
        if (!Take(n, calls)) return;
        for (PersistentCall& c : calls) {
            c.target.Set(Map(c.target.GetObject()));
            // An object passed as the argument may lie inside the copied tree, just like the
            // call's target.
            if (c.argument.kind == ArgKind::Object) c.argument.objectValue.Set(Map(c.argument.objectValue.GetObject()));
        }
        v.persistentCalls() = std::move(calls);
    }
    void FieldRef(const char* n, RefBase& ref, const RefTarget&) override {
        FieldTape::RefValue r{};
        if (Take(n, r)) ref.Set(Map(r.target));
    }
    void List(const char* n, ListAccess& list) override {
        FieldTape::ListSize s{};
        if (!Take(n, s)) return;
        list.Resize(s.size);
        for (size_t i = 0; i < s.size && ok_; ++i) list.VisitElement(i, *this);
    }
    void Struct(const char*, const std::function<void(FieldVisitor&)>& body) override { body(*this); }

private:
    // Accepts only the exact type recorded: a float field does not take a double entry. After the
    // first mismatch ok_ stays false and later calls return at once, so a replay logs at most one
    // error here, and fields written before it keep their new values.
    template <typename T>
    bool Take(const char* name, T& out) {
        if (!ok_) return false;
        if (pos_ >= in_.size() || !std::holds_alternative<T>(in_[pos_])) {
            Log::Error("Copy of field '{}' failed: the fields of the copy do not match the original.", name);
            ok_ = false;
            return false;
        }
        out = std::get<T>(in_[pos_++]);
        return true;
    }
    Object* Map(Object* o) const {
        if (!o) return nullptr;
        auto it = remap_.find(o);
        return it != remap_.end() ? it->second : o;
    }

    const std::vector<FieldTape::Value>& in_;
    const std::unordered_map<const Object*, Object*>& remap_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

// Appends to whatever the tape already holds, so a tape reused for another component needs Clear
// first.
void FieldTape::Record(Component& source) {
    Recorder r(values_);
    source.VisitFields(r);
}

bool FieldTape::Replay(Component& target, const std::unordered_map<const Object*, Object*>& remap) const {
    Player p(values_, remap);
    target.VisitFields(p);
    return p.ok();
}

}  // namespace engine
