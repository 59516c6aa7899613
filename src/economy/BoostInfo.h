#pragma once

#include <string_view>

#include "shell/SaveKey.h"

namespace game {

class RefBoost;

// Boost items of one boost row held by the player.
class BoostInfo {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    // Each boost row's count in the backpack.
    static const SaveKey<int> BOOST_BACKPACK_KEY;

    explicit BoostInfo(const RefBoost* refBoost);

    int BoostBackpack() const { return m_boostBackpack; }
    void SetBoostBackpack(int count);
    void Use(int count);
    void Add(bool showTip);

    const RefBoost* refBoost;
    const int index;

private:
    int m_boostBackpack = 0;
};

}  // namespace game
