/*
 * Turns a JSON template into a prototype object tree, held in a scene of its own, in two passes.
 * BuildObject first creates objects and components and queues their field blocks as PendingFields.
 * Then one JsonFieldReader per block is handed to the component's VisitFields, which names the
 * fields, and the reader fills in those the JSON has. Both passes report through one Context and
 * carry on past bad parts, so a single load can list many problems. FromJson uses the Context's
 * count at the end to decide whether a strict load fails.
 */
#include "engine/assets/game_object_template.hpp"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/resources.hpp"
#include "engine/core/component_registry.hpp"
#include "engine/core/events.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Where a problem is: file, object path and field.
struct Context {
    std::string file;
    // Borrowed from the caller, so it must outlive the Context.
    std::vector<std::string>* errors;
    // Kept apart from errors->size() because the caller's list may already hold messages from
    // earlier work. Strict loading looks only at this count.
    int count = 0;

    void Error(const std::string& object, const std::string& field, const std::string& what) {
        ++count;
        if (field.empty())
            errors->push_back(fmt::format("{}: {}: {}", file, object, what));
        else
            errors->push_back(fmt::format("{}: {}: {}: {}", file, object, field, what));
    }
};

// Finds the object a reference path names, from the template's root.
Object* ResolvePath(GameObject* root, const std::string& path) {
    // An empty path and "." both mean the root itself. Other paths go to the root transform's
    // Find, so they start below the root: "Body/Hand", not "Slime/Body/Hand". The result is null
    // or a GameObject, which the event reader relies on when it casts.
    if (path.empty() || path == ".") return root;
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Sets a component's fields from a JSON object by name: the field list is the component's VisitFields.
class JsonFieldReader final : public FieldVisitor {
public:
    // The reader keeps a reference to the Context and a bare pointer to the root, so it may not
    // outlive either. `objectPath` and `owner` serve only the messages: owner "Monster" and field
    // "speed" are reported as "Monster.speed".
    JsonFieldReader(Context& ctx, GameObject* root, std::string objectPath, std::string owner)
        : ctx_(ctx), root_(root), objectPath_(std::move(objectPath)), owner_(std::move(owner)) {}

    // Reads `node` (a JSON object) into whatever `visit` lists; unknown names are errors.
    void ReadObject(const json& node, const std::function<void(FieldVisitor&)>& visit) {
        if (!node.is_object()) {
            ErrorAt("fields", "expected an object of fields");
            return;
        }
        // The frame lives on this call's stack and frames_ holds only its address, so each push
        // must be matched by a pop before the frame goes out of scope. Its `seen` set is complete
        // once `visit` returns; a JSON key that is not in it was not asked for and is reported as
        // unknown.
        Frame frame;
        frame.node = &node;
        frames_.push_back(&frame);
        visit(*this);
        frames_.pop_back();
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!frame.seen.count(it.key())) ErrorAt(it.key(), "unknown field");
    }

    // As in the other overloads, a field missing from the JSON leaves `v` as the component set it,
    // and a value of the wrong type is reported and also leaves it alone. Defaults therefore come
    // from the component, not from here.
    void Field(const char* n, bool& v) override {
        if (const json* j = Lookup(n)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else
                Error(n, "expected true or false");
        }
    }
    void Field(const char* n, int32_t& v) override {
        if (const json* j = Lookup(n)) {
            int64_t x;
            // The value is read at 64 bits first and only then checked, so 3000000000 is reported
            // instead of wrapping to a negative number.
            if (Integer(*j, x) && x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max())
                v = static_cast<int32_t>(x);
            else
                Error(n, "expected a 32-bit integer");
        }
    }
    void Field(const char* n, int64_t& v) override {
        if (const json* j = Lookup(n)) {
            int64_t x;
            if (Integer(*j, x))
                v = x;
            else
                Error(n, "expected an integer");
        }
    }
    void Field(const char* n, float& v) override {
        if (const json* j = Lookup(n)) {
            if (j->is_number())
                v = j->get<float>();
            else
                Error(n, "expected a number");
        }
    }
    void Field(const char* n, double& v) override {
        if (const json* j = Lookup(n)) {
            if (j->is_number())
                v = j->get<double>();
            else
                Error(n, "expected a number");
        }
    }
    void Field(const char* n, std::string& v) override {
        if (const json* j = Lookup(n)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                Error(n, "expected a string");
        }
    }
    void Field(const char* n, Vector2& v) override {
        if (const json* j = Lookup(n)) {
            float f[3];
            // Takes exactly two numbers: [1, 2, 3] is an error here, not a vector with its last
            // part dropped.
            if (Numbers(*j, 2, 2, f))
                v = {f[0], f[1]};
            else
                Error(n, "expected [x, y]");
        }
    }
    void Field(const char* n, Vector3& v) override {
        if (const json* j = Lookup(n)) {
            // Numbers leaves the slots of omitted parts untouched, so these zeros are what gives
            // [4, 5] a z of 0. The field's earlier z is not kept.
            float f[3] = {0, 0, 0};
            if (Numbers(*j, 2, 3, f))
                v = {f[0], f[1], f[2]};
            else
                Error(n, "expected [x, y] or [x, y, z]");
        }
    }
    void Field(const char* n, Color& v) override {
        if (const json* j = Lookup(n)) {
            // A string is settled in this branch, with its own message on failure, and doesn't
            // reach the array form below.
            if (j->is_string()) {
                if (auto c = Color::ParseHex(j->get<std::string>()))
                    v = *c;
                else
                    Error(n, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                return;
            }
            // Alpha starts at 1, so [1, 0, 0] is an opaque red. Array parts are used as given,
            // with no scaling and no range check, while the target is written only when each part
            // is a number.
            float f[4] = {0, 0, 0, 1};
            if (j->is_array() && (j->size() == 3 || j->size() == 4)) {
                bool ok = true;
                for (size_t i = 0; i < j->size(); ++i) {
                    if (!(*j)[i].is_number())
                        ok = false;
                    else
                        f[i] = (*j)[i].get<float>();
                }
                if (ok) {
                    v = {f[0], f[1], f[2], f[3]};
                    return;
                }
            }
            Error(n, "expected a colour \"#RRGGBB(AA)\" or [r, g, b, a]");
        }
    }
    void FieldRef(const char* n, RefBase& ref, const RefTarget& target) override {
        const json* j = Lookup(n);
        if (!j) return;
        // An explicit null clears a reference the component may have set by default; leaving the
        // key out keeps it.
        if (j->is_null()) {
            ref.Reset();
            return;
        }
        Object* found = nullptr;
        std::string described;
        // A bare string is shorthand for {"path": ...}. An object with both "path" and "template"
        // is read as a path, since this test comes first.
        if (j->is_string() || (j->is_object() && j->contains("path"))) {
            const json& p = j->is_string() ? *j : (*j)["path"];
            if (!p.is_string()) {
                Error(n, "expected a path");
                return;
            }
            described = "path '" + p.get<std::string>() + "'";
            found = ResolvePath(root_, p.get<std::string>());
        } else if (j->is_object() && j->contains("template") && (*j)["template"].is_string()) {
            std::string path = (*j)["template"].get<std::string>();
            described = "template '" + path + "'";
            // The reference points at the root of the other template's prototype, not at a fresh
            // copy. The load happens in the middle of this template's own load, which is why
            // Resources tracks loads in progress.
            if (auto* t = Resources::Load<GameObjectTemplate>(path)) found = t->root();
        } else {
            Error(n, "expected a path, null or {\"template\": path}");
            return;
        }
        if (!found) {
            Error(n, described + " names nothing");
            return;
        }
        // The path or template yields a GameObject, while the field may want another type. The
        // cast finds what fits the field, and null means that the named object exists but has
        // nothing suitable, hence a message different from the one above.
        Object* cast = target.cast(found);
        if (!cast) {
            Error(n, described + " has nothing of the field's type");
            return;
        }
        ref.Set(cast);
    }
    void Field(const char* n, AuthoredEventBase& ev) override {
        const json* j = Lookup(n);
        if (!j) return;
        if (!j->is_array()) {
            Error(n, "expected a list of bindings");
            return;
        }
        // A list in the JSON replaces the bindings the event already had, so [] empties it. From
        // here on a bad binding is dropped by itself through `continue`, and the others are still
        // added.
        ev.persistentCalls().clear();
        for (size_t i = 0; i < j->size(); ++i) {
            std::string where = fmt::format("{}[{}]", n, i);
            const json& b = (*j)[i];
            if (!b.is_object() || !b.contains("method") || !b["method"].is_string()) {
                Error(where, "a binding needs \"method\"");
                continue;
            }
            // An unknown key is reported, but it doesn't drop the binding. It still counts as a
            // problem, so a strict load fails on it.
            for (auto it = b.begin(); it != b.end(); ++it)
                if (it.key() != "target" && it.key() != "method" && it.key() != "argument" && it.key() != "dynamic" &&
                    it.key() != "component")
                    Error(where + "." + it.key(), "unknown field");
            PersistentCall call;
            call.method = b["method"].get<std::string>();
            // With no "target" the path is empty, which names the template's root.
            std::string targetPath = b.value("target", std::string());
            Object* target = ResolvePath(root_, targetPath);
            if (!target) {
                Error(where, "target '" + targetPath + "' names nothing");
                continue;
            }
            if (b.contains("component")) {
                // The cast holds because ResolvePath returns nothing but GameObjects when it isn't
                // null.
                auto* go = static_cast<GameObject*>(target);
                std::string type = b["component"].is_string() ? b["component"].get<std::string>() : std::string();
                target = nullptr;
                // The first component with the type name wins when the object has several. A
                // "component" that is not a string becomes an empty type name and normally ends in
                // the error below.
                for (size_t k = 0; k < go->componentCount(); ++k)
                    if (go->GetComponentAt(k)->TypeName() == type) {
                        target = go->GetComponentAt(k);
                        break;
                    }
                if (!target) {
                    Error(where, "target '" + targetPath + "' has no component '" + type + "'");
                    continue;
                }
            }
            call.target = target;
            call.passEventArgument = b.value("dynamic", false);
            // ReadArgument decides the argument's kind from the JSON alone; whether it suits the
            // method is checked further down, once the method is known.
            if (b.contains("argument") && !ReadArgument(b["argument"], call.argument)) {
                Error(where + ".argument", "expected a number, string, bool, {\"int\"}, {\"float\"} or {\"object\"}");
                continue;
            }
            Object* receiver = nullptr;
            const MethodEntry* m = MethodRegistry::Find(target, call.method, &receiver);
            if (!m) {
                Error(where, "no method '" + call.method + "' is registered for the target");
                continue;
            }
            // A dynamic binding skips this check, because the event supplies the value and the
            // stored argument isn't what the method receives.
            if (!call.passEventArgument && m->argKind != call.argument.kind) {
                // Whole numbers in JSON may bind to float parameters.
                if (m->argKind == ArgKind::Float && call.argument.kind == ArgKind::Int) {
                    // Writing 3 for a float method gives an Int argument, converted here to 3.0.
                    // The reverse is refused: 3.5, or even 3.0, for an int method is an error.
                    call.argument = MethodArgument::Float(static_cast<float>(call.argument.intValue));
                } else {
                    Error(where, fmt::format("method '{}' takes {} but the argument is {}", call.method,
                                             ArgKindName(m->argKind), ArgKindName(call.argument.kind)));
                    continue;
                }
            }
            ev.persistentCalls().push_back(std::move(call));
        }
    }
    void List(const char* n, ListAccess& list) override {
        const json* j = Lookup(n);
        if (!j) return;
        if (!j->is_array()) {
            Error(n, "expected a list");
            return;
        }
        // The list takes the JSON's length before any element is visited, so entries beyond it go
        // and VisitElement has a slot for each index.
        list.Resize(j->size());
        // Must be worked out before the loop pushes a frame, since Name builds on the top frame. A
        // list "drops" inside "stats" gives the base "stats.drops" and the element labels
        // "stats.drops[0]", "stats.drops[1]".
        std::string base = Name(n);
        for (size_t i = 0; i < j->size(); ++i) {
            Frame frame;
            frame.element = &(*j)[i];
            frame.label = fmt::format("{}[{}]", base, i);
            frames_.push_back(&frame);
            list.VisitElement(i, *this);
            frames_.pop_back();
        }
    }
    void Struct(const char* n, const std::function<void(FieldVisitor&)>& body) override {
        const json* j = Lookup(n);
        if (!j) return;
        // Taken before the push for the same reason as in List. For a struct that is itself a list
        // element, Name returns the element's label, so its fields are reported as "items[2].hp".
        std::string label = Name(n);
        if (!j->is_object()) {
            Error(n, "expected an object");
            return;
        }
        Frame frame;
        frame.node = j;
        frame.label = label;
        frames_.push_back(&frame);
        body(*this);
        frames_.pop_back();
        // Checked after the pop, so ErrorAt gets the full label spelled out instead of having Name
        // add it.
        for (auto it = j->begin(); it != j->end(); ++it)
            if (!frame.seen.count(it.key())) ErrorAt(label + "." + it.key(), "unknown field");
    }

private:
    // One level of nesting. A frame for an object sets `node` and has its fields looked up by
    // name; a frame for a list element sets `element` and answers only to kElement. An empty label
    // marks the top level.
    struct Frame {
        const json* node = nullptr;
        std::set<std::string> seen;
        const json* element = nullptr;  // list element being visited
        std::string label;              // "items[2]" or "stats"
    };

    // Finds the JSON value for a field of the innermost frame, or null when it is absent. A JSON
    // null counts as present, so it comes back as a value; FieldRef accepts it, the plain fields
    // report a wrong type.
    const json* Lookup(const char* n) {
        Frame& f = *frames_.back();
        if (f.element && std::string_view(n) == kElement) return f.element;
        if (!f.node) return nullptr;
        // Noted even when the key is absent. The unknown-field checks go through the JSON's keys,
        // so extra names in the set do no harm.
        f.seen.insert(n);
        auto it = f.node->find(n);
        return it == f.node->end() ? nullptr : &*it;
    }
    // Builds the field's name for messages: "hp" at the top level, "items[2].hp" under a frame
    // labelled "items[2]", and just "items[2]" for the element itself.
    std::string Name(const char* n) const {
        if (frames_.empty()) return n;
        const Frame& f = *frames_.back();
        if (f.element && std::string_view(n) == kElement) return f.label;
        return f.label.empty() ? std::string(n) : f.label + "." + n;
    }
    // Takes a name local to the current frame and adds the frame's label; ErrorAt expects a name
    // that is already complete. Passing a complete name here would repeat the label.
    void Error(const std::string& n, const std::string& what) { ErrorAt(Name(n.c_str()), what); }
    void ErrorAt(const std::string& field, const std::string& what) {
        ctx_.Error(objectPath_, owner_.empty() ? field : owner_ + "." + field, what);
    }
    static bool Integer(const json& j, int64_t& out) {
        if (j.is_number_integer()) {
            // The parser stores large positive numbers as unsigned. Those above INT64_MAX would
            // turn negative in the conversion below, so they are refused first. A number written
            // as 2.0 is a float to the parser and isn't accepted as an integer at all.
            if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return false;
            out = j.get<int64_t>();
            return true;
        }
        return false;
    }
    // Reads either an array of minN to maxN numbers or an object keyed x, y, z. `out` needs room
    // for maxN values, and maxN may not exceed 3, the length of kNames. On failure `out` may be
    // partly written, so callers use it only when this returns true.
    static bool Numbers(const json& j, size_t minN, size_t maxN, float* out) {
        if (j.is_array()) {
            if (j.size() < minN || j.size() > maxN) return false;
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return false;
                out[i] = j[i].get<float>();
            }
            return true;
        }
        if (j.is_object()) {
            static const char* kNames[3] = {"x", "y", "z"};
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool known = false;
                // Only the first maxN names are accepted, so a "z" given to a two-part vector is
                // an error and not silently ignored.
                for (size_t i = 0; i < maxN; ++i) known = known || it.key() == kNames[i];
                if (!known) return false;
            }
            for (size_t i = 0; i < maxN; ++i) {
                auto it = j.find(kNames[i]);
                if (it == j.end()) {
                    // Parts below minN are required. With 2 and 3, {"x": 1, "y": 2} passes and
                    // leaves out[2] to the caller, while {"x": 1, "z": 2} fails.
                    if (i < minN) return false;
                    continue;
                }
                if (!it->is_number()) return false;
                out[i] = it->get<float>();
            }
            return true;
        }
        return false;
    }
    bool ReadArgument(const json& a, MethodArgument& out) {
        if (a.is_boolean())
            out = MethodArgument::Bool(a.get<bool>());
        else if (a.is_number_integer()) {
            int64_t x = a.get<int64_t>();
            if (x < INT32_MIN || x > INT32_MAX) return false;
            out = MethodArgument::Int(static_cast<int32_t>(x));
        } else if (a.is_number())
            out = MethodArgument::Float(a.get<float>());
        else if (a.is_string())
            out = MethodArgument::String(a.get<std::string>());
        else if (a.is_object() && a.size() == 1 && a.contains("int") && a["int"].is_number_integer())
            out = MethodArgument::Int(a["int"].get<int32_t>());
        else if (a.is_object() && a.size() == 1 && a.contains("float") && a["float"].is_number())
            out = MethodArgument::Float(a["float"].get<float>());
        else if (a.is_object() && a.size() == 1 && a.contains("object") && a["object"].is_string()) {
            Object* o = ResolvePath(root_, a["object"].get<std::string>());
            if (!o) return false;
            out = MethodArgument::ObjectRef(o);
        } else
            return false;
        return true;
    }

    Context& ctx_;
    GameObject* root_;
    std::string objectPath_;
    std::string owner_;
    std::vector<Frame*> frames_;
};

