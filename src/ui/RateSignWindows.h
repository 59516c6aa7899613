/*
 * Declares two windows that hold their listeners only between InitMsg and ClearMsg, and the view
 * from which the calendar builds its days. The calendar owns its views, while a view merely points
 * at its day's data.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "shell/Send.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

class SignInfo;

// Asks for a rating once the first floor reaches level 15.
class RateWindow : public BaseWindowWrapper<RateWindow> {
public:
    static constexpr std::string_view WindowName = "RateWindow";

    platform::Button* btnYes = nullptr;
    platform::Button* btnNo = nullptr;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnYesClick();
    void OnNoClick();

private:
    Bindings m_binds;
};

// One day of the sign-in calendar.
class SignItemView {
public:
    explicit SignItemView(platform::SceneObject* go);

    platform::SceneObject* signGo = nullptr;
    // Borrowed from SignMgr's list, so it must not outlive the entry; null until SetData and again
    // after ClearData.
    SignInfo* signInfo = nullptr;
    platform::SceneObject* imgGet = nullptr;
    platform::Button* btnCanGet = nullptr;
    platform::SceneObject* btnLock = nullptr;
    platform::Text* txtDay = nullptr;
    platform::Text* txtReward = nullptr;

    void SetData(SignInfo* info);
    void Refresh();
    void OnGetClick();
    void ClearData();
};

// The daily sign-in calendar.
class SignWindow : public BaseWindowWrapper<SignWindow> {
public:
    static constexpr std::string_view WindowName = "SignWindow";

    // Never shrinks; surplus views are hidden. The unique_ptr keeps a view's address fixed while
    // the vector grows, which its button listener relies on.
    std::vector<std::unique_ptr<SignItemView>> signProxyList;
    platform::SceneObject* dayTemplate = nullptr;
    platform::Transform* transListParent = nullptr;
    platform::Button* btnClose = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnSignDayChange(Payload) { RefreshList(); }
    void RefreshList();

private:
    Bindings m_binds;
};

}  // namespace game
