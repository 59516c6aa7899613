/*
 * Moves the game camera between factories and along their floors. Init takes the camera's starting
 * position as the origin from which targets are computed, then subscribes to game messages. Each
 * Update turns a drag into a new targetPos and eases the camera towards it, then reports when the
 * target crosses a distance from the highest point. A factory change resets the target and starts
 * a tween, which holds back the easing while it runs.
 */
#include "view/CameraViewMgr.h"

#include <algorithm>
#include <cmath>

#include "config/RefWorld.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "ui/WindowMgr.h"

namespace game {

CameraViewMgr::~CameraViewMgr() {
    // The handlers are bound to this object, so they must not outlive it. After Clear the flag is
    // false and nothing is removed twice.
    if (m_inited) Subscribe(false);
}

void CameraViewMgr::Subscribe(bool add) {
    // One list of message and handler pairs serves both directions, so what is removed matches
    // what was added.
    auto reg = add ? &Send::RegisterMsg : &Send::UnregisterMsg;
    reg(SendType::FloorUnlock, BroadcastCallBack::Make<&CameraViewMgr::OnFloorUnlock>(this));
    reg(SendType::FactoryChange, BroadcastCallBack::Make<&CameraViewMgr::OnFactoryChange>(this));
    reg(SendType::UnlockAllView, BroadcastCallBack::Make<&CameraViewMgr::OnUnlockAllView>(this));
    reg(SendType::CameraToLastLockFloor,
        BroadcastCallBack::Make<&CameraViewMgr::OnCameraToLastLockFloor>(this));
}

float CameraViewMgr::FieldViewFor(float aspect, float own) {
    if (aspect > 0.7f) return 30.f;
    if (aspect <= 0.5f) return 40.f;
    return own;
}

void CameraViewMgr::Init() {
    m_camera = platform::Camera::main();
    if (m_camera) {
        fieldView = m_camera->fieldOfView;
        const float h = static_cast<float>(std::max(1, platform::Screen::height()));
        const float aspect = static_cast<float>(platform::Screen::width()) / h;
        m_camera->fieldOfView = FieldViewFor(aspect, m_camera->fieldOfView);
        // Has to come before the target and GetHighest, which both build on defaultPos.
        defaultPos = targetPos = m_camera->transform()->position();
        // World-space panels are placed on the screen through this camera.
        platform::Canvas::SetWorldToScreen([](const glm::vec3& world, glm::vec2& screen) {
            // Looked up on each call, so the callback holds no pointer to a camera. A point behind
            // the camera yields false.
            platform::Camera* cam = platform::Camera::main();
            if (!cam) return false;
            const glm::vec3 p = cam->WorldToScreenPoint(world);
            screen = glm::vec2(p.x, p.y);
            return p.z > 0.f;
        });
    } else {
        platform::Log::Error("m_camera is not find");
    }
    const FactoryMgr& mgr = FactoryMgr::Instance();
    const int start = mgr.refWorld() ? mgr.refWorld()->StartFactory : 1;
    // Index from the world's first factory: ID 3 with start 1 gives 2, so the target lies two
    // offsets along x.
    curFactory = mgr.CurFactoryID() - start;
    targetPos.x = defaultPos.x + offsetPosX * static_cast<float>(curFactory);
    lastPos = targetPos;
    GetHighest();
    if (!m_inited) Subscribe(true);
    m_inited = true;
}

void CameraViewMgr::Clear() {
    if (m_inited) Subscribe(false);
    m_inited = false;
}

void CameraViewMgr::Update() {
    UpdateCamera();
    UpdateCloset();
}

void CameraViewMgr::GetHighest() {
    const int n = FactoryMgr::Instance().GetUnlockFloorCount();
    // One floor beyond the unlocked ones: 5 floors give 6 heights, while 6 give 7 plus addOffset.
    highest = defaultPos.z + perFloorHeight * static_cast<float>(n + 1);
    if (n > 5) highest += addOffset;
}

bool CameraViewMgr::CanCtrl() const {
    return m_camera && m_camera->enabled() && WindowMgr::Instance().openList().size() < 3;
}

bool CameraViewMgr::ClosestLast() const {
    return highest - targetPos.z > 2.f * perFloorHeight;
}

void CameraViewMgr::ShowCamera(bool show) {
    if (!m_camera) {
        platform::Log::Error("m_camera is not find");
        return;
    }
    if (m_camera->enabled() != show) m_camera->SetEnabled(show);
}

// Critically damped spring step; velocity carries over between calls and belongs to the caller.
glm::vec3 CameraViewMgr::SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity,
                                    float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x without calling exp: for x = 1 it gives about 0.368.
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 out = target + (change + temp) * exp;
    // No overshoot past the target.
    for (int a = 0; a < 3; ++a)
        if ((target[a] - current[a] > 0.f) == (out[a] > target[a])) {
            out[a] = target[a];
            velocity[a] = 0.f;
        }
    return out;
}

