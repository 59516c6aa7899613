#pragma once

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioClip;

// A sound channel on a scene object: one clip played (optionally looping) at the source's
// volume, plus one-shot clips that overlap it and each other.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClip* clip() const { return m_clip; }
    void SetClip(const AudioClip* clip) { m_clip = clip; }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    float volume() const { return m_volume; }
    // Clamped to 0..1; applies at once to the clip playing.
    void SetVolume(float volume);

    // (Re)starts the clip; nothing without a clip. A disabled source logs a warning and stays
    // silent.
    void Play();
    void Stop();
    // Plays `clip` once at volume × volumeScale, beside whatever plays.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.f);
    // Voice of the clip started by Play (0 when none).
    VoiceId voice() const { return m_voice; }

    void OnDisable() override { Stop(); }

private:
    const AudioClip* m_clip = nullptr;
    bool m_loop = false;
    float m_volume = 1.f;
    VoiceId m_voice = 0;
};

}  // namespace platform
