/*
 * Runs the open and close sequence shared by the windows. DoOpen and DoClose are guarded by
 * hasOpen, so a repeated call does nothing, and each hands over to an animation whose end calls
 * OnOpen or OnClose. Without an animation those hooks run at once. The tween handles are shared by
 * both directions, so starting one animation kills the other and its completion hook does not run.
 */
#include "ui/BaseWindow.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "shell/LocalAssetMgr.h"
#include "ui/MaskItemView.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

namespace game {

using platform::Tweens;

// Falls back to a newly added WindowInfo when the template has none, so callers use the result
// without a null check.
WindowInfo* BaseWindow::windowInfo() {
    if (!m_windowInfo) m_windowInfo = gameObject()->GetComponent<WindowInfo>();
    if (!m_windowInfo) m_windowInfo = gameObject()->AddComponent<WindowInfo>();
    return m_windowInfo;
}

void BaseWindow::Awake() {
    // Creation: once, while the template is instantiated.
    AddClose();
    InitCtrl();
    // Set after InitCtrl, so an override cannot use canvasGroup there yet. The alpha animations
    // use it unchecked and depend on one being added here.
    canvasGroup = gameObject()->GetComponent<platform::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<platform::CanvasGroup>();
}

void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    gameObject()->SetActive(false);
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(m_windowName);
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    // A close animation may have left the window shrunk, moved or transparent; this undoes it
    // before the window is shown.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    // Handlers go before the animation starts, so a window on its way out no longer reacts through
    // them.
    ClearMsg();
    OnPreClose();
    if (needPlay)
        PlayCloseAnim();
    else
        OnClose();
}

void BaseWindow::ResetWindow() {
    platform::Transform* t = transform();
    t->SetLocalPosition(windowInfo()->openPos);
    t->SetLocalScale(glm::vec3(1.f));
    if (canvasGroup) canvasGroup->alpha = 1.f;
}

void BaseWindow::FinishOpen() {
    // The finished handle is dropped first, so animState does not take it for a running animation
    // during OnOpen.
    tweener = {};
    OnOpen();
}

void BaseWindow::FinishClose() {
    tweener = {};
    m_closing = false;
    OnClose();
}

void BaseWindow::PlayOpenAnim() {
    // A close still running is cut short: its completion never fires.
    tweener.Kill();
    m_alphaTween.Kill();
    m_closing = false;
    WindowInfo* info = windowInfo();
    platform::Transform* t = transform();
    const float time = info->animTime;
    switch (info->openAnimType) {
        case OpenAnimType::None:
            // Here OnOpen runs inside DoOpen, before AddMask, so an override cannot count on a new
            // mask being there.
            OnOpen();
            return;
        case OpenAnimType::Custom:
            OnOpen();
            platform::Log::Error("未实现");
            return;
        case OpenAnimType::Position:
            t->SetLocalPosition(info->defaultPos);
            tweener = Tweens::LocalMove(t, info->openPos, time);
            break;
        case OpenAnimType::Scale:
            t->SetLocalScale(glm::vec3(0.f));
            tweener = Tweens::Scale(t, 1.f, time);
            break;
        case OpenAnimType::Alpha:
            canvasGroup->alpha = 0.f;
            tweener = Tweens::Fade(canvasGroup, 1.f, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            canvasGroup->alpha = 0.f;
            t->SetLocalScale(glm::vec3(0.f));
            tweener = Tweens::Scale(t, 1.f, time);
            // The fade runs beside the scale for the same time and has no completion of its own,
            // so OnOpen is called once.
            m_alphaTween = Tweens::Fade(canvasGroup, 1.f, time).SetUpdate(true);
            break;
    }
    tweener.SetUpdate(true).OnComplete([this] { FinishOpen(); });
}

void BaseWindow::PlayCloseAnim() {
    // Closing during the open animation means OnOpen is skipped for that open. Scale and alpha
    // then continue from their current values, while Position first snaps to openPos.
    tweener.Kill();
    m_alphaTween.Kill();
    WindowInfo* info = windowInfo();
    platform::Transform* t = transform();
    const float time = info->animTime;
    switch (info->closeAnimType) {
        case OpenAnimType::None:
            OnClose();
            return;
        case OpenAnimType::Custom:
            OnClose();
            platform::Log::Error("未实现");
            return;
        case OpenAnimType::Position:
            t->SetLocalPosition(info->openPos);
            tweener = Tweens::LocalMove(t, info->defaultPos, time);
            break;
        case OpenAnimType::Scale:
            tweener = Tweens::Scale(t, 0.f, time);
            break;
        case OpenAnimType::Alpha:
            tweener = Tweens::Fade(canvasGroup, 0.f, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tweener = Tweens::Scale(t, 0.f, time);
            m_alphaTween = Tweens::Fade(canvasGroup, 0.f, time).SetUpdate(true);
            break;
    }
    // Reached only when a tween was started; the cases above that close at once have already
    // returned.
    m_closing = true;
    tweener.SetUpdate(true).OnComplete([this] { FinishClose(); });
}

std::string_view BaseWindow::animState() const {
    if (hasOpen) return tweener.IsActive() ? "opening" : "open";
    return m_closing && tweener.IsActive() ? "closing" : "closed";
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    // A window reopened during its close animation still holds its mask, because OnClose has not
    // run; it is released before another is fetched.
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    mask = WindowMgr::Instance().GetMaskView(transform());
}

void BaseWindow::AddClose() {
    // closeOnEmpty is read at creation through Awake, so changing it later does not add or remove
    // the button by itself. An existing emptyClose prevents a second one.
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    const platform::Template* t = LocalAssetMgr::Instance().Load_UITemplate("WindowClose");
    if (!t) return;
    platform::SceneObject* go = t->Instantiate(transform());
    if (!go) return;
    go->SetLayer(gameObject()->layer());
    go->SetName("EmptyClose");
    go->transform()->SetAsFirstSibling();
    emptyClose = go;
    if (auto* button = go->GetComponent<platform::Button>()) {
        // Listeners that came with the template are dropped, so a click does nothing but close
        // this window.
        button->onClick.Clear();
        button->onClick.Add([this] { CloseWindow(); });
    }
}

}  // namespace game
