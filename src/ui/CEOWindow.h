/*
 * Declares the views behind the two CEO screens: a list window that holds a row view per CEO, and
 * a detail window for a single CEO. Rows and the detail window point at CEOInfo objects that they
 * don't own, so a CEOInfo has to outlive the views showing it. Each window keeps its own Bindings
 * member beside the InitMsg and ClearMsg overrides.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Send.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class CEOInfo;

// The skill lines of a CEO at its level ("+10% ..." one per skill).
std::string CEOSkillText(const CEOInfo& info);

// One CEO row of the CEO window.
class CEOView {
public:
    explicit CEOView(platform::SceneObject* go);

    platform::SceneObject* go = nullptr;
    platform::Image* imgIcon = nullptr;
    platform::Text* txtLv = nullptr;
    platform::Text* txtTitle = nullptr;
    platform::Text* txtDesc = nullptr;
    platform::Text* txtCost = nullptr;
    platform::Button* btnUpgrade = nullptr;
    platform::Image* imgLock = nullptr;
    // Not owned, and null until a CEO is assigned.
    CEOInfo* ceoInfo = nullptr;

    void SetData(CEOInfo* info);
    void Refresh();
    void Clear();
    void OnUpgradeClick();
};

// Every CEO with its level-up button, and the random hire.
class CEOWindow : public BaseWindowWrapper<CEOWindow> {
public:
    // Has to equal the name given in RegisterGameWindows; the CEO column also opens the window by
    // this text.
    static constexpr std::string_view WindowName = "CEOWindow";

    platform::Button* btnClose = nullptr;
    platform::SceneObject* hire = nullptr;
    platform::Text* txtHireCost = nullptr;
    platform::Button* btnHire = nullptr;
    platform::SceneObject* rowTemplate = nullptr;
    // Held by pointer, so a row keeps its address when the vector grows.
    std::vector<std::unique_ptr<CEOView>> viewList;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void CEOUpgrade(Payload);
    void RefreshList();
    void OnCloseClick();
    void OnHireClick();

private:
    Bindings m_binds;
};

// One CEO in detail, with its level-up button.
class CEOUpgradeWindow : public BaseWindowWrapper<CEOUpgradeWindow> {
public:
    static constexpr std::string_view WindowName = "CEOUpgradeWindow";

    platform::Button* btnClose = nullptr;
    platform::Text* txtTitle = nullptr;
    platform::Image* imgIcon = nullptr;
    platform::Text* txtDesc = nullptr;
    platform::Text* txtSkillDesc = nullptr;
    platform::Button* btnHire = nullptr;
    platform::Text* txtCost = nullptr;
    // Null until assigned. The CEO column calls SetData only after OpenWindow has returned, so
    // code that runs during opening can't count on this being the clicked CEO.
    CEOInfo* ceoInfo = nullptr;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void SetData(CEOInfo* info);
    void Refresh();
    void OnHireClick();
    void OnCloseClick();

private:
    Bindings m_binds;
};

}  // namespace game
