#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/Event.h"
#include "platform/ui/Button.h"
#include "shell/Send.h"

namespace game {

// The button listeners and bus handlers a panel or window adds while it is open (a window in
// InitMsg), removed together by Clear (a window's ClearMsg).
class Bindings {
public:
    void On(platform::Button* button, std::function<void()> f) {
        if (!button) return;
        m_buttons.emplace_back(button, button->onClick.Add(std::move(f)));
    }
    template <auto Method, class T>
    void Msg(SendType type, T* target) {
        BroadcastCallBack cb = BroadcastCallBack::Make<Method>(target);
        Send::RegisterMsg(type, cb);
        m_msgs.emplace_back(type, cb);
    }
    void Clear() {
        for (auto& [b, id] : m_buttons) b->onClick.Remove(id);
        for (auto& [t, cb] : m_msgs) Send::UnregisterMsg(t, cb);
        m_buttons.clear();
        m_msgs.clear();
    }
    bool empty() const { return m_buttons.empty() && m_msgs.empty(); }

private:
    std::vector<std::pair<platform::Button*, int>> m_buttons;
    std::vector<std::pair<SendType, BroadcastCallBack>> m_msgs;
};

}  // namespace game
