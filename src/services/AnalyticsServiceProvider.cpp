/*
 * Connects AnalyticsManager's hubs to AnalyticsServiceWrapper. The constructor subscribes one
 * lambda to each of four hubs, each lambda calls a private handler, and the handler translates the
 * report into a progression or design event. The handlers keep nothing themselves; whether an
 * event is sent, queued or dropped is decided in the wrapper, so they may run before Initialize.
 */
#include "services/AnalyticsServiceProvider.h"

#include <algorithm>

#include "services/AnalyticsManager.h"
#include "services/AnalyticsServiceWrapper.h"

namespace game {

AnalyticsServiceProvider::AnalyticsServiceProvider()
    : m_startedHub(&AnalyticsManager::OnGameStartedEvent()),
      m_finishedHub(&AnalyticsManager::OnGameFinishedEvent()),
      m_customHub(&AnalyticsManager::OnTrackCustomEvent()),
      m_arrayHub(&AnalyticsManager::OnTrackArrayCustomEvent()) {
    // The id returned by Add is kept because Remove needs it. The lambdas capture this, which is
    // why the class can't be copied and why each subscription must end with the object.
    m_started = m_startedHub->Add(
        [this](std::string_view level, const AnalyticsProperties& p) { OnGameStarted(level, p); });
    m_finished = m_finishedHub->Add(
        [this](bool completed, int score, std::string_view level, const AnalyticsProperties& p) {
            OnGameFinished(completed, score, level, p);
        });
    m_custom = m_customHub->Add([this](std::string_view name, const AnalyticsProperties& p,
                                       std::string_view type,
                                       const std::vector<AnalyticsProvider>& providers) {
        OnTrackCustomEvent(name, p, type, providers);
    });
    m_array = m_arrayHub->Add([this](std::string_view name, const AnalyticsValues& values) {
        OnTrackArrayCustomEvent(name, values);
    });
}

AnalyticsServiceProvider::~AnalyticsServiceProvider() {
    // Goes through the stored hub pointers, not AnalyticsManager's accessors, because this also
    // runs while the manager's state, which owns the provider, is being destroyed.
    m_startedHub->Remove(m_started);
    m_finishedHub->Remove(m_finished);
    m_customHub->Remove(m_custom);
    m_arrayHub->Remove(m_array);
}

void AnalyticsServiceProvider::Initialize(bool consent) {
    AnalyticsServiceWrapper::Initialize(consent);
}

void AnalyticsServiceProvider::OnGameStarted(std::string_view level,
                                             const AnalyticsProperties& /*properties*/) {
    // A start has no score, so the wrapper's optional score is left out. The properties are not
    // forwarded, as progression events have no place for them.
    AnalyticsServiceWrapper::TrackProgressEvent(platform::ProgressionStatus::Start, level);
}

void AnalyticsServiceProvider::OnGameFinished(bool completed, int score, std::string_view level,
                                              const AnalyticsProperties& /*properties*/) {
    // The score is passed for failed games too: (false, 40, "game") becomes a Fail event for
    // "game" with score 40.
    AnalyticsServiceWrapper::TrackProgressEvent(
        completed ? platform::ProgressionStatus::Complete : platform::ProgressionStatus::Fail,
        level, score);
}

void AnalyticsServiceProvider::OnTrackCustomEvent(std::string_view name,
                                                  const AnalyticsProperties& properties,
                                                  std::string_view /*type*/,
                                                  const std::vector<AnalyticsProvider>& providers) {
    // An event meant only for other providers is ignored. An empty list would be ignored too, but
    // AnalyticsManager replaces it with the default before raising the hub.
    if (std::find(providers.begin(), providers.end(), AnalyticsProvider::AnalyticsService) ==
        providers.end())
        return;
    AnalyticsServiceWrapper::TrackDesignEvent(name, properties);
}

void AnalyticsServiceProvider::OnTrackArrayCustomEvent(std::string_view name,
                                                       const AnalyticsValues& values) {
    AnalyticsServiceWrapper::TrackDesignEvent(name, values);
}

}  // namespace game
