#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/JsonFields.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* ScrollRect::content() const {
    Transform* t = transform()->Find(contentPath);
    return t ? RectTransform::Of(t->gameObject()) : nullptr;
}

RectTransform* ScrollRect::viewport() const {
    return RectTransform::Of(gameObject());
}

float ScrollRect::CanvasScale() const {
    const RectTransform* v = viewport();
    const Canvas* c = v ? v->canvas() : nullptr;
    const float s = c ? c->scaleFactor() : 1.f;
    return s > 0.f ? s : 1.f;
}

void ScrollRect::Limits(glm::vec2& lo, glm::vec2& hi) const {
    lo = hi = glm::vec2(0.f);
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return;
    // The content's anchored position at which its top-left meets the viewport's top-left is
    // taken as the origin (content anchored and pivoted at the top-left); it may travel by the
    // excess size.
    const glm::vec2 excess = glm::max(c->size() - v->size(), glm::vec2(0.f));
    lo = {-excess.x, 0.f};
    hi = {0.f, excess.y};
}

void ScrollRect::MoveBy(glm::vec2 d) {
    RectTransform* c = content();
    if (!c) return;
    if (!horizontal) d.x = 0.f;
    if (!vertical) d.y = 0.f;
    glm::vec2 lo, hi;
    Limits(lo, hi);
    glm::vec2 p = glm::clamp(c->anchoredPosition() + d, lo, hi);
    c->SetAnchoredPosition(p);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content();
    if (!c) return glm::vec2(0.f);
    glm::vec2 lo, hi;
    Limits(lo, hi);
    const glm::vec2 p = c->anchoredPosition();
    const float nx = hi.x > lo.x ? (p.x - hi.x) / (lo.x - hi.x) : 0.f;
    // Vertical: 1 at the top (position 0), 0 at the bottom (position = excess).
    const float ny = hi.y > lo.y ? 1.f - (p.y - lo.y) / (hi.y - lo.y) : 1.f;
    return {nx, ny};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    RectTransform* c = content();
    if (!c) return;
    glm::vec2 lo, hi;
    Limits(lo, hi);
    n = glm::clamp(n, glm::vec2(0.f), glm::vec2(1.f));
    c->SetAnchoredPosition({hi.x + (lo.x - hi.x) * n.x, lo.y + (hi.y - lo.y) * (1.f - n.y)});
    m_velocity = glm::vec2(0.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    m_dragging = true;
    m_velocity = glm::vec2(0.f);
    // The content follows the finger from where it was pressed.
    MoveBy(glm::vec2(e.delta.x, -e.delta.y) / CanvasScale());
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    // Screen y grows downwards, canvas y upwards.
    const glm::vec2 d = glm::vec2(e.delta.x, -e.delta.y) / CanvasScale();
    MoveBy(d);
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.f) m_velocity = glm::mix(m_velocity, d / dt, 0.5f);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    m_dragging = false;
    if (!inertia) m_velocity = glm::vec2(0.f);
}

void ScrollRect::Update() {
    if (m_dragging || m_velocity == glm::vec2(0.f)) return;
    const float dt = Time::unscaledDeltaTime();
    MoveBy(m_velocity * dt);
    m_velocity *= std::pow(decelerationRate, dt);
    if (glm::length(m_velocity) < 1.f) m_velocity = glm::vec2(0.f);
    // Stop at the ends.
    if (RectTransform* c = content()) {
        glm::vec2 lo, hi;
        Limits(lo, hi);
        const glm::vec2 p = c->anchoredPosition();
        for (int a = 0; a < 2; ++a)
            if (p[a] <= lo[a] || p[a] >= hi[a]) m_velocity[a] = 0.f;
    }
}

void ScrollRect::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    RectTransform::Ensure(*gameObject());
    Get(j, "horizontal", horizontal);
    Get(j, "vertical", vertical);
    Get(j, "inertia", inertia);
    Get(j, "decelerationRate", decelerationRate);
    Get(j, "content", contentPath);
}

// ---- RecyclingList ----

void RecyclingList::Bind() {
    if (m_template) return;
    Transform* t = transform()->Find(templatePath);
    if (!t) return;
    m_template = t->gameObject();
    m_template->SetActive(false);
    if (RectTransform* rt = RectTransform::Of(m_template)) m_rowHeight = rt->sizeDelta().y;
}

void RecyclingList::Start() {
    Bind();
}

void RecyclingList::SetCount(int count) {
    Bind();
    m_count = std::max(0, count);
    if (RectTransform* c = RectTransform::Of(
            m_template ? m_template->transform()->parent()->gameObject() : nullptr)) {
        const float h =
            static_cast<float>(m_count) * (m_rowHeight + spacing) - (m_count > 0 ? spacing : 0.f);
        c->SetSizeWithCurrentAnchors(1, h);
    }
    Place(true);
}

void RecyclingList::Refresh() {
    Place(true);
}

SceneObject* RecyclingList::RowFor(int index) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rowIndex[i] == index && m_rows[i]->activeSelf()) return m_rows[i];
    return nullptr;
}

void RecyclingList::Update() {
    Place(false);
}

void RecyclingList::Place(bool force) {
    if (!m_template) return;
    RectTransform* view = RectTransform::Of(gameObject());
    Transform* contentT = m_template->transform()->parent();
    RectTransform* content = RectTransform::Of(contentT->gameObject());
    if (!view || !content) return;
    const float step = m_rowHeight + spacing;
    const float scrolled = std::max(0.f, content->anchoredPosition().y);
    const int first = step > 0.f ? static_cast<int>(std::floor(scrolled / step)) : 0;
    const int visible =
        step > 0.f ? static_cast<int>(std::ceil(view->size().y / step)) + 1 : m_count;
    const int want = std::min(visible, m_count);
    // The viewport may get its size only after the count was set (a window laid out late).
    if (!force && first == m_first && want == m_want) return;
    m_first = first;
    m_want = want;
    while (static_cast<int>(m_rows.size()) < want) {
        SceneObject* row = Template::Clone(*m_template, contentT);
        if (!row) return;
        m_rows.push_back(row);
        m_rowIndex.push_back(0);
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int index = first + static_cast<int>(i) + 1;  // 1-based
        SceneObject* row = m_rows[i];
        if (static_cast<int>(i) >= want || index > m_count) {
            row->SetActive(false);
            m_rowIndex[i] = 0;
            continue;
        }
        RectTransform& rt = RectTransform::Ensure(*row);
        rt.SetAnchors({0.f, 1.f}, {1.f, 1.f});
        rt.SetPivot({0.5f, 1.f});
        rt.SetSizeDelta({0.f, m_rowHeight});
        rt.SetAnchoredPosition({0.f, -static_cast<float>(index - 1) * step});
        row->SetActive(true);
        if (force || m_rowIndex[i] != index) {
            m_rowIndex[i] = index;
            if (m_fill) m_fill(index, *row);
        }
    }
}

void RecyclingList::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    RectTransform::Ensure(*gameObject());
    Get(j, "template", templatePath);
    Get(j, "spacing", spacing);
}

}  // namespace platform
