#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Singleton.h"

namespace platform {
class Transform;
}

namespace game {

class BaseWindow;
class MaskItemView;

// Opens and closes windows by window name (the class name; template "ui/Win_" + name). A window
// is instantiated on first use and kept; a missing template is remembered as absent.
class WindowMgr : public Singleton<WindowMgr> {
public:
    WindowMgr();
    ~WindowMgr() override;

    void Init() {}
    // Empties the three collections without destroying anything.
    void Clear();

    template <class T>
    void OpenWindow() {
        OpenWindow(T::WindowName);
    }
    template <class T>
    void CloseWindow() {
        CloseWindow(T::WindowName);
    }
    void OpenWindow(std::string_view name);
    // The models' hook (UiBridge) passes a group too; the window's own settings decide.
    void OpenWindow(std::string_view name, int /*group*/) { OpenWindow(name); }
    void CloseWindow(std::string_view winName);
    void CloseGroupWindow(int group);
    BaseWindow* GetWindow(std::string_view name);
    BaseWindow* InstantiateWin(std::string_view winName);
    void WinSetParent(BaseWindow* window);
    MaskItemView* GetMaskView(platform::Transform* winTR);

    bool IsOpen(std::string_view name) const;
    const std::vector<std::string>& openList() const { return m_openList; }
    // Windows instantiated so far (absent templates hold nullptr), by name.
    const std::map<std::string, BaseWindow*, std::less<>>& allList() const { return m_allList; }
    const std::vector<std::unique_ptr<MaskItemView>>& maskItemViewList() const {
        return m_maskItemViewList;
    }

    // Changes whenever a manager is created (typed window accessors re-resolve then).
    static uint64_t Generation() { return s_generation; }

private:
    std::map<std::string, BaseWindow*, std::less<>> m_allList;
    std::vector<std::string> m_openList;
    std::vector<std::unique_ptr<MaskItemView>> m_maskItemViewList;
    static inline uint64_t s_generation = 1;
};

}  // namespace game
