#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "app/AutoPlayer.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace game {

class GameHost;

// The auto-player's hands on the screen: every press finds the drawn button for it, taps the
// centre of its drawn rectangle as a finger would (whatever is on top there takes the tap) and
// checks that the tap had the press's effect. A world panel out of view is brought in by
// dragging the scene; windows the game puts up are closed with their close buttons first.
// The first press that cannot be made (button missing, hidden, covered, no effect) is a fault
// naming the press and what was there; after a fault nothing more is pressed.
class ScreenPlayer final : public PlayerHands {
public:
    explicit ScreenPlayer(GameHost& host);

    bool MoveFactory(bool next) override;
    bool UpgradeFloor(FloorInfo& floor) override;
    bool BuildFloor(FloorInfo& floor) override;
    void Collect() override;

    // Closes every window the game put over the main screen, as a player would.
    void CloseWindows();
    // Game seconds the taps, drags and waits ran since the last call.
    double TakeElapsed();
    const std::string& fault() const { return m_fault; }
    // Called after each press that had its effect, with the press's kind ("build floor").
    std::function<void(const std::string& kind)> afterPress;
    int taps() const { return m_taps; }

private:
    bool Press(std::string_view action, platform::Button* button,
               const std::function<bool()>& effect);
    bool Reveal(platform::SceneObject* element);
    void Tap(glm::vec2 at);
    void Run(double seconds);
    bool Fail(std::string text);

    GameHost& m_host;
    std::string m_fault;
    double m_elapsed = 0.0;
    int m_taps = 0;
};

}  // namespace game
