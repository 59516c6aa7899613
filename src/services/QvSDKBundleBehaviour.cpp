/*
 * Boots the publisher bundle from a scene component whose object survives scene changes. Awake
 * checks the object's place and the settings, claims the static _instance, and then starts
 * logging, analytics and, if enabled, ads. Update measures the frame rate that OnGUI returns as a
 * label, and OnApplicationFocus reports a return to the app; these do nothing in a copy that does
 * not hold the claim. OnDestroy gives the claim up.
 */
#include "services/QvSDKBundleBehaviour.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/SDKBundle.h"
#include "services/Tracking.h"
#include "shell/CoDelegator.h"

namespace game {
namespace {
// The value with one decimal: its shortest decimal form rounded half away from zero, so 1.25
// shows as 1.3 and 1.15f as 1.2.
std::string OneDecimal(float value) {
    if (!std::isfinite(value)) return fmt::format("{:.1f}", value);
    char buf[64];
    // Gives the shortest digits that read back as the same float: 1.15f yields "1.15", although
    // its binary value lies slightly below that.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) return fmt::format("{:.1f}", value);
    std::string s(buf, res.ptr);
    std::string sign;
    if (!s.empty() && s[0] == '-') sign = "-", s.erase(0, 1);
    const size_t dot = s.find('.');
    std::string digits = dot == std::string::npos ? s : s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    digits += frac.empty() ? '0' : frac[0];  // integer part and first decimal, without the dot
    // Only the second decimal decides. For 9.96 the digits are "99" and the next one is 6, so both
    // nines turn to 0 and a 1 goes in front: "100", returned as 10.0.
    if (frac.size() > 1 && frac[1] >= '5') {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    if (digits.find_first_not_of('0') == std::string::npos) sign.clear();  // no "-0.0"
    return sign + digits.substr(0, digits.size() - 1) + "." + digits.back();
}
}  // namespace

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
    // The duplicate leaves before it claims or starts anything, so its OnDestroy finds another
    // holder and keeps the claim intact.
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
    // The level is set before the other services start, so the bundle's lines from here on are
    // filtered by the configured level.
    QvLog::Initialize(logLevel);
    AnalyticsManager::Initialize(*_Settings, true);
    QvLog::Log(TAG, "Initializing Analytics");
    if (SDKBundle::IsEnableAds()) {
        AdManager::Instance().Init();
        QvLog::Log(TAG, "Initializing Ad");
    }
    // Taken last, so the first measured frame does not include the start-up work above.
    lastUpdate = platform::Time::realtimeSinceStartup();
}

void QvSDKBundleBehaviour::Update() {
    if (!started() || !_Settings || !_Settings->enableFPS) return;
    const double now = platform::Time::realtimeSinceStartup();
    // If the clock has not moved, the old rate stays and a division by zero is avoided. A frame of
    // 0.02 s gives 50.
    if (now > lastUpdate) fps = static_cast<float>(1.0 / (now - lastUpdate));
    lastUpdate = now;
    curTime += platform::Time::deltaTime();
    // The text changes about every half second and shows the latest frame's rate, not an average.
    if (curTime >= 0.5f) {
        curTime = 0.f;
        fpsText = "FPS: " + OneDecimal(fps);
    }
}

std::optional<QvSDKBundleBehaviour::OverlayLabel> QvSDKBundleBehaviour::OnGUI() const {
    if (!started() || !_Settings || !_Settings->enableFPS) return std::nullopt;
    return OverlayLabel{40.f, 0.f, 100.f, 20.f, fontSize, fpsText};
}

void QvSDKBundleBehaviour::OnApplicationFocus(bool focus) {
    if (!started()) return;
    if (!focus) {
        // The loss is remembered so that gaining focus without having lost it first is not
        // reported as a resume.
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
