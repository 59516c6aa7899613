#pragma once

#include <string>
#include <string_view>

#include "shell/SaveKey.h"

namespace game {

// Stored counters of the bundle's play reporting.
class AnalyticsStorageHelper {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> GAME_COUNT_KEY;
    static const SaveKey<> SUCCESSFUL_GAME_COUNT_KEY;
    static const SaveKey<> LEVEL_KEY;
    static const SaveKey<> HIGH_SCORE_KEY;
    static const SaveKey<> APP_LAUNCH_COUNT_KEY;
    static const SaveKey<> INTERSTITIAL_SHOWN_COUNT_KEY;
    static const SaveKey<> REWARDED_SHOWN_COUNT_KEY;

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
