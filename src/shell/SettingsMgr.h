#pragma once

#include <string_view>

#include "platform/sdk/Haptics.h"
#include "shell/Singleton.h"

namespace game {

// The player's two switches, music and vibration, stored as int 1/0; and haptic feedback,
// played only while vibration is on.
class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr std::string_view MUSIC_KEY = "OpenMusic";
    static constexpr std::string_view VIRATE_KEY = "OpenVirate";

    // Reads both switches; absent keys read as on.
    void Init();
    void InitMsg() {}
    void ClearMsg() {}
    void Clear() {}

    bool OpenMusic() const { return m_openMusic; }
    void SetOpenMusic(bool value);
    bool OpenVirate() const { return m_OpenVirate; }
    void SetOpenVirate(bool value);

    // Plays the pattern and logs "PlayVibrate" when vibration is on; otherwise does nothing.
    void PlayVibrate(platform::HapticPattern pattern);

private:
    bool m_openMusic = true;
    bool m_OpenVirate = true;
};

}  // namespace game