// A field block waiting for the second pass. Both pointers are borrowed: `component` from the tree
// being built and `fields` from the parsed document, so both must stay in place until the queue
// has been worked through.
struct PendingFields {
    Component* component;
    const json* fields;
    std::string objectPath;
    std::string owner;
};

// First pass: objects and components, so that references in the second pass can point anywhere in the tree.
GameObject* BuildObject(const json& node, Scene& scene, Transform* parent, const std::string& parentPath, Context& ctx,
                        std::vector<PendingFields>& pending) {
    std::string name = "GameObject";
    // Runs before the is_object check below because contains() simply returns false for a value
    // that isn't an object. The name is needed first, as each message about this object carries
    // its path.
    if (node.contains("name") && node["name"].is_string()) name = node["name"].get<std::string>();
    // Unlike reference paths, this one includes the root's name: a child of "Slime" is reported as
    // "Slime/Body".
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (!node.is_object()) {
        ctx.Error(parentPath.empty() ? "(root)" : parentPath, "", "an object must be a JSON object");
        return nullptr;
    }
    GameObject* go = scene.CreateGameObject(name, parent);
    // The JSON library keeps object keys sorted, so the order written in the file has no effect.
    // "children" comes before "components" and "transform", so descendants are built and their
    // fields queued before those of this object.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "name") {
            if (!v.is_string()) ctx.Error(path, "name", "expected a string");
        } else if (key == "active") {
            if (v.is_boolean())
                go->SetActive(v.get<bool>());
            else
                ctx.Error(path, "active", "expected true or false");
        } else if (key == "tag") {
            if (v.is_string())
                go->tag = v.get<std::string>();
            else
                ctx.Error(path, "tag", "expected a string");
        } else if (key == "layer") {
            if (v.is_string()) {
                int layer = LayerMask::NameToLayer(v.get<std::string>());
                if (layer >= 0)
                    go->layer = layer;
                else
                    ctx.Error(path, "layer", "no layer is named '" + v.get<std::string>() + "'");
            } else if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 32) {
                go->layer = v.get<int>();
            } else {
                ctx.Error(path, "layer", "expected a layer name or 0..31");
            }
        } else if (key == "transform") {
            // The transform is filled in like any other component, through its VisitFields in the
            // second pass. The owner "transform" makes messages read "transform.position".
            pending.push_back(PendingFields{go->transform(), &v, path, "transform"});
        } else if (key == "components") {
            if (!v.is_array()) {
                ctx.Error(path, "components", "expected a list");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const json& c = v[i];
                std::string where = fmt::format("components[{}]", i);
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    ctx.Error(path, where, "a component needs \"type\"");
                    continue;
                }
                std::string type = c["type"].get<std::string>();
                std::unique_ptr<Component> comp = ComponentRegistry::Create(type);
                if (!comp) {
                    ctx.Error(path, where, "no component type is registered as '" + type + "'");
                    continue;
                }
                // Ownership moves to the object here; the bare pointer is kept for "enabled" below
                // and for the queued fields.
                Component* raw = go->AttachComponent(std::move(comp));
                for (auto f = c.begin(); f != c.end(); ++f) {
                    if (f.key() == "type") continue;
                    // Applied at once, since it depends on nothing else in the tree, whereas
                    // "fields" has to wait until every object exists.
                    if (f.key() == "enabled") {
                        if (f->is_boolean())
                            raw->SetEnabled(f->get<bool>());
                        else
                            ctx.Error(path, type + ".enabled", "expected true or false");
                    } else if (f.key() == "fields") {
                        pending.push_back(PendingFields{raw, &*f, path, type});
                    } else {
                        ctx.Error(path, type + "." + f.key(), "unknown key (fields go under \"fields\")");
                    }
                }
            }
        } else if (key == "children") {
            if (!v.is_array()) {
                ctx.Error(path, "children", "expected a list");
                continue;
            }
            // The result is ignored: a child that isn't a JSON object has already been reported,
            // and its siblings are still built.
            for (const json& child : v) BuildObject(child, scene, go->transform(), path, ctx, pending);
        } else {
            ctx.Error(path, key, "unknown key");
        }
    }
    return go;
}

}  // namespace

