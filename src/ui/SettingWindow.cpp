#include "ui/SettingWindow.h"

#include <string>

#include "actions/PlayerActions.h"
#include "platform/ui/Graphic.h"
#include "shell/SettingsMgr.h"

namespace game {
namespace {

constexpr const char* kChoicePaths[] = {"Root/BG/Notation/btnSuffix",
                                        "Root/BG/Notation/btnScientific",
                                        "Root/BG/Notation/btnEngineering"};

// Dark text on the cream card; white with the dark outline on the green of the chosen one.
void SetChosenText(platform::Text* text, bool chosen) {
    if (!text) return;
    text->color = chosen ? platform::Color{1.f, 1.f, 1.f, 1.f}
                         : platform::Color::FromBytes(59, 42, 26);
    text->outlineWidth = chosen ? 3.f : 0.f;
}

SettingWindow::Switch FindSwitch(platform::SceneObject* root, const std::string& row) {
    const std::string path = "Root/BG/" + row + "/btnSwitch";
    return {Child<platform::Button>(root, path), Child<platform::SceneObject>(root, path + "/off"),
            Child<platform::Text>(root, path + "/Text")};
}

void ShowSwitch(const SettingWindow::Switch& s, bool on) {
    SetShown(s.off, !on);
    Util::SetText(s.txtState, on ? "ON" : "OFF");
}

}  // namespace

void SettingWindow::InitCtrl() {
    platform::SceneObject* root = gameObject();
    for (size_t i = 0; i < choices.size(); ++i) {
        const std::string path = kChoicePaths[i];
        Choice& c = choices[i];
        c.button = Child<platform::Button>(root, path);
        c.on = Child<platform::SceneObject>(root, path + "/on");
        c.tick = Child<platform::SceneObject>(root, path + "/tick");
        c.txtSample = Child<platform::Text>(root, path + "/txtSample");
        c.txtName = Child<platform::Text>(root, path + "/txtName");
    }
    music = FindSwitch(root, "Music");
    vibration = FindSwitch(root, "Vibration");
    battery = FindSwitch(root, "Battery");
    btnClose = Child<platform::Button>(root, "Root/BG/btnClose");
    btnOK = Child<platform::Button>(root, "Root/BG/btnOK");
}

void SettingWindow::OnPreOpen() {
    Refresh();
}

void SettingWindow::InitMsg() {
    for (size_t i = 0; i < choices.size(); ++i) {
        m_binds.On(choices[i].button, [this, i] {
            actions::SetNotation(static_cast<NumberNotation>(i));
            Refresh();
        });
    }
    m_binds.On(music.button, [this] {
        actions::SetMusic(!SettingsMgr::Instance().OpenMusic());
        Refresh();
    });
    m_binds.On(vibration.button, [this] {
        actions::SetVibration(!SettingsMgr::Instance().OpenVirate());
        Refresh();
    });
    m_binds.On(battery.button, [this] {
        actions::SetBatterySaver(!SettingsMgr::Instance().BatterySaver());
        Refresh();
    });
    m_binds.On(btnClose, [this] { CloseWindow(); });
    m_binds.On(btnOK, [this] { CloseWindow(); });
}

void SettingWindow::ClearMsg() {
    m_binds.Clear();
}

void SettingWindow::Refresh() {
    const auto& settings = SettingsMgr::Instance();
    for (size_t i = 0; i < choices.size(); ++i) {
        const Choice& c = choices[i];
        const auto notation = static_cast<NumberNotation>(i);
        const bool chosen = notation == settings.Notation();
        SetShown(c.on, chosen);
        SetShown(c.tick, chosen);
        Util::SetText(c.txtSample, ToolMgr::Instance().ACNum(kSampleAmount, false, 3, notation));
        SetChosenText(c.txtSample, chosen);
        SetChosenText(c.txtName, chosen);
    }
    ShowSwitch(music, settings.OpenMusic());
    ShowSwitch(vibration, settings.OpenVirate());
    ShowSwitch(battery, settings.BatterySaver());
}

}  // namespace game
