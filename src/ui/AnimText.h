#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/Component.h"

namespace platform {
class Text;
}

namespace game {

// A counting number on a text of the same object: SetTarget counts from the shown value to
// the target over animTime, or jumps when the step is small or the count is skipped.
class AnimText : public platform::Component {
public:
    std::string headStr;
    float animTime = 0.5f;
    float curAnimTime = 0.f;
    int targetValue = 0;
    int curValue = 0;
    int lastValue = 0;
    bool skipAnim = true;
    int skipNumLimit = 3;

    void SetTarget(int value);
    void SetHeadStr(std::string head) { headStr = std::move(head); }
    void SetAnimTime(float t) { animTime = t; }
    void Update() override;
    void OnDisable() override { skipAnim = true; }
    void ReadFields(const nlohmann::json& j);

private:
    void Show();
};

}  // namespace game
