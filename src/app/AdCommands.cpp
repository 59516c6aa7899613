#include <ostream>

#include "app/Console.h"
#include "app/StateDump.h"
#include "platform/sdk/AdNetwork.h"
#include "services/AdManager.h"

namespace game {
namespace {

constexpr const char* kUsage = "expected: ad [finish|close|fail|fill on|off|break]";

// The ad network's side of an ad on screen, its fill, and the interstitial break points. Every
// rewarded ad starts from its own button's command (spin, skip, prestige, research free, tip ad,
// offline ad, speedboost, autocollect, flycash).
std::string Ad(ConsoleContext& c, const Args& a) {
    auto& network = platform::AdNetwork::Get();
    if (a.empty()) {
        c.out << nlohmann::json{{"ads", BuildAdsDump()}, {"analytics", BuildAnalyticsDump()}}.dump()
              << "\n";
        return "";
    }
    const std::string& verb = a[0];
    if ((verb == "finish" || verb == "close" || verb == "fail") && a.size() == 1) {
        const bool ok = verb == "finish"  ? network.FinishShowing()
                        : verb == "close" ? network.CloseShowing()
                                          : network.FailShowing();
        return ok ? "" : "no ad is showing";
    }
    if (verb == "fill" && a.size() == 2 && (a[1] == "on" || a[1] == "off")) {
        network.SetFillRate(a[1] == "on" ? 1.0 : 0.0);
        return "";
    }
    if (verb == "break" && a.size() == 1) {
        AdManager::Instance().ShowInterstitialAD();
        return "";
    }
    return kUsage;
}

constexpr ConsoleCommand kAdCommands[] = {
    {"ad", "ad [SUBCOMMAND]",
     "ads status; ad finish|close|fail (the ad on screen), ad fill on|off,\n"
     "                                    ad break (an interstitial break point)",
     Ad},
};

}  // namespace

std::span<const ConsoleCommand> AdCommands() {
    return kAdCommands;
}

}  // namespace game
