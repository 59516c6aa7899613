#pragma once

#include <string>
#include <string_view>

#include "shell/Singleton.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class AdUnit;
class Text;
}  // namespace platform

namespace game {

// The local ad network's full-screen ad on screen: what it is for, the seconds left and a close
// button. Closing early earns nothing; an ad watched to the end earns its reward through the
// ad layer's call-backs (the overlay only shows what the network does).
class AdWindow : public BaseWindowWrapper<AdWindow> {
public:
    static constexpr std::string_view WindowName = "AdWindow";

    platform::Text* txtPlacement = nullptr;
    platform::Text* txtCountdown = nullptr;
    platform::Text* txtNote = nullptr;
    platform::Button* btnClose = nullptr;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    // What the overlay shows: the placement's purpose in words (an interstitial is an
    // "Advertisement") and whole seconds left.
    void Show(std::string_view placement, bool rewarded, int secondsLeft);
    void OnCloseClick();

private:
    Bindings m_binds;
};

// Follows the ad network each frame and opens, updates and closes the overlay.
class AdOverlay : public SingletonComponent<AdOverlay> {
public:
    static constexpr std::string_view ClassName = "AdOverlay";

    void Update() override;
    // The ad on screen when the overlay last looked, or nullptr.
    const platform::AdUnit* showing() const { return m_showing; }

private:
    const platform::AdUnit* m_showing = nullptr;
    double m_startedAt = 0.0;
};

}  // namespace game
