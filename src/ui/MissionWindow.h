#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/Tween.h"
#include "shell/Send.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class Image;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class MissionInfo;
class MissionWindow;

// One mission slot's row; its background slides out when collected and the refilled slot
// slides in.
class MissionView {
public:
    MissionView(MissionWindow* window, platform::SceneObject* go);
    ~MissionView();

    static constexpr float offsetBgX = 750.f;

    platform::SceneObject* go = nullptr;
    platform::RectTransform* bg = nullptr;
    platform::Text* txtDesc = nullptr;
    platform::Image* imgFill = nullptr;
    platform::Text* txtProgress = nullptr;  // the count beside the bar
    platform::Text* txtReward = nullptr;
    platform::SceneObject* imgBtnLock = nullptr;
    platform::Button* btnComplete = nullptr;
    bool refreshX = false;
    platform::TweenHandle tweener;
    MissionInfo* info = nullptr;

    void SetData(MissionInfo* slot);
    void OnCollectClick();
    // True when this row showed the slot and slides out.
    bool CheckComplete(int slot);
    void ClearData();

private:
    // Moves the background along x in 0.5 s.
    platform::TweenHandle Slide(float from, float to, std::function<void()> done);
    MissionWindow* m_window;
    int m_listener = 0;
};

// The three mission slots and their collect buttons.
class MissionWindow : public BaseWindowWrapper<MissionWindow> {
public:
    static constexpr std::string_view WindowName = "MissionWindow";

    platform::Button* btnClose = nullptr;
    platform::SceneObject* rowTemplate = nullptr;
    // "More missions come..." while a slot is empty.
    platform::SceneObject* txtMore = nullptr;
    std::vector<std::unique_ptr<MissionView>> viewList;
    bool inAnim = false;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Refresh();
    void MissionValueChange(Payload);
    void MissionComplete(Payload objs);

private:
    Bindings m_binds;
};

}  // namespace game
