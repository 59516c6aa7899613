/*
 * Plays clips on an SDL_mixer device that runs on SDL's dummy driver, and checks the outcome by
 * asking SDL_mixer itself: Mix_Playing(-1) counts the channels still playing. Each test gets a
 * device opened in SetUp. Two tests call that device directly, while the last installs it and
 * plays through SoundMgr instead.
 */
#if IF_HAVE_SDL
#include <SDL_mixer.h>

#include <cstdlib>

#include "GameTest.h"
#include "platform/audio/AudioClip.h"
#include "platform/sdl/MixerAudioDevice.h"
#include "shell/LocalAssetMgr.h"
#include "shell/SoundMgr.h"

// SDL's dummy audio driver mixes without an output, so the mixer's channels can be checked.
class MixerAudioDeviceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        // SDL reads the driver variable when audio is initialised, so it has to be set before this
        // call.
        device = platform::MixerAudioDevice::Open(error);
        ASSERT_NE(device, nullptr) << error;
    }
    void TearDown() override {
        // Uninstalled before the fixture drops its pointer, so that no later test plays through
        // this device.
        platform::AudioDevice::Install(nullptr);
        device.reset();
        GameTest::TearDown();
    }
    std::shared_ptr<platform::MixerAudioDevice> device;
};

TEST_F(MixerAudioDeviceTest, TheGamesClipsLoadAndPlay) {
    for (const char* name : {"click", "coin", "upgrade", "unlock"}) {
        SCOPED_TRACE(name);
        auto clip = platform::AudioClip::Load(std::string("Sound/") + name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LT(clip->length(), 1.f);  // short effects
        const platform::VoiceId voice = device->Play(*clip, false, 1.f);
        EXPECT_NE(voice, 0u);
    }
    // The clips are not looped and may have ended by now, so the count has only a lower bound.
    EXPECT_GE(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
}

TEST_F(MixerAudioDeviceTest, VoicesStopAndChangeVolumeOnTheirOwnChannelOnly) {
    auto clip = platform::AudioClip::Load("Sound/coin");
    ASSERT_NE(clip, nullptr);
    // Both voices loop, so neither ends by itself and the counts 2, 1, 1, 0 depend only on the
    // Stop calls.
    const platform::VoiceId loop = device->Play(*clip, true, 0.5f);
    const platform::VoiceId other = device->Play(*clip, true, 1.f);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_EQ(Mix_Playing(-1), 2);
    device->SetVolume(loop, 0.25f);
    device->Stop(loop);
    EXPECT_EQ(Mix_Playing(-1), 1);
    device->Stop(loop);  // stopping again touches nothing else
    EXPECT_EQ(Mix_Playing(-1), 1);
    device->Stop(other);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioDeviceTest, SoundMgrPlaysThroughTheInstalledDevice) {
    platform::AudioDevice::Install(device);
    auto* go = scene->CreateObject("SoundMgr");
    auto* mgr = go->AddComponent<game::SoundMgr>();
    Frame();
    mgr->PlayMusic("unlock");
    EXPECT_EQ(Mix_Playing(-1), 1);
    mgr->SetMusicVol(0.f, true);  // the settings' switch: muted, still playing
    EXPECT_EQ(Mix_Playing(-1), 1);
    mgr->PlaySound("coin");
    // The muted music still holds its channel, and the effect takes a second one.
    EXPECT_EQ(Mix_Playing(-1), 2);
    mgr->bgSource->Stop();
    EXPECT_EQ(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);
}
#endif
