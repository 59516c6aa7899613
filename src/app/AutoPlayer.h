#pragma once

#include <map>
#include <string>

#include "actions/PlayerActions.h"
#include "shell/Send.h"

namespace game {

class FloorInfo;

// How the auto-player presses its buttons when it does not call the action layer itself: the
// screen player taps the drawn buttons. Each press returns whether it had its effect.
class PlayerHands {
public:
    virtual ~PlayerHands() = default;
    virtual bool MoveFactory(bool next) = 0;
    virtual bool UpgradeFloor(FloorInfo& floor) = 0;
    virtual bool BuildFloor(FloorInfo& floor) = 0;
    virtual void Collect() = 0;
};

// A player that presses the buttons through the action layer (src/actions). Greedy ("eager"): each
// decision buys the affordable action (floor upgrade, floor build, research) with the best income
// gain per cash spent, repeating while something is affordable. Reference: its goal is the next
// floor; it buys the goal when it can and any other purchase only if that does not delay the goal.
// Both hire and level CEOs with diamonds and collect achievements; with ads they also take every
// rewarded offer.
class AutoPlayer {
public:
    enum class Policy { Greedy, Reference };

    // adsPerHour: the rewarded-ad budget when ads is true.
    AutoPlayer(Policy policy, bool ads, double adsPerHour = 6.0);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Presses go through these hands (not owned) instead of the action layer; such a player
    // builds, levels, moves between factories and collects, and leaves research, diamonds,
    // rewards, the portal and ads alone.
    void SetHands(PlayerHands* hands) { m_hands = hands; }

    // `now`: seconds of play so far (paces the rewarded ads).
    void Decide(double now);
    void Collect();
    int actions() const { return m_actions; }
    // Seconds an empty wallet needs at the current income for the cheapest purchase that raises
    // income (a running build timer of the next floor counts as waiting).
    double EmptyWalletWait() const;
    // The current world's income per second from its floors as they are now, without the speed
    // boost. The game's own figure keeps the multipliers of the last level change (the speed
    // boost's factor too), so the player plans on this one.
    static double WorldIncome();
    // Something that raises income is affordable now.
    bool AnythingAffordable() const;
    // At the world's last factory once every factory of it is complete: the portal button and
    // the new world's enter button. True when a new world was entered.
    bool TryPortal();
    // The offline window after a return: its ad (x2) with ads, else closed. True when an ad runs.
    bool TakeOfflineOffer();
    // Diamonds the player has spent (CEOs, epic research, shop).
    double diamondsSpent() const { return m_diamondsSpent; }
    // Rewarded ads shown, by placement.
    const std::map<std::string, int>& adsShown() const { return m_adsShown; }
    // Seconds of play of the first cash purchase; negative before it.
    double firstPurchase() const { return m_firstPurchase; }

private:
    struct Choice {
        enum class Kind { None, Upgrade, Build, Open, Research } kind = Kind::None;
        FloorInfo* floor = nullptr;
        int research = 0;
        double cost = 0.0;
        double ratio = -1.0;
        double gain = 0.0;
    };
    // Every purchase that raises income, affordable or not.
    template <class F>
    void ForEachCandidate(F&& f) const;
    Choice Best() const;
    Choice Goal() const;
    bool DelaysGoal(const Choice& goal, const Choice& c) const;
    bool Apply(const Choice& c);
    void UseDiamonds();
    void SpendSpareDiamonds();
    void CollectRewards();
    // One rewarded ad at most in each share of the hourly budget; true when one was shown.
    bool TakeAdOffer();
    bool GoTo(int factoryID);
    void OnShowFlyReward(Payload);

    Policy m_policy;
    PlayerHands* m_hands = nullptr;
    bool m_ads;
    bool m_flyOffered = false;
    FlyOffer m_fly;
    double m_nextAd = 0.0;
    double m_adInterval = 600.0;
    double m_diamondsSpent = 0.0;
    double m_firstPurchase = -1.0;
    std::map<std::string, int> m_adsShown;
    int m_actions = 0;
};

}  // namespace game
