#pragma once

#include <string>

#include "platform/scene/Event.h"

namespace platform {

enum class AdFormat { Rewarded = 0, Interstitial = 1, Banner = 2 };
const char* AdFormatName(AdFormat format);

struct AdError {
    std::string message;
};

// A plain ad request; the local network takes no targeting options.
struct AdRequest {};

// One ad object of the local ad network (a rewarded ad, an interstitial or a banner view) for
// one ad unit id. Its events are delivered on the frame loop by the network's pump, never from
// inside a call.
class AdUnit {
public:
    AdUnit(AdFormat format, std::string unitId);
    ~AdUnit();
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    AdFormat format() const { return m_format; }
    const std::string& unitId() const { return m_unitId; }

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    // Full-screen ad on screen; for a banner: the player tapped it.
    Event<> OnAdOpening;
    // Full-screen ad dismissed; for a banner: the player came back from the tapped ad.
    Event<> OnAdClosed;
    Event<const AdError&> OnAdFailedToShow;
    // Rewarded ads only: the player watched long enough to earn the reward.
    Event<> OnUserEarnedReward;

    // Requests an ad; the result arrives after the network's load latency. Ignored while a
    // request of this object is in flight.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_loaded; }
    bool IsLoading() const { return m_loading; }
    // Full-screen: shows the loaded ad and consumes it. Banner: makes the view visible.
    void Show();
    // Banner only: hides the view.
    void Hide();
    bool IsVisible() const { return m_visible; }
    int requestCount() const { return m_requests; }

private:
    friend class AdNetwork;
    AdFormat m_format;
    std::string m_unitId;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_visible = false;
    int m_requests = 0;
};

}  // namespace platform
