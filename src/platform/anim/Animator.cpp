/*
 * Runs a small state machine over keyframed clips, where the state name is also the clip name.
 * Each Update calls Advance, which takes at most one transition, moves m_time on and has Sample
 * write the interpolated values to the targets. ReadFields supplies the clips, parameters and
 * transitions, and Bind resolves track paths to pointers before the first sample. Bools keep their
 * value until set again, while a trigger is dropped once a transition has used it.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/JsonFields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Animator::SetBool(std::string_view name, bool value) {
    for (auto& [n, v] : m_bools)
        if (n == name) {
            v = value;
            return;
        }
    m_bools.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [n, v] : m_bools)
        if (n == name) return v;
    return false;
}

void Animator::SetTrigger(std::string_view name) {
    // A trigger is held at most once, so setting it twice before it is used fires it once.
    if (std::find(m_triggers.begin(), m_triggers.end(), name) == m_triggers.end())
        m_triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(m_triggers, std::string(name));
}

bool Animator::Fired(std::string_view trigger) {
    auto it = std::find(m_triggers.begin(), m_triggers.end(), trigger);
    if (it == m_triggers.end()) return false;
    m_triggers.erase(it);
    return true;
}

// With duplicate names the first clip wins. The pointer lasts until m_clips changes.
const AnimClip* Animator::Clip(std::string_view name) const {
    for (const AnimClip& c : m_clips)
        if (c.name == name) return &c;
    return nullptr;
}

// A path that finds no object leaves null targets, which Sample skips. The pointers are kept until
// the next Bind, so a rebuilt hierarchy needs a Rebind.
void Animator::Bind() {
    for (AnimClip& c : m_clips)
        for (AnimTrack& t : c.tracks) {
            Transform* tr = t.path.empty() ? transform() : transform()->Find(t.path);
            t.transform = tr;
            t.graphic = tr ? tr->gameObject()->GetComponent<Graphic>() : nullptr;
            t.group = tr ? tr->gameObject()->GetComponent<CanvasGroup>() : nullptr;
        }
    m_bound = true;
}

void Animator::Rebind() {
    Bind();
    m_triggers.clear();
    // Without a default state the first clip is used. Bool parameters keep their values.
    m_state = m_default.empty() && !m_clips.empty() ? m_clips.front().name : m_default;
    m_time = 0.f;
    Sample();
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!m_bound) Bind();
    m_state = state;
    const AnimClip* c = Clip(m_state);
    // A normalizedTime of 0.5 on a 2 second clip starts at 1 second.
    m_time = c ? normalizedTime * c->length : 0.f;
    Sample();
}

float Animator::normalizedTime() const {
    const AnimClip* c = Clip(m_state);
    // A missing or zero-length clip counts as finished, which also avoids dividing by zero.
    return c && c->length > 0.f ? m_time / c->length : 1.f;
}

bool Animator::isPlaying() const {
    const AnimClip* c = Clip(m_state);
    return c && (c->loop || m_time < c->length);
}

void Animator::Awake() {
    Rebind();
}

void Animator::Update() {
    Advance(Time::deltaTime());
}

void Animator::Advance(float dt) {
    if (!m_bound) Bind();
    const AnimClip* cur = Clip(m_state);
    // Judged before the time moves, so a clip's end is shown before an exit: at length 1 and time
    // 0.98, a step of 0.03 samples the end, and the next Advance may leave.
    const bool ended = !cur || (!cur->loop && m_time >= cur->length);
    // Order matters: the first transition that applies is taken, and the loop stops there.
    for (const AnimTransition& t : m_transitions) {
        if (t.from != "Any" && t.from != m_state) continue;
        // Without this, an Any transition with no trigger would restart its own target on each
        // step while its condition holds.
        if (t.to == m_state && t.from == "Any" && t.trigger.empty()) continue;
        bool go = false;
        // A trigger takes precedence over the bool and the exit time. It is consumed only after
        // the from state has matched, so it waits for a state that can use it.
        if (!t.trigger.empty())
            go = Fired(t.trigger);
        else if (!t.boolName.empty())
            go = GetBool(t.boolName) == t.boolValue && (!t.exitTime || ended);
        else if (t.exitTime)
            go = ended;
        if (go) {
            m_state = t.to;
            m_time = 0.f;
            break;
        }
    }
    m_time += dt * speed;
    // Looping clips wrap and keep the remainder, so 2.3 becomes 0.3 at length 1. Others run past
    // their length, and Sample clamps them.
    if (const AnimClip* c = Clip(m_state); c && c->loop && c->length > 0.f)
        while (m_time >= c->length) m_time -= c->length;
    Sample();
}

void Animator::Sample() {
    const AnimClip* c = Clip(m_state);
    if (!c) return;
    const float t = std::min(m_time, c->length);
    for (const AnimTrack& tr : c->tracks) {
        if (tr.keys.empty() || !tr.transform) continue;
        glm::vec4 v = tr.keys.front().value;
        if (t >= tr.keys.back().time) {
            v = tr.keys.back().value;
        } else {
            for (size_t i = 1; i < tr.keys.size(); ++i) {
                if (t > tr.keys[i].time) continue;
                const AnimKey& a = tr.keys[i - 1];
                const AnimKey& b = tr.keys[i];
                const float span = b.time - a.time;
                // Value 0 at time 0 and 10 at time 2 give 2.5 at time 0.5. Two keys at the same
                // time take b's value instead of dividing by zero.
                v = span > 0.f ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
                break;
            }
        }
        switch (tr.property) {
            case AnimProperty::Position:
                tr.transform->SetLocalPosition(glm::vec3(v));
                break;
            case AnimProperty::Rotation:
                tr.transform->SetLocalEulerAngles(glm::vec3(v));
                break;
            case AnimProperty::Scale:
                tr.transform->SetLocalScale(glm::vec3(v));
                break;
            case AnimProperty::Color:
                if (tr.graphic) tr.graphic->color = {v.x, v.y, v.z, v.w};
                break;
            case AnimProperty::Alpha:
                // The graphic's own alpha is set only when the object has no CanvasGroup.
                if (tr.group)
                    tr.group->alpha = v.x;
                else if (tr.graphic)
                    tr.graphic->color.a = v.x;
                break;
        }
    }
}

// Clips and transitions are appended to those already held, and containers of the wrong shape
// throw runtime_error. New tracks have no targets until Bind runs.
void Animator::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    Get(j, "speed", speed);
    Get(j, "defaultState", m_default);
    if (auto it = j.find("parameters"); it != j.end()) {
        if (!it->is_object()) throw std::runtime_error("parameters must map names to true/false");
        for (const auto& [k, v] : it->items()) {
            if (!v.is_boolean())
                throw std::runtime_error("parameter " + k + " must be true or false");
            SetBool(k, v.get<bool>());
        }
    }
    if (auto it = j.find("clips"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("clips must be an array");
        for (const auto& cj : *it) {
            AnimClip c;
            Get(cj, "name", c.name);
            Get(cj, "length", c.length);
            Get(cj, "loop", c.loop);
            if (auto tt = cj.find("tracks"); tt != cj.end()) {
                if (!tt->is_array()) throw std::runtime_error("tracks must be an array");
                for (const auto& tj : *tt) {
                    AnimTrack tr;
                    Get(tj, "path", tr.path);
                    EnumField(tj, "property", tr.property,
                              {{"position", AnimProperty::Position},
                               {"rotation", AnimProperty::Rotation},
                               {"scale", AnimProperty::Scale},
                               {"color", AnimProperty::Color},
                               {"alpha", AnimProperty::Alpha}});
                    if (auto kk = tj.find("keys"); kk != tj.end()) {
                        if (!kk->is_array()) throw std::runtime_error("keys must be an array");
                        for (const auto& k : *kk) {
                            if (!k.is_array() || k.size() < 2 || k.size() > 5)
                                throw std::runtime_error(
                                    "a key is [time, value...] (2 to 5 numbers)");
                            AnimKey key;
                            key.time = k[0].get<float>();
                            for (size_t i = 1; i < k.size(); ++i)
                                key.value[static_cast<int>(i - 1)] = k[i].get<float>();
                            // A single value fills all four components, so [0, 2] scales evenly on
                            // each axis. With two or three values the rest stay 0, so a color key
                            // needs its alpha.
                            if (k.size() == 2) key.value = glm::vec4(key.value.x);
                            tr.keys.push_back(key);
                        }
                    }
                    c.tracks.push_back(std::move(tr));
                }
            }
            m_clips.push_back(std::move(c));
        }
    }
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array()) throw std::runtime_error("transitions must be an array");
        for (const auto& tj : *it) {
            // With no trigger, bool or exitTime the transition is stored, but Advance does not
            // take it.
            AnimTransition t;
            Get(tj, "from", t.from);
            Get(tj, "to", t.to);
            Get(tj, "trigger", t.trigger);
            Get(tj, "bool", t.boolName);
            Get(tj, "value", t.boolValue);
            Get(tj, "exitTime", t.exitTime);
            m_transitions.push_back(std::move(t));
        }
    }
}

}  // namespace platform
