/*
 * Turns presses in the settings window into setting actions and draws the window from SettingsMgr.
 * No setting is stored here: a press calls its action and then Refresh, which reads all the
 * settings back. A choice's index doubles as its NumberNotation value, so the choices array, the
 * node list and the enum must keep the same order.
 */
#include "ui/SettingWindow.h"

#include <string>

#include "actions/PlayerActions.h"
#include "platform/ui/Graphic.h"
#include "shell/SettingsMgr.h"
#include "ui/WindowNodes.h"

namespace game {
namespace {

// Dark text on the cream card; white with the dark outline on the green of the chosen one.
void SetChosenText(platform::Text* text, bool chosen) {
    if (!text) return;
    // Both states set colour and outline, because the same text is restyled when the choice moves
    // away from it.
    text->color = chosen ? platform::Color{1.f, 1.f, 1.f, 1.f}
                         : platform::Color::FromBytes(59, 42, 26);
    text->outlineWidth = chosen ? 3.f : 0.f;
}

SettingWindow::Switch FindSwitch(platform::SceneObject* root, Node<platform::Button> node) {
    platform::Button* button = Need(root, node);
    // A missing button leaves go null instead of being dereferenced.
    platform::SceneObject* go = button ? button->gameObject() : nullptr;
    return {button, Need(go, nodes::setting_switch::Off), Need(go, nodes::setting_switch::State)};
}

void ShowSwitch(const SettingWindow::Switch& s, bool on) {
    // The off node is the inverse of the setting: visible while it is false.
    SetShown(s.off, !on);
    Util::SetText(s.txtState, on ? "ON" : "OFF");
}

}  // namespace

void SettingWindow::InitCtrl() {
    platform::SceneObject* root = gameObject();
    namespace n = nodes::setting_window;
    for (size_t i = 0; i < choices.size(); ++i) {
        Choice& c = choices[i];
        c.button = Need(root, n::Choices[i]);
        platform::SceneObject* go = c.button ? c.button->gameObject() : nullptr;
        c.on = Need(go, nodes::setting_choice::On);
        c.tick = Need(go, nodes::setting_choice::Tick);
        c.txtSample = Need(go, nodes::setting_choice::Sample);
        c.txtName = Need(go, nodes::setting_choice::Name);
    }
    music = FindSwitch(root, n::Music);
    vibration = FindSwitch(root, n::Vibration);
    battery = FindSwitch(root, n::Battery);
    btnClose = Need(root, n::Close);
    btnOK = Need(root, n::OK);
}

void SettingWindow::OnPreOpen() {
    Refresh();
}

void SettingWindow::InitMsg() {
    for (size_t i = 0; i < choices.size(); ++i) {
        // The index is captured by value because the handler runs long after the loop has ended.
        m_binds.On(choices[i].button, [this, i] {
            actions::SetNotation(static_cast<NumberNotation>(i));
            Refresh();
        });
    }
    m_binds.On(music.button, [this] {
        // The current value is read at the press, not when the window opens, so repeated presses
        // alternate.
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
    // Both buttons just close; neither confirms or undoes anything, since presses have already
    // taken effect.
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
        // Passes this row's notation rather than the chosen one, so the same amount can be
        // compared across the rows.
        Util::SetText(c.txtSample, ToolMgr::Instance().ACNum(kSampleAmount, false, 3, notation));
        SetChosenText(c.txtSample, chosen);
        SetChosenText(c.txtName, chosen);
    }
    ShowSwitch(music, settings.OpenMusic());
    ShowSwitch(vibration, settings.OpenVirate());
    ShowSwitch(battery, settings.BatterySaver());
}

}  // namespace game
