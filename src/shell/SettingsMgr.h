#pragma once

#include <string_view>

#include "platform/sdk/Haptics.h"
#include "shell/SaveKey.h"
#include "shell/Singleton.h"

namespace game {

// How amounts are shown: the game's own unit suffixes ("12.34K"), or exponents.
enum class NumberNotation { Suffix = 0, Scientific = 1, Engineering = 2 };

// The player's settings: the music, vibration and battery saver switches, stored as int 1/0,
// and the number notation; and haptic feedback, played only while vibration is on.
class SettingsMgr : public Singleton<SettingsMgr> {
public:
    // The keys this model owns in the save.
    static SaveKeyGroup& Keys();
    static const SaveKey<> MUSIC_KEY;
    static const SaveKey<> VIRATE_KEY;
    static const SaveKey<> NOTATION_KEY;
    static const SaveKey<> BATTERY_KEY;

    // Reads the switches; absent keys read as on, but the battery saver as off.
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    bool OpenMusic() const { return m_openMusic; }
    // Also silences or restores both audio channels.
    void SetOpenMusic(bool value);
    // While the music switch is on: effects at full volume, the music at half of it; both
    // silent while it is off.
    void ApplyVolume() const;
    bool OpenVirate() const { return m_OpenVirate; }
    void SetOpenVirate(bool value);
    // Fewer frames a second in the window (30 at most).
    bool BatterySaver() const { return m_batterySaver; }
    void SetBatterySaver(bool value);

    NumberNotation Notation() const { return m_notation; }
    // Stores the notation; a change sends NotationChange so that texts on screen are rewritten.
    void SetNotation(NumberNotation value);
    // "suffix", "scientific", "engineering"; false for any other text.
    static bool ParseNotation(std::string_view text, NumberNotation& out);
    static std::string_view NotationName(NumberNotation value);

    // Plays the pattern and logs "PlayVibrate" when vibration is on; otherwise does nothing.
    void PlayVibrate(platform::HapticPattern pattern);

private:
    bool m_openMusic = true;
    bool m_OpenVirate = true;
    bool m_batterySaver = false;
    NumberNotation m_notation = NumberNotation::Suffix;
};

}  // namespace game
