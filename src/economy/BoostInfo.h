#pragma once

#include <string_view>

namespace game {

class RefBoost;

// Boost items of one boost row held by the player.
class BoostInfo {
public:
    static constexpr std::string_view BOOST_BACKPACK_KEY = "BoostBackpack_";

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
