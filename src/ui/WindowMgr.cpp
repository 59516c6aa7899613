/*
 * Creates, opens, closes and remembers windows by name. `GetWindow` looks in `m_allList` and on a
 * miss builds the window from its template, names it and moves it to the layer its `WindowInfo`
 * asks for. `m_openList` keeps the names of open windows in opening order and drives `IsOpen` and
 * group closing. Masks come from a separate pool in which idle ones are used again.
 */
#include "ui/WindowMgr.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "shell/GameSound.h"
#include "shell/LocalAssetMgr.h"
#include "ui/BaseWindow.h"
#include "ui/MaskItemView.h"
#include "ui/UIRootTwoD.h"
#include "ui/UiRegistry.h"
#include "ui/WindowInfo.h"

namespace game {

WindowMgr::WindowMgr() {
    // Raised on creation and again on destruction, so a number noted earlier no longer matches
    // once the manager has gone or been replaced.
    ++s_generation;
    RegisterUiComponents();
}

WindowMgr::~WindowMgr() {
    ++s_generation;
}

// Forgets the windows without destroying their objects; the mask views are owned by their list and
// are deleted with it.
void WindowMgr::Clear() {
    m_allList.clear();
    m_openList.clear();
    m_maskItemViewList.clear();
}

namespace {
// Windows that pop over the screen sound as they open and close; the main screen's parts, the
// toast and the ad overlay do not.
bool Pops(BaseWindow* window) {
    // Tips and System windows stay silent whatever their animation, and a Normal window sounds
    // only if it has an opening animation.
    const WindowInfo* info = window->windowInfo();
    return info->windowType == WindowType::Modal ||
           (info->windowType == WindowType::Normal && info->openAnimType != OpenAnimType::None);
}
}  // namespace

void WindowMgr::OpenWindow(std::string_view name) {
    BaseWindow* window = GetWindow(name);
    if (!window) {
        platform::Log::Error("open window fail window is null " + std::string(name));
        return;
    }
    if (window->hasOpen) return;
    // Runs before this window's name joins `m_openList`, so the window cannot be closed as a
    // member of its own group. Group 0 means no group.
    if (const int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
    m_openList.emplace_back(name);
    // Moves the window behind its siblings in order, so the latest one opened is last in its
    // layer.
    window->transform()->SetAsLastSibling();
    window->DoOpen();
    if (Pops(window)) GameSound::Play(GameSound::WindowOpen);
}

void WindowMgr::CloseWindow(std::string_view winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        platform::Log::Error("open window fail window is null " + std::string(winName));
        return;
    }
    if (!window->hasOpen) return;
    if (auto it = std::find(m_openList.begin(), m_openList.end(), winName); it != m_openList.end())
        m_openList.erase(it);
    window->DoClose(true);
    if (Pops(window)) GameSound::Play(GameSound::WindowClose);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Closing a window erases its name from `m_openList`, which would break a loop over that list;
    // the loop walks a copy.
    const std::vector<std::string> copy = m_openList;
    for (const std::string& name : copy) {
        BaseWindow* w = GetWindow(name);
        if (w && w->windowInfo()->group == group) w->CloseWindow();
    }
}

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    if (auto it = m_allList.find(name); it != m_allList.end()) return it->second;
    BaseWindow* w = InstantiateWin(name);
    m_allList.emplace(std::string(name), w);
    return w;
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    const platform::Template* t = LocalAssetMgr::Instance().Load_UI(winName);
    if (!t) {
        platform::Log::Error("无法获得窗口" + std::string(winName) + "资源！");
        return nullptr;
    }
    // Built under its layer so that its controls find their canvas while they wake.
    UIRootTwoD& root = UIRootTwoD::Ensure();
    // The normal layer is only a first parent; `WinSetParent` below moves the window to the layer
    // of its own type.
    platform::SceneObject* go = t->Instantiate(root.normalCanvas);
    if (!go) return nullptr;
    go->SetName("Win_" + std::string(winName));
    go->SetActive(false);
    BaseWindow* w = go->GetComponent<BaseWindow>();
    if (!w) {
        platform::Log::Error("预制上没有挂对应的脚本:" + std::string(winName));
        return nullptr;
    }
    w->SetWindowName(std::string(winName));
    WinSetParent(w);
    return w;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
    if (!window) return;
    UIRootTwoD& root = UIRootTwoD::Ensure();
    window->transform()->SetParent(root.CanvasFor(window->windowInfo()->windowType), false);
}

MaskItemView* WindowMgr::GetMaskView(platform::Transform* winTR) {
    MaskItemView* view = nullptr;
    // Takes the first mask whose state is `None`. If all are busy, or there are none yet, a new
    // one is made beside the window, under the same parent.
    for (auto& m : m_maskItemViewList)
        if (m->State == UIMaskState::None) {
            view = m.get();
            break;
        }
    if (!view) {
        const platform::Template* t = LocalAssetMgr::Instance().Load_UITemplate("WindowMask");
        platform::SceneObject* go = t ? t->Instantiate(winTR ? winTR->parent() : nullptr) : nullptr;
        m_maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
        view = m_maskItemViewList.back().get();
    }
    view->SetData(winTR);
    return view;
}

bool WindowMgr::IsOpen(std::string_view name) const {
    return std::find(m_openList.begin(), m_openList.end(), name) != m_openList.end();
}

}  // namespace game
