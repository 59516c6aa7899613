/*
 * Holds the two money balances. Init loads them; each setter saturates the new value, rounds it,
 * stores and saves it, then sends a change message. AddCoin and MinusCoin also report the amount
 * to missions, after the balance is updated.
 */
#include "economy/CurrencyMgr.h"

#include <cmath>

#include "config/ProgressionEnums.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/Send.h"

namespace game {

SaveKeyGroup& CurrencyMgr::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> CurrencyMgr::GOLD{Keys(), "Gold", SaveRule::Money()};
const SaveKey<> CurrencyMgr::DIAMOND_KEY{Keys(), "Diamond", SaveRule::Money()};

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double r = std::nearbyint(value);  // default rounding mode: to nearest, ties to even
    // Turns negative zero into plain 0, as when -0.3 is rounded. Ties go from 2.5 to 2 and from
    // 3.5 to 4.
    return r == 0.0 ? 0.0 : r;
}

void CurrencyMgr::Init() {
    m_gold = SaveBounds::ReadMoney(GOLD.Name());
    m_diamond = SaveBounds::ReadMoney(DIAMOND_KEY.Name());
}

void CurrencyMgr::SetGold(double value) {
    const double previous = m_gold;
    value = SaveBounds::SaturateMoney(GOLD.Name(), value, previous);
    m_gold = RoundHalfEven(value);
    LocalSave::SetBigNumber(GOLD.Name(), m_gold);
    // The change is taken before rounding: 10 plus 2.5 reports 2.5 while the balance becomes 12.
    Send::SendMsg(SendType::GoldChange, {value - previous, m_gold});
}

void CurrencyMgr::SetDiamond(double value) {
    m_diamond = RoundHalfEven(SaveBounds::SaturateMoney(DIAMOND_KEY.Name(), value, m_diamond));
    LocalSave::SetBigNumber(DIAMOND_KEY.Name(), m_diamond);
    Send::SendMsg(SendType::DiamondChange);
}

void CurrencyMgr::AddCoin(double value) {
    SetGold(m_gold + value);
    Send::SendMsg(SendType::MissionValueAdd, {MissionType::Earn, value, int32_t{0}});
}

void CurrencyMgr::MinusCoin(double value) {
    SetGold(m_gold - value);
    Send::SendMsg(SendType::MissionValueAdd, {MissionType::Spend, std::abs(value), int32_t{0}});
}

}  // namespace game
