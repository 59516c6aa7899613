#include "services/AnalyticsStorageHelper.h"

#include <algorithm>

#include "shell/LocalSave.h"

namespace game {
namespace {
void Increment(std::string_view key) {
    LocalSave::SetInt(key, LocalSave::GetInt(key, 0) + 1);
}
}  // namespace

int AnalyticsStorageHelper::GetGameCount() {
    return LocalSave::GetInt(GAME_COUNT_KEY, 0);
}
void AnalyticsStorageHelper::IncrementGameCount() {
    Increment(GAME_COUNT_KEY);
}
int AnalyticsStorageHelper::GetSuccessfulGameCount() {
    return LocalSave::GetInt(SUCCESSFUL_GAME_COUNT_KEY, 0);
}
void AnalyticsStorageHelper::IncrementSuccessfulGameCount() {
    Increment(SUCCESSFUL_GAME_COUNT_KEY);
}

double AnalyticsStorageHelper::GetWinRate() {
    const int games = GetGameCount();
    if (games == 0) return 0.0;
    return std::min(1.0, static_cast<double>(GetSuccessfulGameCount()) / games);
}
bool AnalyticsStorageHelper::HasWinRate() {
    return LocalSave::HasKey(GAME_COUNT_KEY);
}

std::string AnalyticsStorageHelper::GetLevel() {
    return LocalSave::GetString(LEVEL_KEY, "");
}
void AnalyticsStorageHelper::UpdateLevel(std::string_view level) {
    LocalSave::SetString(LEVEL_KEY, level);
}
bool AnalyticsStorageHelper::HasLevel() {
    return LocalSave::HasKey(LEVEL_KEY);
}

float AnalyticsStorageHelper::GetGameHighestScore() {
    return LocalSave::GetFloat(HIGH_SCORE_KEY, 0.f);
}
bool AnalyticsStorageHelper::UpdateGameHighestScore(float score) {
    if (score <= GetGameHighestScore()) return false;
    LocalSave::SetFloat(HIGH_SCORE_KEY, score);
    return true;
}
bool AnalyticsStorageHelper::HasGameHighestScore() {
    return LocalSave::HasKey(HIGH_SCORE_KEY);
}

int AnalyticsStorageHelper::GetAppLaunchCount() {
    return LocalSave::GetInt(APP_LAUNCH_COUNT_KEY, 0);
}
void AnalyticsStorageHelper::IncrementAppLaunchCount() {
    Increment(APP_LAUNCH_COUNT_KEY);
}
bool AnalyticsStorageHelper::IsFirstAppLaunch() {
    return GetAppLaunchCount() == 1;
}

int AnalyticsStorageHelper::GetInterstitialShownCount() {
    return LocalSave::GetInt(INTERSTITIAL_SHOWN_COUNT_KEY, 0);
}
void AnalyticsStorageHelper::IncrementInterstitialShownCount() {
    Increment(INTERSTITIAL_SHOWN_COUNT_KEY);
}
int AnalyticsStorageHelper::GetRewardedVideoShownCount() {
    return LocalSave::GetInt(REWARDED_SHOWN_COUNT_KEY, 0);
}
void AnalyticsStorageHelper::IncrementRewardedVideoShownCount() {
    Increment(REWARDED_SHOWN_COUNT_KEY);
}

}  // namespace game
