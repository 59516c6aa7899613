#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"

namespace platform {

struct Particle {
    glm::vec3 position{0.f};  // world
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
};

// Emits particles from its object's position in a cone around its local +Y: a burst when it
// starts and/or a steady rate. Particles live in world space, move with their speed and gravity,
// and grow/shrink and fade over their life; the renderer draws them as camera-facing discs.
class ParticleEmitter : public Component {
public:
    int burst = 0;           // particles at start (and at each Play)
    float rate = 0.f;        // particles per second while emitting
    float lifetime = 1.f;    // seconds
    float speed = 1.f;       // world units per second
    float spread = 30.f;     // cone half-angle, degrees
    float gravity = 0.f;     // world units per second squared, downwards
    float startSize = 0.2f;  // world units
    float endSize = 0.f;
    Color startColor{1.f, 1.f, 1.f, 1.f};
    Color endColor{1.f, 1.f, 1.f, 0.f};
    int maxParticles = 256;
    bool emitting = true;

    // Emits a burst now and keeps emitting at the rate.
    void Play();
    void Stop() { emitting = false; }
    void Clear() { m_particles.clear(); }
    // Adds `count` particles now (up to maxParticles).
    void Emit(int count);
    const std::vector<Particle>& particles() const { return m_particles; }
    // 0..1 of a particle's life.
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    // Template fields: the public fields above by name (colours as "#RRGGBB[AA]").
    void ReadFields(const nlohmann::json& fields);

    // Every enabled ParticleEmitter whose object is active, in the order they became so.
    static const std::vector<ParticleEmitter*>& All();
    void OnEnable() override;
    void OnDisable() override;
    ~ParticleEmitter() override;
    void Start() override;
    void Update() override;

private:
    std::vector<Particle> m_particles;
    float m_pending = 0.f;
};

}  // namespace platform
