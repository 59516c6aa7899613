/*
 * Keeps the static list of enabled renderers that All exposes, and fills a renderer's primitive
 * and material from JSON. OnEnable appends, while OnDisable and the destructor remove, so no
 * destroyed renderer stays listed.
 */
#include "platform/scene/MeshRenderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/JsonFields.h"

namespace platform {
namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> all;
    return all;
}
}  // namespace

// This is the live list: enabling or disabling a renderer while iterating over it invalidates the
// iterators.
const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Registry();
}

void MeshRenderer::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end())
        Registry().push_back(this);
}

void MeshRenderer::OnDisable() {
    std::erase(Registry(), this);
}

MeshRenderer::~MeshRenderer() {
    std::erase(Registry(), this);
}

// An equal description leaves the revision alone, so a changed revision means a changed shape.
void MeshRenderer::SetPrimitive(const PrimitiveDesc& desc) {
    if (desc == m_primitive) return;
    m_primitive = desc;
    ++m_revision;
}

void MeshRenderer::ReadFields(const nlohmann::json& fields) {
    // Edits a copy, so several changed fields raise the revision once and an error in a shape
    // field leaves the primitive untouched. Material fields are written directly, and those before
    // a bad one stay set.
    PrimitiveDesc desc = m_primitive;
    if (auto it = fields.find("mesh"); it != fields.end()) {
        const auto type =
            it->is_string() ? PrimitiveTypeFromName(it->get<std::string>()) : std::nullopt;
        if (!type)
            throw std::invalid_argument(
                "mesh must be one of box, roundedBox, cylinder, cone, sphere, capsule, plane");
        desc.type = *type;
    }
    desc.size = ReadVec3(fields, "size", desc.size);
    desc.segments = fields.value("segments", desc.segments);
    desc.radius = fields.value("radius", desc.radius);
    SetPrimitive(desc);
    m_material.baseColor = ReadColor(fields, "color", m_material.baseColor);
    m_material.texture = fields.value("texture", m_material.texture);
    m_material.transparent = fields.value("transparent", m_material.transparent);
    if (auto it = fields.find("properties"); it != fields.end()) {
        if (!it->is_object()) throw std::invalid_argument("properties must be an object");
        for (const auto& [name, value] : it->items()) {
            if (!value.is_number())
                throw std::invalid_argument("property " + name + " must be a number");
            // Adds or overwrites by name; properties the JSON doesn't mention keep their values.
            m_material.SetFloat(name, value.get<float>());
        }
    }
}

}  // namespace platform
