#pragma once

#include <glm/glm.hpp>

#include "platform/tween/Tween.h"
#include "shell/Send.h"
#include "shell/Singleton.h"
#include "view/WorldLayout.h"

namespace platform {
class Camera;
}

namespace game {

// Drives the main camera: drag to scroll the floor stack (smoothly followed, between the
// ground floor and just above the highest unlocked floor), the sideways slide to the factory
// shown, the wheel's zoom, and whether the target lies well below the top.
class CameraViewMgr : public Singleton<CameraViewMgr> {
public:
    static constexpr float MIN_FIELD_VIEW = 20.f;
    static constexpr float MAX_FIELD_VIEW = 50.f;
    static constexpr float WHEEL_STEP = 2.f;

    ~CameraViewMgr() override;

    void Init();
    void Update();
    void Clear();
    void GetHighest();
    bool CanCtrl() const;
    bool ClosestLast() const;
    void ShowCamera(bool show);
    void UpdateCamera();
    void UpdateCloset();
    // The field of view for a screen aspect (width / height): 30 above 0.7, 40 up to 0.5,
    // else the camera's own.
    static float FieldViewFor(float aspect, float own);
    // One step of a critically damped follow (the smoothing of the camera).
    static glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity,
                                float smoothTime, float dt);

    platform::Camera* m_camera = nullptr;
    glm::vec2 downPos{0.f};
    glm::vec2 inputPos{0.f};
    glm::vec3 defaultPos{0.f};
    glm::vec3 lastPos{0.f};
    glm::vec3 targetPos{0.f};
    float perFloorHeight = 3.f;
    float offsetPosX = world_layout::kFactorySpacing;
    float time = 0.25f;
    float highest = 0.f;
    glm::vec3 velocity{0.f};
    float smoothTime = 0.2f;
    float fieldView = 35.f;
    float addOffset = 5.f;
    int curFactory = 0;
    bool IsClosest = false;
    bool isMove = true;
    // A drag that began on the interface belongs to it, not to the scene.
    bool dragging = false;

private:
    void OnFloorUnlock(Payload) { GetHighest(); }
    void OnFactoryChange(Payload);
    void OnUnlockAllView(Payload) { GetHighest(); }
    void OnCameraToLastLockFloor(Payload) { targetPos.z = highest; }
    void Subscribe(bool add);
    platform::TweenHandle m_slide;
    bool m_inited = false;
};

}  // namespace game
