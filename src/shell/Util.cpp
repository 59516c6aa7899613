#include "shell/Util.h"

#include <string>

#include "platform/core/Log.h"
#include "shell/NumberText.h"
#include "shell/TextTrim.h"

namespace game {

void Util::SetExpandActive(platform::SceneObject* go, bool isActive) {
    if (go && go->activeSelf() != isActive) go->SetActive(isActive);
}

void Util::SetPosX(platform::Transform* trans, float x) {
    if (!trans) return;
    glm::vec3 p = trans->localPosition();
    p.x = x;
    trans->SetLocalPosition(p);
}

bool Util::TryDoubleParse(std::optional<std::string_view> str, double& value) {
    value = 0.0;
    if (!str) {
        platform::Log::Error(" Error:Value cannot be null. (Parameter 's')");
        return false;
    }
    NumberText::Error error = NumberText::Error::None;
    if (auto parsed = NumberText::ParseDouble(*str, &error)) {
        value = *parsed;
        return true;
    }
    const char* reason = error == NumberText::Error::Overflow
                             ? "Value was either too large or too small for a Double."
                             : "Input string was not in a correct format.";
    platform::Log::Error(CutForLog(*str) + " Error:" + reason);
    return false;
}

}  // namespace game
