/*
 * Turns WAV bytes into a clip by walking the RIFF chunks until the sample data is found, then
 * checking the format fields against each other before anything is built. Load fetches the file's
 * bytes and hands them to FromWav, where each refusal is logged with the source name and gives
 * nullptr.
 */
#include "platform/audio/AudioClip.h"

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint32_t U32(std::string_view b, size_t at) {
    // WAV numbers are little-endian. Each byte goes through uint8_t first, since a signed char of
    // 0x80 or more would spread its sign over the higher bits. Bytes 44 AC 00 00 give 0xAC44,
    // which is 44100.
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}
}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string name,
                                              std::string source) {
    auto fail = [&](std::string_view why) {
        Log::Error("sound clip " + source + ": " + std::string(why));
        return nullptr;
    };
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return fail("not a RIFF/WAVE file");
    // The RIFF size may overstate a cut file; chunks are checked against the real size below.
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    std::string_view data;
    bool haveData = false;
    // The first chunk follows the 12 bytes of "RIFF", size and "WAVE".
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        const uint64_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the bytes, so the subtraction cannot wrap. A size
        // that passes also fits in size_t, which the casts below rely on.
        if (size > bytes.size() - body)
            return fail("chunk '" + std::string(id) + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail("format chunk too short");
            format = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            blockAlign = U16(bytes, body + 12);
            bits = U16(bytes, body + 14);
            if (format == kFormatExtensible) {
                if (size < 40) return fail("extensible format chunk too short");
                format = U16(bytes, body + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail("data chunk before the format chunk");
            data = bytes.substr(body, static_cast<size_t>(size));
            haveData = true;
            // Chunks after the samples are not read, so a cut tail there does not refuse the file.
            break;
        }
        // A 5-byte chunk at 12 has its body at 20, and the next chunk starts at 26. If the padding
        // byte is missing at the end of the file, the loop condition ends the walk.
        at = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return fail("no format chunk");
    if (!haveData) return fail("no data chunk");
    if (format != kFormatPcm && format != kFormatFloat)
        return fail("not PCM (format " + std::to_string(format) + ")");
    if (channels < 1 || channels > 8) return fail("bad channel count " + std::to_string(channels));
    if (rate < 1000 || rate > 384000) return fail("bad sample rate " + std::to_string(rate));
    const bool bitsOk = format == kFormatFloat
                            ? (bits == 32 || bits == 64)
                            : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) return fail("bad sample size " + std::to_string(bits) + " bits");
    // 16-bit stereo needs 2 * (16 / 8) = 4 bytes. The checks above make this product at least 1,
    // so the divisions by blockAlign below cannot be by zero.
    if (blockAlign != channels * (bits / 8))
        return fail("block size does not match channels and sample size");
    if (data.size() % blockAlign != 0) return fail("data does not hold whole sample frames");

    // The constructor is private, and std::make_unique could not reach it.
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_path = std::move(source);
    clip->m_channels = channels;
    clip->m_frequency = static_cast<int>(rate);
    clip->m_bits = bits;
    clip->m_float = format == kFormatFloat;
    clip->m_frames = static_cast<int64_t>(data.size() / blockAlign);
    // Copied, because data only views the caller's bytes, which in Load go away when that function
    // returns.
    clip->m_data.assign(reinterpret_cast<const uint8_t*>(data.data()),
                        reinterpret_cast<const uint8_t*>(data.data()) + data.size());
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    auto bytes = Resources::ReadText(resourcePath, ".wav");
    if (!bytes) return nullptr;
    size_t slash = resourcePath.rfind('/');
    std::string name(slash == std::string_view::npos ? resourcePath
                                                     : resourcePath.substr(slash + 1));
    return FromWav(*bytes, std::move(name), std::string(resourcePath) + ".wav");
}

}  // namespace platform
