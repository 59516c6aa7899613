#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <span>

#include "platform/scene/Color.h"
#include "platform/tween/Ease.h"

namespace platform {

class Transform;
class SceneObject;
class CanvasGroup;
class Graphic;

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
enum class PathType { Linear = 0, CatmullRom = 1 };
// Fast: each angle takes the shortest way; Beyond360: the Euler numbers are interpolated as
// given (a full turn of 360 spins once); Add: the angles are added to the current ones.
enum class RotateMode { Fast = 0, Beyond360 = 1, Add = 2 };

// A handle to a live tween; stale handles (the tween finished or was killed) do nothing.
// Setters return the handle so calls chain: Tweens::LocalMove(t, p, 0.3f).SetEase(...).
class TweenHandle {
public:
    TweenHandle() = default;
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // count -1 loops for ever.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Unscaled time: runs while the time scale is 0.
    TweenHandle& SetUpdate(bool unscaled);
    // Start values are the current ones plus the given ones' meaning as an offset.
    TweenHandle& SetRelative(bool relative = true);
    TweenHandle& OnPlay(std::function<void()> f);
    TweenHandle& OnComplete(std::function<void()> f);
    TweenHandle& OnUpdate(std::function<void()> f);
    // Path tweens: turn the target to face along the path.
    TweenHandle& SetLookAhead(bool on = true);

    // Stops it; with complete, jumps to the end and runs on-complete first.
    void Kill(bool complete = false);
    float duration() const;
    float elapsed() const;
    bool isPlaying() const;  // past its delay

    uint32_t id() const { return m_id; }
    static TweenHandle FromId(uint32_t id);
    bool operator==(const TweenHandle&) const = default;

private:
    friend class Tweens;
    friend class TweenSequence;
    explicit TweenHandle(uint32_t id) : m_id(id) {}
    uint32_t m_id = 0;  // slot index + 1 in the low 16 bits, generation above
};

// A timeline of tweens: appended ones run one after another, joined ones beside the last
// appended, inserted ones at a given time. The sequence owns its members: they run only as
// its time passes, and killing it kills them.
class TweenSequence {
public:
    TweenSequence() = default;
    explicit TweenSequence(TweenHandle h) : m_handle(h) {}
    TweenSequence& Append(TweenHandle t);
    TweenSequence& Join(TweenHandle t);
    TweenSequence& Insert(float at, TweenHandle t);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> f);
    TweenHandle handle() const { return m_handle; }

private:
    TweenHandle m_handle;
};

// The tween manager: one step of every live tween per frame (the frame driver calls Update
// after the components' update). Default ease out-quad; scaled time unless SetUpdate(true).
class Tweens {
public:
    static TweenHandle Move(Transform* t, glm::vec3 to, float duration);
    static TweenHandle LocalMove(Transform* t, glm::vec3 to, float duration);
    static TweenHandle Rotate(Transform* t, glm::vec3 eulerTo, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* t, glm::vec3 eulerTo, float duration,
                                   RotateMode mode = RotateMode::Fast);
    static TweenHandle Scale(Transform* t, glm::vec3 to, float duration);
    static TweenHandle Scale(Transform* t, float to, float duration) {
        return Scale(t, glm::vec3(to), duration);
    }
    static TweenHandle Fade(CanvasGroup* g, float to, float duration);
    static TweenHandle Fade(Graphic* g, float to, float duration);
    static TweenHandle ColorTo(Graphic* g, Color to, float duration);
    // Follows the points from the current position (world or local), as straight segments or
    // a Catmull-Rom curve sampled `resolution` times per segment, at constant speed.
    static TweenHandle Path(Transform* t, std::span<const glm::vec3> points, float duration,
                            PathType type = PathType::Linear, int resolution = 10,
                            bool local = false);
    // Shakes around the current value and returns to it; strength per axis, vibrato = moves
    // per second, randomness in degrees (0..180) of the direction change.
    static TweenHandle ShakePosition(Transform* t, float duration, glm::vec3 strength,
                                     int vibrato = 10, float randomness = 90.f);
    static TweenHandle ShakeRotation(Transform* t, float duration, glm::vec3 strength,
                                     int vibrato = 10, float randomness = 90.f);
    static TweenHandle ShakeScale(Transform* t, float duration, glm::vec3 strength,
                                  int vibrato = 10, float randomness = 90.f);
    // A float from `from` to `to` handed to the setter each step.
    static TweenHandle To(std::function<void(float)> setter, float from, float to, float duration);
    // Nothing but time: on-complete after the delay (a timer).
    static TweenHandle Delay(float seconds);
    static TweenSequence NewSequence();

    // Kills every tween on the object's transform or its components.
    static int Kill(const SceneObject* target, bool complete = false);
    static void KillAll();
    static void Update();
    // Steps with explicit deltas (tests, benches).
    static void Step(float scaledDelta, float unscaledDelta);
    static int activeCount();
};

}  // namespace platform
