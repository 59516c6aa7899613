#pragma once

namespace platform {

class ComponentRegistry;

// Registers the engine's drawable components under their template names: "Camera",
// "MeshRenderer", "DirectionalLight", "ParticleEmitter". Safe to call again.
void RegisterSceneComponents(ComponentRegistry& registry);

}  // namespace platform
