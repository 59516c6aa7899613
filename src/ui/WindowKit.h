#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "shell/CoDelegator.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"
#include "ui/PanelProxy.h"

namespace game {

// A number in the game's big-number notation (three units, no decimals for small amounts).
inline std::string BigNum(double value) {
    return ToolMgr::Instance().ACNum(value, false, 3);
}

// A single-precision number in its shortest form ("0.5", "2", "1.25").
inline std::string FloatText(float value) {
    return fmt::format("{}", value);
}

inline void SetShown(platform::SceneObject* go, bool shown) {
    Util::SetExpandActive(go, shown);
}
template <class C>
void SetShown(C* component, bool shown) {
    if (component) Util::SetExpandActive(component->gameObject(), shown);
}

// Waits one frame (the list has its rows laid out), then scrolls it to its top.
inline Routine ScrollToTopNextFrame(platform::ScrollRect* sr) {
    co_await NextFrame{};
    if (sr) sr->SetVerticalNormalizedPosition(1.f);
}

inline glm::vec3 WorldPos(const platform::Component* c) {
    return c ? c->transform()->position() : glm::vec3(0.f);
}

}  // namespace game
