#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace platform {

// Plays clips through SDL2_mixer: every voice on a mixer channel, clips converted once to the
// device's format and kept for the run.
class MixerAudioDevice final : public AudioDevice {
public:
    // nullptr with `error` set when there is no audio output.
    static std::shared_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;

    VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

private:
    struct Sound {
        std::vector<uint8_t> samples;  // in the device's format
        Mix_Chunk* chunk = nullptr;
    };
    MixerAudioDevice() = default;
    Sound* SoundFor(const AudioClip& clip);
    // The channel still playing the voice, or -1.
    int ChannelOf(VoiceId voice) const;

    int m_frequency = 0;
    uint16_t m_format = 0;
    int m_channels = 0;
    std::map<std::string, std::unique_ptr<Sound>> m_sounds;  // by the clip's resource path
    std::vector<VoiceId> m_channelVoice;                     // voice last started per channel
    VoiceId m_next = 1;
};

}  // namespace platform
