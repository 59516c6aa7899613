#pragma once

namespace game {

// An analytics back end fed by AnalyticsManager's hubs.
class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;
    virtual void Initialize(bool consent) = 0;
};

}  // namespace game
