/*
 * Tests sound playback, the sound and vibration switches, and the start-up that sets them up. A
 * silent audio device and a logging haptics device stand in for real output and record what was
 * started, so the tests compare paths, volumes and counts instead of hearing anything. Time
 * advances only through explicit frames, which makes the effect cooldown exact. Settings go
 * through the local save, and a test that changes a saved value directly must run Init again
 * before the settings show it.
 */
#include <memory>

#include "GameTest.h"
#include "platform/audio/Audio.h"
#include "platform/sdk/Haptics.h"
#include "shell/GameSound.h"
#include "shell/Launch.h"
#include "shell/LocalAssetMgr.h"
#include "shell/LocalSave.h"
#include "shell/ObjectPool.h"
#include "shell/SettingsMgr.h"
#include "shell/SoundMgr.h"

using game::LocalSave;
using game::SettingsMgr;
using game::SoundMgr;
using platform::LogLevel;

// Installs fresh recording devices for each test and keeps shared pointers to them, so a test can
// inspect what the sound and settings code sent out.
class SoundMgrTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        device = std::make_shared<platform::SilentAudioDevice>();
        platform::AudioDevice::Install(device);
        haptics = std::make_shared<platform::LogHaptics>();
        platform::Haptics::Install(haptics);
    }
    void TearDown() override {
        // The base teardown runs while both devices are still installed; they are removed only
        // afterwards.
        GameTest::TearDown();
        platform::AudioDevice::Install(nullptr);
        platform::Haptics::Install(nullptr);
    }
    size_t Played() const { return device->played().size(); }
    int Count(LogLevel level, std::string_view text) {
        int n = 0;
        // The comparison yields true or false, which is added as 1 or 0. Both level and the full
        // text have to match.
        for (const auto& l : platform::Log::Captured()) n += l.level == level && l.text == text;
        return n;
    }

    std::shared_ptr<platform::SilentAudioDevice> device;
    std::shared_ptr<platform::LogHaptics> haptics;
};

TEST_F(SoundMgrTest, CreatesTheMusicAndEffectChannels) {
    SoundMgr& sound = SoundMgr::Instance();
    auto* music = sound.transform()->Find("musicBg");
    auto* effects = sound.transform()->Find("soundGo");
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(sound.bgSource, music->gameObject()->GetComponent<platform::AudioSource>());
    EXPECT_EQ(sound.soundSource, effects->gameObject()->GetComponent<platform::AudioSource>());
    EXPECT_TRUE(sound.bgSource->loop());
    EXPECT_FALSE(sound.soundSource->loop());
    // This is the cooldown in seconds that the frame lengths in the following tests are chosen
    // around.
    EXPECT_FLOAT_EQ(sound.playCD, 0.1f);
}

TEST_F(SoundMgrTest, AnEffectIsNotRestartedWithinItsCooldown) {
    SoundMgr& sound = SoundMgr::Instance();
    sound.PlaySound("click");
    ASSERT_EQ(Played(), 1u);
    EXPECT_EQ(device->played()[0].path, "Sound/click.wav");
    EXPECT_FALSE(device->played()[0].loop);
    EXPECT_FLOAT_EQ(device->played()[0].volume, 1.f);

    // Two frames of 0.05 s make up the cooldown of 0.1 s. Halfway the effect is held back; at
    // exactly 0.1 s it may start again.
    Frame(0.05f);
    sound.PlaySound("click");  // 0.05 s after the first
    EXPECT_EQ(Played(), 1u);
    Frame(0.05f);
    sound.PlaySound("click");  // 0.1 s after the first: plays again, overlapping
    EXPECT_EQ(Played(), 2u);
    sound.PlaySound("click");  // and that start counts for the next one
    EXPECT_EQ(Played(), 2u);
}

TEST_F(SoundMgrTest, AMissingClipStillStartsTheCooldown) {
    SoundMgr& sound = SoundMgr::Instance();
    sound.PlaySound("nope");
    sound.PlaySound("nope");
    // Two calls but one error: the second call is stopped by the cooldown before it tries to load
    // the clip again.
    EXPECT_EQ(Count(LogLevel::Error, "Failed Load_Music from Sound/nope"), 1);
    EXPECT_EQ(sound.playRecord.count("nope"), 1u);
    // Each effect has its own cooldown.
    sound.PlaySound("click");
    EXPECT_EQ(Played(), 1u);
    // 0.2 s is past the cooldown, so the load is tried and fails a second time, while the number
    // of started sounds stays at the one click.
    Frame(0.2f);
    sound.PlaySound("nope");
    EXPECT_EQ(Count(LogLevel::Error, "Failed Load_Music from Sound/nope"), 2);
    EXPECT_EQ(Played(), 1u);
}

