/*
 * Plays sounds through whichever device is current at the time of the call. m_voice tracks only
 * the voice started by Play; stops and volume changes go to that voice, and 0 means there is none.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.f, 1.f);
    if (m_voice) AudioDevice::Current().SetVolume(m_voice, m_volume);
}

void AudioSource::Play() {
    // Comes before the checks, so a call that then starts nothing still ends the old voice.
    Stop();
    if (!m_clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    m_voice = AudioDevice::Current().Play(*m_clip, m_loop, m_volume);
}

void AudioSource::Stop() {
    if (!m_voice) return;
    AudioDevice::Current().Stop(m_voice);
    m_voice = 0;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    // The voice is not kept, so Stop and SetVolume do not reach a one-shot once it has started.
    AudioDevice::Current().Play(clip, false, std::clamp(m_volume * volumeScale, 0.f, 1.f));
}

}  // namespace platform
