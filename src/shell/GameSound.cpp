/*
 * Effects need both a sound manager and the switch turned on; StartMusic checks just that the
 * manager exists.
 */
#include "shell/GameSound.h"

#include "shell/SettingsMgr.h"
#include "shell/SoundMgr.h"

namespace game::GameSound {

void Play(std::string_view effect) {
    if (!SoundMgr::HasInstance() || !SettingsMgr::Instance().OpenMusic()) return;
    SoundMgr::Instance().PlaySound(effect);
}

void StartMusic() {
    if (!SoundMgr::HasInstance()) return;
    SoundMgr::Instance().PlayMusic(Music);
}

}  // namespace game::GameSound
