/*
 * Adds the box collider and two view components to the process-wide component registry, each under
 * a string equal to its class name.
 */
#include "platform/physics/Physics.h"
#include "platform/scene/ComponentRegistry.h"
#include "view/FxEarnProxy.h"
#include "view/RotateProxy.h"
#include "view/ViewUtil.h"

namespace game::view {

void RegisterViewComponents() {
    auto& r = platform::ComponentRegistry::Global();
    r.Register<platform::BoxCollider>("BoxCollider");
    r.Register<RotateProxy>("RotateProxy");
    r.Register<FxEarnProxy>("FxEarnProxy");
}

}  // namespace game::view
