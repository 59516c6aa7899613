#pragma once

#include "shell/Send.h"

#include <string>

namespace game {

class FloorInfo;

// A player that acts through the buttons' operations. Greedy: each decision buys the affordable
// action (floor upgrade, floor build, research) with the best income gain per cash spent,
// repeating while something is affordable; hires and levels CEOs with diamonds; collects
// achievements. With ads it also takes every rewarded offer.
class AutoPlayer {
public:
    explicit AutoPlayer(bool ads);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // `now`: seconds of play so far (paces the rewarded ads).
    void Decide(double now);
    void Collect();
    int actions() const { return m_actions; }

private:
    struct Choice {
        enum class Kind { None, Upgrade, Build, Open, Research } kind = Kind::None;
        FloorInfo* floor = nullptr;
        int research = 0;
        double cost = 0.0;
        double ratio = -1.0;
    };
    Choice Best() const;
    bool Apply(const Choice& c);
    void UseDiamonds();
    void CollectRewards();
    // One rewarded ad at most every kAdInterval seconds; true when one was watched.
    bool TakeAdOffer();
    void GoTo(int factoryID);
    void OnShowFlyReward(Payload);

    bool m_ads;
    bool m_flyOffered = false;
    bool m_nextIsBoost = true;
    double m_nextAd = 0.0;
    int m_actions = 0;
};

}  // namespace game
