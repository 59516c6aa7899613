/*
 * Loads the player's settings into members and writes each one back to the save as soon as it is
 * set. Init only reads: the stored music switch reaches the audio channels through ApplyVolume,
 * which SetOpenMusic also calls.
 */
#include "shell/SettingsMgr.h"

#include <string>

#include "platform/core/Log.h"
#include "shell/GameSound.h"
#include "shell/LocalSave.h"
#include "shell/Send.h"
#include "shell/SoundMgr.h"

namespace game {

SaveKeyGroup& SettingsMgr::Keys() {
    // A local static is built on first use, so the group exists before the keys below join it
    // during static initialization.
    static SaveKeyGroup keys;
    return keys;
}
const SaveKey<> SettingsMgr::MUSIC_KEY{Keys(), "OpenMusic", SaveRule::Bool()};
const SaveKey<> SettingsMgr::VIRATE_KEY{Keys(), "OpenVirate", SaveRule::Bool()};
const SaveKey<> SettingsMgr::NOTATION_KEY{
    Keys(), "NumberNotation", SaveRule::Range(0, static_cast<int>(NumberNotation::Engineering))};
const SaveKey<> SettingsMgr::BATTERY_KEY{Keys(), "BatterySaver", SaveRule::Bool()};

void SettingsMgr::Init() {
    m_OpenVirate = LocalSave::GetBool(VIRATE_KEY.Name(), true);
    m_openMusic = LocalSave::GetBool(MUSIC_KEY.Name(), true);
    m_batterySaver = LocalSave::GetBool(BATTERY_KEY.Name(), false);
    const int notation = LocalSave::GetInt(NOTATION_KEY.Name(), 0);
    // Checked before the cast so that m_notation always indexes a name: a stored 3 lies outside
    // 0..2, logs a warning and gives Suffix. The save itself is not corrected.
    if (const SaveRule rule = NOTATION_KEY.Rule(); notation < rule.lo || notation > rule.hi) {
        platform::Log::Warning(std::string(NOTATION_KEY.Name()) + " " + std::to_string(notation) +
                               " is not a notation; the unit suffixes are used");
        m_notation = NumberNotation::Suffix;
    } else {
        m_notation = static_cast<NumberNotation>(notation);
    }
}

void SettingsMgr::SetNotation(NumberNotation value) {
    // Compared before the member is overwritten; setting the same notation still saves but sends
    // nothing.
    const bool changed = value != m_notation;
    m_notation = value;
    LocalSave::SetInt(NOTATION_KEY.Name(), static_cast<int>(value));
    // Texts on screen write their amounts again.
    if (changed) Send::SendMsg(SendType::NotationChange);
}

namespace {
// Indexed by the value of NumberNotation, so the order must follow the enum, and the 3 in
// ParseNotation must follow the length.
constexpr std::string_view kNotationNames[] = {"suffix", "scientific", "engineering"};
}

bool SettingsMgr::ParseNotation(std::string_view text, NumberNotation& out) {
    for (int i = 0; i < 3; ++i) {
        if (text == kNotationNames[i]) {
            out = static_cast<NumberNotation>(i);
            return true;
        }
    }
    return false;
}

std::string_view SettingsMgr::NotationName(NumberNotation value) {
    return kNotationNames[static_cast<int>(value)];
}

void SettingsMgr::SetOpenMusic(bool value) {
    m_openMusic = value;
    LocalSave::SetInt(MUSIC_KEY.Name(), value ? 1 : 0);
    ApplyVolume();
}

void SettingsMgr::ApplyVolume() const {
    // Instance() would create a SoundMgr just to set its volume.
    if (!SoundMgr::HasInstance()) return;
    SoundMgr::Instance().SetMusicVol(GameSound::kMusicVolume, !m_openMusic);
    SoundMgr::Instance().SetSoundVo(1.f, !m_openMusic);
}

void SettingsMgr::SetOpenVirate(bool value) {
    m_OpenVirate = value;
    LocalSave::SetInt(VIRATE_KEY.Name(), value ? 1 : 0);
}

void SettingsMgr::SetBatterySaver(bool value) {
    m_batterySaver = value;
    LocalSave::SetInt(BATTERY_KEY.Name(), value ? 1 : 0);
}

void SettingsMgr::PlayVibrate(platform::HapticPattern pattern) {
    if (!m_OpenVirate) return;
    platform::Haptics::Current().Play(pattern);
    platform::Log::Info("PlayVibrate");
}

}  // namespace game
