/*
 * Ties the analytics buffer to the scene's life: every frame feeds the flush timer unscaled time,
 * so slowed or paused game time does not delay writes, and losing focus, quitting or destruction
 * flushes at once.
 */
#include "platform/sdk/AnalyticsServiceComponent.h"

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/AnalyticsService.h"

namespace platform {

void AnalyticsServiceComponent::Awake() {
    gameObject()->SetDontDestroyOnLoad(true);
}

void AnalyticsServiceComponent::Update() {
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
