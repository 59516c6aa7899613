#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AdUnit.h"

namespace platform {

class AdNetworkPump;

// Behaviour of the local ad network, set from the publisher settings.
struct AdNetworkSettings {
    double fillRate = 1.0;     // share of load requests that get an ad (0..1)
    double initLatency = 0.5;  // seconds until initialisation completes
    double loadLatency = 1.0;  // seconds from a load request to its result
    double adLength = 5.0;     // seconds a shown full-screen ad runs before it ends by itself
};

// The game's stand-in for a mobile ad SDK. Initialisation completes asynchronously, each ad
// object loads with a latency and may fail to fill, a shown full-screen ad runs for adLength
// seconds and then ends (rewarded: earned reward, then closed). Every event is queued and
// delivered on the main thread by a pump component that the network places in the active scene.
// Time is the engine's unscaled frame time.
class AdNetwork {
public:
    static constexpr std::string_view kName = "LocalAdNetwork";
    static constexpr std::string_view kPumpObjectName = "LocalAdNetwork";

    static AdNetwork& Get();

    // Starts initialisation; the call-back runs on the frame loop once it completes. Calls while
    // initialising or initialised keep the first settings and only add the call-back.
    void Initialize(const AdNetworkSettings& settings, std::function<void()> onComplete);
    bool isInitialized() const { return m_initialized; }
    bool isInitializing() const { return m_initializing; }
    const AdNetworkSettings& settings() const { return m_settings; }
    void SetFillRate(double rate);

    // Controls of the full-screen ad on screen (tests and the console). False when none shows.
    // Finish: it ends now as if watched to the end. Close: the player closes it early.
    // Fail: it fails to show with the message.
    bool FinishShowing();
    bool CloseShowing();
    bool FailShowing(std::string_view message = "Internal error: the ad failed to show.");
    // The player taps the visible loaded banner; false when there is none.
    bool ClickBanner();
    const AdUnit* showing() const { return m_showing; }

    // Delivers the events that are due, in the order they were raised. Pump component only.
    void Pump();
    AdNetworkPump* pump() const { return m_pump; }
    void ForgetPump(AdNetworkPump* pump);

    // Back to a new process: not initialised, default settings, nothing pending.
    void Reset();

    // AdUnit only.
    void Register(AdUnit* unit);
    void Unregister(AdUnit* unit);
    void RequestLoad(AdUnit* unit);
    void RequestShow(AdUnit* unit);

private:
    enum class Kind {
        InitComplete,
        Loaded,
        FailedToLoad,
        Opening,
        End,
        Reward,
        Closed,
        FailedToShow
    };
    struct Pending {
        double due;
        uint64_t seq;
        AdUnit* unit;
        Kind kind;
        std::string error;
    };

    AdNetwork();
    void Post(AdUnit* unit, double delay, Kind kind, std::string error = {});
    void Cancel(AdUnit* unit, Kind kind);
    void Deliver(const Pending& p);
    bool IsRegistered(const AdUnit* unit) const;
    void EnsurePump();
    static double Now();

    AdNetworkSettings m_settings;
    bool m_initialized = false;
    bool m_initializing = false;
    std::vector<std::function<void()>> m_initCallbacks;
    std::vector<AdUnit*> m_units;
    std::vector<Pending> m_pending;
    std::vector<Pending> m_due;  // reused by Pump
    uint64_t m_nextSeq = 1;
    AdUnit* m_showing = nullptr;
    AdNetworkPump* m_pump = nullptr;
    std::mt19937_64 m_rng;
};

}  // namespace platform
