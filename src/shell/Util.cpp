/*
 * Null-tolerant helpers that write text, sprites, active flags and positions to scene objects,
 * plus a logged number parser. The setters return quietly without a target, so the result of a
 * failed lookup can be passed straight in.
 */
#include "shell/Util.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "shell/LocalAssetMgr.h"
#include "shell/NumberText.h"

namespace game {

void Util::SetTextRaw(platform::Text* text, std::string_view str) {
    if (text) text->SetText(str);
}

void Util::SetText(platform::Text* text, float value) {
    if (text) text->SetText(fmt::format("{}", value));
}

void Util::SetText(platform::Text* text, const std::chrono::year_month_day& d) {
    if (!text) return;
    // The casts turn the calendar types into plain numbers, which print without padding: 2024-3-5.
    text->SetText(fmt::format("{0}-{1}-{2}", static_cast<int>(d.year()),
                              static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day())));
}

void Util::SetSprite(platform::Image* image, std::string_view spriteName,
                     std::string_view atlasName, bool setNative) {
    if (!image) return;
    const platform::Sprite* sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite)
        platform::Log::Error("Sprite is null " + std::string(atlasName) + "/" +
                             std::string(spriteName));
    // Runs for a null sprite too, so the previous picture does not stay on screen.
    image->SetSprite(sprite);
    if (sprite && setNative) image->SetNativeSize();
}

void Util::SetExpandActive(platform::SceneObject* go, bool isActive) {
    // Compares the object's own flag; one that is hidden only by its parent still counts as
    // active.
    if (go && go->activeSelf() != isActive) go->SetActive(isActive);
}

void Util::SetPosX(platform::Transform* trans, float x) {
    if (!trans) return;
    glm::vec3 p = trans->localPosition();
    p.x = x;
    trans->SetLocalPosition(p);
}

bool Util::TryDoubleParse(std::optional<std::string_view> str, double& value) {
    // Cleared first, so every failing path leaves 0.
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
    // Any failure other than an overflow is reported as a format error.
    const char* reason = error == NumberText::Error::Overflow
                             ? "Value was either too large or too small for a Double."
                             : "Input string was not in a correct format.";
    platform::Log::Error(platform::CutForLog(*str) + " Error:" + reason);
    return false;
}

}  // namespace game
