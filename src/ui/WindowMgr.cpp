#include "ui/WindowMgr.h"

#include <algorithm>

namespace game {

void WindowMgr::OpenWindow(std::string_view name, int group) {
    if (IsOpen(name)) return;
    if (group != 0) CloseGroupWindow(group);
    m_open.push_back({std::string(name), group});
}

void WindowMgr::CloseWindow(std::string_view name) {
    std::erase_if(m_open, [&](const OpenEntry& e) { return e.name == name; });
}

void WindowMgr::CloseGroupWindow(int group) {
    const auto copy = m_open;
    for (const auto& e : copy)
        if (e.group == group) CloseWindow(e.name);
}

bool WindowMgr::IsOpen(std::string_view name) const {
    return std::any_of(m_open.begin(), m_open.end(),
                       [&](const OpenEntry& e) { return e.name == name; });
}

std::vector<std::string> WindowMgr::openList() const {
    std::vector<std::string> names;
    for (const auto& e : m_open) names.push_back(e.name);
    return names;
}

}  // namespace game
