/*
 * Turns JSON text into a tree of TemplateNode descriptions and builds scene objects from it. Parse
 * checks the whole document through Reader and refuses it on the first error, while a component
 * that fails during Build is logged and skipped, leaving the rest of the tree in place.
 * Instantiate and Clone both build with the top object inactive and set its described flag last,
 * so no Awake runs on a half-built tree. Built objects keep pointers to their template and node,
 * which Clone follows to build again.
 */
#include "platform/scene/Template.h"

#include <cmath>
#include <limits>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {
using nlohmann::json;

// Fills TemplateNodes from JSON. A method returns false once Fail has logged the error, and its
// callers pass that straight up, so one bad value ends the parse; unknown keys only warn. The `at`
// argument grows into a path such as "/children/0/transform/position" for the log.
class Reader {
public:
    explicit Reader(const std::string& source) : m_source(source) {}

    // Keys that are absent leave `out` as the caller prepared it, which is how default names
    // survive.
    bool Node(const json& j, const std::string& at, int depth, TemplateNode& out) {
        // The root has depth 0, so depth 64 is accepted and 65 refused. This also bounds the
        // recursion in Build, which follows the same tree.
        if (depth > Template::kMaxDepth)
            return Fail(at,
                        "nested deeper than " + std::to_string(Template::kMaxDepth) + " levels");
        if (!j.is_object()) return Fail(at, "a scene object must be a JSON object");
        for (const auto& [key, value] : j.items()) {
            const std::string here = at + "/" + key;
            if (key == "name") {
                if (!value.is_string()) return Fail(here, "must be a string");
                out.name = value.get<std::string>();
            } else if (key == "active") {
                if (!value.is_boolean()) return Fail(here, "must be true or false");
                out.active = value.get<bool>();
            } else if (key == "tag") {
                if (!value.is_string()) return Fail(here, "must be a string");
                out.tag = value.get<std::string>();
            } else if (key == "layer") {
                // A value written as 3.0 is refused because JSON parsing makes it a float. An
                // unsigned value too large for int64_t turns negative in the conversion and fails
                // the first range test.
                if (!value.is_number_integer() || value.get<int64_t>() < 0 ||
                    value.get<int64_t>() > 31)
                    return Fail(here, "must be a whole number from 0 to 31");
                out.layer = value.get<int>();
            } else if (key == "transform") {
                if (!TransformBlock(value, here, out)) return false;
            } else if (key == "components") {
                if (!Components(value, here, out)) return false;
            } else if (key == "children") {
                if (!value.is_array()) return Fail(here, "must be an array of scene objects");
                // Sized once before the loop, so the child references taken below stay valid while
                // their subtrees are filled.
                out.children.resize(value.size());
                for (size_t i = 0; i < value.size(); ++i) {
                    TemplateNode& child = out.children[i];
                    child.name = "GameObject";
                    if (!Node(value[i], here + "/" + std::to_string(i), depth + 1, child))
                        return false;
                }
            } else {
                Warn(here, "unknown key (ignored)");
            }
        }
        return true;
    }

    bool Fail(const std::string& at, const std::string& what) {
        Log::Error("template " + m_source + ": " + (at.empty() ? "/" : at) + ": " + what);
        return false;
    }

private:
    void Warn(const std::string& at, const std::string& what) {
        Log::Warning("template " + m_source + ": " + at + ": " + what);
    }

    bool Vec3(const json& j, const std::string& at, glm::vec3& out) {
        if (!j.is_array() || j.size() != 3) return Fail(at, "must be an array of three numbers");
        for (int i = 0; i < 3; ++i) {
            if (!j[i].is_number()) return Fail(at, "must be an array of three numbers");
            const double v = j[i].get<double>();
            // Tested as a double before narrowing: 1e39 is finite as a double but beyond the
            // largest float, and converting it would be undefined.
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
                return Fail(at, "number out of range");
            out[i] = static_cast<float>(v);
        }
        return true;
    }

    // Each part is optional: with only "position" given, rotation stays 0 and scale stays 1 from
    // the TemplateNode defaults.
    bool TransformBlock(const json& j, const std::string& at, TemplateNode& out) {
        if (!j.is_object()) return Fail(at, "must be an object with position, rotation and scale");
        for (const auto& [key, value] : j.items()) {
            const std::string here = at + "/" + key;
            if (key == "position") {
                if (!Vec3(value, here, out.position)) return false;
            } else if (key == "rotation") {
                if (!Vec3(value, here, out.rotation)) return false;
            } else if (key == "scale") {
                if (!Vec3(value, here, out.scale)) return false;
            } else {
                Warn(here, "unknown key (ignored)");
            }
        }
        return true;
    }

    // Only the type name is checked here; the other fields go unread until the component's factory
    // gets them in Build. Array order is kept, and becomes the order in which components are added
    // and woken.
    bool Components(const json& j, const std::string& at, TemplateNode& out) {
        if (!j.is_array()) return Fail(at, "must be an array of components");
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string here = at + "/" + std::to_string(i);
            const json& c = j[i];
            if (!c.is_object()) return Fail(here, "a component must be a JSON object");
            auto type = c.find("type");
            if (type == c.end() || !type->is_string() ||
                type->get_ref<const std::string&>().empty())
                return Fail(here + "/type", "a component needs its type name as a string");
            out.components.push_back({type->get<std::string>(), c});
        }
        return true;
    }

    // A reference, so the string must outlive the Reader; Parse passes the template's own copy
    // because its `source` argument has been moved from by then.
    const std::string& m_source;
};
}  // namespace

