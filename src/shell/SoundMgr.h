#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "shell/Singleton.h"

namespace game {

// The game's two audio channels: looping music on the child "musicBg" and short effects on the
// child "soundGo", with a per-effect cooldown so that a burst of the same effect is not stacked.
class SoundMgr : public SingletonComponent<SoundMgr> {
public:
    static constexpr std::string_view ClassName = "SoundMgr";

    platform::AudioSource* soundSource = nullptr;
    platform::AudioSource* bgSource = nullptr;
    // Game time (scaled seconds since start) at which each effect last started.
    std::map<std::string, double, std::less<>> playRecord;
    float playCD = 0.1f;

    // Loads "Sound/" + name and loops it on the music channel; nothing when it is missing.
    void PlayMusic(std::string_view _name);
    // Seconds of the music channel's clip (0 without one).
    float GetMusicLength() const;
    // Plays "Sound/" + name once on the effect channel, unless the same effect started less
    // than playCD ago. The start is recorded before loading, so a missing clip also cools down.
    void PlaySound(std::string_view _name);
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

protected:
    void OnSingletonAwake() override;
};

}  // namespace game
