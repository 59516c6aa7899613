#pragma once

#include <cstdint>

#include "shell/EnumNames.h"

namespace game {

#define REQUEST_TYPE_LIST(X) X(Inter, 0) X(Reward, 1) X(Banner, 2)
GAME_ENUM(RequestType, int32_t, REQUEST_TYPE_LIST)

// Pacing of the load requests of one ad kind: a request delay after every request and a
// doubling back-off after consecutive failures.
class WaitRequest {
public:
    static constexpr float DELAY_TIME = 1.0f;

    explicit WaitRequest(RequestType type) : m_requestType(type) {}

    // Seconds left before a request of this kind may be issued.
    float waitTime = 0.f;
    // Consecutive failed loads of this kind.
    int RequestCount = 0;

    RequestType CurType() const { return m_requestType; }

    // Per-frame step: counts the wait down (it may end slightly below 0).
    void Tick(float deltaTime) {
        if (waitTime > 0.f) waitTime -= deltaTime;
    }
    void AddDelayTime() { waitTime += DELAY_TIME; }
    // Successive failures add 0, 1, 2, 4, 8 ... seconds.
    void AddFailTime();
    void RemoveFailTime() {
        waitTime = 0.f;
        RequestCount = 0;
    }
    bool IsReadyRequest() const { return waitTime <= 0.f; }

private:
    RequestType m_requestType;
};

}  // namespace game
