/*
 * Runs timed changes of transforms, graphics and plain values from a pool of reusable slots.
 * Handles carry an id made of slot number and generation, and each use looks it up again, so a
 * handle to a finished tween finds nothing. Step advances the tweens that belong to no sequence
 * and passes them to Apply, which waits out the delay, captures start values once, writes the
 * current value and finishes the tween; a sequence sets its members' clocks and applies them in
 * turn. User callbacks may kill or create tweens, so slots are looked up again after them.
 * Settings that affect length must be made before a tween joins a sequence, since its start times
 * are fixed then.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {
// Selects which target pointer and value fields of a slot count. A new kind needs a case in both
// CaptureStart and ApplyValue.
enum class Kind : uint8_t {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    FadeGroup,
    FadeGraphic,
    ColorGraphic,
    Path,
    ShakePos,
    ShakeRot,
    ShakeScale,
    Float,
    Delay,
    TweenSequence
};

// One entry on a sequence's timeline, with its start in seconds after the sequence's own delay. It
// holds an id, not a pointer, so a member that finished or was killed simply fails the lookup.
struct Member {
    uint32_t id;
    float at;
};

// All the data of one tween, whatever its kind. Slots are reused, so everything except the
// generation and the buffers' capacity is reset in NewSlot.
struct Slot {
    uint16_t gen = 0;
    uint16_t index = 0;
    bool live = false;
    Kind kind = Kind::Delay;
    // Only used to find tweens by their object in Kill; it stays null for value tweens, delays and
    // sequences.
    SceneObject* owner = nullptr;
    Transform* tr = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    // What the caller asked for is kept in given; from and to are worked out from it when the
    // tween starts, except for float tweens, which set both at creation.
    glm::vec4 from{0.f}, to{0.f}, given{0.f};
    // The duration covers one loop. The elapsed time includes the delay.
    float duration = 0.f, delay = 0.f, elapsed = 0.f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    RotateMode rotateMode = RotateMode::Fast;
    bool unscaled = false, relative = false, started = false, lookAhead = false;
    bool local = false;
    // Nonzero makes Step pass this slot over, since the sequence sets its clock.
    uint32_t parent = 0;  // owning sequence
    // The step count at creation, which keeps a tween made by a callback from also being advanced
    // in that same step.
    uint64_t born = 0;
    PathType pathType = PathType::Linear;
    int resolution = 10;
    // The sampled points serve both paths and shakes; pathLen holds the distance travelled up to
    // each point and is filled for paths only.
    std::vector<glm::vec3> pathIn, pathPts;
    std::vector<float> pathLen;
    glm::vec3 strength{0.f};
    int vibrato = 10;
    float randomness = 90.f;
    std::function<void()> onPlay, onComplete, onUpdate;
    std::function<void(float)> setter;
    std::vector<Member> members;
    // The cursor is where the next appended member starts; the last start is where a joined one
    // goes.
    float seqCursor = 0.f, seqLastStart = 0.f;
};

struct State {
    // A deque, because adding a slot at the end leaves references to the others valid. A vector
    // could move them while Apply or Step still holds one.
    std::deque<Slot> slots;
    // A min-heap: a new tween takes the lowest free slot, so the update order (by slot) follows
    // the live tweens alone, not the order earlier ones were freed in (a previous game's).
    std::vector<uint16_t> freeList;
    uint64_t step = 0;
    int live = 0;
};
State& S() {
    static State s;
    return s;
}

// Kills without completing, so nothing is written to the object's components and no on-complete
// callback runs.
void OnObjectDestroyed(SceneObject* o) {
    Tweens::Kill(o, false);
}

// Turns an id into its slot, or null when the slot is free or has since been given to another
// tween. The result holds only until the next user callback.
Slot* Get(uint32_t id) {
    if (id == 0) return nullptr;
    // Low bits of zero wrap round to a huge index, which the size check below rejects.
    const uint32_t index = (id & 0xFFFFu) - 1;
    const auto gen = static_cast<uint16_t>(id >> 16);
    State& s = S();
    if (index >= s.slots.size()) return nullptr;
    Slot& slot = s.slots[index];
    return slot.live && slot.gen == gen ? &slot : nullptr;
}

// Adding one keeps the id nonzero for every slot, so 0 can mean no tween.
uint32_t IdOf(const Slot& slot, uint32_t index) {
    return (static_cast<uint32_t>(slot.gen) << 16) | (index + 1);
}

// Takes the lowest free slot or adds one, and resets it under a new generation so that ids of its
// earlier user no longer match.
std::pair<Slot*, uint32_t> NewSlot(Kind kind, float duration) {
    State& s = S();
    // Set before any slot holds an object pointer, so no tween exists without the hook; repeating
    // it on later calls stores the same function.
    Scene::SetDestroyHook(&OnObjectDestroyed);
    uint32_t index;
    if (!s.freeList.empty()) {
        std::pop_heap(s.freeList.begin(), s.freeList.end(), std::greater<>());
        index = s.freeList.back();
        s.freeList.pop_back();
    } else {
        // The slot number plus one has to fit in 16 bits, so the pool stops at 65535 slots and
        // callers return an empty handle.
        if (s.slots.size() >= 0xFFFF) return {nullptr, 0};
        s.slots.emplace_back();
        index = static_cast<uint32_t>(s.slots.size() - 1);
    }
    Slot& slot = s.slots[index];
    const uint16_t gen = static_cast<uint16_t>(slot.gen + 1 == 0 ? 1 : slot.gen + 1);
    // Reset, keeping the buffers' capacity.
    slot.pathIn.clear();
    slot.pathPts.clear();
    slot.pathLen.clear();
    slot.members.clear();
    // The buffers are moved out and back because assigning a fresh Slot would drop their storage.
    std::vector<glm::vec3> a = std::move(slot.pathIn), b = std::move(slot.pathPts);
    std::vector<float> c = std::move(slot.pathLen);
    std::vector<Member> m = std::move(slot.members);
    slot = Slot{};
    slot.pathIn = std::move(a);
    slot.pathPts = std::move(b);
    slot.pathLen = std::move(c);
    slot.members = std::move(m);
    slot.gen = gen;
    slot.index = static_cast<uint16_t>(index);
    slot.live = true;
    slot.kind = kind;
    slot.duration = std::max(0.f, duration);
    slot.born = s.step;
    ++s.live;
    return {&slot, IdOf(slot, index)};
}

// Returns the slot to the pool without running callbacks. Clearing them here releases whatever
// they captured now, not at the slot's next use.
void Free(Slot& slot) {
    if (!slot.live) return;
    State& s = S();
    slot.live = false;
    slot.onPlay = nullptr;
    slot.onComplete = nullptr;
    slot.onUpdate = nullptr;
    slot.setter = nullptr;
    --s.live;
    s.freeList.push_back(slot.index);
    std::push_heap(s.freeList.begin(), s.freeList.end(), std::greater<>());
}

// Delay plus all loops, so a delay of 0.5 with 3 loops of 2 seconds gives 6.5. Endless loops give
// infinity, which also keeps a sequence holding such a tween from ending.
float TotalLength(const Slot& s) {
    if (s.loops < 0) return std::numeric_limits<float>::infinity();
    return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

// Picks the equivalent of each target angle that lies within half a turn of the start. From 350 to
// 10 the difference is -340, which becomes 20, so the result is 370 and the plain interpolation
// goes forward through 360.
glm::vec3 ShortestTo(glm::vec3 from, glm::vec3 to) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) {
        float d = std::fmod(to[i] - from[i], 360.f);
        if (d > 180.f) d -= 360.f;
        if (d < -180.f) d += 360.f;
        r[i] = from[i] + d;
    }
    return r;
}

// Passes through p1 at t = 0 and p2 at t = 1; the outer points only shape the tangents.
glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

// Samples the route from the start through the given points and records the running distance,
// which PathAt needs for even speed. Two given points at resolution 10 produce 21 samples. With no
// points only the start remains, and the target stays there.
void BuildPath(Slot& s, glm::vec3 start) {
    s.pathPts.clear();
    s.pathLen.clear();
    const size_t n = s.pathIn.size() + 1;
    auto P = [&](long i) {
        // Index 0 is the start. Clamping repeats the first and last points, giving the curve's end
        // segments the neighbours they lack.
        i = std::clamp<long>(i, 0, static_cast<long>(n) - 1);
        return i == 0 ? start : s.pathIn[static_cast<size_t>(i - 1)];
    };
    s.pathPts.push_back(start);
    for (size_t i = 0; i + 1 < n; ++i) {
        const long k = static_cast<long>(i);
        if (s.pathType == PathType::CatmullRom) {
            const int res = std::max(1, s.resolution);
            for (int r = 1; r <= res; ++r)
                s.pathPts.push_back(CatmullRom(P(k - 1), P(k), P(k + 1), P(k + 2),
                                               static_cast<float>(r) / static_cast<float>(res)));
        } else {
            s.pathPts.push_back(P(k + 1));
        }
    }
    float len = 0.f;
    s.pathLen.push_back(0.f);
    for (size_t i = 1; i < s.pathPts.size(); ++i) {
        len += glm::length(s.pathPts[i] - s.pathPts[i - 1]);
        s.pathLen.push_back(len);
    }
}

// Finds the point at a share of the total distance. With running lengths 0, 3 and 7, e = 0.5 means
// distance 3.5, which is 0.125 into the second segment. Clamping holds overshooting eases at the
// ends of the path.
glm::vec3 PathAt(const Slot& s, float e, glm::vec3* dir) {
    if (s.pathPts.size() < 2) return s.pathPts.empty() ? glm::vec3(0.f) : s.pathPts[0];
    const float total = s.pathLen.back();
    const float d = std::clamp(e, 0.f, 1.f) * total;
    size_t i = 1;
    while (i + 1 < s.pathLen.size() && s.pathLen[i] < d) ++i;
    const float seg = s.pathLen[i] - s.pathLen[i - 1];
    // Repeated points make a segment of zero length; taking its end avoids dividing by zero.
    const float f = seg > 0.f ? (d - s.pathLen[i - 1]) / seg : 1.f;
    if (dir) *dir = s.pathPts[i] - s.pathPts[i - 1];
    return glm::mix(s.pathPts[i - 1], s.pathPts[i], f);
}

// With vibrato 10 and 0.5 seconds there are 5 offsets, faded by 1, 0.8, 0.6, 0.4 and 0.2, then the
// rest point. At least two are made, however short the shake.
void BuildShake(Slot& s) {
    // Offsets the shake passes through, fading out, back to rest at the end.
    const int n =
        std::max(2, static_cast<int>(std::round(static_cast<float>(s.vibrato) * s.duration)));
    s.pathPts.clear();
    float angle = Random::LookRange(0.f, 360.f);
    for (int i = 0; i < n; ++i) {
        const float fade = 1.f - static_cast<float>(i) / static_cast<float>(n);
        // Half a turn plus a random deviation throws each offset to roughly the opposite side of
        // the one before.
        angle += 180.f + Random::LookRange(-s.randomness, s.randomness);
        const float r = glm::radians(angle);
        const float r2 = glm::radians(angle * 0.5f + 45.f);
        s.pathPts.push_back(glm::vec3(std::cos(r), std::sin(r), std::sin(r2)) * s.strength * fade);
    }
    s.pathPts.push_back(glm::vec3(0.f));
}

glm::vec3 ShakeAt(const Slot& s, float p) {
    if (s.pathPts.size() < 2) return glm::vec3(0.f);
    const float x = std::clamp(p, 0.f, 1.f) * static_cast<float>(s.pathPts.size() - 1);
    // The cap keeps i + 1 inside the list at p = 1: with 6 points x is 5, i becomes 4, and the
    // blend lands fully on the last point.
    const auto i = std::min(static_cast<size_t>(x), s.pathPts.size() - 2);
    return glm::mix(s.pathPts[i], s.pathPts[i + 1], x - static_cast<float>(i));
}

// Runs once, when the delay has passed, so the tween departs from the target's value at that
// moment and not at creation. That lets an appended tween carry on from where the previous one
// left the target. Later loops reuse the same values.
void CaptureStart(Slot& s) {
    auto v3 = [](glm::vec3 v) { return glm::vec4(v, 0.f); };
    switch (s.kind) {
        case Kind::Move:
            s.from = v3(s.tr->position());
            s.to = s.relative ? s.from + s.given : s.given;
            break;
        case Kind::LocalMove:
            s.from = v3(s.tr->localPosition());
            s.to = s.relative ? s.from + s.given : s.given;
            break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            const glm::vec3 cur =
                s.kind == Kind::Rotate ? s.tr->eulerAngles() : s.tr->localEulerAngles();
            s.from = v3(cur);
            const glm::vec3 g(s.given);
            if (s.rotateMode == RotateMode::Add || s.relative)
                s.to = v3(cur + g);
            else if (s.rotateMode == RotateMode::Fast)
                s.to = v3(ShortestTo(cur, g));
            else
                s.to = v3(g);
            break;
        }
        case Kind::Scale:
            s.from = v3(s.tr->localScale());
            s.to = s.relative ? s.from + s.given : s.given;
            break;
        case Kind::FadeGroup:
            // The alpha fills all four components, but only x is read back.
            s.from = glm::vec4(s.group->alpha);
            s.to = s.relative ? s.from + s.given : s.given;
            break;
        case Kind::FadeGraphic:
            s.from = glm::vec4(s.graphic->color.a);
            s.to = s.relative ? s.from + s.given : s.given;
            break;
        case Kind::ColorGraphic: {
            const Color& c = s.graphic->color;
            s.from = {c.r, c.g, c.b, c.a};
            s.to = s.given;
            break;
        }
        case Kind::Path:
            BuildPath(s, s.local ? s.tr->localPosition() : s.tr->position());
            break;
        case Kind::ShakePos:
            s.from = v3(s.tr->localPosition());
            BuildShake(s);
            break;
        case Kind::ShakeRot:
            s.from = v3(s.tr->localEulerAngles());
            BuildShake(s);
            break;
        case Kind::ShakeScale:
            s.from = v3(s.tr->localScale());
            BuildShake(s);
            break;
        case Kind::Float:
        case Kind::Delay:
        case Kind::TweenSequence:
            break;
    }
}

// Writes the value for eased progress e to the target. The ease may go outside 0 to 1, which
// extrapolates past from and to. Shakes use the raw progress p instead, so an ease does not affect
// them.
void ApplyValue(Slot& s, float e, int loopIndex, float p) {
    // Incremental loops shift by the whole change per finished loop: going from 0 to 2, the second
    // loop at e = 0.5 gives 1 + 2 = 3.
    const glm::vec4 inc = s.loopType == LoopType::Incremental
                              ? (s.to - s.from) * static_cast<float>(loopIndex)
                              : glm::vec4(0.f);
    const glm::vec4 v = s.from + (s.to - s.from) * e + inc;
    switch (s.kind) {
        case Kind::Move:
            s.tr->SetPosition(glm::vec3(v));
            break;
        case Kind::LocalMove:
            s.tr->SetLocalPosition(glm::vec3(v));
            break;
        case Kind::Rotate:
            s.tr->SetEulerAngles(glm::vec3(v));
            break;
        case Kind::LocalRotate:
            s.tr->SetLocalEulerAngles(glm::vec3(v));
            break;
        case Kind::Scale:
            s.tr->SetLocalScale(glm::vec3(v));
            break;
        case Kind::FadeGroup:
            s.group->alpha = v.x;
            break;
        case Kind::FadeGraphic:
            s.graphic->color.a = v.x;
            break;
        case Kind::ColorGraphic:
            s.graphic->color = {v.x, v.y, v.z, v.w};
            break;
        case Kind::Path: {
            glm::vec3 dir(0.f);
            const glm::vec3 pos = PathAt(s, e, s.lookAhead ? &dir : nullptr);
            if (s.local)
                s.tr->SetLocalPosition(pos);
            else
                s.tr->SetPosition(pos);
            // A segment without length has no direction, so the last rotation is kept. Otherwise
            // only the heading about the y axis follows the path, with pitch and roll set to zero.
            if (s.lookAhead && glm::length(dir) > 1e-6f) {
                const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
                s.tr->SetEulerAngles({0.f, yaw, 0.f});
            }
            break;
        }
        case Kind::ShakePos:
            s.tr->SetLocalPosition(glm::vec3(s.from) + ShakeAt(s, p));
            break;
        case Kind::ShakeRot:
            s.tr->SetLocalEulerAngles(glm::vec3(s.from) + ShakeAt(s, p));
            break;
        case Kind::ShakeScale:
            s.tr->SetLocalScale(glm::vec3(s.from) + ShakeAt(s, p));
            break;
        case Kind::Float:
            if (s.setter) s.setter(v.x);
            break;
        case Kind::Delay:
        case Kind::TweenSequence:
            break;
    }
}

// The end of the latest live member or the cursor, whichever is later. The cursor covers trailing
// intervals and members already gone, while inserted tweens may reach beyond it.
float SequenceLength(const Slot& s) {
    float len = 0.f;
    for (const Member& m : s.members)
        if (const Slot* c = Get(m.id)) len = std::max(len, m.at + TotalLength(*c));
    return std::max(len, s.seqCursor);
}

// Brings a tween to its elapsed time; returns true when it completed (the slot is freed).
bool Apply(uint32_t id);

// Frees the slot before the callback runs, so the handle is already inactive there and the
// callback may start a tween in this very slot. The function is moved out first because Free
// clears it.
bool Finish(uint32_t id) {
    Slot* s = Get(id);
    if (!s) return true;
    auto done = std::move(s->onComplete);
    s->onComplete = nullptr;
    Free(*s);
    if (done) done();
    return true;
}

bool Apply(uint32_t id) {
    Slot* s = Get(id);
    if (!s) return true;
    if (s->elapsed < s->delay) return false;
    if (!s->started) {
        s->started = true;
        // Start values are captured before on-play, so changes that callback makes to the target
        // do not move the starting point.
        if (s->kind != Kind::TweenSequence) CaptureStart(*s);
        if (s->onPlay) {
            // Called through a copy, as the callback may kill this tween and clear the stored
            // function while it runs.
            auto play = s->onPlay;
            play();
            s = Get(id);
            if (!s) return true;
        }
    }
    if (s->kind == Kind::TweenSequence) {
        const float t = s->elapsed - s->delay;
        // Members in order; each sees the sequence's time less its start.
        for (size_t i = 0; i < s->members.size(); ++i) {
            // Copied because a callback may add members and move the list's storage.
            const Member m = s->members[i];
            Slot* c = Get(m.id);
            // Skips but does not stop, since Insert can put an early start after a later one in
            // the list.
            if (!c || t < m.at) continue;
            // The member's clock is set, not advanced, so a long step carries over correctly: at t
            // = 1.5 a one-second member at 0 finishes and one at 1 gets 0.5.
            c->elapsed = t - m.at;
            Apply(m.id);
            s = Get(id);
            if (!s) return true;
        }
        if (s->onUpdate) s->onUpdate();
        s = Get(id);
        if (!s) return true;
        // Reaching the end is not enough: the sequence waits until every member is gone, so its
        // on-complete comes after theirs.
        if (t >= SequenceLength(*s)) {
            for (const Member& m : s->members)
                if (Get(m.id)) return false;
            return Finish(id);
        }
        return false;
    }
    const float t = s->elapsed - s->delay;
    // Negative loops never finish. A zero duration with finite loops is done as soon as the delay
    // is over.
    const bool done = s->loops >= 0 && t >= s->duration * static_cast<float>(std::max(1, s->loops));
    int k = 0;
    float local = t;
    if (done) {
        // The last step lands exactly on the end of the final loop, however far the time ran past
        // it.
        k = std::max(1, s->loops) - 1;
        local = s->duration;
    } else if (s->duration > 0.f) {
        // With a duration of 2 and t = 5, two loops are behind, local is 1 and p is 0.5.
        k = static_cast<int>(std::floor(t / s->duration));
        local = t - static_cast<float>(k) * s->duration;
    }
    float p = s->duration > 0.f ? local / s->duration : 1.f;
    // Odd loops run backwards, so an even number of yoyo loops ends on the start value.
    if (s->loopType == LoopType::Yoyo && (k % 2) == 1) p = 1.f - p;
    ApplyValue(*s, EaseValue(s->ease, p), s->loopType == LoopType::Incremental ? k : 0, p);
    if (s->onUpdate) {
        auto up = s->onUpdate;
        up();
        s = Get(id);
        if (!s) return true;
    }
    if (done) return Finish(id);
    return false;
}
}  // namespace

// ---- handle ----

bool TweenHandle::IsActive() const {
    return Get(m_id) != nullptr;
}
// Like the other setters, does nothing when the tween is gone.
TweenHandle& TweenHandle::SetEase(Ease e) {
    if (Slot* s = Get(m_id)) s->ease = e;
    return *this;
}
// Negative delays count as zero. On a sequence member, set this before adding it, because later
// members are placed by its length at that time.
TweenHandle& TweenHandle::SetDelay(float d) {
    if (Slot* s = Get(m_id)) s->delay = std::max(0.f, d);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (Slot* s = Get(m_id)) {
        // Any negative count becomes endless, and 0 still plays once.
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (Slot* s = Get(m_id)) s->unscaled = unscaled;
    return *this;
}
TweenHandle& TweenHandle::SetRelative(bool r) {
    if (Slot* s = Get(m_id)) s->relative = r;
    return *this;
}
TweenHandle& TweenHandle::OnPlay(std::function<void()> f) {
    if (Slot* s = Get(m_id)) s->onPlay = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> f) {
    if (Slot* s = Get(m_id)) s->onComplete = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> f) {
    if (Slot* s = Get(m_id)) s->onUpdate = std::move(f);
    return *this;
}
TweenHandle& TweenHandle::SetLookAhead(bool on) {
    if (Slot* s = Get(m_id)) s->lookAhead = on;
    return *this;
}
float TweenHandle::duration() const {
    const Slot* s = Get(m_id);
    return s ? s->duration : 0.f;
}
float TweenHandle::elapsed() const {
    const Slot* s = Get(m_id);
    return s ? s->elapsed : 0.f;
}
// Turns true on the first step that applies the tween after its delay, not at creation.
bool TweenHandle::isPlaying() const {
    const Slot* s = Get(m_id);
    return s && s->started;
}

// Without complete, the slot is freed with the target left as it is and no callback run. Endless
// tweens take that route even with complete, having no end to jump to.
void TweenHandle::Kill(bool complete) {
    Slot* s = Get(m_id);
    if (!s) return;
    if (s->kind == Kind::TweenSequence) {
        // Members first (they hold no reference back).
        std::vector<Member> members;
        // The list is taken out first because a member's on-complete may kill this sequence; the
        // loop then still reaches the remaining members. Afterwards the buffer goes back empty, to
        // keep its capacity.
        members.swap(s->members);
        for (const Member& m : members) TweenHandle(m.id).Kill(complete);
        s = Get(m_id);
        if (!s) return;
        s->members.swap(members);
        s->members.clear();
    }
    if (complete && s->loops >= 0) {
        s->elapsed = TotalLength(*s);
        if (!s->started) s->elapsed = std::max(s->elapsed, s->delay);
        Apply(m_id);
        // Apply can leave the tween alive, for example a sequence whose cursor still lies ahead of
        // its time; this makes sure on-complete runs.
        if ((s = Get(m_id))) Finish(m_id);
        return;
    }
    Free(*s);
}

// ---- sequence ----

TweenSequence& TweenSequence::Append(TweenHandle t) {
    Slot* seq = Get(m_handle.m_id);
    Slot* c = Get(t.m_id);
    if (!seq || !c) return *this;
    c->parent = m_handle.m_id;
    seq->seqLastStart = seq->seqCursor;
    seq->members.push_back({t.m_id, seq->seqCursor});
    seq->seqCursor += TotalLength(*c);
    return *this;
}
TweenSequence& TweenSequence::Join(TweenHandle t) {
    Slot* seq = Get(m_handle.m_id);
    Slot* c = Get(t.m_id);
    if (!seq || !c) return *this;
    c->parent = m_handle.m_id;
    seq->members.push_back({t.m_id, seq->seqLastStart});
    // A joined tween moves the cursor only when it outlasts what is already there.
    seq->seqCursor = std::max(seq->seqCursor, seq->seqLastStart + TotalLength(*c));
    return *this;
}
// Leaves the cursor and the last start alone, so later Append and Join calls are placed as if it
// were absent.
TweenSequence& TweenSequence::Insert(float at, TweenHandle t) {
    Slot* seq = Get(m_handle.m_id);
    Slot* c = Get(t.m_id);
    if (!seq || !c) return *this;
    c->parent = m_handle.m_id;
    seq->members.push_back({t.m_id, std::max(0.f, at)});
    return *this;
}
TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (Slot* seq = Get(m_handle.m_id)) seq->seqCursor += std::max(0.f, seconds);
    return *this;
}
// Uses a zero-length delay as a member, so the callback runs when the sequence's time reaches the
// cursor. A following Join starts at that same point.
TweenSequence& TweenSequence::AppendCallback(std::function<void()> f) {
    TweenHandle d = Tweens::Delay(0.f);
    d.OnComplete(std::move(f));
    return Append(d);
}

// ---- manager ----

namespace {
// A null target or a full pool gives an empty handle, on which chained setters do nothing.
TweenHandle MakeTransform(Kind kind, Transform* t, glm::vec3 to, float duration) {
    if (!t) return {};
    auto [s, id] = NewSlot(kind, duration);
    if (!s) return {};
    s->tr = t;
    s->owner = t->gameObject();
    s->given = glm::vec4(to, 0.f);
    return TweenHandle::FromId(id);
}
}  // namespace

TweenHandle TweenHandle::FromId(uint32_t id) {
    return TweenHandle(id);
}

TweenHandle Tweens::Move(Transform* t, glm::vec3 to, float d) {
    return MakeTransform(Kind::Move, t, to, d);
}
TweenHandle Tweens::LocalMove(Transform* t, glm::vec3 to, float d) {
    return MakeTransform(Kind::LocalMove, t, to, d);
}
TweenHandle Tweens::Rotate(Transform* t, glm::vec3 to, float d, RotateMode mode) {
    TweenHandle h = MakeTransform(Kind::Rotate, t, to, d);
    if (Slot* s = Get(h.id())) s->rotateMode = mode;
    return h;
}
TweenHandle Tweens::LocalRotate(Transform* t, glm::vec3 to, float d, RotateMode mode) {
    TweenHandle h = MakeTransform(Kind::LocalRotate, t, to, d);
    if (Slot* s = Get(h.id())) s->rotateMode = mode;
    return h;
}
TweenHandle Tweens::Scale(Transform* t, glm::vec3 to, float d) {
    return MakeTransform(Kind::Scale, t, to, d);
}

TweenHandle Tweens::Fade(CanvasGroup* g, float to, float d) {
    if (!g) return {};
    auto [s, id] = NewSlot(Kind::FadeGroup, d);
    if (!s) return {};
    s->group = g;
    s->owner = g->gameObject();
    s->given = glm::vec4(to);
    return TweenHandle::FromId(id);
}
TweenHandle Tweens::Fade(Graphic* g, float to, float d) {
    if (!g) return {};
    auto [s, id] = NewSlot(Kind::FadeGraphic, d);
    if (!s) return {};
    s->graphic = g;
    s->owner = g->gameObject();
    s->given = glm::vec4(to);
    return TweenHandle::FromId(id);
}
TweenHandle Tweens::ColorTo(Graphic* g, Color to, float d) {
    if (!g) return {};
    auto [s, id] = NewSlot(Kind::ColorGraphic, d);
    if (!s) return {};
    s->graphic = g;
    s->owner = g->gameObject();
    s->given = {to.r, to.g, to.b, to.a};
    return TweenHandle::FromId(id);
}
TweenHandle Tweens::Path(Transform* t, std::span<const glm::vec3> points, float d, PathType type,
                         int resolution, bool local) {
    TweenHandle h = MakeTransform(Kind::Path, t, glm::vec3(0.f), d);
    if (Slot* s = Get(h.id())) {
        // Points are copied, as the caller's span need not outlive the call and sampling waits
        // until the tween starts.
        s->pathIn.assign(points.begin(), points.end());
        s->pathType = type;
        s->resolution = resolution;
        s->local = local;
    }
    return h;
}
namespace {
TweenHandle MakeShake(Kind k, Transform* t, float d, glm::vec3 strength, int vibrato,
                      float randomness) {
    TweenHandle h = MakeTransform(k, t, glm::vec3(0.f), d);
    if (Slot* s = Get(h.id())) {
        s->strength = strength;
        s->vibrato = std::max(1, vibrato);
        s->randomness = std::clamp(randomness, 0.f, 180.f);
        s->ease = Ease::Linear;
    }
    return h;
}
}  // namespace
TweenHandle Tweens::ShakePosition(Transform* t, float d, glm::vec3 st, int v, float r) {
    return MakeShake(Kind::ShakePos, t, d, st, v, r);
}
TweenHandle Tweens::ShakeRotation(Transform* t, float d, glm::vec3 st, int v, float r) {
    return MakeShake(Kind::ShakeRot, t, d, st, v, r);
}
TweenHandle Tweens::ShakeScale(Transform* t, float d, glm::vec3 st, int v, float r) {
    return MakeShake(Kind::ShakeScale, t, d, st, v, r);
}
// There is no target to read a start value from, so both ends are set now. Without an owner, only
// the handle, its sequence or KillAll can stop it early.
TweenHandle Tweens::To(std::function<void(float)> setter, float from, float to, float d) {
    auto [s, id] = NewSlot(Kind::Float, d);
    if (!s) return {};
    s->setter = std::move(setter);
    s->from = glm::vec4(from);
    s->to = glm::vec4(to);
    return TweenHandle::FromId(id);
}
TweenHandle Tweens::Delay(float seconds) {
    auto [s, id] = NewSlot(Kind::Delay, seconds);
    if (!s) return {};
    s->ease = Ease::Linear;
    return TweenHandle::FromId(id);
}
TweenSequence Tweens::NewSequence() {
    auto [s, id] = NewSlot(Kind::TweenSequence, 0.f);
    if (!s) return {};
    return TweenSequence(TweenHandle::FromId(id));
}

// Returns how many tweens matched. Sequences have no owner, so a sequence stays alive when its
// members are killed here.
int Tweens::Kill(const SceneObject* target, bool complete) {
    if (!target) return 0;
    State& st = S();
    int n = 0;
    // The size is read again each round because on-complete callbacks may add slots.
    for (uint32_t i = 0; i < st.slots.size(); ++i) {
        Slot& s = st.slots[i];
        if (!s.live || s.owner != target) continue;
        TweenHandle::FromId(IdOf(s, i)).Kill(complete);
        ++n;
    }
    return n;
}

// Runs no callbacks. Slots and their generations are kept, so handles from before stay stale when
// the slots are reused.
void Tweens::KillAll() {
    State& st = S();
    for (Slot& s : st.slots)
        if (s.live) Free(s);
    // Every slot is free: new tweens take them from the first on, as in a new process, so a
    // game started afresh steps its tweens (and draws their random numbers) in the same order.
    // (In ascending order the list is already a min-heap.)
    st.freeList.clear();
    for (size_t i = 0; i < st.slots.size(); ++i) st.freeList.push_back(static_cast<uint16_t>(i));
}

void Tweens::Update() {
    Step(Time::deltaTime(), Time::unscaledDeltaTime());
}

void Tweens::Step(float scaled, float unscaled) {
    State& st = S();
    ++st.step;
    // Fixed up front, so slots added by callbacks wait for the next step.
    const size_t n = st.slots.size();
    for (uint32_t i = 0; i < n; ++i) {
        Slot& s = st.slots[i];
        // The born check covers callbacks that reuse a free slot further along in this walk.
        if (!s.live || s.parent != 0 || s.born == st.step) continue;
        // A sequence's own setting decides which time its members follow, since their clocks come
        // from it.
        s.elapsed += s.unscaled ? unscaled : scaled;
        Apply(IdOf(s, i));
    }
}

// Counts sequences and their members separately, including those still waiting to start.
int Tweens::activeCount() {
    return S().live;
}

}  // namespace platform
