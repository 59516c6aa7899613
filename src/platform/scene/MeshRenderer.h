#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"

namespace platform {

// Draws one primitive mesh with a material at its object's transform. The renderer keeps the
// GPU copy of each distinct primitive; changing the primitive bumps `revision()`.
class MeshRenderer : public Component {
public:
    const PrimitiveDesc& primitive() const { return m_primitive; }
    void SetPrimitive(const PrimitiveDesc& desc);
    Material& material() { return m_material; }
    const Material& material() const { return m_material; }
    uint64_t revision() const { return m_revision; }

    // Template fields: mesh, size, segments, radius, color, texture, transparent, properties
    // (content/FORMAT.md).
    void ReadFields(const nlohmann::json& fields);

    // Every enabled MeshRenderer whose object is active, in the order they became so.
    static const std::vector<MeshRenderer*>& All();
    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    PrimitiveDesc m_primitive;
    Material m_material;
    uint64_t m_revision = 1;
};

}  // namespace platform
