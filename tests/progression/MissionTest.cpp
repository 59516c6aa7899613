#include "ProgressionFixture.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "shell/LocalSave.h"
#include "shell/ToolMgr.h"

using game::LocalSave;
using game::MissionInfo;
using game::MissionMgr;
using game::MissionState;
using game::MissionType;
using game::SendType;

using MissionTest = ProgressionTest;

namespace {
MissionInfo* Slot(int i) {
    return MissionMgr::Instance().GetMissionInfo(i);
}
void Report(MissionType type, double amount, int factor) {
    game::Send::SendMsg(SendType::MissionValueAdd, {type, amount, int32_t{factor}});
}
}  // namespace

TEST_F(MissionTest, NewGameOffersFirstRowThenPlayTimeThenNothing) {
    Start();
    // Slot 0: the first row. Slot 1: row 2 has the same kind, so a generated mission; with no
    // income only PlayTime. Slot 2: PlayTime is taken and row 2 is still blocked: empty.
    ASSERT_NE(Slot(0)->missionData, nullptr);
    EXPECT_EQ(Slot(0)->DataID(), 1);
    EXPECT_EQ(Slot(0)->Type(), MissionType::ReachFloor);
    EXPECT_EQ(Slot(0)->TargetValue(), 2);
    EXPECT_EQ(Slot(0)->Reward(), 5);
    EXPECT_EQ(Slot(0)->GetShowDesc(), "Reach floor 2 of factory 1");
    EXPECT_EQ(Slot(1)->Type(), MissionType::PlayTime);
    EXPECT_EQ(Slot(1)->missionData, nullptr);
    const double k = Slot(1)->TargetValue() - 4;
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 4);
    EXPECT_EQ(Slot(1)->Reward(), k + 2);
    EXPECT_EQ(Slot(1)->GetShowDesc(), "Play for " + std::to_string(int(k) + 4) + "m");
    EXPECT_EQ(Slot(2)->Type(), MissionType::Null);
    EXPECT_EQ(Slot(2)->TargetValue(), 0);

    auto& rows = MissionMgr::Instance().missionDataList();
    EXPECT_EQ(rows[0]->State(), MissionState::Doing);
    EXPECT_EQ(rows[1]->State(), MissionState::Idle);
    EXPECT_EQ(rows[2]->State(), MissionState::Idle);  // only one row is considered per refill
    EXPECT_EQ(LocalSave::GetInt("MissionDataID_0", -1), 1);
    EXPECT_EQ(LocalSave::GetInt("MissionState_1", -1), 1);
    EXPECT_EQ(LocalSave::GetInt("MissionType_1", -1), 100);
    EXPECT_EQ(LocalSave::GetString("MissionTarget_1", ""), std::to_string(int(k) + 4));
    EXPECT_EQ(LocalSave::GetString("MissionCur_1", ""), "0");
}

