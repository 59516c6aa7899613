#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"

namespace platform {

class RectTransform;

// Places the active children of its element; the layout pass calls Arrange after resolving
// the element's own rectangle and before its children's. Children are anchored to the
// element's upper-left corner.
class LayoutGroup : public Component {
public:
    LayoutGroup() { SetWantsUpdate(false); }
    // Left, right, top, bottom.
    glm::vec4 padding{0.f};
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void Arrange(RectTransform& self) = 0;

protected:
    void ReadLayoutFields(const nlohmann::json& j);
    // Puts a child's rectangle at (x, y) from the upper-left corner (y downwards) with a size.
    static void Place(RectTransform& child, float x, float y, glm::vec2 size);
};

enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Cells of one size, row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize{100.f};
    glm::vec2 spacing{0.f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 1;

    void Arrange(RectTransform& self) override;
    void ReadFields(const nlohmann::json& j);
};

// Children one after another, keeping their own size along the axis.
class LinearLayoutGroup : public LayoutGroup {
public:
    bool vertical = true;
    float spacing = 0.f;
    // Stretch each child across the other axis (inside the padding).
    bool controlChildCrossSize = false;

    void Arrange(RectTransform& self) override;
    void ReadFields(const nlohmann::json& j);
};

}  // namespace platform
