#pragma once

#include <functional>
#include <vector>

namespace platform {

class Scene;

// Advances one frame: time, pointer events, component Start/Update (the sequence runner is a
// component), tweens, interface layout, end-of-frame work (store commit and the like), then
// destroyed objects are removed.
class FrameDriver {
public:
    using Callback = std::function<void()>;

    // Returns an id for RemoveEndOfFrame.
    int AddEndOfFrame(Callback cb);
    void RemoveEndOfFrame(int id);

    void Tick(Scene& scene, float unscaledDelta, double realtime);

private:
    struct Entry {
        int id;
        Callback cb;
    };
    std::vector<Entry> m_endOfFrame;
    int m_nextId = 1;
};

}  // namespace platform
