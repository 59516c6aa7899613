/*
 * Forwards engine callbacks to the shared AnalyticsService: each Update passes the frame time on,
 * and losing focus, quitting or being destroyed triggers a Flush.
 */
#include "platform/AnalyticsServiceComponent.h"

#include "platform/AnalyticsService.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace platform {

void AnalyticsServiceComponent::Awake() {
    gameObject()->SetDontDestroyOnLoad(true);
}

void AnalyticsServiceComponent::Update() {
    // Unscaled time, so a changed time scale does not slow this clock.
    AnalyticsService::Get().OnFrame(Time::unscaledDeltaTime());
}

void AnalyticsServiceComponent::OnApplicationFocus(bool focus) {
    if (!focus) AnalyticsService::Get().Flush();
}

void AnalyticsServiceComponent::OnApplicationQuit() {
    AnalyticsService::Get().Flush();
}

void AnalyticsServiceComponent::OnDestroy() {
    AnalyticsService::Get().Flush();
}

}  // namespace platform