void CameraViewMgr::UpdateCamera() {
    if (!CanCtrl()) return;
    using platform::Input;
    if (Input::pointerPressed()) {
        // A press on the interface is the interface's.
        dragging = !platform::EventSystem::pointerOverUI();
        downPos = Input::pointerPosition();
        // The drag is measured from this anchor, so it does not add up from frame to frame.
        lastPos = targetPos;
    }
    if (Input::pointerHeld() && dragging) {
        inputPos = Input::pointerPosition();
        const float h = static_cast<float>(std::max(1, platform::Screen::height()));
        // Screen y grows downwards here: a finger moving down raises the target.
        const float dy = downPos.y - inputPos.y;
        // A finger moved down by half the screen adds 7.5 to z. The inner max keeps the upper
        // bound from falling below the lower one, which std::clamp requires.
        targetPos.z =
            std::clamp(lastPos.z + dy / h * -15.f, defaultPos.z, std::max(defaultPos.z, highest));
    }
    if (!Input::pointerHeld()) dragging = false;
    if (const float wheel = Input::wheel(); wheel != 0.f)
        m_camera->fieldOfView =
            std::clamp(m_camera->fieldOfView - wheel * WHEEL_STEP, MIN_FIELD_VIEW, MAX_FIELD_VIEW);
    // While the slide runs it owns the position; easing as well would pull against it.
    if (isMove && !m_slide.IsActive()) {
        platform::Transform* t = m_camera->transform();
        t->SetPosition(SmoothDamp(t->position(), targetPos, velocity, smoothTime,
                                  platform::Time::deltaTime()));
    }
}

void CameraViewMgr::UpdateCloset() {
    const bool c = highest - targetPos.z > 2.f * perFloorHeight;
    if (c != IsClosest) {
        // Stored before sending, so receivers read the new state.
        IsClosest = c;
        Send::SendMsg(SendType::CameraClosetChange);
    }
}

void CameraViewMgr::OnFactoryChange(Payload) {
    const FactoryMgr& mgr = FactoryMgr::Instance();
    const int start = mgr.refWorld() ? mgr.refWorld()->StartFactory : 1;
    const int d = mgr.CurFactoryID() - start;
    // lastPos is reset too, so a drag in progress continues from the new factory.
    targetPos = lastPos =
        glm::vec3(defaultPos.x + offsetPosX * static_cast<float>(d), defaultPos.y, defaultPos.z);
    curFactory = d;
    if (m_camera) {
        platform::Transform* t = m_camera->transform();
        glm::vec3 to = t->localPosition();
        to.x = targetPos.x;
        // Stops an earlier slide, so two tweens never move the camera at once.
        m_slide.Kill();
        m_slide = platform::Tweens::LocalMove(t, to, time);
    }
    GetHighest();
}

}  // namespace game
