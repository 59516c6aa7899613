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
    // A gain that arrives while the floor's newest label is younger than this joins it, so a
    // floor never shows more than two labels rising at once.
    static constexpr float MERGE_AGE = LIFE_TIME * 0.5f;

    platform::Animator* animEarn = nullptr;
    platform::Text* txtEarn = nullptr;
    ItemState State = ItemState::None;
    FloorView* floorView = nullptr;
    // Seconds of scaled time until the label clears itself.
    float lifeLeft = 0.f;
    // The gain the label shows (the sum of the gains that joined it).
    double total = 0.0;

    void Awake() override;
    void Update() override;
    void SetData(double gain, FloorView* owner);
    float Age() const { return LIFE_TIME - lifeLeft; }
    // Adds a gain to the label's figure; it keeps rising where it is.
    void Add(double gain);
    void ClearData();
};

}  // namespace game
