/*
 * Describes record kinds as lists of field entries and uses those lists to turn JSON objects into
 * C++ records. Declaring a field stores an entry with its documentation and a type-erased reader,
 * and returns a handle whose chained calls add requirements to that entry. Reading walks the JSON
 * keys first to catch unknown ones, then the entries in declaration order, running a field's
 * checks once its value has been stored. Nested records and lists go back through ReadNested with
 * a longer field prefix, so a problem deep inside still names its full path.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/content_problems.hpp"
#include "game/data/json_field.hpp"
#include "game/data/sprite_uses.hpp"

namespace game {

// One field of a record as the data reference shows it.
struct FieldDoc {
    std::string name;
    std::string type;
    bool required = false;
    std::string defaultText;  // the value an absent field takes
    std::vector<std::string> rules;
    std::string meaning;
};

// Where a record is being read, for problem reports.
struct RowPlace {
    std::string file;
    std::string row;
    ContentProblems* problems = nullptr;

    void Problem(const std::string& field, const std::string& message) const {
        // With no collector the report is dropped, but the read that called this still returns
        // false.
        if (problems) problems->Add(file, row, field, message);
    }
};

template <typename Row>
class RecordDescriptor;

// Adds requirements to one field just declared on a descriptor.
template <typename Row, typename T>
class FieldHandle {
public:
    FieldHandle(RecordDescriptor<Row>& d, size_t index, std::function<const T&(const Row&)> get)
        : d_(d), index_(index), get_(std::move(get)) {}

    FieldHandle& Required() {
        // The flag is stored twice: the doc copy is for the data reference, the entry's own copy
        // is what ReadNested tests.
        d_.entry(index_).doc.required = true;
        d_.entry(index_).required = true;
        return *this;
    }
    // A check on the value read; `rule` is how the reference and problem reports state it.
    FieldHandle& Check(std::function<bool(const T&)> ok, std::string rule) {
        // Copied to a local so that the check owns its getter; capturing the handle itself would
        // dangle, as the handle is usually a temporary that ends with the declaration.
        auto get = get_;
        d_.entry(index_).doc.rules.push_back(rule);
        d_.entry(index_).checks.push_back([get, ok = std::move(ok), rule](const Row& row, std::string& why) {
            if (ok(get(row))) return true;
            why = "must be " + rule;
            return false;
        });
        return *this;
    }
    // For floating-point fields a NaN fails this comparison, as it does those of Above and Range,
    // so it is reported as breaking the rule.
    FieldHandle& Min(T lo) requires std::is_arithmetic_v<T> {
        return Check([lo](const T& v) { return v >= lo; }, "at least " + JsonField<T>::Text(lo));
    }
    FieldHandle& Above(T lo) requires std::is_arithmetic_v<T> {
        return Check([lo](const T& v) { return v > lo; }, "above " + JsonField<T>::Text(lo));
    }
    FieldHandle& Range(T lo, T hi) requires std::is_arithmetic_v<T> {
        return Check([lo, hi](const T& v) { return v >= lo && v <= hi; },
                     "from " + JsonField<T>::Text(lo) + " to " + JsonField<T>::Text(hi));
    }
    FieldHandle& NotEmpty() {
        return Check([](const T& v) { return !v.empty(); }, "not empty");
    }

private:
    RecordDescriptor<Row>& d_;
    // An index rather than a reference to the entry, because declaring further fields can
    // reallocate the entry vector.
    size_t index_;
    std::function<const T&(const Row&)> get_;
};

// One descriptor per record kind: its fields' names, types, defaults and checks. It reads a JSON object into a
// record, reporting each problem with file, row and field, and it feeds the generated data reference.
template <typename Row>
class RecordDescriptor {
public:
    using Reader = std::function<bool(Row&, const nlohmann::json&, const RowPlace&, const std::string& field)>;

    struct Entry {
        FieldDoc doc;
        bool required = false;
        Reader read;
        std::vector<std::function<bool(const Row&, std::string&)>> checks;
    };

    RecordDescriptor(std::string name, std::string meaning) : name_(std::move(name)), meaning_(std::move(meaning)) {}

    const std::string& name() const { return name_; }
    const std::string& meaning() const { return meaning_; }
    const std::string& baseName() const { return baseName_; }

    // A stored field read by its JSON type.
    template <typename T, typename C>
    FieldHandle<Row, T> Field(const char* name, T C::*member, std::string meaning) {
        // C is deduced apart from Row because a pointer to an inherited member has the base's
        // type: &NpcInfo::flipX is a bool BaseNpcInfo::*. The assertion then rejects members of
        // unrelated types.
        static_assert(std::is_base_of_v<C, Row>);
        Entry e;
        // The default text comes from a default-constructed Row, so the reference follows the
        // member initialisers in the struct; Row must be default constructible.
        e.doc = {name, JsonField<T>::TypeName(), false, JsonField<T>::Text(Row{}.*member), {}, std::move(meaning)};
        e.read = [member](Row& row, const nlohmann::json& v, const RowPlace& at, const std::string& field) {
            std::string why;
            if (JsonField<T>::Read(v, row.*member, why)) {
                // Sprite references are also recorded with their place, only after a successful
                // read.
                if constexpr (std::is_same_v<T, SpriteRef> || std::is_same_v<T, std::vector<SpriteRef>>)
                    SpriteUseRecorder::Note(at.file, at.row, field, row.*member);
                return true;
            }
            at.Problem(field, why);
            return false;
        };
        entries_.push_back(std::move(e));
        return FieldHandle<Row, T>(*this, entries_.size() - 1,
                                   [member](const Row& r) -> const T& { return r.*member; });
    }

    // A nested record read by its own descriptor.
    template <typename S, typename C>
    FieldHandle<Row, S> Struct(const char* name, S C::*member, const RecordDescriptor<S>& sub, std::string meaning) {
        static_assert(std::is_base_of_v<C, Row>);
        Entry e;
        e.doc = {name, sub.name(), false, "all defaults", {}, std::move(meaning)};
        // The sub-descriptor is captured by reference and must outlive this one. It reads into the
        // member in place, so nested keys that are absent keep the values already there.
        e.read = [member, &sub](Row& row, const nlohmann::json& v, const RowPlace& at, const std::string& field) {
            return sub.ReadNested(v, row.*member, at, field);
        };
        entries_.push_back(std::move(e));
        return FieldHandle<Row, S>(*this, entries_.size() - 1,
                                   [member](const Row& r) -> const S& { return r.*member; });
    }

    // A list of nested records.
    template <typename S, typename C>
    FieldHandle<Row, std::vector<S>> StructList(const char* name, std::vector<S> C::*member,
                                                const RecordDescriptor<S>& sub, std::string meaning) {
        static_assert(std::is_base_of_v<C, Row>);
        Entry e;
        e.doc = {name, "list of " + sub.name(), false, "[]", {}, std::move(meaning)};
        e.read = [member, &sub](Row& row, const nlohmann::json& v, const RowPlace& at, const std::string& field) {
            if (!v.is_array()) {
                at.Problem(field, "must be a list");
                return false;
            }
            // Elements start from the defaults of S, and the finished list replaces what the row
            // held, even when some element had a problem.
            std::vector<S> out(v.size());
            bool ok = true;
            // The read stands left of && so that later elements are still read and reported after
            // one fails. The second element of a list "infos" gets the prefix "infos[1]", and its
            // amount is reported as "infos[1].amount".
            for (size_t i = 0; i < v.size(); ++i)
                ok = sub.ReadNested(v[i], out[i], at, field + "[" + std::to_string(i) + "]") && ok;
            row.*member = std::move(out);
            return ok;
        };
        entries_.push_back(std::move(e));
        return FieldHandle<Row, std::vector<S>>(*this, entries_.size() - 1,
                                                [member](const Row& r) -> const std::vector<S>& { return r.*member; });
    }

    // Takes every field of a base kind's descriptor first, in its order.
    template <typename Base>
    RecordDescriptor& Inherit(const RecordDescriptor<Base>& base) {
        // Call this before declaring the kind's own fields: the inherited count set at the end
        // covers every entry present by then.
        static_assert(std::is_base_of_v<Base, Row>);
        baseName_ = base.name();
        extraKeys_.insert(extraKeys_.end(), base.extraKeys().begin(), base.extraKeys().end());
        for (const auto& be : base.entries()) {
            Entry e;
            e.doc = be.doc;
            e.required = be.required;
            // Readers and checks are copied into wrappers that view the row as its base, so fields
            // added to the base descriptor later do not appear here.
            auto read = be.read;
            e.read = [read](Row& row, const nlohmann::json& v, const RowPlace& at, const std::string& f) {
                return read(static_cast<Base&>(row), v, at, f);
            };
            for (const auto& check : be.checks)
                e.checks.push_back(
                    [check](const Row& row, std::string& why) { return check(static_cast<const Base&>(row), why); });
            entries_.push_back(std::move(e));
        }
        inherited_ = entries_.size();
        return *this;
    }

    // JSON keys that a row may carry without being a field (such as a kind selector).
    RecordDescriptor& AllowKey(std::string key) {
        extraKeys_.push_back(std::move(key));
        return *this;
    }

    // Reads a row; false when it has any problem (each one reported).
    bool Read(const nlohmann::json& obj, Row& row, const RowPlace& at) const { return ReadNested(obj, row, at, ""); }

    // The row is filled as reading goes on, so after a false result it may hold some new values
    // beside its old ones.
    bool ReadNested(const nlohmann::json& obj, Row& row, const RowPlace& at, const std::string& prefix) const {
        if (!obj.is_object()) {
            at.Problem(prefix, "must be an object of " + name_);
            return false;
        }
        bool ok = true;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            // Reporting unknown keys catches a misspelt optional field, which would otherwise just
            // leave the default in place.
            if (Find(it.key()) || IsExtraKey(it.key())) continue;
            at.Problem(Join(prefix, it.key()), "unknown field of " + name_);
            ok = false;
        }
        for (const Entry& e : entries_) {
            std::string field = Join(prefix, e.doc.name);
            auto it = obj.find(e.doc.name);
            // An absent optional field keeps the row's current value and skips its checks, so a
            // default may lie outside the field's own rules. A key present with a JSON null is not
            // absent and goes to the reader.
            if (it == obj.end()) {
                if (e.required) {
                    at.Problem(field, "is required");
                    ok = false;
                }
                continue;
            }
            // After a failed read the checks are skipped, since the member may not hold the
            // authored value.
            if (!e.read(row, *it, at, field)) {
                ok = false;
                continue;
            }
            // Checking goes on after a failure, so one value can produce a report for each rule it
            // breaks.
            for (const auto& check : e.checks) {
                std::string why;
                if (check(row, why)) continue;
                at.Problem(field, why);
                ok = false;
            }
        }
        return ok;
    }

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<std::string>& extraKeys() const { return extraKeys_; }
    // The reference holds only until another field is declared.
    Entry& entry(size_t i) { return entries_[i]; }
    // Fields added by this kind, after the inherited ones.
    size_t inheritedCount() const { return inherited_; }

private:
    static std::string Join(const std::string& prefix, const std::string& name) {
        // "recipe" and "gold" give "recipe.gold"; at the top level the prefix is empty and the
        // name stands alone.
        return prefix.empty() ? name : prefix + "." + name;
    }
    const Entry* Find(const std::string& key) const {
        for (const Entry& e : entries_)
            if (e.doc.name == key) return &e;
        return nullptr;
    }
    bool IsExtraKey(const std::string& key) const {
        for (const std::string& k : extraKeys_)
            if (k == key) return true;
        return false;
    }

    std::string name_;
    std::string meaning_;
    std::string baseName_;
    std::vector<Entry> entries_;
    std::vector<std::string> extraKeys_;
    size_t inherited_ = 0;
};

}  // namespace game
