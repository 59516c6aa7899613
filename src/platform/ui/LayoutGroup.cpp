/*
 * Positions the active children of an element in a grid or in a single row or column. Arrange()
 * walks the children twice with the same filter: first to count them or add up their sizes, then
 * to hand Place() a rectangle for the child. Positions are measured from the parent's upper-left
 * corner with y growing downward. The parent's own size must be settled first, since the free
 * space is worked out from it.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/ui/JsonFields.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {
const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

// Skips inactive children and those without a RectTransform, so they leave no gap. f must not add
// or remove children, since the list is being iterated.
template <class F>
void ForActiveChildren(RectTransform& self, F&& f) {
    for (Transform* c : self.transform()->children()) {
        SceneObject* o = c->gameObject();
        if (!o->activeSelf()) continue;
        if (RectTransform* rt = RectTransform::Of(o)) f(*rt);
    }
}
}  // namespace

void LayoutGroup::ReadLayoutFields(const nlohmann::json& j) {
    using namespace ui_json;
    RectTransform::Ensure(*gameObject());
    Vec4(j, "padding", padding);
    EnumField(j, "childAlignment", childAlignment, kAnchors);
}

// Pins both anchors to the parent's upper-left corner, so the size delta is the whole size and the
// anchored position, whose y grows upward, is where the pivot lies. At x 10, y 20, a child of 100
// by 40 with a centred pivot goes to (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, glm::vec2 size) {
    child.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    child.SetSizeDelta(size);
    const glm::vec2 p = child.pivot();
    child.SetAnchoredPosition({x + p.x * size.x, -(y + (1.f - p.y) * size.y)});
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    int n = 0;
    ForActiveChildren(self, [&](RectTransform&) { ++n; });
    if (n == 0) return;
    const glm::vec2 size = self.size();
    // Padding is left, right, top, bottom, unlike the left, bottom, right, top of an Image border.
    const float innerW = size.x - padding.x - padding.y;
    const float innerH = size.y - padding.z - padding.w;
    int cols = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
    } else if (constraint == GridConstraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        cols = (n + rows - 1) / rows;
    } else {
        const float step = cellSize.x + spacing.x;
        // A row has one gap fewer than columns, hence the added spacing: 320 wide with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps an exact fit from rounding
        // down to 2.
        cols = step > 0.f ? static_cast<int>(std::floor((innerW + spacing.x + 0.001f) / step)) : 1;
        cols = std::clamp(cols, 1, n);
    }
    const int rows = (n + cols - 1) / cols;
    // Fewer children than columns are aligned by the width they fill.
    const int usedCols = std::min(cols, n);
    const float usedW =
        static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    const float usedH =
        static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    const int a = static_cast<int>(childAlignment);
    const float x0 = padding.x + (innerW - usedW) * static_cast<float>(a % 3) * 0.5f;
    const float y0 = padding.z + (innerH - usedH) * static_cast<float>(a / 3) * 0.5f;
    int i = 0;
    ForActiveChildren(self, [&](RectTransform& c) {
        const int col = i % cols, row = i / cols;
        Place(c, x0 + static_cast<float>(col) * (cellSize.x + spacing.x),
              y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
        ++i;
    });
}

void GridLayoutGroup::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    ReadLayoutFields(j);
    Vec2(j, "cellSize", cellSize);
    Vec2(j, "spacing", spacing);
    EnumField(j, "constraint", constraint,
              {{"Flexible", GridConstraint::Flexible},
               {"FixedColumnCount", GridConstraint::FixedColumnCount},
               {"FixedRowCount", GridConstraint::FixedRowCount}});
    Get(j, "constraintCount", constraintCount);
}

void LinearLayoutGroup::Arrange(RectTransform& self) {
    const glm::vec2 size = self.size();
    const int ax = vertical ? 1 : 0, cross = 1 - ax;
    float total = 0.f;
    int n = 0;
    ForActiveChildren(self, [&](RectTransform& c) {
        total += c.sizeDelta()[ax];
        ++n;
    });
    if (n == 0) return;
    total += spacing * static_cast<float>(n - 1);
    const int a = static_cast<int>(childAlignment);
    // In a column the anchor's row places the children along it and the anchor's column across it;
    // in a row it is the other way round.
    const float alongAlign = static_cast<float>(vertical ? a / 3 : a % 3) * 0.5f;
    const float crossAlign = static_cast<float>(vertical ? a % 3 : a / 3) * 0.5f;
    const glm::vec2 padStart{padding.x, padding.z};
    const glm::vec2 inner{size.x - padding.x - padding.y, size.y - padding.z - padding.w};
    // Three children of 40 with gaps of 10 total 140; centred in 200 they start 30 past the
    // padding.
    float cursor = padStart[ax] + (inner[ax] - total) * alongAlign;
    ForActiveChildren(self, [&](RectTransform& c) {
        glm::vec2 s = c.sizeDelta();
        if (controlChildCrossSize) s[cross] = inner[cross];
        glm::vec2 at;
        at[ax] = cursor;
        at[cross] = padStart[cross] + (inner[cross] - s[cross]) * crossAlign;
        Place(c, at.x, at.y, s);
        cursor += s[ax] + spacing;
    });
}

void LinearLayoutGroup::ReadFields(const nlohmann::json& j) {
    using namespace ui_json;
    ReadLayoutFields(j);
    std::string dir = vertical ? "Vertical" : "Horizontal";
    // The direction is text in the JSON but a bool here, so its two names are checked by hand.
    if (Get(j, "direction", dir)) {
        if (dir != "Vertical" && dir != "Horizontal")
            throw std::runtime_error("direction must be Vertical or Horizontal");
        vertical = dir == "Vertical";
    }
    Get(j, "spacing", spacing);
    Get(j, "controlChildCrossSize", controlChildCrossSize);
}

}  // namespace platform
