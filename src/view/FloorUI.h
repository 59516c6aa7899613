#pragma once

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform {
class SceneObject;
class Transform;
class Image;
class Text;
class Button;
}  // namespace platform

namespace game {

class FloorView;
class FloorInfo;

// The in-scene panel of a floor: level, stars, income, upgrade cost and the upgrade or
// prestige button, on a world-space canvas.
class FloorUI {
public:
    static constexpr std::string_view COLOR_UNLOCK = "#FFF358FF";
    static constexpr std::string_view COLOR_LOCK = "#A4A067FF";

    explicit FloorUI(platform::SceneObject* go);
    ~FloorUI();
    FloorUI(const FloorUI&) = delete;
    FloorUI& operator=(const FloorUI&) = delete;

    void SetData(FloorView* floorView);
    void Refresh();
    void SetStar();
    void ClearData();
    void OnUpgradeClick();
    void OnResetClick();
    // The level-up answer: the panel with its new figures swells and settles, and coins burst
    // from the upgrade button. A new level seen by Refresh plays it.
    void Pop();
    bool Popping() const { return m_pop.IsActive(); }
    static constexpr float POP_SCALE = 1.1f;
    static constexpr float POP_TIME = 0.075f;  // each way
    // Stars shown for a level: 1 for levels 1-4, one more every 5 levels up to 15, then one
    // more every 10.
    static int StarCount(int level);

    platform::SceneObject* ItemGO = nullptr;
    platform::Transform* Trans = nullptr;
    FloorView* floorView = nullptr;
    FloorInfo* floorInfo = nullptr;
    platform::Image* imgBtn = nullptr;
    platform::Image* fillBG = nullptr;
    platform::Image* imgFill = nullptr;
    platform::Image* imgMedal = nullptr;
    platform::Text* txtCost = nullptr;
    platform::Text* txtLevel = nullptr;
    platform::Text* txtIncome = nullptr;
    platform::Transform* startsTR = nullptr;
    platform::SceneObject* psCoin = nullptr;
    platform::Button* btnReset = nullptr;
    platform::Button* btnUpgrade = nullptr;
    std::vector<platform::Transform*> starList;

private:
    void StopPop();
    platform::TweenHandle m_pop;
    glm::vec3 m_restScale{1.f};  // the panel's own scale
    int m_shownLevel = 0;        // the level the panel showed last (0: none yet)
    int m_upgradeListener = -1;
    int m_resetListener = -1;
};

}  // namespace game
