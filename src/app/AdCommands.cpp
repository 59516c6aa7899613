#include <ostream>

#include "app/Console.h"
#include "app/StateDump.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "services/AdManager.h"
#include "services/RewardAd.h"

namespace game {

void AddAdCommands(CommandList& list) {
    list.push_back({"ad", "ad [SUBCOMMAND]",
                    "ads status; ad finish|close|fail (the ad on screen), ad fill on|off,\n"
                    "                                    ad watch PLACEMENT (a rewarded button), "
                    "ad break (an interstitial break point)",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        auto& network = platform::AdNetwork::Get();
                        if (a.empty()) {
                            c.out << nlohmann::json{{"ads", BuildAdsDump()},
                                                    {"analytics", BuildAnalyticsDump()}}
                                         .dump()
                                  << "\n";
                            return "";
                        }
                        const std::string& verb = a[0];
                        if ((verb == "finish" || verb == "close" || verb == "fail") &&
                            a.size() == 1) {
                            const bool ok = verb == "finish"  ? network.FinishShowing()
                                            : verb == "close" ? network.CloseShowing()
                                                              : network.FailShowing();
                            return ok ? "" : "no ad is showing";
                        }
                        if (verb == "fill" && a.size() == 2 && (a[1] == "on" || a[1] == "off")) {
                            network.SetFillRate(a[1] == "on" ? 1.0 : 0.0);
                            return "";
                        }
                        if (verb == "watch" && a.size() == 2) {
                            const std::string placement = a[1];
                            const bool shown = RewardAd::TryShow(placement, [placement] {
                                platform::Log::Info("ad reward granted: " + placement);
                            });
                            c.out << (shown ? "showing rewarded ad " + placement
                                            : std::string(RewardAd::AD_NOT_READY))
                                  << "\n";
                            return "";
                        }
                        if (verb == "break" && a.size() == 1) {
                            AdManager::Instance().ShowInterstitialAD();
                            return "";
                        }
                        return "expected: ad [finish|close|fail|fill on|off|watch PLACEMENT|break]";
                    }});
}

}  // namespace game
