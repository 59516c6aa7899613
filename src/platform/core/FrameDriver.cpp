/*
 * Runs the steps of a frame in a fixed order and keeps the end-of-frame callbacks, called in the
 * order they were added. Time goes first so that the later steps read the new delta.
 */
#include "platform/core/FrameDriver.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace platform {

int FrameDriver::AddEndOfFrame(Callback cb) {
    m_endOfFrame.push_back({m_nextId, std::move(cb)});
    return m_nextId++;
}

void FrameDriver::RemoveEndOfFrame(int id) {
    std::erase_if(m_endOfFrame, [id](const Entry& e) { return e.id == id; });
}

void FrameDriver::Tick(Scene& scene, float unscaledDelta, double realtime) {
    Time::BeginFrame(unscaledDelta, realtime);
    // Pointer events see the layout the last frame showed.
    EventSystem::Process();
    scene.Update();
    Tweens::Update();
    UiLayout::FramePass();
    for (auto& e : m_endOfFrame) e.cb();
    // Comes after the callbacks, so they can still read this frame's presses, releases and wheel.
    Input::EndFrame();
    scene.FlushDestroyed();
}

}  // namespace platform
