/*
 * Counts a number on a text label towards a target, with SetTarget choosing between a jump and a
 * count that Update then advances each frame.
 */
#include "ui/AnimText.h"

#include <fmt/format.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/JsonFields.h"
#include "shell/ToolMgr.h"

namespace game {

void AnimText::SetTarget(int value) {
    lastValue = curValue;
    targetValue = value;
    // With a limit of 3 and skipAnim off, 10 to 13 jumps and 10 to 14 counts.
    if (!skipAnim && std::abs(targetValue - curValue) > skipNumLimit) {
        curAnimTime = 0.f;
        return;
    }
    curValue = targetValue;
    // Marks the count as finished, which also stops one still running.
    curAnimTime = animTime;
    Show();
}

void AnimText::Update() {
    if (curAnimTime >= animTime) return;
    curAnimTime += platform::Time::deltaTime();
    // The last step takes the target itself, so the count ends exactly there.
    curValue = curAnimTime >= animTime
                   ? targetValue
                   : ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime);
    Show();
}

void AnimText::Show() {
    if (auto* t = gameObject()->GetComponent<platform::Text>())
        t->SetText(fmt::format("{}{}", headStr, curValue));
}

void AnimText::ReadFields(const nlohmann::json& j) {
    using namespace platform::ui_json;
    Get(j, "headStr", headStr);
    Get(j, "animTime", animTime);
    Get(j, "skipAnim", skipAnim);
    Get(j, "skipNumLimit", skipNumLimit);
}

}  // namespace game
