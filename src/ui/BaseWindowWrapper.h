#pragma once

#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

namespace game {

// Typed access to a window class T (with its T::WindowName): Instance() instantiates the
// window on first use through the manager, never opens it, and returns nullptr when its
// template is missing.
template <class T>
class BaseWindowWrapper : public BaseWindow {
public:
    static T* Instance() {
        if (instance_ && instanceGen_ == WindowMgr::Generation()) return instance_;
        instance_ = nullptr;
        instanceGen_ = WindowMgr::Generation();
        instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(T::WindowName));
        return instance_;
    }

private:
    static inline T* instance_ = nullptr;
    static inline uint64_t instanceGen_ = 0;
};

}  // namespace game
