/*
 * Mirrors the ad network's full-screen ad in a window. AdOverlay::Update polls the network, opens
 * or closes AdWindow when the showing unit changes, and passes it the purpose and remaining
 * seconds while an ad runs. The close button only tells the network to stop; the window itself
 * goes away once Update sees that no ad is showing.
 */
#include "ui/AdOverlay.h"

#include <cmath>

#include "actions/PlayerActions.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Graphic.h"
#include "services/AdManager.h"
#include "ui/WindowNodes.h"

namespace game {

void AdWindow::InitCtrl() {
    namespace n = nodes::ad_window;
    txtPlacement = Need(gameObject(), n::Placement);
    txtCountdown = Need(gameObject(), n::Countdown);
    txtNote = Need(gameObject(), n::Note);
    btnClose = Need(gameObject(), n::Close);
}

void AdWindow::InitMsg() {
    m_binds.On(btnClose, [this] { OnCloseClick(); });
}

void AdWindow::ClearMsg() {
    m_binds.Clear();
}

void AdWindow::Show(std::string_view placement, bool rewarded, int secondsLeft) {
    // What the ad is for, in words; an interstitial is only an advertisement.
    Util::SetText(txtPlacement, rewarded ? std::string(actions::AdPurpose(placement))
                                         : std::string("Advertisement"));
    Util::SetText(txtCountdown, secondsLeft > 0 ? std::to_string(secondsLeft) : std::string());
    Util::SetText(txtNote, rewarded ? "Watch to the end for your reward" : "");
}

void AdWindow::OnCloseClick() {
    // The player leaves early: the network closes the ad without the reward.
    platform::AdNetwork::Get().CloseShowing();
}

void AdOverlay::Update() {
    const platform::AdUnit* unit = platform::AdNetwork::Get().showing();
    // A banner is not full-screen, so it counts as no ad and also closes a window left from the
    // previous one.
    if (unit && unit->format() == platform::AdFormat::Banner) unit = nullptr;
    auto& windows = WindowMgr::Instance();
    if (unit != m_showing) {
        // Unscaled time keeps the countdown independent of the game's time scale.
        if (unit) m_startedAt = platform::Time::unscaledTime();
        m_showing = unit;
        if (!unit) {
            if (windows.IsOpen(AdWindow::WindowName)) windows.CloseWindow<AdWindow>();
            return;
        }
        windows.OpenWindow<AdWindow>();
    }
    if (!unit) return;
    AdWindow* w = AdWindow::Instance();
    if (!w) return;
    const bool rewarded = unit->format() == platform::AdFormat::Rewarded;
    // Rounded up and held at 0: with an adLength of 30 and 12.4 seconds gone, 17.6 shows as 18. At
    // 0 Show leaves the countdown blank.
    const double left = platform::AdNetwork::Get().settings().adLength -
                        (platform::Time::unscaledTime() - m_startedAt);
    w->Show(rewarded && AdManager::HasInstance() ? std::string_view(AdManager::Instance().AdName)
                                                 : std::string_view(),
            rewarded, static_cast<int>(std::ceil(std::max(0.0, left))));
}

}  // namespace game
