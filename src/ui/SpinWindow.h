#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/Tween.h"
#include "progression/SpinMgr.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class SpinInfo;

// One sector of the wheel.
class SpinView {
public:
    explicit SpinView(platform::SceneObject* go);

    platform::SceneObject* ItemGO = nullptr;
    platform::Image* imgIcon = nullptr;
    platform::Text* txtCount = nullptr;
    SpinInfo* spinInfo = nullptr;
    float angle = 0.f;

    void SetData(SpinInfo* info, float sectorAngle);
    void Clear();
};

// The lucky wheel: a rewarded ad's spin (drawn and paid by the action) turns the wheel for 3 s
// onto its sector, where the payout shows.
class SpinWindow : public BaseWindowWrapper<SpinWindow> {
public:
    static constexpr std::string_view WindowName = "SpinWindow";

    platform::TweenHandle spinTweener;
    platform::Button* btnSpin = nullptr;
    platform::Button* btnClose = nullptr;
    platform::Transform* spinParent = nullptr;
    std::vector<std::unique_ptr<SpinView>> viewList;

    bool spinning() const { return spinTweener.IsActive(); }

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void RefreshList();
    void OnCloseClick();
    void OnSpinClick();
    // The ad's done call-back: turns the wheel onto the sector the spin drew and paid.
    void StartSpin(const SpinMgr::SpinResult& result);
    // The index the last spin drew (0 before the first).
    int lastIndex = 0;
    // The spin button: "SPIN", or greyed with the wheel's rest counting down ("SPIN IN 3:59").
    void RefreshSpinButton();

private:
    Bindings m_binds;
    platform::Text* m_txtSpin = nullptr;
    platform::Image* m_imgSpin = nullptr;
    platform::Image* m_iconSpin = nullptr;
    platform::TweenHandle m_tick;
};

}  // namespace game
