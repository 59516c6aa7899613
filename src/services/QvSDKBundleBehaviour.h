#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "services/QvLog.h"
#include "services/SDKBundleSettings.h"

namespace game {

// The publisher bundle's start-up component, on a root object of the first scene. When created
// it reads the bundle settings and starts logging, analytics and (when enabled) ads; it draws an
// optional frame-rate overlay. A second copy removes its object.
class QvSDKBundleBehaviour : public platform::Component {
public:
    static constexpr std::string_view TAG = "QvSDKBundle";
    static constexpr std::string_view ObjectName = "QvSDKBundle";
    static constexpr std::string_view NOT_AT_ROOT_ERROR =
        "QvSDKBundle: the bundle object has to be at the root level of the scene hierarchy.";
    static constexpr std::string_view NO_SETTINGS_ERROR = "Can't find QvSDKBundle Settings file.";

    // The overlay label: where it is drawn, in screen units, and its text.
    struct OverlayLabel {
        float x, y, width, height;
        int fontSize;
        std::string text;
    };

    static QvSDKBundleBehaviour* instance() { return _instance; }

    const SDKBundleSettings* _Settings = nullptr;
    QvLogLevel logLevel = QvLogLevel::DEBUG;
    float fps = 0.f;
    std::string fpsText;
    float curTime = 0.f;
    double lastUpdate = 0.0;
    int fontSize = 0;  // the overlay's text style

    // The bundle has started logging, analytics and ads.
    bool started() const { return _instance == this; }

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnDestroy() override;

    // The immediate-mode overlay of this frame: the label to draw, none when the overlay is off.
    std::optional<OverlayLabel> OnGUI() const;

private:
    static inline QvSDKBundleBehaviour* _instance = nullptr;
    bool m_lostFocus = false;
};

}  // namespace game