TEST_F(SoundMgrTest, MusicLoopsOnItsChannel) {
    SoundMgr& sound = SoundMgr::Instance();
    // With no music clip set the length is 0.
    EXPECT_FLOAT_EQ(sound.GetMusicLength(), 0.f);
    sound.PlayMusic("nope");
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed Load_Music from Sound/nope"));
    EXPECT_EQ(Played(), 0u);

    sound.PlayMusic("click");
    ASSERT_EQ(Played(), 1u);
    EXPECT_TRUE(device->played()[0].loop);
    EXPECT_TRUE(device->IsLive(sound.bgSource->voice()));
    EXPECT_FLOAT_EQ(sound.GetMusicLength(), 0.1f);
    // Starting it again replaces the playing one.
    const platform::VoiceId first = sound.bgSource->voice();
    sound.PlayMusic("click");
    // The old voice id was saved before the restart, because afterwards the source reports the new
    // voice.
    EXPECT_FALSE(device->IsLive(first));
    EXPECT_TRUE(device->IsLive(sound.bgSource->voice()));
}

TEST_F(SoundMgrTest, VolumesOfBothChannels) {
    SoundMgr& sound = SoundMgr::Instance();
    sound.PlayMusic("click");
    const platform::VoiceId music = sound.bgSource->voice();
    struct Case {
        float vol;
        bool close;
        float expected;
    };
    // The close flag wins over the volume, so 0.8 with close gives 0. The order matters too: the
    // last case leaves both channels at 0.3, which the effect below is expected to play at.
    for (const Case c : {Case{0.8f, true, 0.f}, Case{0.8f, false, 0.8f}, Case{0.3f, false, 0.3f}}) {
        sound.SetMusicVol(c.vol, c.close);
        EXPECT_FLOAT_EQ(sound.bgSource->volume(), c.expected);
        // The change must reach the voice that is already playing, not just the source's own
        // field.
        EXPECT_FLOAT_EQ(device->VolumeOf(music), c.expected);
        sound.SetSoundVo(c.vol, c.close);
        EXPECT_FLOAT_EQ(sound.soundSource->volume(), c.expected);
    }
    // Effects play at the channel's volume (scale 1.0).
    sound.PlaySound("click");
    EXPECT_FLOAT_EQ(device->played().back().volume, 0.3f);
}

TEST_F(SoundMgrTest, SwitchesDefaultToOnAndPersistAsOneOrZero) {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.Init();
    EXPECT_TRUE(settings.OpenMusic());
    EXPECT_TRUE(settings.OpenVirate());
    // The default comes from reading an absent key and is not written back; a key appears once a
    // switch is set.
    EXPECT_FALSE(LocalSave::HasKey("OpenMusic"));

    settings.SetOpenMusic(false);
    settings.SetOpenVirate(false);
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 0);
    EXPECT_EQ(LocalSave::GetInt("OpenVirate", -1), 0);
    settings.SetOpenVirate(true);
    EXPECT_EQ(LocalSave::GetInt("OpenVirate", -1), 1);

    // Dropping the singletons discards the values held in memory, so what Init finds next can only
    // come from the save.
    game::ResetAllSingletons();
    SettingsMgr::Instance().Init();
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    EXPECT_TRUE(SettingsMgr::Instance().OpenVirate());

    // Only exactly 1 reads as on.
    LocalSave::SetInt("OpenMusic", 2);
    SettingsMgr::Instance().Init();
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
}

TEST_F(SoundMgrTest, VibrationPlaysOnlyWhenSwitchedOn) {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.Init();
    settings.PlayVibrate(platform::HapticPattern::LightImpact);
    ASSERT_EQ(haptics->played().size(), 1u);
    EXPECT_EQ(haptics->played()[0], platform::HapticPattern::LightImpact);
    EXPECT_TRUE(Logged(LogLevel::Info, "Haptics: LightImpact"));
    EXPECT_TRUE(Logged(LogLevel::Info, "PlayVibrate"));

    // Written past the setter, so Init has to read it in. The log is then cleared so that an empty
    // log proves the call did nothing at all, not even log.
    LocalSave::SetInt("OpenVirate", 0);
    settings.Init();
    platform::Log::ClearCaptured();
    settings.PlayVibrate(platform::HapticPattern::LightImpact);
    EXPECT_EQ(haptics->played().size(), 1u);
    EXPECT_TRUE(platform::Log::Captured().empty());
}

