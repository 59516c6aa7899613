/*
 * Simulates particles on the CPU and keeps a static list of enabled emitters. Particles enter
 * through Emit, called by Play and Start for bursts and by Update for the steady rate. Update then
 * ages, moves and removes them, and SizeAt and ColorAt derive their look from age alone.
 */
#include "platform/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {
std::vector<ParticleEmitter*>& Registry() {
    static std::vector<ParticleEmitter*> all;
    return all;
}
}  // namespace

const std::vector<ParticleEmitter*>& ParticleEmitter::All() {
    return Registry();
}

void ParticleEmitter::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end())
        Registry().push_back(this);
}

void ParticleEmitter::OnDisable() {
    std::erase(Registry(), this);
}

ParticleEmitter::~ParticleEmitter() {
    std::erase(Registry(), this);
}

// Every call adds another burst, even when already emitting.
void ParticleEmitter::Play() {
    emitting = true;
    Emit(burst);
}

void ParticleEmitter::Emit(int count) {
    // Room is floored at 0 because maxParticles may have been lowered below the live count.
    // Particles beyond the room are dropped, not queued.
    const int room = std::max(0, maxParticles - static_cast<int>(m_particles.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    if (m_particles.capacity() < static_cast<size_t>(maxParticles))
        m_particles.reserve(static_cast<size_t>(maxParticles));
    // Read once per call and stored in the particles, so moving the object later doesn't alter
    // those already emitted.
    const glm::vec3 origin = transform()->position();
    const glm::quat rot = transform()->rotation();
    const float maxAngle = glm::radians(std::clamp(spread, 0.f, 180.f));
    for (int i = 0; i < count; ++i) {
        const float cosMax = std::cos(maxAngle);
        // Picks a direction evenly over the cone around local +Y: equal steps in height cover
        // equal areas of a sphere, while a uniform angle would crowd the axis. With spread 60,
        // cosMax is 0.5, and a draw of 0.5 gives z = 0.75 and r of about 0.66.
        const float z = 1.f - Random::LookRange(0.f, 1.f) * (1.f - cosMax);
        const float a = Random::LookRange(0.f, 1.f) * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        const glm::vec3 dir = rot * glm::vec3(r * std::cos(a), z, r * std::sin(a));
        // The minimum lifetime keeps the age / lifetime divisions away from zero.
        m_particles.push_back({origin, dir * speed, 0.f, std::max(lifetime, 1e-3f)});
    }
}

float ParticleEmitter::SizeAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return startSize + (endSize - startSize) * t;
}

Color ParticleEmitter::ColorAt(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return {startColor.r + (endColor.r - startColor.r) * t,
            startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t,
            startColor.a + (endColor.a - startColor.a) * t};
}

void ParticleEmitter::ReadFields(const nlohmann::json& fields) {
    burst = fields.value("burst", burst);
    rate = fields.value("rate", rate);
    lifetime = fields.value("lifetime", lifetime);
    speed = fields.value("speed", speed);
    spread = fields.value("spread", spread);
    gravity = fields.value("gravity", gravity);
    startSize = fields.value("startSize", startSize);
    endSize = fields.value("endSize", endSize);
    startColor = ReadColor(fields, "startColor", startColor);
    endColor = ReadColor(fields, "endColor", endColor);
    maxParticles = std::max(0, fields.value("maxParticles", maxParticles));
    emitting = fields.value("emitting", emitting);
}

void ParticleEmitter::Start() {
    if (emitting) Emit(burst);
}

void ParticleEmitter::Update() {
    const float dt = Time::deltaTime();
    for (Particle& p : m_particles) {
        p.age += dt;
        // Velocity changes before position, so this frame's gravity already affects the move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing expired particles first makes room for the emission below.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting && rate > 0.f) {
        // Carries the fraction between frames: at rate 20 and dt 0.016 it gains 0.32 per frame, so
        // the fourth frame reaches 1.28, emits one and keeps 0.28.
        m_pending += rate * dt;
        const int n = static_cast<int>(m_pending);
        m_pending -= static_cast<float>(n);
        Emit(n);
    }
}

}  // namespace platform
