/*
 * Drives the grade, score, task and sign-in managers directly and checks both their in-memory
 * state and the keys they leave in LocalSave. Control mostly runs along one chain: a score or a
 * signed day completes a task, the completed task releases a shop item, and that item pays out.
 * Message recorders are created after start-up, so they hold just what the test itself causes. The
 * managers are singletons that share the save, and a test imitates a restart by resetting them and
 * running Init again.
 */
#include "ProgressionFixture.h"
#include "config/RefSign.h"
#include "config/RefTask.h"
#include "progression/ScoreMgr.h"
#include "progression/ShopItemInfo.h"
#include "progression/SignInfo.h"
#include "progression/SignMgr.h"
#include "progression/TaskInfo.h"
#include "progression/TaskMgr.h"
#include "shell/LocalSave.h"

using game::GradeMgr;
using game::LocalSave;
using game::SendType;
using game::SignMgr;
using game::SignState;
using platform::LogLevel;

// The grade, task, sign-in and score bookkeeping, driven directly (the game never starts it).
class BookkeepingTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        tables["sign"] =
            "signs\nDay\tRewardType\tRewardNum\n1\tCoin\t100\n2\tCoin\t200\n3\tCoin\t300\n4\tCoin\t"
            "400\n";
        // Task 7 is the one that shop item 4 names in its Param column, so reaching a score of 100
        // releases that item. Task 8 completes on the second signed day. Both tables must be in
        // the map before Start() loads it.
        tables["task"] = "tasks\nTaskId\tTaskType\tCondition\n7\tBestScore\t100\n8\tSignInDay\t2\n";
    }
    // Start-up, then the tables and managers that start-up leaves out.
    void StartAll() {
        Start();
        // These two tables are loaded separately and must be in place before the Init calls below,
        // which work from their rows.
        game::RefDataMgr::Instance().LoadGeneric(game::RefSign::cacheMap);
        game::RefDataMgr::Instance().LoadGeneric(game::RefTask::cacheMap);
        game::TaskMgr::Instance().Init();
        game::ScoreMgr::Instance().Init();
        SignMgr::Instance().Init();
    }
    // The day must be in the sign table, 1 to 4 here: the looked-up pointer is dereferenced
    // without a check, and an unknown day has no info.
    SignState Day(int day) { return SignMgr::Instance().GetSignInfo(day)->signState; }
};

namespace {
// Records the order of grade and experience messages.
struct GradeLog {
    GradeLog() {
        game::Send::RegisterMsg(SendType::GradeChange,
                                game::BroadcastCallBack::Make<&GradeLog::OnGrade>(this));
        game::Send::RegisterMsg(SendType::ExpChange,
                                game::BroadcastCallBack::Make<&GradeLog::OnExp>(this));
    }
    // The registrations hold this object's address, so they must go before it does. Callbacks
    // built again from the same method and object identify the ones to remove.
    ~GradeLog() {
        game::Send::UnregisterMsg(SendType::GradeChange,
                                  game::BroadcastCallBack::Make<&GradeLog::OnGrade>(this));
        game::Send::UnregisterMsg(SendType::ExpChange,
                                  game::BroadcastCallBack::Make<&GradeLog::OnExp>(this));
    }
    void OnGrade(game::Payload p) {
        lines.push_back("grade " + std::to_string(p[0].Get<int32_t>()) + " " +
                        std::to_string(p[1].Get<int32_t>()));
    }
    void OnExp(game::Payload p) {
        // The three values are the experience as it was set, what is left after a grade is paid
        // for, and the limit of the grade now reached.
        lines.push_back("exp " + std::to_string(p[0].Get<int32_t>()) + " " +
                        std::to_string(p[1].Get<int32_t>()) + " " +
                        std::to_string(p[2].Get<int32_t>()));
    }
    std::vector<std::string> lines;
};
}  // namespace

TEST_F(BookkeepingTest, ExperienceRaisesTheGradeByOneAtMost) {
    Start();
    auto& grade = GradeMgr::Instance();
    EXPECT_EQ(grade.CurGrade(), 1);
    EXPECT_EQ(grade.MaxExp(), 200);
    GradeLog log;
    // Grade 1 costs 200, so 250 leaves 50 towards the 300 of grade 2. The grade message must come
    // before the experience message, which already carries the new limit.
    grade.SetCurExp(250);
    EXPECT_EQ(grade.CurGrade(), 2);
    EXPECT_EQ(grade.CurExp(), 50);
    EXPECT_EQ(grade.MaxExp(), 300);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"grade 1 2", "exp 250 50 300"}));
    grade.SetCurExp(1000);  // one grade per call, the rest kept
    EXPECT_EQ(grade.CurGrade(), 3);
    EXPECT_EQ(grade.CurExp(), 700);
    const int32_t add = 5;
    grade.OnExpAdd({game::Arg(add)});  // 705 of 400: the next grade
    EXPECT_EQ(grade.CurExp(), 305);
    EXPECT_EQ(grade.CurGrade(), 4);
    EXPECT_EQ(LocalSave::GetInt("Grade", 0), 4);
    // Only the grade comes back after a restart: the 305 experience points are gone and counting
    // begins again at 0.
    game::ResetAllSingletons();
    GradeMgr::Instance().Init();
    EXPECT_EQ(GradeMgr::Instance().CurGrade(), 4);
    EXPECT_EQ(GradeMgr::Instance().MaxExp(), 500);
    EXPECT_EQ(GradeMgr::Instance().CurExp(), 0);
}

