/*
 * Checks the runner that steps coroutine sequences once per frame. The small routines write marks
 * to a shared trace, and the tests compare that trace after starting, stepping or stopping
 * sequences. A sequence runs up to its first wait inside StartSequence; later steps come from
 * frames, from an awaited sequence that ends or from a stop that wakes a waiter. The order of the
 * marks therefore shows when each piece of code ran.
 */
#include <string>
#include <vector>

#include "GameTest.h"
#include "shell/CoDelegator.h"

using game::CoDelegator;
using game::NextFrame;
using game::Routine;
using game::WaitForSeconds;

namespace {
std::vector<std::string> g_trace;

// The id is taken by value because the coroutine outlives the call that created it; a reference to
// a temporary string would dangle after the first wait. With 2 steps it marks t0 and t1, and then
// t-end after the second frame.
Routine Ticker(std::string id, int steps) {
    for (int i = 0; i < steps; ++i) {
        g_trace.push_back(id + std::to_string(i));
        co_await NextFrame{};
    }
    g_trace.push_back(id + "-end");
}

Routine Sleeper(float seconds) {
    g_trace.push_back("sleep");
    co_await WaitForSeconds{seconds};
    g_trace.push_back("woke");
}

Routine Outer() {
    g_trace.push_back("outer");
    co_await Ticker("inner", 2);
    g_trace.push_back("outer-after");
}
}  // namespace

class CoDelegatorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The trace is global and would otherwise still hold the marks of the previous test.
        g_trace.clear();
        scene->CreateObject("Runner")->AddComponent<CoDelegator>();
    }
};

TEST_F(CoDelegatorTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
    auto h = CoDelegator::StartSequence(Ticker("t", 2));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"t0"}));
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"t0", "t1"}));
    EXPECT_TRUE(CoDelegator::Instance().IsRunning(h));
    Frame();
    EXPECT_EQ(g_trace.back(), "t-end");
    EXPECT_FALSE(CoDelegator::Instance().IsRunning(h));
}

TEST_F(CoDelegatorTest, WaitsScaledSeconds) {
    CoDelegator::StartSequence(Sleeper(1.0f));
    // Nine frames make 0.9 s, still short of 1 s. The next frame is 0.11 s and not 0.1 s, so the
    // sum of 1.01 s is clearly past the limit despite float rounding.
    Frames(9, 0.1f);
    EXPECT_EQ(g_trace.back(), "sleep");
    Frame(0.11f);
    EXPECT_EQ(g_trace.back(), "woke");

    // Half time scale: one second of game time takes two of real time.
    g_trace.clear();
    platform::Time::SetTimeScale(0.5f);
    CoDelegator::StartSequence(Sleeper(1.0f));
    // 19 frames of 0.1 s count as 0.95 s at half speed, and 2 more bring the total to 1.05 s.
    Frames(19, 0.1f);
    EXPECT_EQ(g_trace.back(), "sleep");
    Frames(2, 0.1f);
    EXPECT_EQ(g_trace.back(), "woke");
}

TEST_F(CoDelegatorTest, AwaitingAnotherSequenceResumesWhenItEnds) {
    CoDelegator::StartSequence(Outer());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"outer", "inner0"}));
    // The outer sequence goes on in the same frame in which the inner one ends, so two frames are
    // enough for "inner-end" and "outer-after"; an extra frame between them would fail here.
    Frames(2);
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"outer", "inner0", "inner1", "inner-end", "outer-after"}));
    EXPECT_EQ(CoDelegator::Instance().RunningCount(), 0u);
}

TEST_F(CoDelegatorTest, StopByHandleNameAndIdentity) {
    auto h = CoDelegator::StartSequence(Ticker("a", 10));
    CoDelegator::StartSequence(Ticker("b", 10).Named("bee"));
    Routine c = Ticker("c", 10);
    // The reference has to be taken before the move below, which hands the routine over to the
    // runner.
    game::SequenceRef cRef = c.ref();
    CoDelegator::StartSequence(std::move(c));
    CoDelegator::StopSequence(h);
    CoDelegator::StopSequence("bee");
    CoDelegator::StopSequence(cRef);
    // Cleared after the stops, so that any mark in the next three frames would come from a
    // sequence that is still alive.
    g_trace.clear();
    Frames(3);
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(CoDelegator::Instance().RunningCount(), 0u);
}

TEST_F(CoDelegatorTest, EmptySequenceIsRefused) {
    // A default-constructed routine holds no coroutine. The runner logs an error and returns a
    // handle that tests false, so callers can check it.
    auto h = CoDelegator::StartSequence(Routine{});
    EXPECT_FALSE(h);
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "routine is null"));
}

TEST_F(CoDelegatorTest, SequenceStartedInAFrameStepsAgainOnlyNextFrame) {
    struct Starter : platform::Component {
        bool done = false;
        void Update() override {
            // The flag limits this to one start; without it each frame would add another sequence
            // and more marks.
            if (done) return;
            done = true;
            CoDelegator::StartSequence(Ticker("s", 3));
        }
    };
    scene->CreateObject("Starter")->AddComponent<Starter>();
    Frame();
    // The sequence has already run its first step inside Update. If the runner also stepped it in
    // the same frame, "s1" would be here too.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"s0"}));
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"s0", "s1"}));
}

namespace {
// Has no wait, so it starts and finishes inside StartSequence.
Routine Quick() {
    g_trace.push_back("quick");
    co_return;
}
Routine WaitsThenStartsQuick(game::SequenceHandle h) {
    co_await h;
    g_trace.push_back("waiter");
    CoDelegator::StartSequence(Quick());
    g_trace.push_back("waiter-end");
}
}  // namespace

// Stopping a sequence from outside wakes its waiters; a waiter that starts and finishes
// other sequences inside that step must not disturb the runner's bookkeeping.
TEST_F(CoDelegatorTest, StoppingFromOutsideWakesAWaiterThatStartsAnotherSequence) {
    // A sleep of 100 s does not end by itself in this test, so the stop is what wakes the waiter.
    auto sleeper = CoDelegator::StartSequence(Sleeper(100.f));
    auto waiter = CoDelegator::StartSequence(WaitsThenStartsQuick(sleeper));
    auto other = CoDelegator::StartSequence(Ticker("t", 3));
    CoDelegator::StopSequence(sleeper);
    // No frame has run: the waiter does all its work inside StopSequence. "woke" is missing
    // because a stopped sequence does not run its remaining code.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"sleep", "t0", "waiter", "quick", "waiter-end"}));
    EXPECT_FALSE(CoDelegator::Instance().IsRunning(waiter));
    EXPECT_TRUE(CoDelegator::Instance().IsRunning(other));
    // The sleeper was stopped, and the waiter and the quick sequence have finished, which leaves
    // the ticker. The next frame shows that it still steps.
    EXPECT_EQ(CoDelegator::Instance().RunningCount(), 1u);
    Frame();
    EXPECT_EQ(g_trace.back(), "t1");
}
