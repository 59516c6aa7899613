#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "economy/BoostMgr.h"
#include "progression/SpinMgr.h"

namespace game {

class FloorInfo;
class UpgradeInfo;
class CEOInfo;
class AchievementData;
class ShopItemInfo;
class TipInfo;
class TipGiftInfo;
enum class NumberNotation;

// What a button press came to.
struct ActionResult {
    enum class Kind {
        Done,         // the action ran
        Refused,      // the button's toast was shown (`tip`); nothing changed
        Unavailable,  // the button is greyed or not offered: nothing happens, no toast (`tip`
                      // says why, for logs and the console)
        AdShown,      // a rewarded ad is showing; the grant comes in its done call-back
    };
    Kind kind = Kind::Done;
    std::string tip;
    int count = 0;          // levels bought by a multi-level upgrade
    std::string placement;  // the rewarded ad shown (AdShown)

    bool done() const { return kind == Kind::Done; }
    static ActionResult Done(int count = 0) { return {Kind::Done, {}, count, {}}; }
    static ActionResult AdShown(std::string_view placement) {
        return {Kind::AdShown, {}, 0, std::string(placement)};
    }
    // Both answer the tap with the refusal sound.
    static ActionResult Unavailable(std::string why);
    // Shows the toast and returns the refusal.
    static ActionResult Refuse(std::string_view tip);
};

// Runs after a rewarded grant, inside the ad's done call-back (a window closes itself here).
using AfterGrant = std::function<void()>;

// One function per button of the game. Each checks what its button checks, shows the button's
// toast on a refusal, and routes rewarded buttons through the ad layer (the reward is granted
// only in the done call-back). Windows, the console and the auto-player call these and nothing
// else; none of them re-checks a rule.
namespace actions {

constexpr std::string_view kNotMuchCash = "Not much cash";
constexpr std::string_view kNotMuchDiamonds = "Not much diamonds";

// Whether a rewarded button would show its ad now (otherwise it shows "Please wait, AD not
// ready"). A player deciding what to press may ask first.
bool RewardedAdReady();
// What a rewarded ad's placement gives, in the player's words ("Lucky spin" for "Spin"), for
// the ad's screen; "Your reward" for a placement no button uses.
std::string_view AdPurpose(std::string_view placement);

// Floors (in-scene floor panel, factory unlock panel, prestige window).

bool CanUpgradeFloor(const FloorInfo& floor);
// Buys up to `levels` levels (stops at the top level); refused with "Not much cash" when the
// cash runs out before the first or a later level (`count` says how many were bought).
ActionResult UpgradeFloor(FloorInfo& floor, int levels = 1);
// The build button (offered on its factory's next floor to build, while no timer runs): pays
// and starts the build timer, or opens a floor whose timer ended.
bool BuildOffered(const FloorInfo& floor);
bool CanBuildFloor(const FloorInfo& floor);
ActionResult BuildFloor(FloorInfo& floor);
// Both skip buttons are offered while the build timer runs.
bool SkipOffered(const FloorInfo& floor);
bool CanSkipBuildWithDiamonds(const FloorInfo& floor);
ActionResult SkipBuildWithDiamonds(FloorInfo& floor);
ActionResult SkipBuildWithAd(FloorInfo& floor, AfterGrant after = {});
// The prestige button is offered at the top level while prestiges are left. The floor panel's
// button only opens the prestige window (`OpenPrestige`: Done when the window may show this
// floor); the window's button asks for the "Prestige" ad (`Prestige`).
bool CanPrestige(const FloorInfo& floor);
ActionResult OpenPrestige(const FloorInfo& floor);
ActionResult Prestige(FloorInfo& floor, AfterGrant after = {});

// Factories (bottom panel).
// The collect button: the pool of the factory on screen.
ActionResult CollectFactory();
// Every factory of the current world at once (the console's and auto-player's collect round).
ActionResult CollectAllFactories();
// The arrows. The back arrow also shows in the portal; there an arrow only leaves it.
bool CanMoveFactory(bool next);
ActionResult MoveFactory(bool next);

// The flying bonus window: all three claims show the "Fly" rewarded ad. The offer is the one
// the flyer was announced with (BoostMgr::flyOffer, drawn by BoostMgr::DrawFlyOffer).
double FlyCoinReward();
ActionResult ClaimFlyReward(const FlyOffer& offer, AfterGrant after = {});

// The portal button (bottom panel, shown only when the publisher settings open the portal, at the
// world's last factory once every factory of the world is complete) opens the portal
// (`OpenPortal`: FactoryMgr::InPortal; the world view shows the portal and the new-world window);
// the window's enter button is `EnterNextWorld`. `EnterPortal` is both presses at once.
bool PortalOffered();
bool CanEnterPortal();
// The factory whose portal button would lead into the next world now; 0 when none would.
int PortalFactory();
ActionResult OpenPortal();
ActionResult EnterPortal();

// Research (research window rows).
bool CanResearch(const UpgradeInfo& info);
ActionResult Research(UpgradeInfo& info);
bool CanResearchFree(const UpgradeInfo& info);
ActionResult ResearchFree(UpgradeInfo& info, AfterGrant after = {});

// CEOs (CEO window, CEO rows and the CEO level-up window).
bool CanHireCEO();
ActionResult HireCEO();
bool CanLevelCEO(const CEOInfo& info);
ActionResult LevelCEO(CEOInfo& info);

// Missions and achievements.
bool CanCollectMission(int slot);
ActionResult CollectMission(int slot, const glm::vec3& from = glm::vec3(0.f));
bool CanCollectAchievement(const AchievementData& data);
ActionResult CollectAchievement(AchievementData& data);

// Shop rows.
// Refused with "Not much diamonds" for a diamond item; a time warp bursts 20 coins from `from`.
bool CanBuyShopItem(const ShopItemInfo& item);
ActionResult BuyShopItem(ShopItemInfo& item, const glm::vec3& from = glm::vec3(0.f));

// Lucky spin: the "Spin" rewarded ad; its done call-back draws and pays the whole spin at once
// (SpinMgr::Spin), then hands the paid spin to `turn` (the spin window turns its wheel onto it
// and shows the payout, SpinMgr::ShowPayout, when it stops). Without a turn the payout shows at
// once. Unavailable while the wheel rests (the publisher settings' spinCooldown).
using SpinTurn = std::function<void(const SpinMgr::SpinResult&)>;
bool CanSpin();
ActionResult Spin(SpinTurn turn = {});

// Tips. The tip button opens its family's window ("" for a gift that opens nothing);
// `OpenTip` returns Unavailable for such a gift, and draws a gift's offer (TipGiftInfo::Offer).
std::string_view TipWindow(const TipInfo& tip);
ActionResult OpenTip(TipInfo& tip);
// The window's main button: a guide's GO (opens its target window), a news item's OK, a cash
// gift's collect or a chest's sale of the gift's offer (TipGiftInfo::Reward of it). The window
// closes (the tip is recycled).
ActionResult TakeTip(TipInfo& tip);
// The cash gift's ad button: "TipGift", TipGiftInfo::Reward with the ad (x10).
ActionResult TakeTipGiftWithAd(TipGiftInfo& gift, AfterGrant after = {});
ActionResult CloseTip(TipInfo& tip);

// The rating window's yes: the platform's rating dialog (a stand-in here, with a toast).
ActionResult Rate();
// A day of the sign-in calendar (Unavailable unless that day can be signed now).
ActionResult Sign(int day);

// The settings window (the main screen's gear): how amounts are written, the music and sound
// switch and the vibration switch; each is saved at once.
ActionResult SetNotation(NumberNotation notation);
ActionResult SetMusic(bool on);
ActionResult SetVibration(bool on);
ActionResult SetBatterySaver(bool on);

// The new-world window's enter button: offered once every factory of the world is complete.
bool CanEnterNextWorld();
ActionResult EnterNextWorld();

// The offline window (opened on a resume after at least a minute away).
constexpr int kOfflineDiamondCost = 50;
// The amount the window offers now, 0 when it is not open.
double OfflineOffer();
// What closing the window keeps: the share of the offer the factories' pools were paid on the
// return (OfflinePoolShareRate of it, 10 % before CEO skills).
float OfflinePoolShareRate();
double OfflinePoolShare();
// What each paying button gives for the offer open now: x2 after the "Offline" ad, x3 for 50
// diamonds. Both claims pay that (the ad's as it was when pressed) and close the offer.
enum class OfflineClaim { Ad, Diamonds };
double OfflineClaimReward(OfflineClaim claim);
ActionResult ClaimOfflineWithAd(AfterGrant after = {});
ActionResult ClaimOfflineWithDiamonds();
ActionResult CloseOfflineOffer();

}  // namespace actions
}  // namespace game
