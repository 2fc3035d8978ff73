/*
 * Turns JSON values into typed fields through one JsonField specialisation per C++ type, picked at
 * compile time; a type without one does not compile. Read tests the JSON type, assigns out only on
 * success, and on failure returns false with why set to a phrase such as "must be a number", which
 * lacks a subject so that the caller can put one in front. Lists delegate to their element's
 * specialisation and enumerations share a base driven by a name table. Text and TypeName give the
 * readable forms, and TypeName also feeds some of the error messages.
 */
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/item_type.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

// How one C++ field type is read from JSON, named in the data reference and shown as a default.
template <typename T>
struct JsonField;

template <>
struct JsonField<bool> {
    static std::string TypeName() { return "bool"; }
    static std::string Text(bool v) { return v ? "true" : "false"; }
    static bool Read(const nlohmann::json& j, bool& out, std::string& why) {
        // No conversion from numbers: 0 and 1 are refused.
        if (!j.is_boolean()) {
            why = "must be true or false";
            return false;
        }
        out = j.get<bool>();
        return true;
    }
};

// The constraint admits exactly these two widths; a field of another integer type needs its own
// specialisation.
template <typename I>
requires(std::is_same_v<I, int32_t> || std::is_same_v<I, int64_t>) struct JsonField<I> {
    static std::string TypeName() { return sizeof(I) == 4 ? "int" : "int64"; }
    static std::string Text(I v) { return std::to_string(v); }
    static bool Read(const nlohmann::json& j, I& out, std::string& why) {
        // The test is on the stored JSON type, not the value, so 3.0 counts as a float and is
        // refused as not whole.
        if (j.is_number_integer()) {
            // The library stores parsed non-negative integers as unsigned and negative ones as
            // signed. Each is compared in its own 64-bit type before narrowing, so 2147483648 is
            // refused for an int32_t instead of wrapping to a negative number.
            if (j.is_number_unsigned()) {
                auto u = j.get<uint64_t>();
                if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) {
                    out = static_cast<I>(u);
                    return true;
                }
            } else {
                auto s = j.get<int64_t>();
                if (s >= std::numeric_limits<I>::min() && s <= std::numeric_limits<I>::max()) {
                    out = static_cast<I>(s);
                    return true;
                }
            }
            why = "is out of range for " + TypeName();
            return false;
        }
        why = "must be a whole number";
        return false;
    }
};

template <typename F>
requires std::is_floating_point_v<F>
struct JsonField<F> {
    static std::string TypeName() { return sizeof(F) == 4 ? "float" : "double"; }
    static std::string Text(F v) { return fmt::format("{}", v); }
    static bool Read(const nlohmann::json& j, F& out, std::string& why) {
        if (!j.is_number()) {
            why = "must be a number";
            return false;
        }
        double d = j.get<double>();
        // The limit is tested on the double, before the cast: 1e39 is refused for a float field
        // but accepted for a double one.
        if (!std::isfinite(d) || (sizeof(F) == 4 && std::fabs(d) > std::numeric_limits<float>::max())) {
            why = "must be a finite number";
            return false;
        }
        out = static_cast<F>(d);
        return true;
    }
};

template <>
struct JsonField<std::string> {
    static std::string TypeName() { return "text"; }
    // dump adds the quotes and escapes, so the default appears as it would be written in JSON.
    static std::string Text(const std::string& v) { return nlohmann::json(v).dump(); }
    static bool Read(const nlohmann::json& j, std::string& out, std::string& why) {
        if (!j.is_string()) {
            why = "must be a text";
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
};

// A sprite reference: a content path, optionally "#frame"; it must stay inside the content folder.
template <>
struct JsonField<SpriteRef> {
    static std::string TypeName() { return "sprite"; }
    // The unquoted none cannot be confused with a reference, which is shown in quotes.
    static std::string Text(const SpriteRef& v) { return v.empty() ? "none" : nlohmann::json(v.reference).dump(); }
    static bool Read(const nlohmann::json& j, SpriteRef& out, std::string& why);
};

// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with components 0..1.
template <>
struct JsonField<engine::Color> {
    static std::string TypeName() { return "colour"; }
    static std::string Text(const engine::Color& v) { return "\"#" + v.ToHexRGBA() + "\""; }
    static bool Read(const nlohmann::json& j, engine::Color& out, std::string& why);
};

// [x, y].
template <>
struct JsonField<engine::Vector2> {
    static std::string TypeName() { return "vector2"; }
    static std::string Text(const engine::Vector2& v) {
        return "[" + JsonField<float>::Text(v.x) + ", " + JsonField<float>::Text(v.y) + "]";
    }
    static bool Read(const nlohmann::json& j, engine::Vector2& out, std::string& why);
};

template <typename T>
struct JsonField<std::vector<T>> {
    static std::string TypeName() { return "list of " + JsonField<T>::TypeName(); }
    static std::string Text(const std::vector<T>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + JsonField<T>::Text(v[i]);
        return s + "]";
    }
    static bool Read(const nlohmann::json& j, std::vector<T>& out, std::string& why) {
        if (!j.is_array()) {
            why = "must be a list of " + JsonField<T>::TypeName();
            return false;
        }
        // Elements are read into a separate list, so a bad element halfway leaves out with its old
        // content. A successful read replaces the old list; it doesn't append to it.
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!JsonField<T>::Read(j[i], items[i], inner)) {
                // Positions count from 0: [1, "x"] read as a list of int gives "item 1 must be a
                // whole number". Lists inside lists chain these prefixes.
                why = "item " + std::to_string(i) + " " + inner;
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
};

// Enumerations read by name from a fixed list (the position is the value) or by number.
template <typename E, const std::string_view* Names, size_t Count>
struct JsonEnumField {
    static std::string Text(E v) {
        // A negative value becomes a huge index, fails the bound and is shown as its number, as is
        // a value past the last name.
        auto i = static_cast<size_t>(v);
        return i < Count ? nlohmann::json(std::string(Names[i])).dump() : std::to_string(static_cast<int64_t>(v));
    }
    static bool Read(const nlohmann::json& j, E& out, std::string& why) {
        if (j.is_string()) {
            auto s = j.get<std::string>();
            // Names match exactly, including case; the first match wins and its position becomes
            // the value.
            for (size_t i = 0; i < Count; ++i)
                if (Names[i] == s) {
                    out = static_cast<E>(i);
                    return true;
                }
        } else if (j.is_number_integer()) {
            // An unsigned number too large for int64_t comes out negative here, so the v >= 0 test
            // refuses it along with true negatives.
            auto v = j.get<int64_t>();
            if (v >= 0 && static_cast<uint64_t>(v) < Count) {
                out = static_cast<E>(v);
                return true;
            }
        }
        why = "must be one of " + Choices();
        return false;
    }
    // Lists the names in value order for the error message; the accepted numbers aren't mentioned
    // there.
    static std::string Choices() {
        std::string s;
        for (size_t i = 0; i < Count; ++i) s += (i ? ", " : "") + std::string(Names[i]);
        return s;
    }
};

// An item type by name ("weapon") or number.
template <>
struct JsonField<ItemType> : JsonEnumField<ItemType, kItemTypeNames, kItemTypeCount> {
    // The base knows just the list of names, so each enumeration adds its own type name; without
    // it, a list of that type could not name its elements.
    static std::string TypeName() { return "ItemType"; }
};

}  // namespace game
