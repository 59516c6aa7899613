/*
 * Boots a headless host and runs console commands against it, checking both the string Execute
 * returns, which is empty when the command worked, and the text written to the context's stream.
 * The steps form one sequence on shared singletons, so the played sounds and the settings carry
 * over from one block to the next and their order matters.
 */
#include <sstream>

#include "GameTest.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "app/StateDump.h"
#include "platform/audio/Audio.h"
#include "shell/SettingsMgr.h"
#include "shell/SoundMgr.h"

using ConsoleSoundTest = GameTest;

TEST_F(ConsoleSoundTest, DumpShowsTheSwitchesAndSoundListsWhatPlayed) {
    platform::AudioDevice::Install(nullptr);
    game::HostOptions options;
    options.headless = true;
    options.contentDir = IF_SOURCE_CONTENT;
    options.memoryStore = true;  // never the player's save
    game::GameHost host(options);
    host.Boot();
    host.RunFrames(20);
    game::SettingsMgr::Instance().SetOpenVirate(false);

    nlohmann::json dump = game::BuildStateDump(host);
    // The whole object is compared, so a settings key added to the dump fails here until it is
    // listed too. Key order does not matter.
    EXPECT_EQ(dump["settings"],
              (nlohmann::json{{"music", true},
                              {"vibrate", false},
                              {"batterySaver", false},
                              {"notation", "suffix"}}));

    game::Console console;
    std::ostringstream out;
    game::ConsoleContext ctx{host, out};
    EXPECT_EQ(console.Execute(ctx, "sound"), "");
    // Play has started: the music loops at half the effects' volume.
    EXPECT_EQ(out.str(), "sound: Sound/music.wav loop volume 0.5\n");
    game::SoundMgr::Instance().PlaySound("click");
    game::SoundMgr::Instance().PlayMusic("click");
    out.str("");
    EXPECT_EQ(console.Execute(ctx, "sound"), "");
    EXPECT_EQ(out.str(),
              "sound: Sound/music.wav loop volume 0.5\nsound: Sound/click.wav once volume 1\n"
              "sound: Sound/click.wav loop volume 0.5\n");
    // The cast is to a reference, so it throws std::bad_cast if another kind of device is current.
    // Clearing the record is what makes the next listing empty.
    dynamic_cast<platform::SilentAudioDevice&>(platform::AudioDevice::Current()).ClearPlayed();
    out.str("");
    EXPECT_EQ(console.Execute(ctx, "sound"), "");
    EXPECT_EQ(out.str(), "sound: nothing played\n");
    EXPECT_NE(console.Execute(ctx, "sound extra"), "");

    // The music switch silences both channels, and the next start keeps them silent.
    out.str("");
    EXPECT_EQ(console.Execute(ctx, "music off"), "");
    EXPECT_EQ(out.str(), "music off\n");
    game::SoundMgr::Instance().PlaySound("click");
    EXPECT_FLOAT_EQ(game::SoundMgr::Instance().bgSource->volume(), 0.f);
    EXPECT_FLOAT_EQ(game::SoundMgr::Instance().soundSource->volume(), 0.f);
    // The volume is raised directly first, so the zero checked below has to hold through a reload
    // of the settings and ApplyVolume.
    game::SoundMgr::Instance().SetMusicVol(1.f, false);
    game::SettingsMgr::Instance().Init();
    game::SettingsMgr::Instance().ApplyVolume();
    EXPECT_FLOAT_EQ(game::SoundMgr::Instance().bgSource->volume(), 0.f);
    out.str("");
    EXPECT_EQ(console.Execute(ctx, "vibrate on"), "");
    EXPECT_EQ(out.str(), "vibrate on\n");
    EXPECT_NE(console.Execute(ctx, "music maybe"), "");

    // The battery saver: off unless set, saved, and read back at the next start.
    out.str("");
    // Without an argument the command reports the switch; both lines are expected because the
    // stream is not cleared between the two calls.
    EXPECT_EQ(console.Execute(ctx, "battery"), "");
    EXPECT_EQ(console.Execute(ctx, "battery on"), "");
    EXPECT_EQ(out.str(), "battery off\nbattery on\n");
    game::SettingsMgr::Instance().Init();
    EXPECT_TRUE(game::SettingsMgr::Instance().BatterySaver());
    EXPECT_NE(console.Execute(ctx, "battery 30"), "");
}
