#pragma once

#include <string>
#include <string_view>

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
// borrow, and the coin bursts that fly into it.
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
    void Refresh();
    void OnCloseClick();
    void PlayFlyCoin(int type, glm::vec3 start, int count);

private:
    void OnCurrency(Payload) { Refresh(); }
    // ShowTopClose with a window name shows the close button for that window; with an empty
    // name (the window closed some other way) it hides the button.
    void OnShowTopClose(Payload p);
    void OnShowFlyCoin(Payload p);
    Bindings m_bind;
};

}  // namespace game