TEST_F(SoundMgrTest, StartUpAddsTheSoundComponentAndInitialisesSettingsThenThePool) {
    // On is the default, so a saved 0 is needed to show later that start-up really loaded the
    // settings.
    LocalSave::SetInt("OpenMusic", 0);
    platform::SceneObject* entry = scene->CreateObject("Launch");
    entry->AddComponent<game::Launch>();
    // Launch adds the sound component to its own object, and that component becomes the singleton,
    // so both channels hang below the entry object.
    EXPECT_EQ(entry->GetComponent<SoundMgr>(), &SoundMgr::Instance());
    EXPECT_NE(entry->transform()->Find("musicBg"), nullptr);
    // Adding the component does not finish start-up: the pool object is still absent here and
    // appears while the frames below run.
    EXPECT_EQ(scene->Find("Pool"), nullptr);

    Frames(20);
    ASSERT_TRUE(game::Launch::Instance().started());
    EXPECT_FALSE(SettingsMgr::Instance().OpenMusic());
    EXPECT_TRUE(SettingsMgr::Instance().OpenVirate());
    ASSERT_NE(scene->Find("Pool"), nullptr);
    EXPECT_EQ(game::ObjectPool::Instance().poolTrans, scene->Find("Pool")->transform());
}

TEST_F(SoundMgrTest, GameSoundsFollowTheSwitchAndTheMusicPlaysUnderTheEffects) {
    SoundMgr& sound = SoundMgr::Instance();
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.Init();
    settings.ApplyVolume();
    game::GameSound::StartMusic();
    ASSERT_EQ(Played(), 1u);
    EXPECT_EQ(device->played()[0].path, "Sound/music.wav");
    EXPECT_TRUE(device->played()[0].loop);
    // With the switch on, music runs at half volume and effects at full, which keeps the music
    // under them.
    EXPECT_FLOAT_EQ(sound.bgSource->volume(), 0.5f);
    EXPECT_FLOAT_EQ(sound.soundSource->volume(), 1.f);
    game::GameSound::Play(game::GameSound::Coin);
    ASSERT_EQ(Played(), 2u);
    EXPECT_EQ(device->played()[1].path, "Sound/coin.wav");
    EXPECT_FLOAT_EQ(device->played()[1].volume, 1.f);

    // Off: no effect starts, the music runs on silent and comes back when switched on.
    settings.SetOpenMusic(false);
    // Moves past the coin's cooldown, so the silence that follows is due to the switch. No time
    // passes before the last Play, which does start, so the refused call did not begin a cooldown.
    Frame(0.2f);
    game::GameSound::Play(game::GameSound::Coin);
    EXPECT_EQ(Played(), 2u);
    EXPECT_FLOAT_EQ(device->VolumeOf(sound.bgSource->voice()), 0.f);
    settings.SetOpenMusic(true);
    EXPECT_FLOAT_EQ(device->VolumeOf(sound.bgSource->voice()), 0.5f);
    game::GameSound::Play(game::GameSound::Coin);
    EXPECT_EQ(Played(), 3u);
}

TEST_F(SoundMgrTest, EveryGameSoundHasItsClip) {
    for (std::string_view name :
         {game::GameSound::Tap, game::GameSound::Coin, game::GameSound::LevelUp,
          game::GameSound::FloorBuilt, game::GameSound::BuildStarted, game::GameSound::Refused,
          game::GameSound::Reward, game::GameSound::WindowOpen, game::GameSound::WindowClose,
          game::GameSound::SpinTurn, game::GameSound::SpinStop, game::GameSound::Music}) {
        SCOPED_TRACE(name);
        // Loads by the same name that playback uses, so a constant without a matching clip fails
        // here under its own name.
        EXPECT_NE(game::LocalAssetMgr::Instance().Load_Music(name), nullptr);
    }
}

TEST_F(SoundMgrTest, TheSilentDeviceKeepsTheLatestStarts) {
    SoundMgr& sound = SoundMgr::Instance();
    const size_t kept = platform::SilentAudioDevice::kKept;
    // Each start is 0.2 s after the previous one, beyond the cooldown, so none of the 2 * kept + 5
    // calls is swallowed.
    for (size_t i = 0; i < 2 * kept + 5; ++i) {
        sound.PlaySound("click");
        Frame(0.2f);
    }
    // The list may grow past the kept count but stays below twice that, so older starts are
    // dropped along the way and the newest stay.
    EXPECT_GE(Played(), kept);
    EXPECT_LT(Played(), 2 * kept);
    // Voice ids keep counting while old entries are dropped, so the last id equals the total
    // number of starts.
    EXPECT_EQ(device->played().back().voice, 2 * kept + 5);
}