GameObjectTemplate::~GameObjectTemplate() = default;

std::unique_ptr<GameObjectTemplate> GameObjectTemplate::FromText(const std::string& text, const std::string& fileName,
                                                                 std::vector<std::string>& errors, bool strict) {
    // With exceptions turned off, broken text gives a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(fileName + ": not valid JSON");
        return nullptr;
    }
    return FromJson(doc, fileName, errors, strict);
}

std::unique_ptr<GameObjectTemplate> GameObjectTemplate::FromJson(const json& doc, const std::string& fileName,
                                                                 std::vector<std::string>& errors, bool strict) {
    Context ctx{fileName, &errors};
    if (!doc.is_object()) {
        ctx.Error("(root)", "", "a template must be a JSON object");
        return nullptr;
    }
    std::unique_ptr<GameObjectTemplate> t(new GameObjectTemplate());
    t->path_ = fileName;
    // The holding scene owns the prototype tree, so root_ is valid for as long as this template
    // lives and needs no cleanup of its own.
    t->holder_ = Scene::CreateHolding(fileName);
    std::vector<PendingFields> pending;
    t->root_ = BuildObject(doc, *t->holder_, nullptr, "", ctx, pending);
    if (!t->root_) return nullptr;
    // Starts only after the whole tree is built; a field on "Body" can then name "Body/Hand" or a
    // later sibling.
    for (const PendingFields& p : pending) {
        JsonFieldReader reader(ctx, t->root_, p.objectPath, p.owner);
        reader.ReadObject(*p.fields, [c = p.component](FieldVisitor& v) { c->VisitFields(v); });
    }
    // A strict load destroys the half-good tree with `t`. Otherwise the caller gets a usable
    // template and a filled error list together, so a non-null result doesn't mean there were no
    // problems.
    if (ctx.count > 0 && strict) return nullptr;
    return t;
}

GameObject* Instantiate(const GameObjectTemplate& tmpl, Transform* parent) { return Instantiate(tmpl.root(), parent); }

GameObject* Instantiate(const GameObjectTemplate& tmpl, const Vector3& position, Transform* parent) {
    return Instantiate(tmpl.root(), position, parent);
}

}  // namespace engine
