/*
 * Plays audio clips on a fixed set of SDL_mixer channels. A clip's first Play converts its samples
 * to the format the device really opened with and caches them by path; later plays reuse the
 * cached chunk. Callers hold voice ids rather than channels, and a table of the last voice started
 * on each channel maps an id back for stopping and volume changes. Open must succeed before
 * anything else, since it fills in the output format and sizes that table.
 */
#include "platform/sdl/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/gl/LeakScope.h"

namespace platform {
namespace {
constexpr int kMixChannels = 16;

// The clip's samples as 32-bit floats (for sample formats SDL cannot convert itself).
std::vector<uint8_t> ToFloat(const AudioClip& clip) {
    const auto& in = clip.data();
    const int bytes = clip.bitsPerSample() / 8;
    std::vector<uint8_t> out;
    const size_t count = bytes > 0 ? in.size() / static_cast<size_t>(bytes) : 0;
    out.resize(count * sizeof(float));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = in.data() + i * static_cast<size_t>(bytes);
        float v = 0.f;
        if (clip.bitsPerSample() == 24) {
            int32_t s = p[0] | (p[1] << 8) | (p[2] << 16);
            // Sign-extends the 24-bit sample. Bytes 00 00 80 give 0x800000; filling the top byte
            // makes it -8388608, which the division turns into -1.0. Without this, negative
            // samples would come out as large positive ones.
            if (s & 0x800000) s |= ~0xFFFFFF;
            v = static_cast<float>(s) / 8388608.f;
        } else if (clip.bitsPerSample() == 64) {
            double d = 0;
            std::memcpy(&d, p, sizeof d);
            v = static_cast<float>(d);
        }
        std::memcpy(out.data() + i * sizeof(float), &v, sizeof v);
    }
    return out;
}
}  // namespace

std::shared_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
    const gl::LeakScope driverAllocations;  // the audio back ends keep what they load
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio output: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio output: ") + Mix_GetError();
        // Undoes the SDL_InitSubSystem above, because no device object exists whose destructor
        // would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<MixerAudioDevice> d(new MixerAudioDevice());
    // The device may have opened with other values than those requested, so conversions use what
    // is reported here.
    Mix_QuerySpec(&d->m_frequency, &d->m_format, &d->m_channels);
    Mix_AllocateChannels(kMixChannels);
    d->m_channelVoice.assign(kMixChannels, 0);
    return d;
}

MixerAudioDevice::~MixerAudioDevice() {
    // Channels stop first because the mixer reads straight from the cached sample buffers. Freeing
    // a chunk leaves its samples alone; the vectors in m_sounds release them after this body.
    Mix_HaltChannel(-1);
    for (auto& [path, sound] : m_sounds)
        if (sound->chunk) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudioDevice::Sound* MixerAudioDevice::SoundFor(const AudioClip& clip) {
    // The path alone is the key, so two clips with the same path share the first one's samples.
    if (auto it = m_sounds.find(clip.path()); it != m_sounds.end()) return it->second.get();
    auto sound = std::make_unique<Sound>();
    SDL_AudioFormat format = 0;
    std::vector<uint8_t> source;
    switch (clip.bitsPerSample()) {
        case 8:
            format = AUDIO_U8;
            break;
        case 16:
            format = AUDIO_S16LSB;
            break;
        case 32:
            format = clip.isFloat() ? AUDIO_F32LSB : AUDIO_S32LSB;
            break;
        default:
            format = AUDIO_F32LSB;
            source = ToFloat(clip);
            break;  // 24-bit, 64-bit float
    }
    const std::vector<uint8_t>& in = source.empty() ? clip.data() : source;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<uint8_t>(clip.channels()), clip.frequency(),
                          m_format, static_cast<uint8_t>(m_channels), m_frequency) < 0) {
        Log::Error("sound " + clip.path() + " cannot be played: " + SDL_GetError());
        // The entry is cached without a chunk, so the error is logged once and later plays of this
        // path return 0 without trying again.
        return m_sounds.emplace(clip.path(), std::move(sound)).first->second.get();
    }
    cvt.len = static_cast<int>(in.size());
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len *
    // len_mult. For example, 1000 bytes of 16-bit mono at 22050 Hz become about 4000 as 16-bit
    // stereo at 44100 Hz.
    sound->samples.resize(in.size() * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::copy(in.begin(), in.end(), sound->samples.begin());
    cvt.buf = sound->samples.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("sound " + clip.path() + " cannot be converted: " + SDL_GetError());
        sound->samples.clear();
    } else {
        // Trimmed before the chunk is made: the chunk points into this vector, which must not be
        // resized afterwards.
        sound->samples.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : in.size());
        sound->chunk =
            Mix_QuickLoad_RAW(sound->samples.data(), static_cast<uint32_t>(sound->samples.size()));
    }
    return m_sounds.emplace(clip.path(), std::move(sound)).first->second.get();
}

// An id stays in the table after its sound ends, until the channel is reused. Checking Mix_Playing
// as well makes a finished voice give -1.
int MixerAudioDevice::ChannelOf(VoiceId voice) const {
    for (size_t c = 0; c < m_channelVoice.size(); ++c)
        if (m_channelVoice[c] == voice && Mix_Playing(static_cast<int>(c)))
            return static_cast<int>(c);
    return -1;
}

VoiceId MixerAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    Sound* sound = SoundFor(clip);
    if (!sound || !sound->chunk) return 0;
    // Channel -1 asks for any free one and the call fails when all are busy, so a new sound never
    // cuts off a playing one. A loop count of -1 repeats forever, 0 plays once.
    const int channel = Mix_PlayChannel(-1, sound->chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(m_channelVoice.size())) return 0;
    // A channel keeps the volume of its previous voice, so it is set on every play. The 0 to 1
    // range maps to 0 to 128: 0.5 gives 64.
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    const VoiceId voice = m_next++;
    m_channelVoice[static_cast<size_t>(channel)] = voice;
    return voice;
}

void MixerAudioDevice::Stop(VoiceId voice) {
    if (const int c = ChannelOf(voice); c >= 0) Mix_HaltChannel(c);
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (const int c = ChannelOf(voice); c >= 0)
        Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

}  // namespace platform
