#pragma once

#include <array>
#include <string_view>

#include "ui/BaseWindowWrapper.h"
#include "ui/WindowKit.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

enum class NumberNotation;

// The settings window, opened by the main screen's gear: how amounts are written (a sample of
// each notation, the chosen one green with a tick), the music and sound switch and the
// vibration switch and the battery saver. Each press is saved at once.
class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    static constexpr std::string_view WindowName = "SettingWindow";
    // The amount the notation samples show.
    static constexpr double kSampleAmount = 12345678901234.0;

    struct Choice {
        platform::Button* button = nullptr;
        platform::SceneObject* on = nullptr;
        platform::SceneObject* tick = nullptr;
        platform::Text* txtSample = nullptr;
        platform::Text* txtName = nullptr;
    };
    struct Switch {
        platform::Button* button = nullptr;
        platform::SceneObject* off = nullptr;
        platform::Text* txtState = nullptr;
    };

    // Suffix, scientific, engineering: the order of NumberNotation.
    std::array<Choice, 3> choices{};
    Switch music;
    Switch vibration;
    Switch battery;
    platform::Button* btnClose = nullptr;
    platform::Button* btnOK = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void Refresh();

private:
    Bindings m_binds;
};

}  // namespace game
