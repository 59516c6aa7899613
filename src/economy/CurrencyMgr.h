#pragma once

#include <string_view>

#include "shell/SaveKey.h"
#include "shell/Singleton.h"

namespace game {

// Cash ("Gold") and diamonds. Every write rounds half to even, saves and announces.
class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> GOLD;
    static const SaveKey<> DIAMOND_KEY;

    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    double Gold() const { return m_gold; }
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    void SetDiamond(double value);

    // Income: reported to missions as earned.
    void AddCoin(double value);
    // Spending: reported to missions as spent (absolute value).
    void MinusCoin(double value);
    void AddDiamond(double value) { SetDiamond(m_diamond + value); }
    void MinusDiamond(double value) { SetDiamond(m_diamond - value); }

private:
    double m_gold = 0.0;
    double m_diamond = 0.0;
};

// Round to the nearest whole number, halves to even (money writes).
double RoundHalfEven(double value);

}  // namespace game
