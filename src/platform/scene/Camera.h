#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ray.h"

namespace platform {

// A perspective camera. It looks along its object's local +Z with +Y up and +X to the right
// of the picture. Screen points are pixels of the screen (Screen::width() x height()) from its
// top-left corner, y down, as the pointer's.
class Camera : public Component {
public:
    float fieldOfView = 30.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // Cameras draw in ascending depth; the main camera is the enabled one with the lowest depth.
    int depth = 0;

    // The enabled camera tagged "MainCamera", else the enabled camera with the lowest depth;
    // nullptr when there is none.
    static Camera* main();
    // Every enabled camera, in ascending depth (stable for equal depths).
    static const std::vector<Camera*>& allCameras();

    // Screen width / height (1 when the screen has no size).
    static float ScreenAspect();
    // The matrices are kept until the camera's pose, lens or the aspect change.
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    glm::mat4 viewProjection(float aspect) const;

    // A ray from the near plane through the screen point (pixels, top-left origin).
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // x, y: screen pixels (top-left origin); z: distance in front of the camera in world
    // units (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // Template fields: fieldOfView, nearClipPlane, farClipPlane, depth.
    void ReadFields(const nlohmann::json& fields);

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    static std::vector<Camera*>& Registry();
    // What the kept matrices were made from.
    struct Kept {
        bool valid = false;
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        float fieldOfView = 0.f, nearClipPlane = 0.f, farClipPlane = 0.f, aspect = 0.f;
        glm::mat4 view{1.f}, projection{1.f}, viewProjection{1.f};
    };
    // Brings the kept matrices up to date; the view part only when the pose changed.
    const Kept& Refresh(float aspect) const;
    mutable Kept m_kept;
};

}  // namespace platform
