/*
 * Implements the ad object as a thin front to AdNetwork, which it joins on construction and leaves
 * on destruction. Loads and full-screen shows are forwarded to the network; banner visibility is
 * just a local flag.
 */
#include "platform/sdk/AdUnit.h"

#include "platform/sdk/AdNetwork.h"

namespace platform {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Banner:
            return "Banner";
    }
    return "Rewarded";
}

AdUnit::AdUnit(AdFormat format, std::string unitId)
    : m_format(format), m_unitId(std::move(unitId)) {
    AdNetwork::Get().Register(this);
}

AdUnit::~AdUnit() {
    AdNetwork::Get().Unregister(this);
}

void AdUnit::LoadAd(const AdRequest& /*request*/) {
    if (m_loading) return;
    // Set before the request and cleared by the network on delivery, so repeated calls neither
    // queue nor count.
    m_loading = true;
    ++m_requests;
    AdNetwork::Get().RequestLoad(this);
}

void AdUnit::Show() {
    if (m_format == AdFormat::Banner) {
        m_visible = true;
        return;
    }
    AdNetwork::Get().RequestShow(this);
}

void AdUnit::Hide() {
    if (m_format == AdFormat::Banner) m_visible = false;
}

}  // namespace platform
