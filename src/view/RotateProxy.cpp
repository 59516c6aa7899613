/*
 * Turns a node by adding speed times frame time to its local angles: at -100 a frame of 0.1
 * seconds adds -10 degrees, or -30 with the boost.
 */
#include "view/RotateProxy.h"

#include "economy/FactoryMgr.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/JsonFields.h"

namespace game {

void RotateProxy::ReadFields(const nlohmann::json& j) {
    platform::ui_json::Vec3(j, "speed", speed);
}

void RotateProxy::Update() {
    isBoost = FactoryMgr::Instance().BoostOpen;
    const float mul = isBoost ? 3.f : 1.f;
    transform()->SetLocalEulerAngles(transform()->localEulerAngles() +
                                     speed * platform::Time::deltaTime() * mul);
}

}  // namespace game
