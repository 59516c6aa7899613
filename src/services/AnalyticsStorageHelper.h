#pragma once

#include <string>
#include <string_view>

namespace game {

// Stored counters of the bundle's play reporting.
class AnalyticsStorageHelper {
public:
    static constexpr std::string_view GAME_COUNT_KEY = "QvBundle_GameCount";
    static constexpr std::string_view SUCCESSFUL_GAME_COUNT_KEY = "QvBundle_SuccessfulGameCount";
    static constexpr std::string_view LEVEL_KEY = "QvBundle_Level";
    static constexpr std::string_view HIGH_SCORE_KEY = "QvBundle_HighScore";
    static constexpr std::string_view APP_LAUNCH_COUNT_KEY = "QvBundle_AppLaunchCount";
    static constexpr std::string_view INTERSTITIAL_SHOWN_COUNT_KEY = "QvBundle_FSShownCount";
    static constexpr std::string_view REWARDED_SHOWN_COUNT_KEY = "QvBundle_RVShownCount";

    static int GetGameCount();
    static void IncrementGameCount();
    static int GetSuccessfulGameCount();
    static void IncrementSuccessfulGameCount();
    // min(1, successful / games); 0 when no game was counted.
    static double GetWinRate();
    static bool HasWinRate();

    static std::string GetLevel();
    static void UpdateLevel(std::string_view level);
    static bool HasLevel();

    static float GetGameHighestScore();
    // True (and stored) only when the score beats the stored one.
    static bool UpdateGameHighestScore(float score);
    static bool HasGameHighestScore();

    static int GetAppLaunchCount();
    static void IncrementAppLaunchCount();
    static bool IsFirstAppLaunch();

    static int GetInterstitialShownCount();
    static void IncrementInterstitialShownCount();
    static int GetRewardedVideoShownCount();
    static void IncrementRewardedVideoShownCount();
};

}  // namespace game
