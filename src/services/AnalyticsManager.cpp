/*
 * Takes in the game's start, finish and custom-event reports, updates the stored play statistics
 * and raises a hub for each report. The hubs, the running-game flag and the provider live in one
 * session-wide ManagerState, which the static methods reach through State(). Initialize creates
 * the provider, whose constructor subscribes to four of the hubs; a report made earlier still
 * updates the statistics, but the provider never hears of it. Control then passes from a Track
 * method through its hub to the provider and on to the analytics wrapper.
 */
#include "services/AnalyticsManager.h"

#include <memory>
#include <string>

#include "services/AnalyticsServiceProvider.h"
#include "services/AnalyticsStorageHelper.h"
#include "services/QvLog.h"
#include "shell/Singleton.h"

namespace game {
namespace {
// Holds everything the static methods share, so the hubs last as long as the singleton instance.
// Members are destroyed in reverse order of declaration, which is why a new hub must be declared
// above the provider.
struct ManagerState : Singleton<ManagerState> {
    bool HasGameStarted = false;
    platform::Event<int, bool> OnGamePlayed;
    platform::Event<std::string_view, const AnalyticsProperties&> OnGameStartedEvent;
    platform::Event<bool, int, std::string_view, const AnalyticsProperties&> OnGameFinishedEvent;
    platform::Event<> OnTrackCustomValueEvent;
    platform::Event<> OnApplicationFirstLaunchEvent;
    platform::Event<> OnApplicationLaunchEvent;
    platform::Event<> OnApplicationResumeEvent;
    platform::Event<std::string_view, const AnalyticsProperties&, std::string_view,
                    const std::vector<AnalyticsProvider>&>
        OnTrackCustomEvent;
    platform::Event<std::string_view, const AnalyticsValues&> OnTrackArrayCustomEvent;
    // Used by TrackCustomEvent when the caller names no providers. It has to contain
    // AnalyticsService, since the provider skips events whose list lacks it.
    std::vector<AnalyticsProvider> DefaultAnalyticsProvider{AnalyticsProvider::AnalyticsService};
    // Last, so it goes first and unsubscribes from the hubs above.
    std::unique_ptr<game::AnalyticsServiceProvider> provider;
};
ManagerState& State() {
    return ManagerState::Instance();
}

std::string_view LevelOrDefault(std::string_view level) {
    // Returns a view, not a copy: it points either at the caller's text or at the static constant,
    // so it must not be kept beyond the call that supplied the level.
    return level.empty() ? AnalyticsManager::NO_GAME_LEVEL : level;
}
}  // namespace

bool AnalyticsManager::HasGameStarted() {
    return State().HasGameStarted;
}

platform::Event<int, bool>& AnalyticsManager::OnGamePlayed() {
    return State().OnGamePlayed;
}
platform::Event<std::string_view, const AnalyticsProperties&>&
AnalyticsManager::OnGameStartedEvent() {
    return State().OnGameStartedEvent;
}
platform::Event<bool, int, std::string_view, const AnalyticsProperties&>&
AnalyticsManager::OnGameFinishedEvent() {
    return State().OnGameFinishedEvent;
}
platform::Event<>& AnalyticsManager::OnTrackCustomValueEvent() {
    return State().OnTrackCustomValueEvent;
}
platform::Event<>& AnalyticsManager::OnApplicationFirstLaunchEvent() {
    return State().OnApplicationFirstLaunchEvent;
}
platform::Event<>& AnalyticsManager::OnApplicationLaunchEvent() {
    return State().OnApplicationLaunchEvent;
}
platform::Event<>& AnalyticsManager::OnApplicationResumeEvent() {
    return State().OnApplicationResumeEvent;
}
platform::Event<std::string_view, const AnalyticsProperties&, std::string_view,
                const std::vector<AnalyticsProvider>&>&
AnalyticsManager::OnTrackCustomEvent() {
    return State().OnTrackCustomEvent;
}
platform::Event<std::string_view, const AnalyticsValues&>&
AnalyticsManager::OnTrackArrayCustomEvent() {
    return State().OnTrackArrayCustomEvent;
}

const std::vector<AnalyticsProvider>& AnalyticsManager::DefaultAnalyticsProvider() {
    return State().DefaultAnalyticsProvider;
}

IAnalyticsProvider* AnalyticsManager::AnalyticsServiceProvider() {
    // The pointer is only borrowed. Another Initialize destroys the provider behind it, so callers
    // should fetch it again and not store it.
    return State().provider.get();
}

void AnalyticsManager::Initialize(const SDKBundleSettings& settings, bool consent) {
    auto& st = State();
    st.provider.reset();  // a second start-up replaces the provider, never doubles it
    st.provider = std::make_unique<game::AnalyticsServiceProvider>();
    // The provider is already subscribed by now, so events raised from here on reach the wrapper,
    // which queues them until its own start is done.
    st.provider->Initialize(consent);
    // The social SDK takes its defaults; this build has no social features beyond its start.
    QvLog::Log(TAG, settings.socialAppId.empty() ? "Initializing Social SDK (no app id)"
                                                 : "Initializing Social SDK");
}

void AnalyticsManager::OnApplicationResume() {
    State().OnApplicationResumeEvent.Invoke();
}

void AnalyticsManager::TrackGameStarted(std::string_view level,
                                        const AnalyticsProperties& properties) {
    auto& st = State();
    st.HasGameStarted = true;
    // Counted at the start, not at the finish, and before the hub is raised, so listeners that
    // read the stored count see this game included.
    AnalyticsStorageHelper::IncrementGameCount();
    st.OnGameStartedEvent.Invoke(LevelOrDefault(level), properties);
}

void AnalyticsManager::TrackGameFinished(bool completed, int score, std::string_view level,
                                         const AnalyticsProperties& properties) {
    auto& st = State();
    st.HasGameStarted = false;
    const std::string_view lv = LevelOrDefault(level);
    // The statistics are all written before either hub is raised, so listeners read up-to-date
    // values. For example, (true, 250, "") stores level "game", counts a success, offers 250 as a
    // high score, then raises OnGamePlayed and after it OnGameFinishedEvent with "game".
    AnalyticsStorageHelper::UpdateLevel(lv);
    if (completed) AnalyticsStorageHelper::IncrementSuccessfulGameCount();
    const bool highScore =
        AnalyticsStorageHelper::UpdateGameHighestScore(static_cast<float>(score));
    st.OnGamePlayed.Invoke(AnalyticsStorageHelper::GetGameCount(), highScore);
    st.OnGameFinishedEvent.Invoke(completed, score, lv, properties);
}

void AnalyticsManager::TrackCustomEvent(std::string_view name,
                                        const AnalyticsProperties& properties,
                                        std::string_view type,
                                        const std::vector<AnalyticsProvider>& providers) {
    auto& st = State();
    // An empty list is replaced here, before the hub, so subscribers can filter on the list
    // without knowing about the default.
    st.OnTrackCustomEvent.Invoke(name, properties, type,
                                 providers.empty() ? st.DefaultAnalyticsProvider : providers);
}

void AnalyticsManager::TrackCustomEvent(std::string_view name, const AnalyticsValues& values) {
    // This form carries no provider list, so the provider forwards such events without filtering.
    State().OnTrackArrayCustomEvent.Invoke(name, values);
}

}  // namespace game
