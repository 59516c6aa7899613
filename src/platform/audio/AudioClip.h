#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A sound loaded from a PCM WAV file: its format, its samples and its length.
class AudioClip {
public:
    // Reads <resource path>.wav; nullptr when missing or refused (silently: the caller reports)
    // or when the file is not a valid PCM WAV (logged, naming the file).
    static std::unique_ptr<AudioClip> Load(std::string_view resourcePath);
    // Validates and reads WAV bytes. `source` names the file in the error line.
    static std::unique_ptr<AudioClip> FromWav(std::string_view bytes, std::string name,
                                              std::string source);

    const std::string& name() const { return m_name; }
    // Resource path of the file ("Sound/click.wav").
    const std::string& path() const { return m_path; }
    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    int bitsPerSample() const { return m_bits; }
    bool isFloat() const { return m_float; }
    // Sample frames (one sample per channel each).
    int64_t samples() const { return m_frames; }
    // Seconds.
    float length() const {
        return m_frequency > 0 ? static_cast<float>(static_cast<double>(m_frames) / m_frequency)
                               : 0.f;
    }
    // Interleaved sample bytes as stored in the file.
    const std::vector<uint8_t>& data() const { return m_data; }

private:
    AudioClip() = default;
    std::string m_name;
    std::string m_path;
    int m_channels = 0;
    int m_frequency = 0;
    int m_bits = 0;
    bool m_float = false;
    int64_t m_frames = 0;
    std::vector<uint8_t> m_data;
};

}  // namespace platform
