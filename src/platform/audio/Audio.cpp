/*
 * Holds the one current sound device of the process, with a silent device in place until another
 * is installed. The slot is created on first use, and installing null refills it, so Current() has
 * a device to dereference.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioClip.h"

namespace platform {
namespace {
std::shared_ptr<AudioDevice>& Slot() {
    static std::shared_ptr<AudioDevice> device = std::make_shared<SilentAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& AudioDevice::Current() {
    return *Slot();
}

void AudioDevice::Install(std::shared_ptr<AudioDevice> device) {
    Slot() = device ? std::move(device) : std::make_shared<SilentAudioDevice>();
}

VoiceId SilentAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    const VoiceId voice = m_next++;
    // Trims in blocks: at 2048 records the oldest 1024 go and the new one makes 1025, so the
    // costly erase at the front runs once in 1024 starts.
    if (m_played.size() >= 2 * kKept)
        m_played.erase(m_played.begin(), m_played.begin() + static_cast<std::ptrdiff_t>(kKept));
    m_played.push_back({voice, clip.name(), clip.path(), loop, volume});
    if (loop) m_live[voice] = volume;
    return voice;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    m_live.erase(voice);
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = m_live.find(voice); it != m_live.end()) it->second = volume;
}

float SilentAudioDevice::VolumeOf(VoiceId voice) const {
    auto it = m_live.find(voice);
    return it == m_live.end() ? 0.f : it->second;
}

}  // namespace platform
