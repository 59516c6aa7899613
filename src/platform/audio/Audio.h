#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

// A playing sound on the device; 0 means none.
using VoiceId = uint64_t;

// The sound output. Audio sources start and stop voices on the current device.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts the clip at the volume (0..1); returns its voice, 0 when it could not start.
    virtual VoiceId Play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;

    static AudioDevice& Current();
    // nullptr installs a fresh silent device.
    static void Install(std::shared_ptr<AudioDevice> device);
};

// What a silent device was asked to play.
struct AudioPlayRecord {
    VoiceId voice = 0;
    std::string clip;  // the clip's name
    std::string path;  // the clip's resource path
    bool loop = false;
    float volume = 1.f;
};

// Plays nothing and records every start: the headless host's and the tests' device. It keeps
// the latest starts only (at least kKept), so a long run does not grow without end.
class SilentAudioDevice final : public AudioDevice {
public:
    static constexpr size_t kKept = 1024;

    VoiceId Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;

    const std::vector<AudioPlayRecord>& played() const { return m_played; }
    void ClearPlayed() { m_played.clear(); }
    // Looping voices live until stopped; one-shot voices are forgotten once started.
    bool IsLive(VoiceId voice) const { return m_live.contains(voice); }
    // Current volume of a live voice, 0 when it is not live.
    float VolumeOf(VoiceId voice) const;

private:
    std::vector<AudioPlayRecord> m_played;
    std::map<VoiceId, float> m_live;
    VoiceId m_next = 1;
};

}  // namespace platform
