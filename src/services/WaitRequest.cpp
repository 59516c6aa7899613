/*
 * Adds a back-off that doubles from the third consecutive failure on.
 */
#include "services/WaitRequest.h"

#include <cmath>

namespace game {

void WaitRequest::AddFailTime() {
    waitTime += RequestCount == 0 ? 0.f : std::ldexp(1.f, RequestCount - 1);
    ++RequestCount;
}

}  // namespace game
