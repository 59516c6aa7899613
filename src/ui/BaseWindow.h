#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class CanvasGroup;
class SceneObject;
}  // namespace platform

namespace game {

class WindowInfo;
class MaskItemView;

// Base of every window: a component on the root of its template, created once on first use
// and kept for the run. The window manager drives the lifecycle: creation (InitCtrl), open
// (OnPreOpen, InitMsg, show, open animation, OnOpen), close (ClearMsg, OnPreClose, close
// animation, OnClose).
class BaseWindow : public platform::Component {
public:
    platform::SceneObject* emptyClose = nullptr;
    MaskItemView* mask = nullptr;
    bool hasOpen = false;
    platform::TweenHandle tweener;
    platform::CanvasGroup* canvasGroup = nullptr;

    const std::string& windowName() const { return m_windowName; }
    WindowInfo* windowInfo();

    // Look up child controls (once, at creation).
    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    // Releases the mask and hides the window; overrides call it.
    virtual void OnClose();
    // Register / unregister bus handlers and button listeners (every open / close).
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    // Asks the manager to close this window by name.
    virtual void CloseWindow();

    void DoOpen();
    void DoClose(bool needPlay);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();
    void OnDestory() { DestroyUI(); }

    // State for dumps: "opening", "open", "closing" or "closed".
    std::string_view animState() const;

    void Awake() override;

    // Window manager only.
    void SetWindowName(std::string name) { m_windowName = std::move(name); }

private:
    void FinishOpen();
    void FinishClose();

    std::string m_windowName;
    WindowInfo* m_windowInfo = nullptr;
    // The second, untracked tween of a scale-and-alpha animation.
    platform::TweenHandle m_alphaTween;
    bool m_closing = false;
};

}  // namespace game
