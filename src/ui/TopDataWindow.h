#pragma once

#include <string>
#include <string_view>

#include "platform/tween/Tween.h"
#include "shell/Send.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/PanelProxy.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

// The currency bar: cash and diamonds, the shop shortcuts, a close button another window may
// borrow, and the coin bursts that fly into it. A gain of cash pops the figure and counts it up
// to the new balance over COUNT_TIME (easing out); a spend shows the new balance at once.
class TopDataWindow : public BaseWindowWrapper<TopDataWindow> {
public:
    static constexpr std::string_view WindowName = "TopDataWindow";

    platform::Text* txtCurrency = nullptr;
    platform::Text* txtDiamond = nullptr;
    platform::Image* imgCoin = nullptr;
    platform::Image* imgDiamond = nullptr;
    platform::Button* btnAddMoney = nullptr;
    platform::Button* btnAddDiamond = nullptr;
    platform::Button* btnClose = nullptr;
    std::string closeWindowName;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    static constexpr float COUNT_TIME = 0.5f;
    static constexpr float POP_SCALE = 1.1f;
    static constexpr float POP_TIME = 0.075f;  // each way

    void Update() override;
    // count: a gain counts up (a balance change); else the balance shows at once.
    void Refresh(bool count = false);
    // The cash figure the counter shows now (the balance once the count is over).
    double cashShown() const { return m_cashShown; }
    void OnCloseClick();
    void PlayFlyCoin(int type, glm::vec3 start, int count);

private:
    void OnCurrency(Payload) { Refresh(true); }
    void OnNotation(Payload) { Refresh(); }
    // Writes the cash figure when its text changed.
    void WriteCash();
    double m_cashShown = 0.0;
    double m_countFrom = 0.0;
    double m_countTo = 0.0;
    float m_countAge = COUNT_TIME;
    std::string m_cashText;
    platform::TweenHandle m_pop;
    // ShowTopClose with a window name shows the close button for that window; with an empty
    // name (the window closed some other way) it hides the button.
    void OnShowTopClose(Payload p);
    void OnShowFlyCoin(Payload p);
    Bindings m_bind;
};

}  // namespace game
