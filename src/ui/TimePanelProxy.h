#pragma once

#include <memory>
#include <vector>

#include "actions/PlayerActions.h"
#include "shell/Send.h"
#include "ui/PanelProxy.h"

namespace platform {
class SceneObject;
class RectTransform;
class GridLayoutGroup;
class Image;
class Text;
}  // namespace platform

namespace game {

// One timer row of the left column (auto-collect or speed boost).
class TimeProgressView {
public:
    TimeProgressView(platform::SceneObject* go, FlyRewardType type);
    void Show(bool show);
    void Refresh();

    platform::SceneObject* ItemGO = nullptr;
    FlyRewardType FLyType;
    bool IsShow = false;
    platform::Image* imgIcon = nullptr;
    platform::Text* txtTime = nullptr;
};

// The timer column: a row per running bonus, its height following the rows shown.
class TimePanelProxy {
public:
    explicit TimePanelProxy(platform::SceneObject* go);
    void SetData();
    void ClearData();
    void Update();

    platform::SceneObject* ItemGO = nullptr;
    platform::RectTransform* rectTr = nullptr;
    platform::GridLayoutGroup* gridLayout = nullptr;
    float curTime = 0.f;
    float refreshTime = 1.f;
    std::vector<std::unique_ptr<TimeProgressView>> viewList;
    int activeCount = -1;

private:
    void RefreshHeight();
    void OnAutoCollectOpen(Payload p);
    void OnSpeedBoostOpen(Payload p);
    void ShowRow(FlyRewardType type, bool show);
    Bindings m_bind;
};

}  // namespace game
