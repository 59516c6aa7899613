/*
 * Keeps the enabled cameras in a list sorted by depth and converts between world space and screen
 * pixels. The matrix, ray and point methods go through Refresh, which compares the transform and
 * lens fields with the kept ones and rebuilds what differs. The fields can thus be written
 * directly, with no call to announce the change. Because of this cache, even const methods may
 * write to the camera.
 */
#include "platform/scene/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Screen.h"
#include "platform/scene/SceneObject.h"

namespace platform {

std::vector<Camera*>& Camera::Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

const std::vector<Camera*>& Camera::allCameras() {
    return Registry();
}

Camera* Camera::main() {
    const auto& all = Registry();
    // The list is in depth order, so among several tagged cameras the first one found wins.
    for (Camera* c : all)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

void Camera::OnEnable() {
    auto& all = Registry();
    if (std::find(all.begin(), all.end(), this) != all.end()) return;
    // upper_bound puts a camera after those of equal depth: a 1 joining 0, 1, 2 lands just before
    // the 2.
    auto at = std::upper_bound(all.begin(), all.end(), depth,
                               [](int d, const Camera* c) { return d < c->depth; });
    all.insert(at, this);
}

void Camera::OnDisable() {
    std::erase(Registry(), this);
}

Camera::~Camera() {
    std::erase(Registry(), this);
}

float Camera::ScreenAspect() {
    return Screen::width() > 0 && Screen::height() > 0
               ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())
               : 1.f;
}

// The result refers to m_kept, which a later call with another pose, lens or aspect overwrites.
const Camera::Kept& Camera::Refresh(float aspect) const {
    aspect = aspect > 0.f ? aspect : 1.f;
    const Transform* t = transform();
    const glm::vec3 position = t->position();
    const glm::quat rotation = t->rotation();
    Kept& k = m_kept;
    const bool pose = !k.valid || position != k.position || rotation != k.rotation;
    const bool lens = !k.valid || fieldOfView != k.fieldOfView ||
                      nearClipPlane != k.nearClipPlane || farClipPlane != k.farClipPlane ||
                      aspect != k.aspect;
    if (!pose && !lens) return k;
    if (pose) {
        // World to camera without scale; the z flip turns "looks along +Z" into GL's "looks
        // along -Z" and keeps +X on the right of the picture.
        const glm::mat4 world =
            glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation);
        k.view = glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
        k.position = position;
        k.rotation = rotation;
    }
    if (lens) {
        // The limits keep near above 0, far beyond near and the angle below 180 degrees. The raw
        // fields are stored below, not the limited values, or a limited field would look changed
        // at each call.
        const float nearPlane = std::max(nearClipPlane, 1e-4f);
        const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
        k.projection = glm::perspective(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.f)),
                                        aspect, nearPlane, farPlane);
        k.fieldOfView = fieldOfView;
        k.nearClipPlane = nearClipPlane;
        k.farClipPlane = farClipPlane;
        k.aspect = aspect;
    }
    k.viewProjection = k.projection * k.view;
    k.valid = true;
    return k;
}

glm::mat4 Camera::viewMatrix() const {
    // Passes the kept aspect, so that asking for the view does not rebuild the projection for
    // another one.
    return Refresh(m_kept.valid ? m_kept.aspect : 1.f).view;
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return Refresh(aspect).projection;
}

glm::mat4 Camera::viewProjection(float aspect) const {
    return Refresh(aspect).viewProjection;
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
    const float w = Screen::width() > 0 ? static_cast<float>(Screen::width()) : 1.f;
    const float h = Screen::height() > 0 ? static_cast<float>(Screen::height()) : 1.f;
    const glm::mat4 inv = glm::inverse(viewProjection(w / h));
    // On an 800 x 600 screen, pixel (600, 150) gives nx = 0.5 and ny = 0.5; y is flipped because
    // pixels count downwards. Depth -1 is the near plane and 1 the far plane.
    const float nx = screenPoint.x / w * 2.f - 1.f;
    const float ny = 1.f - screenPoint.y / h * 2.f;
    glm::vec4 nearPoint = inv * glm::vec4(nx, ny, -1.f, 1.f);
    glm::vec4 farPoint = inv * glm::vec4(nx, ny, 1.f, 1.f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const float w = Screen::width() > 0 ? static_cast<float>(Screen::width()) : 1.f;
    const float h = Screen::height() > 0 ? static_cast<float>(Screen::height()) : 1.f;
    const Kept& k = Refresh(w / h);
    glm::vec4 clip = k.viewProjection * glm::vec4(world, 1.f);
    // A perspective projection's w row is (0, 0, -1, 0): clip.w is the distance along the view,
    // -eye.z, to the bit.
    const float distance = clip.w;
    // A point in the camera's own plane has no projection, so the screen centre stands in. Behind
    // the camera the negative w mirrors x and y, so check z before using them.
    if (std::abs(clip.w) < 1e-12f) return {w * 0.5f, h * 0.5f, distance};
    clip /= clip.w;
    return {(clip.x + 1.f) * 0.5f * w, (1.f - clip.y) * 0.5f * h, distance};
}

// A missing key keeps the current value; the lens limits are applied in Refresh, not here.
void Camera::ReadFields(const nlohmann::json& fields) {
    fieldOfView = fields.value("fieldOfView", fieldOfView);
    nearClipPlane = fields.value("nearClipPlane", nearClipPlane);
    farClipPlane = fields.value("farClipPlane", farClipPlane);
    depth = fields.value("depth", depth);
}

}  // namespace platform