TEST_F(BookkeepingTest, ScoresFeedTasksAndTasksReleaseShopItems) {
    StartAll();
    // Item 4 is worth 60 seconds of income, so 3 per second makes its payout exactly 180.
    SetIncome(3);
    auto& score = game::ScoreMgr::Instance();
    MessageLog scores(SendType::ScoreChange), completed(SendType::TaskComplete);
    score.SetScore(99);
    EXPECT_EQ(score.BestScore(), 99);
    EXPECT_FALSE(game::TaskMgr::Instance().TaskHasComplete(7));
    score.SetScore(40);
    EXPECT_EQ(score.BestScore(), 99);
    // The first value is the difference from the previous score, 40 - 99 = -59, not from the best
    // score, which stays at 99.
    EXPECT_EQ(scores.payloads[1], (std::vector<double>{-59, 40}));
    EXPECT_EQ(game::ShopMgr::Instance().GetItemInfo(4)->CanUnLock(), false);
    // Reaching the condition exactly is enough: 100 completes the task where 99 did not.
    score.SetScore(100);
    EXPECT_TRUE(game::TaskMgr::Instance().TaskHasComplete(7));
    EXPECT_TRUE(LocalSave::GetBool("TaskComplete7", false));
    ASSERT_EQ(completed.count, 1);
    EXPECT_EQ(completed.payloads[0][0], 7);
    // The task released time warp item 4: 60 s of income paid without a purchase.
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), 180);
    EXPECT_TRUE(game::ShopMgr::Instance().GetItemInfo(4)->CanUnLock());
    EXPECT_EQ(game::ShopMgr::Instance().GetItemInfo(4)->GetProgress(),
              "<color=#00FF00>100</color>/100");
    score.SetScore(150);
    EXPECT_EQ(completed.count, 1);  // once, for good
    // An unknown task id reads as not complete and logs an error, so callers need not check the id
    // first.
    EXPECT_FALSE(game::TaskMgr::Instance().TaskHasComplete(999));
    EXPECT_TRUE(Logged(LogLevel::Error, "taskinfo is null:999"));
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 150);
}

TEST_F(BookkeepingTest, SignInOneDayPerCalendarDayInOrder) {
    StartAll();
    auto& sign = SignMgr::Instance();
    // A fresh install reads the last sign-in as yesterday: day 1 can be signed at once.
    EXPECT_EQ(sign.dayInterval, 1);
    EXPECT_EQ(Day(1), SignState::CanSign);
    EXPECT_EQ(Day(2), SignState::SignLock);
    MessageLog days(SendType::SignDayChange), mission(SendType::MissionValueAdd);
    sign.TrySign(2);  // locked: nothing
    EXPECT_EQ(sign.SignDay(), 0);
    sign.TrySign(1);
    EXPECT_EQ(sign.SignDay(), 1);
    EXPECT_EQ(Day(1), SignState::Signed);
    EXPECT_EQ(game::CurrencyMgr::Instance().Gold(), 100);
    EXPECT_EQ(mission.count, 0);  // the reward is written straight to the balance
    EXPECT_EQ(days.payloads.at(0)[0], 1);
    // The stored date is what blocks a second sign-in today; the stored count of signed days
    // decides which day comes next.
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), SignMgr::DateText(SignMgr::Today()));
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 1);
    sign.TrySign(1);
    EXPECT_EQ(sign.SignDay(), 1);
    EXPECT_FALSE(sign.HasCanSign());

    clock->Advance(86400);
    // HasCanSign sees the new date without a RefreshList call in between.
    EXPECT_TRUE(sign.HasCanSign());
    EXPECT_EQ(Day(2), SignState::CanSign);
    sign.TrySign(2);
    EXPECT_TRUE(game::TaskMgr::Instance().TaskHasComplete(8));  // two days signed
    // Two days are signed, so day 3 opens however long the gap was, and day 4 has to wait for
    // another date.
    clock->Advance(5 * 86400);  // missed days are not lost: only the next day opens
    sign.RefreshList();
    EXPECT_EQ(Day(3), SignState::CanSign);
    EXPECT_EQ(Day(4), SignState::SignLock);
    sign.TrySign(9);
    EXPECT_TRUE(Logged(LogLevel::Error, "signInfo is null:9"));
}

TEST_F(BookkeepingTest, SignInDatesInTheirTextForm) {
    StartAll();
    const int64_t today = SignMgr::Today();
    EXPECT_EQ(SignMgr::SecondsBeforeToday(SignMgr::DateText(today)), 0);
    EXPECT_EQ(SignMgr::SecondsBeforeToday(SignMgr::DateText(today - 3)), 3 * 86400);
    // Dates are handled as whole days since 1 January 1970, and day 19889 is 15 June 2024.
    EXPECT_EQ(SignMgr::DateText(19889), "6/15/2024 12:00:00 AM");
    // The result counts back from today's midnight to the given moment. 1:30 PM lies 48600 seconds
    // into its day, so the distance is that much shorter than from its midnight.
    EXPECT_EQ(SignMgr::SecondsBeforeToday("6/15/2024 1:30:00 PM"),
              (today - 19889) * 86400 - (13 * 3600 + 1800));
    // Unreadable text gives no value instead of 0, since 0 would mean a sign-in today. The list
    // includes a day that February does not have and an hour beyond the 12-hour clock.
    for (const char* bad :
         {"", "2/30/2024 12:00:00 AM", "6/15/2024 13:00:00 AM", "June 15", "6/15/2024 x"})
        EXPECT_FALSE(SignMgr::SecondsBeforeToday(bad).has_value()) << bad;
    // A damaged stored date counts as yesterday's.
    LocalSave::SetString("LastSignedTime", "garbage");
    SignMgr::Instance().RefreshList();
    EXPECT_EQ(SignMgr::Instance().dayInterval, 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "LastSignedTime cannot be read: garbage"));
}
