#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/EventSystem.h"

namespace platform {

class RectTransform;
class SceneObject;

// Drags a content rectangle inside its own (the viewport), with inertia after release and
// clamping to the content's extent. Normalized position: 0 = left / bottom, 1 = right / top.
class ScrollRect : public Component, public PointerHandler {
public:
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Share of the velocity kept after one second.
    float decelerationRate = 0.135f;
    std::string contentPath = "Content";

    RectTransform* content() const;
    RectTransform* viewport() const;
    glm::vec2 velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = glm::vec2(0.f); }
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    bool dragging() const { return m_dragging; }

    unsigned handledKinds() const override { return Drag; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void Update() override;
    void ReadFields(const nlohmann::json& j);

private:
    // Range of the content's anchored position along each axis.
    void Limits(glm::vec2& lo, glm::vec2& hi) const;
    void MoveBy(glm::vec2 canvasDelta);
    float CanvasScale() const;
    glm::vec2 m_velocity{0.f};
    bool m_dragging = false;
    glm::vec2 m_lastDragDelta{0.f};
    float m_lastDragTime = 0.f;
};

// Rows of a vertical scroll view made from one row template (a child of the content, kept
// hidden) and reused as they scroll out of sight: only the rows in view exist. The fill
// call-back gets the 1-based row index and the row object each time a row shows a new index.
class RecyclingList : public Component {
public:
    using Fill = std::function<void(int index, SceneObject& row)>;

    std::string templatePath = "Content/Item";
    float spacing = 0.f;

    void SetFill(Fill fill) { m_fill = std::move(fill); }
    // Number of rows; refills every row in view.
    void SetCount(int count);
    int count() const { return m_count; }
    // Refills the rows in view without changing the count.
    void Refresh();
    // Rows made so far (in view and spare).
    const std::vector<SceneObject*>& rows() const { return m_rows; }
    // The row object showing the 1-based index, or nullptr when it is out of view.
    SceneObject* RowFor(int index) const;
    float rowHeight() const { return m_rowHeight; }

    void Start() override;
    void Update() override;
    void ReadFields(const nlohmann::json& j);

private:
    void Bind();
    void Place(bool force);
    SceneObject* m_template = nullptr;
    std::vector<SceneObject*> m_rows;
    std::vector<int> m_rowIndex;  // 1-based index each row shows, 0 = spare
    Fill m_fill;
    int m_count = 0;
    float m_rowHeight = 100.f;
    int m_first = -1;
    int m_want = -1;
};

}  // namespace platform
