#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/CoDelegator.h"
#include "ui/BaseWindowWrapper.h"

namespace platform {
class Animator;
class Button;
class Text;
}  // namespace platform

namespace game {

// The short self-closing message ("Not much cash" and the like): shown for 1.5 s of game
// time, then its "Close" animation and, 0.5 s later, closed.
class MsgTipWindow : public BaseWindowWrapper<MsgTipWindow> {
public:
    static constexpr std::string_view WindowName = "MsgTipWindow";

    // Writes the text ("{0}"-style placeholders filled from args) and opens the toast.
    static void ShowTip(std::string_view titleStr);
    static void ShowTip(std::string_view titleStr, const std::vector<std::string>& args);
    // The last text shown (tests and the console read it).
    static const std::string& LastTip();

    platform::Text* txtTitle = nullptr;
    platform::Animator* m_anim = nullptr;
    platform::Button* btnClose = nullptr;
    float curTime = 0.f;
    float closeTime = 1.5f;
    SequenceHandle coDelay;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void Update() override;
    void OnCloseClick();

private:
    Routine CloseLater();
    bool ClosePending() const;
    int m_closeListener = 0;
};

}  // namespace game
