#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/EconomyEnums.h"
#include "platform/scene/Component.h"
#include "shell/CoDelegator.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class Image;
class RecyclingList;
class ScrollRect;
class Text;
}  // namespace platform

namespace game {

class AchievementData;

// One achievement row (a component on each recycled row object).
class AchievementView : public platform::Component {
public:
    platform::Text* txtReward = nullptr;
    platform::Text* txtDesc = nullptr;
    platform::Text* txtFill = nullptr;
    platform::Image* imgFill = nullptr;
    platform::SceneObject* imgComplete = nullptr;
    platform::Button* btnComplete = nullptr;
    platform::SceneObject* unActive = nullptr;
    int achievementID = 0;
    FactoryType factoryType = FactoryType::Hamster;
    AchievementData* data = nullptr;

    void Bind();
    void SetData(AchievementData* achievement);
    void Refresh();
    void OnCollectClick();

private:
    bool m_bound = false;
    std::string m_rewardFormat;
};

// The achievements of the current world (and the next ones of the first three).
class AchievementWindow : public BaseWindowWrapper<AchievementWindow> {
public:
    static constexpr std::string_view WindowName = "AchievementWindow";

    platform::Button* btnClose = nullptr;
    platform::SceneObject* rowTemplate = nullptr;
    platform::RecyclingList* circularScroll = nullptr;
    platform::ScrollRect* SR = nullptr;
    platform::SceneObject* completePanel = nullptr;
    platform::Text* txtTip = nullptr;
    platform::Button* btnOK = nullptr;
    std::vector<AchievementData*> dataList;

    void InitCtrl() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // `percent`: what the reward adds to the world's income, in percent of its base.
    void ShowComplete(FactoryType factoryType, float profit, long percent);
    void OnOKClick();

private:
    void Fill(int index, platform::SceneObject& row);
    Bindings m_binds;
    std::string m_rewardFormat;
    SequenceHandle m_scrollTop;
    int m_rowsNamed = 0;
};

}  // namespace game