TEST_F(MissionTest, GeneratedTargetsScaleWithIncome) {
    Start();
    struct Case {
        MissionType type;
        double income;
        int k;
        double target;
        int reward;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {MissionType::Earn, 10, 2, 18000, 4, "Earn ", " cash"},
        {MissionType::Spend, 2.5, 1, 3000, 3, "Spend ", " cash"},
        {MissionType::Earn, 0.25, 4, 750, 6, "Earn ", " cash"},  // 0.25 x 5 x 600
        {MissionType::PlayTime, 100, 4, 8, 6, "Play for ", "m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::EnumName(c.type));
        SetIncome(c.income);
        MissionMgr::Instance().GenerateMission(Slot(2), c.type, c.k);
        EXPECT_EQ(Slot(2)->Type(), c.type);
        EXPECT_EQ(Slot(2)->TargetValue(), c.target);
        EXPECT_EQ(Slot(2)->Reward(), c.reward);
        EXPECT_EQ(Slot(2)->CurValue(), 0);
        EXPECT_EQ(LocalSave::GetString("MissionTarget_2", ""), LocalSave::FormatWhole(c.target));
        EXPECT_EQ(Slot(2)->GetShowDesc(),
                  c.before + game::ToolMgr::Instance().ACNum(c.target, false, 3) + c.after);
    }
    // A refill with income draws from the kinds not on offer (here Earn or Spend).
    SetIncome(10);
    MissionMgr::Instance().SetMissionInfo(Slot(2));
    const MissionType t = Slot(2)->Type();
    ASSERT_TRUE(t == MissionType::Earn || t == MissionType::Spend);
    const double k = Slot(2)->TargetValue() / 6000.0 - 1;
    EXPECT_EQ(k, double(int(k)));
    EXPECT_EQ(Slot(2)->Reward(), k + 2);
}

TEST_F(MissionTest, CountersKeepTheirMaximaAndTableSlotsReadThem) {
    Start();
    MessageLog tips(SendType::MissionTip), changes(SendType::MissionValueChange);
    Report(MissionType::ReachFloor, 3, 1);
    Report(MissionType::ReachFloor, 2, 1);  // lower: unchanged
    Report(MissionType::ReachFloorAny, 12, 0);
    Report(MissionType::UnlockFactory, 7, 7);  // counts one per message
    Report(MissionType::UnlockFactory, 2, 2);
    EXPECT_EQ(LocalSave::GetString("ReachFloor_1", ""), "3");
    EXPECT_EQ(LocalSave::GetString("ReachFloorAny", ""), "12");
    EXPECT_EQ(LocalSave::GetString("UnlockFactory", ""), "2");
    EXPECT_EQ(Slot(0)->CurValue(), 3);  // above the target of 2, kept
    EXPECT_TRUE(Slot(0)->CanComplete());
    EXPECT_EQ(changes.count, 5);
    EXPECT_EQ(tips.count, 1);
    EXPECT_EQ(MissionMgr::Instance().CompleteCount(), 1);

    // Generated progress adds up (rounded, stored) and may pass the target.
    Report(MissionType::PlayTime, 1.0, 0);
    Report(MissionType::PlayTime, 20.0, 0);
    EXPECT_EQ(Slot(1)->CurValue(), 21);
    EXPECT_EQ(LocalSave::GetString("MissionCur_1", ""), "21");
    EXPECT_EQ(MissionMgr::Instance().CompleteCount(), 2);
    EXPECT_EQ(tips.count, 2);
}

TEST_F(MissionTest, CollectingPaysDiamondsFliesThemAndRefillsAtOnce) {
    Start();
    EXPECT_FALSE(MissionMgr::Instance().CollectMission(0));  // not done: nothing
    Report(MissionType::ReachFloor, 2, 1);
    MessageLog fly(SendType::ShowFlyCoin), done(SendType::MissionComplete);
    const double before = game::CurrencyMgr::Instance().Diamond();
    ASSERT_TRUE(MissionMgr::Instance().CollectMission(0));
    EXPECT_EQ(game::CurrencyMgr::Instance().Diamond(), before + 5);
    ASSERT_EQ(fly.count, 1);
    EXPECT_EQ(fly.payloads[0][0], 1);  // Diamond
    EXPECT_EQ(fly.payloads[0][2], 5);
    ASSERT_EQ(done.count, 1);
    EXPECT_EQ(done.payloads[0][0], 0);
    EXPECT_EQ(MissionMgr::Instance().CollectedCount(), 1);
    EXPECT_EQ(MissionMgr::Instance().CompleteCount(), 0);  // recounted after the collection

    auto& rows = MissionMgr::Instance().missionDataList();
    EXPECT_EQ(rows[0]->State(), MissionState::Complete);
    EXPECT_EQ(LocalSave::GetInt("MissionState_1", -1), 2);
    // Slot 0 takes row 2 (its kind is free again); the empty slot 2 then takes row 3.
    EXPECT_EQ(Slot(0)->DataID(), 2);
    EXPECT_EQ(Slot(0)->CurValue(), 2);  // the shared counter already stands at 2
    EXPECT_EQ(Slot(2)->DataID(), 3);
    EXPECT_EQ(Slot(2)->Type(), MissionType::UnlockFactory);
    EXPECT_EQ(rows[2]->State(), MissionState::Doing);
}

TEST_F(MissionTest, SlotsSurviveARestartThroughTheirKeys) {
    Start();
    SetIncome(10);
    MissionMgr::Instance().GenerateMission(Slot(2), MissionType::Earn, 1);
    game::CurrencyMgr::Instance().AddCoin(500.4);
    Report(MissionType::ReachFloor, 1, 1);
    EXPECT_EQ(Slot(2)->CurValue(), 500);
    const double slot1Target = Slot(1)->TargetValue();
    // A per-slot progress key is ignored while the slot holds a table row.
    LocalSave::SetString("MissionCur_0", "99");

    game::ResetAllSingletons();
    Start();
    EXPECT_EQ(Slot(0)->DataID(), 1);
    EXPECT_EQ(Slot(0)->CurValue(), 1);
    EXPECT_EQ(Slot(1)->Type(), MissionType::PlayTime);
    EXPECT_EQ(Slot(1)->TargetValue(), slot1Target);
    EXPECT_EQ(Slot(2)->Type(), MissionType::Earn);
    EXPECT_EQ(Slot(2)->TargetValue(), 12000);
    EXPECT_EQ(Slot(2)->Reward(), 3);
    EXPECT_EQ(Slot(2)->CurValue(), 500);
    EXPECT_EQ(MissionMgr::Instance().missionDataList()[0]->State(), MissionState::Doing);
}

TEST_F(MissionTest, DamagedSlotKeysReadAsGeneratedOrEmpty) {
    // Slot 0 names a row that does not exist: loaded from its slot keys. Slot 1 has a target
    // that does not parse: 0, so it is refilled.
    LocalSave::SetInt("MissionDataID_0", 42);
    LocalSave::SetInt("MissionType_0", 100);
    LocalSave::SetString("MissionTarget_0", "6");
    LocalSave::SetInt("MissionReward_0", 4);
    LocalSave::SetString("MissionCur_0", "2");
    LocalSave::SetString("MissionTarget_1", "abc");
    Start();
    EXPECT_EQ(Slot(0)->missionData, nullptr);
    EXPECT_EQ(Slot(0)->Type(), MissionType::PlayTime);
    EXPECT_EQ(Slot(0)->TargetValue(), 6);
    EXPECT_EQ(Slot(0)->CurValue(), 2);
    EXPECT_EQ(Slot(1)->DataID(), 1);
    EXPECT_EQ(Slot(2)->Type(), MissionType::Null);  // PlayTime taken, row 2 blocked, no income
}

// Slot values from the save are held to what a mission can hold: a negative reward would take
// diamonds on collecting, an unknown kind or state matches nothing the game writes.
TEST_F(MissionTest, SavedSlotValuesAreHeldToWhatAMissionCanHold) {
    LocalSave::SetString("MissionTarget_0", "3");
    LocalSave::SetInt("MissionReward_0", -50);
    LocalSave::SetInt("MissionType_0", 999);
    LocalSave::SetString("MissionCur_0", "-7");
    LocalSave::SetInt("MissionState_1", 7);
    Start();
    EXPECT_EQ(Slot(0)->Reward(), 0);
    EXPECT_EQ(Slot(0)->Type(), MissionType::Null);
    EXPECT_EQ(Slot(0)->CurValue(), 0.0);
    EXPECT_EQ(Slot(0)->TargetValue(), 3.0);
    // Row 1 read as Idle, so the next empty slot takes it.
    EXPECT_EQ(MissionMgr::Instance().GetMissionData(1)->State(), MissionState::Doing);
    for (const char* key : {"MissionReward_0", "MissionType_0", "MissionCur_0", "MissionState_1"}) {
        const std::string named = std::string("save value ") + key + " ";
        int n = 0;
        for (const auto& line : platform::Log::Captured())
            if (line.level == platform::LogLevel::Warning && line.text.starts_with(named)) ++n;
        EXPECT_EQ(n, 1) << key;
    }
    // Collecting it pays nothing and takes nothing.
    game::CurrencyMgr::Instance().SetDiamond(100);
    Slot(0)->AddValue(3);
    Slot(0)->CompleteMission();
    EXPECT_EQ(game::CurrencyMgr::Instance().Diamond(), 100.0);
}
