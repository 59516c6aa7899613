#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/Singleton.h"

namespace game {

// Opens and closes windows by window name and keeps the open list in opening order.
class WindowMgr : public Singleton<WindowMgr> {
public:
    void Init() {}
    void Clear() { m_open.clear(); }

    template <class T>
    void OpenWindow() {
        OpenWindow(T::WindowName, T::Group);
    }
    template <class T>
    void CloseWindow() {
        CloseWindow(T::WindowName);
    }
    void OpenWindow(std::string_view name, int group);
    void CloseWindow(std::string_view name);
    // Closes every open window of the group (iterating over a copy of the open list).
    void CloseGroupWindow(int group);

    bool IsOpen(std::string_view name) const;
    std::vector<std::string> openList() const;

private:
    struct OpenEntry {
        std::string name;
        int group;
    };
    std::vector<OpenEntry> m_open;
};

}  // namespace game
