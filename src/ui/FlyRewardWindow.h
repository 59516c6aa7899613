#pragma once

#include <string_view>

#include "actions/PlayerActions.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/PanelProxy.h"

namespace platform {
class Button;
class Image;
class Text;
class SceneObject;
}  // namespace platform

namespace game {

// The offer of a tapped flyer: its claim buttons show the "Fly" rewarded ad.
class FlyRewardWindow : public BaseWindowWrapper<FlyRewardWindow> {
public:
    static constexpr std::string_view WindowName = "FlyRewardWindow";

    static void OpenWindow(FlyRewardType type, double reward);

    double reward = 0.0;
    platform::SceneObject* bg = nullptr;
    platform::Button* btnClose = nullptr;
    platform::Text* txtTitle = nullptr;
    platform::Image* imgIcon = nullptr;
    platform::Text* txtDesc = nullptr;
    platform::Text* txtReward = nullptr;
    platform::Button* btnCollect = nullptr;
    platform::Button* btnBoost = nullptr;
    platform::Button* btnAutoCollect = nullptr;
    FlyRewardType curRewardType = FlyRewardType::Coin;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreOpen() override;
    void OnOpen() override;
    // The offer ends (claimed or closed): the flyer's clock starts towards the next one.
    void OnPreClose() override;
    void Claim();

private:
    void Fill();
    Bindings m_bind;
    platform::TweenHandle m_pop;
};

}  // namespace game
