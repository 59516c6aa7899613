/*
 * Tracks enabled directional lights in one static list, in the order they were enabled. Current
 * returns the front entry, so disabling that light hands over to the next, and enabling it again
 * puts it last.
 */
#include "platform/scene/Light.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {
std::vector<DirectionalLight*>& Lights() {
    static std::vector<DirectionalLight*> lights;
    return lights;
}
}  // namespace

glm::vec3 DirectionalLight::direction() const {
    return glm::normalize(transform()->rotation() * glm::vec3(0.f, 0.f, 1.f));
}

DirectionalLight* DirectionalLight::Current() {
    return Lights().empty() ? nullptr : Lights().front();
}

void DirectionalLight::ReadFields(const nlohmann::json& fields) {
    color = ReadColor(fields, "color", color);
    intensity = fields.value("intensity", intensity);
}

void DirectionalLight::OnEnable() {
    if (std::find(Lights().begin(), Lights().end(), this) == Lights().end())
        Lights().push_back(this);
}

void DirectionalLight::OnDisable() {
    std::erase(Lights(), this);
}

// Covers a light destroyed while still listed, which would leave Current a dangling pointer;
// erasing an absent light does nothing.
DirectionalLight::~DirectionalLight() {
    std::erase(Lights(), this);
}

}  // namespace platform
