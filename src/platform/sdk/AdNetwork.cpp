/*
 * Simulates an ad service with a time-ordered event queue. Requests from ad units change state and
 * call Post, which stamps an event with a due time and a sequence number and makes sure a pump
 * component exists. On a frame update the pump calls Pump, which takes out the due events and
 * hands them to Deliver, where unit flags change and listeners run. Units are held as plain
 * pointers, so they register on construction and unregister on destruction. Loads succeed only
 * after Initialize has completed through the same queue.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/AdNetworkPump.h"

namespace platform {
namespace {
constexpr uint64_t kFillSeed = 0x5eedad5ULL;
constexpr double kEpsilon = 1e-9;

// Replaces NaN, infinity and negative numbers, which would give due times that break the ordering
// or lie in the past.
double Sanitize(double v, double fallback) {
    return std::isfinite(v) && v >= 0.0 ? v : fallback;
}
}  // namespace

AdNetwork& AdNetwork::Get() {
    static AdNetwork network;
    return network;
}

AdNetwork::AdNetwork() : m_rng(kFillSeed) {}

double AdNetwork::Now() {
    return Time::unscaledTime();
}

void AdNetwork::Reset() {
    m_settings = {};
    m_initialized = false;
    m_initializing = false;
    m_initCallbacks.clear();
    m_pending.clear();
    m_due.clear();
    m_showing = nullptr;
    m_pump = nullptr;  // the scene owns the pump object; a stale one stays idle
    // Reseeding repeats the same sequence of fill results after each reset. Units stay registered,
    // with their flags cleared, because they remove themselves when destroyed.
    m_rng.seed(kFillSeed);
    for (AdUnit* u : m_units) {
        u->m_loaded = false;
        u->m_loading = false;
        u->m_visible = false;
    }
}

void AdNetwork::Initialize(const AdNetworkSettings& settings, std::function<void()> onComplete) {
    // Stored before the state checks, so a call made during initialisation simply joins the list
    // that the one pending InitComplete event will run.
    if (onComplete) m_initCallbacks.push_back(std::move(onComplete));
    if (m_initialized) {
        // Already up: the call-back still arrives through the frame loop.
        Post(nullptr, 0.0, Kind::InitComplete);
        return;
    }
    if (m_initializing) return;
    AdNetworkSettings s;
    s.fillRate = std::isfinite(settings.fillRate) ? std::clamp(settings.fillRate, 0.0, 1.0) : 1.0;
    s.initLatency = Sanitize(settings.initLatency, s.initLatency);
    s.loadLatency = Sanitize(settings.loadLatency, s.loadLatency);
    s.adLength = Sanitize(settings.adLength, s.adLength);
    m_settings = s;
    m_initializing = true;
    Post(nullptr, m_settings.initLatency, Kind::InitComplete);
}

void AdNetwork::SetFillRate(double rate) {
    m_settings.fillRate = std::isfinite(rate) ? std::clamp(rate, 0.0, 1.0) : m_settings.fillRate;
}

void AdNetwork::Register(AdUnit* unit) {
    m_units.push_back(unit);
}

void AdNetwork::Unregister(AdUnit* unit) {
    std::erase(m_units, unit);
    std::erase_if(m_pending, [unit](const Pending& p) { return p.unit == unit; });
    if (m_showing == unit) m_showing = nullptr;
}

bool AdNetwork::IsRegistered(const AdUnit* unit) const {
    return std::find(m_units.begin(), m_units.end(), unit) != m_units.end();
}

void AdNetwork::EnsurePump() {
    // Each Post retries this, so a pump is created by the first Post made while a scene is active.
    if (m_pump) return;
    Scene* scene = Scene::Active();
    if (!scene) return;  // events wait until a scene runs
    SceneObject* obj = scene->CreateObject(std::string(kPumpObjectName));
    obj->SetDontDestroyOnLoad(true);
    m_pump = obj->AddComponent<AdNetworkPump>();
}

void AdNetwork::ForgetPump(AdNetworkPump* pump) {
    if (m_pump == pump) m_pump = nullptr;
}

void AdNetwork::Post(AdUnit* unit, double delay, Kind kind, std::string error) {
    EnsurePump();
    m_pending.push_back({Now() + delay, m_nextSeq++, unit, kind, std::move(error)});
}

void AdNetwork::Cancel(AdUnit* unit, Kind kind) {
    std::erase_if(m_pending, [&](const Pending& p) { return p.unit == unit && p.kind == kind; });
}

void AdNetwork::RequestLoad(AdUnit* unit) {
    if (unit->m_unitId.empty()) {
        Post(unit, 0.0, Kind::FailedToLoad, "Invalid ad unit id.");
    } else if (!m_initialized) {
        Post(unit, 0.0, Kind::FailedToLoad, "The ad network is not initialised.");
    } else {
        // The draw lies in [0, 1), so a rate of 0 never fills and 1 always does; at 0.3 a draw of
        // 0.25 fills. The outcome is fixed at request time and only its delivery waits for the
        // latency.
        const bool fill =
            std::uniform_real_distribution<double>(0.0, 1.0)(m_rng) < m_settings.fillRate;
        if (fill)
            Post(unit, m_settings.loadLatency, Kind::Loaded);
        else
            Post(unit, m_settings.loadLatency, Kind::FailedToLoad, "No fill.");
    }
}

void AdNetwork::RequestShow(AdUnit* unit) {
    if (!unit->m_loaded) {
        Post(unit, 0.0, Kind::FailedToShow, "The ad is not ready.");
        return;
    }
    if (m_showing) {
        Post(unit, 0.0, Kind::FailedToShow, "Another ad is already showing.");
        return;
    }
    // Both fields change at once, before Opening is delivered, so a second show request in the
    // same frame is refused. With adLength 5, a show at time 10 queues Opening for 10 and End for
    // 15.
    unit->m_loaded = false;  // showing consumes the ad
    m_showing = unit;
    Post(unit, 0.0, Kind::Opening);
    Post(unit, m_settings.adLength, Kind::End);
}

bool AdNetwork::FinishShowing() {
    AdUnit* unit = m_showing;
    if (!unit) return false;
    // End would close the ad a second time, so it is withdrawn. Reward is posted before Closed,
    // and at equal due times the lower sequence number is delivered first.
    Cancel(unit, Kind::End);
    m_showing = nullptr;
    if (unit->m_format == AdFormat::Rewarded) Post(unit, 0.0, Kind::Reward);
    Post(unit, 0.0, Kind::Closed);
    return true;
}

bool AdNetwork::CloseShowing() {
    AdUnit* unit = m_showing;
    if (!unit) return false;
    Cancel(unit, Kind::End);
    m_showing = nullptr;
    Post(unit, 0.0, Kind::Closed);
    return true;
}

bool AdNetwork::FailShowing(std::string_view message) {
    AdUnit* unit = m_showing;
    if (!unit) return false;
    Cancel(unit, Kind::End);
    // An Opening not yet delivered is withdrawn too, so listeners hear only the failure. The ad
    // remains consumed and must be loaded again.
    Cancel(unit, Kind::Opening);
    m_showing = nullptr;
    Post(unit, 0.0, Kind::FailedToShow, std::string(message));
    return true;
}

bool AdNetwork::ClickBanner() {
    for (AdUnit* u : m_units) {
        if (u->m_format != AdFormat::Banner || !u->m_visible || !u->m_loaded) continue;
        Post(u, 0.0, Kind::Opening);
        Post(u, m_settings.adLength, Kind::Closed);
        return true;
    }
    return false;
}

void AdNetwork::Pump() {
    if (m_pending.empty()) return;
    const double now = Now() + kEpsilon;
    const uint64_t firstNew = m_nextSeq;  // events raised while delivering wait for the next frame
    m_due.clear();
    for (const Pending& p : m_pending)
        if (p.due <= now && p.seq < firstNew) m_due.push_back(p);
    if (m_due.empty()) return;
    // Due events leave m_pending before any listener runs, so an event posted by a listener, even
    // with no delay, waits for the next Pump.
    std::erase_if(m_pending, [&](const Pending& p) { return p.due <= now && p.seq < firstNew; });
    std::sort(m_due.begin(), m_due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // Delivery may post, cancel or reset; work on a private copy.
    std::vector<Pending> due;
    due.swap(m_due);
    for (const Pending& p : due) {
        // A listener earlier in this batch may have destroyed the unit. IsRegistered compares
        // addresses only, so the pointer is not dereferenced before the check.
        if (p.unit && !IsRegistered(p.unit)) continue;
        if (p.kind != Kind::InitComplete && p.unit == nullptr) continue;
        Deliver(p);
    }
    due.clear();
    if (m_due.empty()) m_due.swap(due);  // keep the capacity
}

void AdNetwork::Deliver(const Pending& p) {
    AdUnit* u = p.unit;
    switch (p.kind) {
        case Kind::InitComplete: {
            if (!m_initializing && !m_initialized) return;  // reset meanwhile
            m_initializing = false;
            m_initialized = true;
            // The list is moved out because a call-back may call Initialize again and append to
            // m_initCallbacks while this loop runs. The flags are already set, so call-backs can
            // request loads.
            auto callbacks = std::move(m_initCallbacks);
            m_initCallbacks.clear();
            for (auto& cb : callbacks) cb();
            return;
        }
        case Kind::Loaded:
            // Flags are updated before listeners run, so a listener can call LoadAd again without
            // being turned away by m_loading.
            u->m_loading = false;
            u->m_loaded = true;
            u->OnAdLoaded.Invoke();
            return;
        case Kind::FailedToLoad:
            u->m_loading = false;
            u->OnAdFailedToLoad.Invoke(AdError{p.error});
            return;
        case Kind::Opening:
            u->OnAdOpening.Invoke();
            return;
        case Kind::End:
            if (m_showing == u) m_showing = nullptr;
            if (u->m_format == AdFormat::Rewarded) {
                u->OnUserEarnedReward.Invoke();
                // The reward listener may destroy the unit, after which u must not be touched.
                if (!IsRegistered(u)) return;
            }
            u->OnAdClosed.Invoke();
            return;
        case Kind::Reward:
            u->OnUserEarnedReward.Invoke();
            return;
        case Kind::Closed:
            u->OnAdClosed.Invoke();
            return;
        case Kind::FailedToShow:
            u->OnAdFailedToShow.Invoke(AdError{p.error});
            return;
    }
}

}  // namespace platform
