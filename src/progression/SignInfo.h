#pragma once

#include "config/ProgressionEnums.h"

namespace game {

class RefSign;

// One day of the sign-in calendar.
class SignInfo {
public:
    explicit SignInfo(const RefSign* refSign);

    // Signed once the day count reaches it; the next day can be signed once a whole day has
    // passed since the last sign-in; the rest are locked.
    void Refresh();

    const RefSign* refSign;
    SignState signState = SignState::SignLock;
};

}  // namespace game
