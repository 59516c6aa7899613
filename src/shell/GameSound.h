#pragma once

#include <string_view>

namespace game {

// The game's sounds by what happened, played through SoundMgr (which keeps each effect's
// cooldown). Effects are skipped while the music and sound switch is off; the music loop keeps
// running silent then, so switching it on brings it back at once.
namespace GameSound {

constexpr std::string_view Tap = "click";            // any button pressed
constexpr std::string_view Coin = "coin";            // cash collected
constexpr std::string_view LevelUp = "upgrade";      // a level bought
constexpr std::string_view FloorBuilt = "unlock";    // a new floor opens
constexpr std::string_view BuildStarted = "build";   // a build timer starts
constexpr std::string_view Refused = "refuse";       // a tap that did nothing
constexpr std::string_view Reward = "reward";        // a reward paid
constexpr std::string_view WindowOpen = "window_open";
constexpr std::string_view WindowClose = "window_close";
constexpr std::string_view SpinTurn = "spin";        // the wheel turning (three seconds)
constexpr std::string_view SpinStop = "spin_stop";   // the wheel stopping
constexpr std::string_view Music = "music";          // the calm loop under everything

// The music channel's volume while the switch is on: effects play at twice its loudness.
constexpr float kMusicVolume = 0.5f;

void Play(std::string_view effect);
// Starts the music loop (once play has started).
void StartMusic();

}  // namespace GameSound
}  // namespace game
