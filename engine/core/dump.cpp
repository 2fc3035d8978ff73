/*
 * Writes an object tree as indented text. DumpObject prints a header for an object, then its
 * components, then recurses into its children. For each component it makes a Dumper and hands it
 * to VisitFields, which calls back once per stored field, and each callback appends lines to the
 * one shared string. References are printed as paths relative to the dumped root, so that root is
 * passed unchanged down the recursion.
 */
#include <fmt/format.h>

#include "engine/core/events.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

// The g format keeps six significant digits and drops trailing zeros: 1.0 prints as 1 and 1234567
// as 1.23457e+06. Values that differ beyond that look the same in a dump.
std::string Num(float v) { return fmt::format("{:g}", v); }
std::string Num(double v) { return fmt::format("{:g}", v); }

// Visitor that turns fields into text. The interface passes fields by non-const reference, but the
// overrides here just read them. Nested values raise depth_ and must lower it again by the same
// amount, or the following fields would be indented wrongly.
class Dumper final : public FieldVisitor {
public:
    Dumper(std::string& out, const GameObject& root, int depth) : out_(out), root_(root), depth_(depth) {}

    void Field(const char* n, bool& v) override { Line(n, v ? "true" : "false"); }
    void Field(const char* n, int32_t& v) override { Line(n, std::to_string(v)); }
    void Field(const char* n, int64_t& v) override { Line(n, std::to_string(v)); }
    void Field(const char* n, float& v) override { Line(n, Num(v)); }
    void Field(const char* n, double& v) override { Line(n, Num(v)); }
    void Field(const char* n, std::string& v) override { Line(n, "\"" + v + "\""); }
    void Field(const char* n, Vector2& v) override { Line(n, fmt::format("({}, {})", Num(v.x), Num(v.y))); }
    void Field(const char* n, Vector3& v) override {
        Line(n, fmt::format("({}, {}, {})", Num(v.x), Num(v.y), Num(v.z)));
    }
    void Field(const char* n, Color& v) override { Line(n, "#" + v.ToHexRGBA()); }
    void Field(const char* n, AuthoredEventBase& v) override {
        Line(n, fmt::format("event ({} bound)", v.persistentCalls().size()));
        ++depth_;
        for (const PersistentCall& c : v.persistentCalls()) {
            std::string arg;
            switch (c.argument.kind) {
                case ArgKind::None:
                    break;
                case ArgKind::Int:
                    arg = std::to_string(c.argument.intValue);
                    break;
                case ArgKind::Float:
                    arg = Num(c.argument.floatValue);
                    break;
                case ArgKind::Bool:
                    arg = c.argument.boolValue ? "true" : "false";
                    break;
                case ArgKind::String:
                    arg = "\"" + c.argument.stringValue + "\"";
                    break;
                case ArgKind::Object:
                    arg = Describe(c.argument.objectValue.GetObject());
                    break;
            }
            // Replaces the stored argument chosen above, because such a binding is meant to
            // receive the value the event is raised with, which is not known here.
            if (c.passEventArgument) arg = "<event value>";
            Line("->", fmt::format("{}.{}({})", Describe(c.target.GetObject()), c.method, arg));
        }
        --depth_;
    }
    void FieldRef(const char* n, RefBase& ref, const RefTarget&) override { Line(n, Describe(ref.GetObject())); }
    void List(const char* n, ListAccess& list) override {
        Line(n, fmt::format("[{}]", list.Size()));
        ++depth_;
        // The list calls back into this same visitor for the element, so nested lists and structs
        // indent further by themselves.
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
        --depth_;
    }
    void Struct(const char* n, const std::function<void(FieldVisitor&)>& body) override {
        // No closing brace is written; the end of a struct shows by the return to the outer
        // indentation.
        Line(n, "{");
        ++depth_;
        body(*this);
        --depth_;
    }

    std::string Describe(Object* o) const {
        if (!o) return "null";
        const GameObject* go = dynamic_cast<GameObject*>(o);
        const Component* c = dynamic_cast<Component*>(o);
        // A component is located by the object that owns it. Without an owner, go stays null and
        // the result below is "<outside> ?" followed by the type name.
        if (c) go = c->gameObject();
        std::string where;
        if (go && go->transform()->IsChildOf(root_.transform())) {
            // The full path starts with the root's path, so cutting that length plus one separator
            // leaves the relative part: with root path "A/B", "A/B/C" gives "C". The root itself
            // has nothing left over and prints as ".".
            std::string full = PathOf(*go), base = PathOf(root_);
            where = full.size() > base.size() ? full.substr(base.size() + 1) : std::string(".");
        } else {
            where = "<outside> " + (go ? PathOf(*go) : std::string("?"));
        }
        if (c) where += " : " + c->TypeName();
        return where;
    }

    void Line(const char* name, const std::string& value) {
        out_.append(static_cast<size_t>(depth_) * 2, ' ');
        out_ += name;
        out_ += ": ";
        out_ += value;
        out_ += '\n';
    }

private:
    std::string& out_;
    const GameObject& root_;
    int depth_;
};

void DumpObject(const GameObject& go, const GameObject& root, int depth, std::string& out) {
    std::string pad(static_cast<size_t>(depth) * 2, ' ');
    std::string layer = LayerMask::LayerToName(go.layer);
    // A layer without a name is shown by its number.
    out += fmt::format("{}{}{} layer={} tag={}\n", pad, go.name, go.activeSelf() ? "" : " (inactive)",
                       layer.empty() ? std::to_string(go.layer) : layer, go.tag);
    for (size_t i = 0; i < go.componentCount(); ++i) {
        Component* c = go.GetComponentAt(i);
        out += fmt::format("{}  [{}]{}\n", pad, c->TypeName(), c->enabled() ? "" : " (disabled)");
        // Fields sit one level below the component header, which is itself one level below the
        // object. At depth 1 the object is indented by 2 spaces, the header by 4 and the fields by
        // 6.
        Dumper d(out, root, depth + 2);
        c->VisitFields(d);
    }
    // Children come after all components of their parent, in the order the transform lists them,
    // and inactive ones are included.
    for (Transform* child : go.transform()->children()) DumpObject(*child->gameObject(), root, depth + 1, out);
}

}  // namespace

std::string DumpTree(const GameObject& root) {
    std::string out;
    DumpObject(root, root, 0, out);
    return out;
}

}  // namespace engine
