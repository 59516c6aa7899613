#include "services/QvSDKBundleBehaviour.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/SDKBundle.h"
#include "services/Tracking.h"
#include "shell/CoDelegator.h"

namespace game {

void QvSDKBundleBehaviour::Awake() {
    if (transform()->parent() != nullptr) {
        platform::Log::Error(NOT_AT_ROOT_ERROR);
        return;
    }
    _Settings = SDKBundle::SDKSettings();
    if (!_Settings) {
        platform::Log::Error(NO_SETTINGS_ERROR);
        return;
    }
    if (_instance && _instance != this) {
        gameObject()->scene()->Destroy(gameObject());
        return;
    }
    _instance = this;
    // One shared runner: the entry object may already carry it.
    if (!CoDelegator::HasInstance() && !gameObject()->GetComponent<CoDelegator>())
        gameObject()->AddComponent<CoDelegator>();
    gameObject()->SetDontDestroyOnLoad(true);
    fontSize = 30;
    logLevel = _Settings->logLevel;

    if (Tracking::TryIsAdvertisingTracking()) Tracking::TryRequestTracking();
    QvLog::Initialize(logLevel);
    AnalyticsManager::Initialize(*_Settings, true);
    QvLog::Log(TAG, "Initializing Analytics");
    if (SDKBundle::IsEnableAds()) {
        AdManager::Instance().Init();
        QvLog::Log(TAG, "Initializing Ad");
    }
    lastUpdate = platform::Time::realtimeSinceStartup();
}

void QvSDKBundleBehaviour::Update() {
    if (!started() || !_Settings || !_Settings->enableFPS) return;
    const double now = platform::Time::realtimeSinceStartup();
    if (now > lastUpdate) fps = static_cast<float>(1.0 / (now - lastUpdate));
    lastUpdate = now;
    curTime += platform::Time::deltaTime();
    if (curTime >= 0.5f) {
        curTime = 0.f;
        fpsText = "FPS: " + fmt::format("{:.1f}", fps);
    }
}

std::optional<QvSDKBundleBehaviour::OverlayLabel> QvSDKBundleBehaviour::OnGUI() const {
    if (!started() || !_Settings || !_Settings->enableFPS) return std::nullopt;
    return OverlayLabel{40.f, 0.f, 100.f, 20.f, fontSize, fpsText};
}

void QvSDKBundleBehaviour::OnApplicationFocus(bool focus) {
    if (!started()) return;
    if (!focus) {
        m_lostFocus = true;
    } else if (m_lostFocus) {
        m_lostFocus = false;
        AnalyticsManager::OnApplicationResume();
    }
}

void QvSDKBundleBehaviour::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

}  // namespace game
