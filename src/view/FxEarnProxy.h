#pragma once

#include "config/EconomyEnums.h"
#include "platform/scene/Component.h"

namespace platform {
class Animator;
class Text;
}  // namespace platform

namespace game {

class FloorView;

// The floating "+amount" label of a floor's earning; back in the pool after 2 seconds.
class FxEarnProxy : public platform::Component {
public:
    static constexpr float LIFE_TIME = 2.f;

    platform::Animator* animEarn = nullptr;
    platform::Text* txtEarn = nullptr;
    ItemState State = ItemState::None;
    FloorView* floorView = nullptr;
    // Seconds of scaled time until the label clears itself.
    float lifeLeft = 0.f;

    void Awake() override;
    void Update() override;
    void SetData(double gain, FloorView* owner);
    void ClearData();
};

}  // namespace game
