#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {

class Transform;
class Graphic;
class CanvasGroup;

enum class AnimProperty { Position = 0, Rotation = 1, Scale = 2, Color = 3, Alpha = 4 };

struct AnimKey {
    float time = 0.f;
    glm::vec4 value{0.f};
};

// One animated value of one object (slash path from the animator's object; "" = itself).
// Keys are interpolated linearly; position, rotation (Euler degrees) and scale are local.
struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;
    // Bound on Rebind.
    Transform* transform = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
};

struct AnimClip {
    std::string name;
    float length = 1.f;
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

// A change of state: from a state (or "Any") to another, when a trigger fires, when a bool
// parameter has a value, or (exitTime) when the current clip has played once.
struct AnimTransition {
    std::string from = "Any";
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    bool exitTime = false;
};

// Plays the keyframed clips of its template: one clip per state, chosen by bool parameters
// and triggers, at a speed. Steps with the scaled frame time.
class Animator : public Component {
public:
    float speed = 1.f;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Fires once: consumed by the first transition it allows.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Back to the default state at time 0, with the track targets looked up again.
    void Rebind();
    void Play(std::string_view state, float normalizedTime = 0.f);

    const std::string& currentState() const { return m_state; }
    // Time in the current clip over its length (grows past 1 for a clip that has finished).
    float normalizedTime() const;
    // The current clip is still running (looping, or not yet at its end).
    bool isPlaying() const;
    const std::vector<AnimClip>& clips() const { return m_clips; }

    void Awake() override;
    void Update() override;
    void ReadFields(const nlohmann::json& j);
    // Steps by dt seconds (before speed): transitions, then the clip.
    void Advance(float dt);

private:
    const AnimClip* Clip(std::string_view name) const;
    void Bind();
    void Sample();
    bool Fired(std::string_view trigger);

    std::vector<AnimClip> m_clips;
    std::vector<AnimTransition> m_transitions;
    std::vector<std::pair<std::string, bool>> m_bools;
    std::vector<std::string> m_triggers;
    std::string m_default;
    std::string m_state;
    float m_time = 0.f;
    bool m_bound = false;
};

}  // namespace platform
