/*
 * Shifts its element once, in Awake, when the system's API level is below 28 and the screen is
 * tall enough to count as PhoneX. The level is parsed once and shared by all instances through a
 * static.
 */
#include "ui/SafeAdapt.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/SystemInfo.h"
#include "platform/ui/JsonFields.h"
#include "platform/ui/RectTransform.h"

namespace game {

int SafeAdapt::ParseSdkVersion(std::string_view d) {
    const size_t dash = d.find('-');
    if (dash == std::string_view::npos) return 28;
    // For "API-28 (x)" this takes "28 ", which trims to 28.
    std::string_view three = d.substr(dash + 1, 3);
    while (!three.empty() && three.front() == ' ') three.remove_prefix(1);
    while (!three.empty() && three.back() == ' ') three.remove_suffix(1);
    int v = 0;
    auto [p, ec] = std::from_chars(three.data(), three.data() + three.size(), v);
    // The whole piece must be digits, so "7.1" yields 28 rather than 7.
    if (ec != std::errc() || p != three.data() + three.size() || three.empty()) return 28;
    return v;
}

SafeAdapt::Device SafeAdapt::Classify(int width, int height) {
    // 1536x2048 gives 0.75, Ipad; 1080x1920 gives 0.56, Phone; 1080x2340 gives 0.46, PhoneX.
    const float aspect = static_cast<float>(width) / static_cast<float>(height > 0 ? height : 1);
    if (aspect > 0.7f) return Device::Ipad;
    if (aspect <= 0.5f) return Device::PhoneX;
    return Device::Phone;
}

void SafeAdapt::Awake() {
    if (_sdkVersion == -1) _sdkVersion = ParseSdkVersion(platform::SystemInfo::operatingSystem());
    if (_sdkVersion >= 28) return;
    device = Classify(platform::Screen::width(), platform::Screen::height());
    platform::RectTransform* rt = platform::RectTransform::Of(gameObject());
    if (!rt) {
        platform::Log::Error("RectTransfrom is null!");
        return;
    }
    if (device == Device::PhoneX) {
        glm::vec2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({p.x, p.y + AdaptMoveY});
    }
}

void SafeAdapt::ReadFields(const nlohmann::json& j) {
    // Has to run before Awake, which applies the offset only once.
    platform::ui_json::Get(j, "AdaptMoveY", AdaptMoveY);
}

}  // namespace game
