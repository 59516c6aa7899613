#pragma once

#include <functional>
#include <map>
#include <string>

#include "actions/PlayerActions.h"
#include "shell/Send.h"

namespace game {

class FloorInfo;
class UpgradeInfo;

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

// A player that presses the buttons through the action layer (src/actions), as a person does:
// it collects the factory on screen, walks between factories to buy (collecting each one it
// passes) and fetches the other factories' cash when that makes a purchase affordable. Greedy
// ("eager"): each decision buys the affordable action (floor upgrade, floor build, research) with
// the best income gain per cash spent, repeating while something is affordable. Reference: its
// goal is the next floor; it buys the goal when it can and any other purchase only if that does
// not delay the goal. Casual: the reference purchases, decided every few minutes in two sittings
// a day (the simulator's schedule). All of them sell chests, take cash gifts, close guides and
// news, buy the research whose gain shows on no floor once it costs a minute or two of income, hire
// and level CEOs, then spend spare diamonds on epic research, the shop's boost or time warp worth
// the most income (kept for a wait longer than it pays), a build timer's last minutes and the
// offline window's x3; with ads they also take the rewarded offer worth the most (a maxed
// floor's prestige as PrestigeRule says). Any of them can be told to buy no research at all.
class AutoPlayer {
public:
    enum class Policy { Greedy, Reference, Casual };

    // adsPerHour: the rewarded-ad budget when ads is true.
    AutoPlayer(Policy policy, bool ads, double adsPerHour = 6.0);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Presses go through these hands (not owned) instead of the action layer; such a player
    // builds, levels, moves between factories and collects, and leaves research, diamonds,
    // rewards, tips, the portal and ads alone.
    void SetHands(PlayerHands* hands) { m_hands = hands; }
    // With ads, when the prestige ad is taken: never (the default: measured, it does not speed
    // the players up); when it is the offer worth the most (what
    // the doubled floor brings in an hour, less its levels bought again); or, first of all, for
    // the top floor of a factory whose floors are all at the top level for the first time,
    // whenever that is worth anything at all (how a player who prestiges at the top of each
    // factory plays).
    enum class PrestigeRule { Off, Worth, AtTop };
    void SetPrestige(PrestigeRule rule) { m_prestige = rule; }
    // False: the player buys no cash research (no cash item, no free level for an ad); epic
    // research, a diamond purchase, is still bought.
    void SetBuysResearch(bool buys) { m_research = buys; }
    // Called when the portal has led into a new world or round, before anything is bought there,
    // and after each purchase.
    std::function<void()> afterPortal, afterPurchase;
    // Called with the seconds of income a time warp just bought pays.
    std::function<void(double)> afterWarp;

    // `now`: seconds of play so far (paces the rewarded ads).
    void Decide(double now);
    // The collect button: the factory on screen.
    void Collect();
    int actions() const { return m_actions; }
    // Seconds an empty wallet needs at the current income for the cheapest purchase that raises
    // income (a running build timer of the next floor counts as waiting).
    double EmptyWalletWait() const;
    // The current world's income per second from its floors as they are now, without the speed
    // boost. The game's own figure keeps the multipliers of the last level change (the speed
    // boost's factor too), so the player plans on this one.
    static double WorldIncome();
    // Cash in hand and in the current world's factory pools: what the player can spend after a
    // walk round the factories.
    static double ReachableCash();
    // Income per second of the floor at that level, without the speed boost.
    static double FloorIncome(const FloorInfo& f, int level);
    // Income per second a level of this research would add now, from the floors it multiplies
    // (0 for the kinds that raise no floor's income).
    static double ResearchGain(const UpgradeInfo& info);
    // Something that raises income is affordable now (counting the pools).
    bool AnythingAffordable() const;
    // At the world's last factory once every factory of it is complete: the portal button and
    // the new world's enter button. True when a new world was entered.
    bool TryPortal();
    // The offline window after a return: its x3 for diamonds when that beats what the diamonds
    // buy in the shop, else its ad (x2) with ads, else closed. True when it paid more.
    bool TakeOfflineOffer();
    // Diamonds the player has spent (CEOs, epic research, shop, skips, the offline x3).
    double diamondsSpent() const { return m_diamondsSpent; }
    // Rewarded ads shown, by placement.
    const std::map<std::string, int>& adsShown() const { return m_adsShown; }
    // Everything else taken, by kind (tips, shop items, skips, the offline x3).
    const std::map<std::string, int>& taken() const { return m_taken; }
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
    // Seconds of the income now until the cash in reach covers the goal floor's price; 0 without
    // a goal or an income.
    double GoalCashWait() const;
    bool Apply(const Choice& c);

    // The decisions, in the order Decide takes them; each is one small step.
    void WatchAd(double now);
    void CollectRewards();
    void TakeTips();
    void UseDiamonds();
    void SpendSpareDiamonds();
    void SkipLastMinutes();
    void BuyPurchases(double now);
    void BuyMinorResearch();

    // One rewarded ad at most in each share of the hourly budget; true when one was shown.
    bool TakeAdOffer();
    // Walks the factory arrows to the factory, collecting each factory it shows on the way
    // (false when the arrows do not lead there).
    bool GoTo(int factoryID);
    // Fetches the pools until `cost` is in hand; false when they do not hold enough.
    bool FetchCash(double cost);
    void OnShowFlyReward(Payload);

    Policy m_policy;
    PlayerHands* m_hands = nullptr;
    bool m_ads;
    PrestigeRule m_prestige = PrestigeRule::Off;
    bool m_research = true;
    bool m_flyOffered = false;
    FlyOffer m_fly;
    double m_nextAd = 0.0;
    double m_adInterval = 600.0;
    double m_diamondsSpent = 0.0;
    double m_firstPurchase = -1.0;
    std::map<std::string, int> m_adsShown;
    std::map<std::string, int> m_taken;
    int m_actions = 0;
};

}  // namespace game
