#pragma once

#include <string_view>

#include "platform/ui/Graphic.h"
#include "shell/CoDelegator.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"
#include "ui/WindowNodes.h"

namespace game {

class TipInfo;
class TipGiftInfo;

// Opens the window of the tip's family (what a tip button does); false for a tip that opens
// nothing (a gift of no kind). factoryID is the factory on screen when the tip was shown.
bool OpenTipWindow(TipInfo& tip, int factoryID);

// The controls every tip window shares. The tip goes back to its group exactly once: through
// the window's own buttons, or when the window closes otherwise.
template <class T>
class TipInfoWindow : public BaseWindowWrapper<T> {
public:
    platform::Button* btnClose = nullptr;
    platform::Button* btnOK = nullptr;
    platform::Text* txtTitle = nullptr;
    platform::Text* txtBtn = nullptr;
    platform::Image* imgIcon = nullptr;
    TipInfo* tipInfo = nullptr;

    void InitCtrl() override {
        namespace n = nodes::tip_window;
        btnClose = Need(this->gameObject(), n::Close);
        btnOK = Need(this->gameObject(), n::OK);
        txtTitle = Need(this->gameObject(), n::Title);
        txtBtn = Need(this->gameObject(), n::OKText);
        imgIcon = Need(this->gameObject(), n::Icon);
    }
    void OnPreOpen() override { Refresh(); }
    void InitMsg() override {
        m_binds.On(btnClose, [this] { OnCloseClick(); });
        m_binds.On(btnOK, [this] { OnOKClick(); });
    }
    void ClearMsg() override { m_binds.Clear(); }
    void OnPreClose() override;

    virtual void OnCloseClick();
    virtual void OnOKClick();
    virtual void Refresh() {}

protected:
    // The tip went back through an action; closing must not return it again.
    void Closed() {
        tipInfo = nullptr;
        WindowMgr::Instance().CloseWindow(T::WindowName);
    }
    Bindings m_binds;
};

// A guide tip: its advice and, for research, the shop and the spin, a GO to that window.
class TipGuideWindow : public TipInfoWindow<TipGuideWindow> {
public:
    static constexpr std::string_view WindowName = "TipGuideWindow";
    platform::Text* txtDesc = nullptr;

    static void OpenWindow(TipInfo* tip);
    void InitCtrl() override;
    void Refresh() override;
};

// A news item.
class TipNewsWindow : public TipInfoWindow<TipNewsWindow> {
public:
    static constexpr std::string_view WindowName = "TipNewsWindow";
    platform::Text* txtNewsTitle = nullptr;
    platform::Text* txtDesc = nullptr;

    static void OpenWindow(TipInfo* tip);
    void InitCtrl() override;
    void Refresh() override;
};

// The random cash gift: take it, or ten times as much for a rewarded ad.
class TipGiftWindow : public TipInfoWindow<TipGiftWindow> {
public:
    static constexpr std::string_view WindowName = "TipGiftWindow";
    platform::Image* imgRewardIcon = nullptr;
    platform::Image* imgCountIcon = nullptr;
    platform::Text* txtDesc = nullptr;
    platform::Text* txtRewardCount = nullptr;
    platform::Button* btnAD = nullptr;
    platform::Image* imgAD = nullptr;
    platform::Text* txtAdMul = nullptr;
    platform::Text* txtADReward = nullptr;
    double reward = 0.0;
    SequenceHandle coDelay;

    static void OpenWindow(TipInfo* tip);
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void Refresh() override;
    void OnOKClick() override;
    void OnADClick();

private:
    Routine ShowOKLater();
};

// The treasure chest: sold for cash, its only control.
class GoldItemWindow : public BaseWindowWrapper<GoldItemWindow> {
public:
    static constexpr std::string_view WindowName = "GoldItemWindow";
    platform::Button* btnSell = nullptr;
    platform::Text* txtTitle = nullptr;
    platform::Text* txtDesc = nullptr;
    platform::Text* txtCount = nullptr;
    platform::Image* imgIcon = nullptr;
    TipGiftInfo* tipGiftInfo = nullptr;
    int factoryID = 0;
    double reward = 0.0;

    static void OpenWindow(TipInfo* tip, int factoryID);
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreClose() override;
    void OnSellClick();

private:
    Bindings m_binds;
};

}  // namespace game
