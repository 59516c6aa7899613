/*
 * Tests the play-time counter and the wall-clock stamps. Frames advance the time and Update turns
 * it into minutes, which are saved, logged and announced as a mission message, but only once the
 * factory has income.
 */
#include "EconomyFixture.h"
#include "shell/LocalSave.h"

using game::SendType;
using game::TimeMgr;

using TimeMgrTest = EconomyTest;

TEST_F(TimeMgrTest, CountsMinutesOnlyWhileTheFactoriesEarn) {
    Boot();
    auto& time = TimeMgr::Instance();
    MessageLog mission(SendType::MissionValueAdd);
    // 130 seconds would be two full minutes if the clock were running.
    for (int i = 0; i < 130; ++i) {
        Frame(1.f);
        time.Update();
    }
    EXPECT_EQ(time.CountMinute(), 0);  // no income yet: the clock stands still
    EXPECT_EQ(mission.count, 0);

    Floor(1)->UpgradeSuccess();
    // Drops whatever messages were recorded up to and including the upgrade, so the count below
    // covers the minute alone.
    mission.payloads.clear();
    mission.count = 0;
    // 59 seconds fall just short; the single frame after the loop completes the minute.
    for (int i = 0; i < 59; ++i) {
        Frame(1.f);
        time.Update();
    }
    EXPECT_EQ(time.CountMinute(), 0);
    Frame(1.f);
    time.Update();
    EXPECT_EQ(time.CountMinute(), 1);
    EXPECT_EQ(game::LocalSave::GetInt("CountMinute", 0), 1);
    ASSERT_EQ(mission.count, 1);
    EXPECT_EQ(mission.payloads[0], (std::vector<double>{100, 1, 0}));
    EXPECT_TRUE(platform::Log::ContainsText("【log】day :0,minute : 1"));

    // A 65-second frame counts one minute and drops the rest.
    Frame(65.f);
    time.Update();
    EXPECT_EQ(time.CountMinute(), 2);
    EXPECT_FLOAT_EQ(time.countTime, 0.f);
}

TEST_F(TimeMgrTest, LoadsItsCountersAndStampsFollowTheWallClock) {
    // The saved counters are written before Boot, so they are there when the manager loads them.
    game::LocalSave::SetInt("CountMinute", 100);
    game::LocalSave::SetInt("CountDay", 3);
    Boot();
    EXPECT_EQ(TimeMgr::Instance().CountMinute(), 100);
    EXPECT_EQ(TimeMgr::Instance().CountDay(), 3);
    clock->Set(1'700'000'000.5);  // halves round to even
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), 1'700'000'000);
    clock->Set(1'700'000'001.5);
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), 1'700'000'002);
    // Passing false gives milliseconds and keeps the half second: 1700000001.5 s becomes
    // 1700000001500.
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), 1'700'000'001'500);
}