std::unique_ptr<Template> Template::Parse(std::string_view text, std::string source,
                                          std::string name) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        Log::Error("template " + source + ": malformed JSON: " + e.what());
        return nullptr;
    }
    // Uses new directly because the constructor is private and std::make_unique could not reach
    // it.
    std::unique_ptr<Template> t(new Template());
    t->m_name = std::move(name);
    t->m_source = std::move(source);
    // Set before reading, so a "name" key in the document replaces it.
    t->m_root.name = t->m_name;
    Reader reader(t->m_source);
    if (!reader.Node(doc, "", 0, t->m_root)) return nullptr;
    return t;
}

std::unique_ptr<Template> Template::Load(std::string_view resourcePath) {
    auto text = Resources::ReadText(resourcePath, ".json");
    if (!text) return nullptr;
    // For "ui/menus/Main" the template is named "Main" and its source reads "ui/menus/Main.json";
    // without a slash the whole path is the name.
    size_t slash = resourcePath.rfind('/');
    std::string name(slash == std::string_view::npos ? resourcePath
                                                     : resourcePath.substr(slash + 1));
    return Parse(*text, std::string(resourcePath) + ".json", std::move(name));
}

SceneObject* Template::Instantiate(Transform* parent, const ComponentRegistry& registry) const {
    if (!parent && !Scene::Active()) {
        Log::Error("template " + m_source + ": no active scene to instantiate in");
        return nullptr;
    }
    SceneObject* root = Build(m_root, parent, m_root.name, registry);
    // Build left the root inactive, so this call wakes the tree. If the template says inactive, or
    // the parent is inactive, the components stay asleep until a later activation.
    root->SetActive(m_root.active);
    return root;
}

SceneObject* Template::Clone(const SceneObject& original, Transform* parent,
                             const ComponentRegistry& registry) {
    const Template* t = original.sourceTemplate();
    const TemplateNode* node = original.sourceNode();
    if (!t || !node) {
        Log::Error("cannot copy '" + original.name() + "': it was not built from a template");
        return nullptr;
    }
    // The scene comes from the parent or the original, so cloning does not depend on
    // Scene::Active().
    Scene* scene = parent ? parent->gameObject()->scene() : original.scene();
    if (!scene) return nullptr;
    // Built inactive, then given the described flag, so components wake with the whole tree.
    SceneObject* holder = scene->CreateObject("~clone", parent);
    holder->SetActive(false);
    // The copy takes its name from the node, so a renamed original does not pass its name on;
    // original.name() only labels log lines.
    SceneObject* copy = t->Build(*node, holder->transform(), original.name(), registry);
    // Switched off by its own flag before leaving the holder, otherwise moving it under an active
    // parent would wake it here.
    copy->SetActive(false);
    copy->transform()->SetParent(parent, false);
    // Must follow the re-parenting, since destroying the holder destroys whatever is still under
    // it.
    scene->Destroy(holder);
    copy->SetActive(node->active);
    return copy;
}

SceneObject* Template::Build(const TemplateNode& node, Transform* parent, const std::string& path,
                             const ComponentRegistry& registry) const {
    Scene* scene = parent ? parent->gameObject()->scene() : Scene::Active();
    SceneObject* obj = scene->CreateObject(node.name, parent);
    // Stores plain pointers into this template, so it has to outlive any object that may later be
    // cloned.
    obj->SetSource(this, &node);
    // The root waits inactive until the tree is complete; children keep their own flag.
    obj->SetActive(&node == &m_root ? false : node.active);
    obj->SetTag(node.tag);
    obj->SetLayer(node.layer);
    Transform* t = obj->transform();
    t->SetLocalPosition(node.position);
    t->SetLocalEulerAngles(node.rotation);
    t->SetLocalScale(node.scale);
    for (const TemplateComponent& c : node.components) {
        const ComponentRegistry::Factory* factory = registry.Find(c.type);
        if (!factory) {
            Log::Error("template " + m_source + ": unknown component type '" + c.type + "' on '" +
                       path + "' (skipped)");
            continue;
        }
        // The catch covers one component at a time: a field of the wrong type loses that
        // component, while its siblings and children are still built.
        try {
            if (!(*factory)(*obj, c.fields))
                Log::Error("template " + m_source + ": component '" + c.type + "' on '" + path +
                           "' could not be built (skipped)");
        } catch (const std::exception& e) {
            Log::Error("template " + m_source + ": component '" + c.type + "' on '" + path +
                       "': bad fields: " + e.what());
        }
    }
    // Children are created after this object's components, so a factory cannot count on finding
    // them; Awake can, as it waits for the finished tree.
    for (const TemplateNode& child : node.children)
        Build(child, t, path + "/" + child.name, registry);
    return obj;
}

}  // namespace platform
