/*
 * Gives the player a random id that stays the same between runs because it is kept in LocalSave.
 * GetUserId makes one through NewGuid when the save has none and then reads it back from the save;
 * NewGuid itself stores nothing.
 */
#include "services/AnalyticsUserIdHelper.h"

#include <array>
#include <cstdint>
#include <random>

#include "shell/LocalSave.h"

namespace game {

SaveKeyGroup& AnalyticsUserIdHelper::Keys() {
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> AnalyticsUserIdHelper::USER_ID_KEY{Keys(), "Qv_ANALYTICS_USER_IDENTIFIER",
                                                   SaveRule::Text()};

std::string AnalyticsUserIdHelper::GetUserId() {
    // A stored but empty text counts as missing and is replaced.
    if (!LocalSave::HasKey(USER_ID_KEY.Name()) ||
        LocalSave::GetString(USER_ID_KEY.Name(), "").empty())
        LocalSave::SetString(USER_ID_KEY.Name(), NewGuid());
    return LocalSave::GetString(USER_ID_KEY.Name(), "");
}

std::string AnalyticsUserIdHelper::NewGuid() {
    // Its own entropy: a seeded game random would repeat ids across runs and shift the game's
    // sequence.
    std::random_device rd;
    std::array<uint8_t, 16> b{};
    // Each 32-bit draw fills four bytes, lowest first, so four draws fill the array.
    for (size_t i = 0; i < b.size(); i += 4) {
        const uint32_t v = rd();
        for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    // The mask keeps the four random low bits: 0xA7 becomes 0x47.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += hex[b[i] >> 4];
        s += hex[b[i] & 0x0F];
    }
    return s;
}

}  // namespace game
