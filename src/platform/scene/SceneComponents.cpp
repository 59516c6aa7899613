/*
 * Binds four component classes to the type strings used in template JSON; Template::Build finds
 * factories by these strings, so renaming one breaks the templates that use it.
 */
#include "platform/scene/SceneComponents.h"

#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Light.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleEmitter.h"

namespace platform {

void RegisterSceneComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<DirectionalLight>("DirectionalLight");
    registry.Register<ParticleEmitter>("ParticleEmitter");
}

}  // namespace platform
