#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace platform {

class SceneObject;
class Transform;

// One component of a template node: its registered type name and its JSON object.
struct TemplateComponent {
    std::string type;
    nlohmann::json fields;  // the whole component object, "type" included
};

// One scene object of a template, with its children in order.
struct TemplateNode {
    std::string name;
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};  // Euler degrees
    glm::vec3 scale{1.f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

// A parsed scene object template (format: content/FORMAT.md). The template is a description,
// never an instance; Instantiate builds a new tree from it each time.
class Template {
public:
    static constexpr int kMaxDepth = 64;

    // Parses template text. `source` names the file in log lines; `name` is the template's name
    // and the root's name when the root has none. Logs an error and returns nullptr when the text
    // is not a valid template.
    static std::unique_ptr<Template> Parse(std::string_view text, std::string source,
                                           std::string name);
    // Reads <resource path>.json from the content root; nullptr when missing, refused or invalid
    // (a missing file is left to the caller to report).
    static std::unique_ptr<Template> Load(std::string_view resourcePath);

    const std::string& name() const { return m_name; }
    const std::string& source() const { return m_source; }
    const TemplateNode& root() const { return m_root; }

    // Builds the tree under `parent` (a root object of the active scene when nullptr), keeping
    // the template's local transforms. Components are added while the tree is inactive and wake
    // when it is activated at the end, so every component finds the whole tree in Awake.
    // Unknown component types are logged and skipped. nullptr only when there is no scene.
    SceneObject* Instantiate(Transform* parent,
                             const ComponentRegistry& registry = ComponentRegistry::Global()) const;

    // A new copy of an object built from a template (its subtree as the template describes it,
    // not its current state), as the last child of `parent`, active as described. nullptr with
    // an error logged when the object was not built from a template (the template must still
    // be alive: cached templates live for the run).
    static SceneObject* Clone(const SceneObject& original, Transform* parent,
                              const ComponentRegistry& registry = ComponentRegistry::Global());

private:
    Template() = default;
    SceneObject* Build(const TemplateNode& node, Transform* parent, const std::string& path,
                       const ComponentRegistry& registry) const;

    std::string m_name;
    std::string m_source;
    TemplateNode m_root;
};

}  // namespace platform
