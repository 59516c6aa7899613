#include "shell/SettingsMgr.h"

#include "platform/core/Log.h"
#include "shell/LocalSave.h"

namespace game {

void SettingsMgr::Init() {
    m_OpenVirate = LocalSave::GetBool(VIRATE_KEY, true);
    m_openMusic = LocalSave::GetBool(MUSIC_KEY, true);
}

void SettingsMgr::SetOpenMusic(bool value) {
    m_openMusic = value;
    LocalSave::SetInt(MUSIC_KEY, value ? 1 : 0);
}

void SettingsMgr::SetOpenVirate(bool value) {
    m_OpenVirate = value;
    LocalSave::SetInt(VIRATE_KEY, value ? 1 : 0);
}

void SettingsMgr::PlayVibrate(platform::HapticPattern pattern) {
    if (!m_OpenVirate) return;
    platform::Haptics::Current().Play(pattern);
    platform::Log::Info("PlayVibrate");
}

}  // namespace game
