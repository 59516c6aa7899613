/*
 * Points a hand at the button the player should press in the current guide step. Each Update asks
 * Target for the button, checks that it can be seen and that no modal or system window is open,
 * then shows, places and turns the hand or hides it. The hand keeps no target between calls, so it
 * follows a button that moves or is replaced.
 */
#include "ui/GuideHand.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "progression/GuideMgr.h"
#include "ui/BaseWindow.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"
#include "view/FactoryUI.h"
#include "view/FactoryView.h"
#include "view/FactoryViewMgr.h"
#include "view/FloorUI.h"
#include "view/FloorView.h"

namespace game {

namespace {

// Screen pixels from the fingertip to the button's edge.
constexpr float kGap = 4.f;

}  // namespace

GuideHand::GuideHand(platform::SceneObject* go, platform::Button* collect)
    : m_go(go), m_rt(platform::RectTransform::Of(go)), m_collect(collect) {}

// Null means there is nothing to point at: the step has no button, or its factory or floor view
// doesn't exist yet.
platform::Button* GuideHand::Target() const {
    const FactoryView* factory = FactoryViewMgr::Instance().current();
    switch (GuideMgr::Instance().Step()) {
        case GuideStep::Build:
            return factory && factory->FactoryUI_ ? factory->FactoryUI_->btnUnlock : nullptr;
        case GuideStep::Collect:
            return m_collect;
        case GuideStep::Upgrade: {
            const FloorView* floor = factory ? factory->GetFloorViewWithID(1) : nullptr;
            return floor && floor->floorUI ? floor->floorUI->btnUpgrade : nullptr;
        }
        default:
            return nullptr;
    }
}

// Only modal and system windows count; with other types open the hand stays. A listed name without
// a window is skipped.
bool GuideHand::WindowOver() const {
    auto& windows = WindowMgr::Instance();
    for (const std::string& name : windows.openList()) {
        BaseWindow* w = windows.GetWindow(name);
        if (!w) continue;
        const WindowType type = w->windowInfo()->windowType;
        if (type == WindowType::Modal || type == WindowType::System) return true;
    }
    return false;
}

bool GuideHand::Shown() const {
    return m_go && m_go->activeSelf();
}

void GuideHand::Update() {
    if (!m_go || !m_rt) return;
    platform::Button* target = Target();
    const platform::RectTransform* to = platform::RectTransform::Of(target);
    const platform::Transform* up = m_go->transform()->parent();
    const platform::RectTransform* parent =
        up ? platform::RectTransform::Of(up->gameObject()) : nullptr;
    // `to` is tested first, so target is dereferenced only after it has yielded a RectTransform.
    bool show = to && parent && parent->canvas() && target->gameObject()->activeInHierarchy() &&
                to->visible() && !WindowOver();
    platform::UiRect r{};
    platform::UiRect screen{};
    if (show) {
        r = to->screenRect();
        screen = parent->screenRect();
        // The button must overlap the parent's rectangle; a partly visible one counts, one that
        // merely touches the edge doesn't.
        show = r.width > 0.f && r.height > 0.f && r.x + r.width > screen.x &&
               r.x < screen.x + screen.width && r.y + r.height > screen.y &&
               r.y < screen.y + screen.height;
    }
    if (m_go->activeSelf() != show) m_go->SetActive(show);
    if (!show) return;

    // Over the collect button pointing down (the bar leaves no room beside it); on the right of
    // a sign or floor button pointing left, clear of its text and of the panels under it.
    const platform::Canvas* canvas = parent->canvas();
    const bool down = target == m_collect;
    // Screen y grows downwards. For a button at (100, 200) sized 80 x 40 the tip is (140, 196)
    // above it, or (184, 220) beside it.
    const glm::vec2 tip = down ? glm::vec2{r.x + r.width * 0.5f, r.y - kGap}
                               : glm::vec2{r.x + r.width + kGap, r.y + r.height * 0.5f};
    const glm::vec2 centre{screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
    // Converting both points and subtracting gives the offset from the parent's centre in canvas
    // units, which suits a hand anchored at that centre.
    m_rt->SetAnchoredPosition(canvas->ScreenToCanvas(tip) - canvas->ScreenToCanvas(centre));
    // The angles fit a picture that points up when unrotated: a half turn aims it down, a quarter
    // turn left.
    m_go->transform()->SetLocalEulerAngles({0.f, 0.f, down ? 180.f : 90.f});
}

}  // namespace game
