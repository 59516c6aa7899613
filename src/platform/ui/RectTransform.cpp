#include "platform/ui/RectTransform.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/JsonFields.h"
#include "platform/ui/LayoutGroup.h"

namespace platform {

RectTransform* RectTransform::Of(const SceneObject* object) {
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (auto* rt = dynamic_cast<RectTransform*>(c.get()); rt && !rt->isDestroyed()) return rt;
    return nullptr;
}

RectTransform& RectTransform::Ensure(SceneObject& object) {
    if (RectTransform* rt = Of(&object)) return *rt;
    return *object.AddComponent<RectTransform>();
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3& lp = gameObject()->transform()->localPosition();
    glm::vec2 local(lp.x, lp.y);
    if (local != m_written) return local - m_offset;
    return m_anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    m_anchoredPosition = p;
    Transform* t = gameObject()->transform();
    glm::vec3 lp = t->localPosition();
    m_written = p + m_offset;
    t->SetLocalPosition({m_written.x, m_written.y, lp.z});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const float span = (m_anchorMax[axis] - m_anchorMin[axis]) * m_parentSize[axis];
    m_sizeDelta[axis] = size - span;
    m_size[axis] = size;
}

bool RectTransform::visible() const {
    return m_pass == UiLayout::pass() && m_pass != 0 && gameObject()->activeInHierarchy();
}

glm::vec2 Turned(glm::vec2 v, float degrees) {
    if (degrees == 0.f) return v;
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool RectTransform::HitsScreenPoint(glm::vec2 p) const {
    if (!m_screenRect.Contains(p)) return false;
    if (m_canvasRotation == 0.f) return true;
    // Undo the turn about the pivot, then test the upright rectangle.
    const glm::vec2 pivot(m_pivotRect.x, m_pivotRect.y);
    return m_drawRect.Contains(pivot + Turned(p - pivot, m_canvasRotation));
}

void RectTransform::RefreshCache() {
    const auto& comps = gameObject()->components();
    if (comps.size() == m_componentCount && (!m_graphic || !m_graphic->isDestroyed())) return;
    m_componentCount = comps.size();
    m_graphic = nullptr;
    m_group = nullptr;
    m_layoutGroup = nullptr;
    for (const auto& c : comps) {
        if (c->isDestroyed()) continue;
        if (!m_graphic) m_graphic = dynamic_cast<Graphic*>(c.get());
        if (!m_group) m_group = dynamic_cast<CanvasGroup*>(c.get());
        if (!m_layoutGroup) m_layoutGroup = dynamic_cast<LayoutGroup*>(c.get());
    }
}

void RectTransform::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    Vec2(j, "anchorMin", m_anchorMin);
    Vec2(j, "anchorMax", m_anchorMax);
    glm::vec2 anchor;
    if (Vec2(j, "anchor", anchor)) m_anchorMin = m_anchorMax = anchor;
    Vec2(j, "pivot", m_pivot);
    Vec2(j, "sizeDelta", m_sizeDelta);
    Vec2(j, "size", m_sizeDelta);
    glm::vec2 pos{0.f};
    if (Vec2(j, "anchoredPosition", pos) || Vec2(j, "position", pos)) {
        SetAnchoredPosition(pos);
    } else {
        const glm::vec3& lp = gameObject()->transform()->localPosition();
        SetAnchoredPosition({lp.x, lp.y});
    }
}

void CanvasGroup::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    Get(j, "alpha", alpha);
    Get(j, "interactable", interactable);
    Get(j, "blocksRaycasts", blocksRaycasts);
}

}  // namespace platform
