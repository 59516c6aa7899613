/*
 * Keeps the play counters, the level text and the best score in LocalSave, under keys that share
 * one group. Nothing is cached here: getters read the save on each call, and a value not yet
 * stored reads as zero or as empty text, which is why some values also have a Has method. Counters
 * go up by one through the shared Increment, while the win rate and the first-launch test are
 * worked out from them on demand.
 */
#include "services/AnalyticsStorageHelper.h"

#include <algorithm>

#include "shell/LocalSave.h"

namespace game {

// The group is a function-local static, built on first use, so it exists by the time the key
// constants below are constructed with it during static initialisation.
SaveKeyGroup& AnalyticsStorageHelper::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> AnalyticsStorageHelper::GAME_COUNT_KEY{Keys(), "QvBundle_GameCount",
                                                       SaveRule::Count()};
const SaveKey<> AnalyticsStorageHelper::SUCCESSFUL_GAME_COUNT_KEY{
    Keys(), "QvBundle_SuccessfulGameCount", SaveRule::Count()};
const SaveKey<> AnalyticsStorageHelper::LEVEL_KEY{Keys(), "QvBundle_Level", SaveRule::Text()};
const SaveKey<> AnalyticsStorageHelper::HIGH_SCORE_KEY{Keys(), "QvBundle_HighScore",
                                                       SaveRule::Float()};
const SaveKey<> AnalyticsStorageHelper::APP_LAUNCH_COUNT_KEY{Keys(), "QvBundle_AppLaunchCount",
                                                             SaveRule::Count()};
const SaveKey<> AnalyticsStorageHelper::INTERSTITIAL_SHOWN_COUNT_KEY{
    Keys(), "QvBundle_FSShownCount", SaveRule::Count()};
const SaveKey<> AnalyticsStorageHelper::REWARDED_SHOWN_COUNT_KEY{Keys(), "QvBundle_RVShownCount",
                                                                 SaveRule::Count()};
namespace {
// A missing key counts as 0, so the first call stores 1.
void Increment(std::string_view key) {
    LocalSave::SetInt(key, LocalSave::GetInt(key, 0) + 1);
}
}  // namespace

int AnalyticsStorageHelper::GetGameCount() {
    return LocalSave::GetInt(GAME_COUNT_KEY.Name(), 0);
}
void AnalyticsStorageHelper::IncrementGameCount() {
    Increment(GAME_COUNT_KEY.Name());
}
int AnalyticsStorageHelper::GetSuccessfulGameCount() {
    return LocalSave::GetInt(SUCCESSFUL_GAME_COUNT_KEY.Name(), 0);
}
void AnalyticsStorageHelper::IncrementSuccessfulGameCount() {
    Increment(SUCCESSFUL_GAME_COUNT_KEY.Name());
}

// 4 successes in 10 games give 0.4; the cast keeps the division from being done in whole numbers.
// The two counters are raised by separate calls, so 3 successes against 2 games is possible, and
// the cap turns that 1.5 into 1.0.
double AnalyticsStorageHelper::GetWinRate() {
    const int games = GetGameCount();
    if (games == 0) return 0.0;
    return std::min(1.0, static_cast<double>(GetSuccessfulGameCount()) / games);
}
// Looks at the game counter alone: a rate exists once a game was counted, even if none was
// successful.
bool AnalyticsStorageHelper::HasWinRate() {
    return LocalSave::HasKey(GAME_COUNT_KEY.Name());
}

std::string AnalyticsStorageHelper::GetLevel() {
    return LocalSave::GetString(LEVEL_KEY.Name(), "");
}
void AnalyticsStorageHelper::UpdateLevel(std::string_view level) {
    LocalSave::SetString(LEVEL_KEY.Name(), level);
}
bool AnalyticsStorageHelper::HasLevel() {
    return LocalSave::HasKey(LEVEL_KEY.Name());
}

float AnalyticsStorageHelper::GetGameHighestScore() {
    return LocalSave::GetFloat(HIGH_SCORE_KEY.Name(), 0.f);
}
// An equal score is not a new record. With nothing stored the comparison is against 0, so a first
// score of 0 is not saved and HasGameHighestScore stays false.
bool AnalyticsStorageHelper::UpdateGameHighestScore(float score) {
    if (score <= GetGameHighestScore()) return false;
    LocalSave::SetFloat(HIGH_SCORE_KEY.Name(), score);
    return true;
}
bool AnalyticsStorageHelper::HasGameHighestScore() {
    return LocalSave::HasKey(HIGH_SCORE_KEY.Name());
}

int AnalyticsStorageHelper::GetAppLaunchCount() {
    return LocalSave::GetInt(APP_LAUNCH_COUNT_KEY.Name(), 0);
}
void AnalyticsStorageHelper::IncrementAppLaunchCount() {
    Increment(APP_LAUNCH_COUNT_KEY.Name());
}
// The current launch has to be counted with IncrementAppLaunchCount before this is asked; at a
// count of 0 the answer is false.
bool AnalyticsStorageHelper::IsFirstAppLaunch() {
    return GetAppLaunchCount() == 1;
}

int AnalyticsStorageHelper::GetInterstitialShownCount() {
    return LocalSave::GetInt(INTERSTITIAL_SHOWN_COUNT_KEY.Name(), 0);
}
void AnalyticsStorageHelper::IncrementInterstitialShownCount() {
    Increment(INTERSTITIAL_SHOWN_COUNT_KEY.Name());
}
int AnalyticsStorageHelper::GetRewardedVideoShownCount() {
    return LocalSave::GetInt(REWARDED_SHOWN_COUNT_KEY.Name(), 0);
}
void AnalyticsStorageHelper::IncrementRewardedVideoShownCount() {
    Increment(REWARDED_SHOWN_COUNT_KEY.Name());
}

}  // namespace game
