#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Event.h"
#include "services/IAnalyticsProvider.h"
#include "services/SDKBundle.h"

namespace game {

// Turns AnalyticsManager's play reporting into analytics-service events (through the wrapper's
// queue). Subscribes to the hubs when constructed, unsubscribes when destroyed.
class AnalyticsServiceProvider : public IAnalyticsProvider {
public:
    AnalyticsServiceProvider();
    ~AnalyticsServiceProvider() override;
    AnalyticsServiceProvider(const AnalyticsServiceProvider&) = delete;
    AnalyticsServiceProvider& operator=(const AnalyticsServiceProvider&) = delete;

    void Initialize(bool consent) override;

private:
    void OnGameStarted(std::string_view level, const AnalyticsProperties& properties);
    void OnGameFinished(bool completed, int score, std::string_view level,
                        const AnalyticsProperties& properties);
    void OnTrackCustomEvent(std::string_view name, const AnalyticsProperties& properties,
                            std::string_view type, const std::vector<AnalyticsProvider>& providers);
    void OnTrackArrayCustomEvent(std::string_view name, const AnalyticsValues& values);

    // The hubs outlive the provider; it keeps them to unsubscribe.
    platform::Event<std::string_view, const AnalyticsProperties&>* m_startedHub;
    platform::Event<bool, int, std::string_view, const AnalyticsProperties&>* m_finishedHub;
    platform::Event<std::string_view, const AnalyticsProperties&, std::string_view,
                    const std::vector<AnalyticsProvider>&>* m_customHub;
    platform::Event<std::string_view, const AnalyticsValues&>* m_arrayHub;
    int m_started = 0;
    int m_finished = 0;
    int m_custom = 0;
    int m_array = 0;
};

}  // namespace game
