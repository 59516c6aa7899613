#include "platform/core/FrameDriver.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"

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
    scene.Update();
    for (auto& e : m_endOfFrame) e.cb();
    scene.FlushDestroyed();
}

}  // namespace platform
