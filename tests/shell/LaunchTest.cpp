/*
 * Drives start-up by putting Launch on a scene object, then stepping frames and sending focus and
 * quit events by hand. Boot covers only the work done when the component is added; the state
 * switches, windows and battle start need frames after it. Results are read from the shared
 * managers, the captured log and small receivers registered for broadcast messages. Receivers are
 * registered before Boot, so that messages sent during start-up are counted too.
 */
#include "GameTest.h"
#include "shell/BattleMgr.h"
#include "shell/CoDelegator.h"
#include "shell/GameStateMgr.h"
#include "shell/Launch.h"
#include "shell/LocalSave.h"
#include "shell/Send.h"
#include "shell/TimeMgr.h"
#include "ui/WindowMgr.h"

using game::BattleMgr;
using game::BattleState;
using game::GameState;
using game::GameStateMgr;
using game::WindowMgr;

namespace {
// Bound to the message by address, so the counter has to stay in scope for as long as the test
// sends events.
struct SaveCounter {
    int count = 0;
    void On(game::Payload) { ++count; }
};
// Filtering by level keeps the indexes used below steady when warnings or errors are logged in
// between.
std::vector<std::string> InfoLines() {
    std::vector<std::string> lines;
    for (const auto& l : platform::Log::Captured())
        if (l.level == platform::LogLevel::Info) lines.push_back(l.text);
    return lines;
}
}  // namespace

class LaunchTest : public GameTest {
protected:
    // On return the creation steps have run and logged, but Start has not; callers step a frame to
    // get that far.
    game::Launch* Boot() {
        auto* entry = scene->CreateObject("Launch");
        return entry->AddComponent<game::Launch>();
    }
};

TEST_F(LaunchTest, CreationStepsThenLoadingThenMain) {
    game::Launch* launch = Boot();
    auto lines = InfoLines();
    // An assertion rather than an expectation, because the next lines index the first three
    // entries.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], " Launch Awake Begin......");
    EXPECT_EQ(lines[1], " QvFrameWork Version:0.1.5");
    EXPECT_EQ(lines[2], " Factory Version:1.0.8");
    EXPECT_NE(launch->gameObject()->GetComponent<game::CoDelegator>(), nullptr);
    EXPECT_TRUE(launch->gameObject()->dontDestroyOnLoad());
    EXPECT_EQ(&game::Launch::Instance(), launch);

    // Start runs in the first frame: loading state, tables sequence running.
    Frame();
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("LoadingWindow"));
    // The battle must still wait while loading; it reaches Game only together with the Main state.
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);

    // Twenty frames is room for loading to finish, not an exact length; no check depends on which
    // frame switches to Main.
    Frames(20);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Loading);
    // The comparison covers order as well as content, so MainWindow has to come before
    // TopDataWindow.
    EXPECT_EQ(WindowMgr::Instance().openList(),
              (std::vector<std::string>{"MainWindow", "TopDataWindow"}));
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_TRUE(launch->started());
}

TEST_F(LaunchTest, FocusLossAndQuitSendSaveGame) {
    SaveCounter saves;
    game::Send::RegisterMsg(game::SendType::SaveGame,
                            game::BroadcastCallBack::Make<&SaveCounter::On>(&saves));
    Boot();
    // Before start-up has finished, a focus loss still saves.
    scene->SendApplicationFocus(false);
    EXPECT_EQ(saves.count, 1);
    scene->SendApplicationFocus(true);
    // Regaining focus must not save, so the count stays at 1 until the quit adds the second save.
    EXPECT_EQ(saves.count, 1);
    scene->SendApplicationQuit();
    EXPECT_EQ(saves.count, 2);
}

TEST_F(LaunchTest, SwitchingToTheSameStateOnlyLogs) {
    auto& states = GameStateMgr::Instance();
    states.SwitchState(GameState::Main);
    ASSERT_EQ(BattleMgr::Instance().state, BattleState::Game);
    BattleMgr::Instance().state = BattleState::Wait;  // would be set again by a second StartBattle
    states.SwitchState(GameState::Main);
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_EQ(BattleMgr::Instance().state, BattleState::Wait);
    // A repeated switch that ran in full would have moved Main into preState; None shows that it
    // returned before touching the fields.
    EXPECT_EQ(states.preState, GameState::None);
}

TEST_F(LaunchTest, UndefinedStateUpdatesFieldsClosesWindowsAndLogs) {
    auto& states = GameStateMgr::Instance();
    states.SwitchState(GameState::Loading);
    // The value 9 has no handling of its own, yet the switch still records it and moves Loading to
    // preState.
    states.SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "Undefined:9"));
    EXPECT_EQ(states.curState, static_cast<GameState>(9));
    EXPECT_EQ(states.preState, GameState::Loading);
    EXPECT_TRUE(WindowMgr::Instance().openList().empty());
}

namespace {
// Keeps every amount rather than a sum, so a gain paid twice or a zero gain shows up as an extra
// entry.
struct GainCounter {
    std::vector<int64_t> seconds;
    void On(game::Payload p) { seconds.push_back(p[0].Get<int64_t>()); }
};
}  // namespace

TEST_F(LaunchTest, LeavingAndReturningMoveTheOfflineClock) {
    GainCounter gains;
    game::Send::RegisterMsg(game::SendType::OfflineTimeGain,
                            game::BroadcastCallBack::Make<&GainCounter::On>(&gains));
    Boot();
    // Before start-up has finished the leaving time is not recorded.
    scene->SendApplicationFocus(false);
    EXPECT_FALSE(game::LocalSave::HasKey("OfflineDate"));
    scene->SendApplicationFocus(true);
    Frames(20);
    ASSERT_EQ(BattleMgr::Instance().state, BattleState::Game);
    EXPECT_EQ(gains.seconds, (std::vector<int64_t>{0}));  // first launch: nothing stored

    scene->SendApplicationFocus(false);
    // The clock moves only when told, so 100 seconds between leaving and returning must give a
    // gain of exactly 100.
    clock->Advance(100);
    scene->SendApplicationFocus(true);
    EXPECT_EQ(gains.seconds, (std::vector<int64_t>{0, 100}));  // paid once

    // Leaving, then quitting: the later stamp counts.
    scene->SendApplicationFocus(false);
    clock->Advance(40);
    scene->SendApplicationQuit();
    // Quitting overwrites the stamp written 40 seconds earlier at the focus loss, so the stored
    // value equals the present time.
    EXPECT_EQ(game::LocalSave::GetTimeStamp("OfflineDate"), game::TimeMgr::GetTimeStamp(true));
    EXPECT_EQ(gains.seconds.size(), 2u);
}
