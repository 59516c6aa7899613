/*
 * Checks easing curves against known values and drives the tween runner by hand through
 * Tweens::Step instead of waiting on a clock. A test creates tweens, passes Step a scaled and an
 * unscaled delta, then reads the transform, the handle or what callbacks recorded. The fixture's
 * T() supplies the animated object. Live tweens are shared through Tweens, so callbacks that
 * capture locals must have finished or been killed before those locals go away.
 */
#include <cmath>
#include <vector>

#include "GameTest.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

using platform::Ease;
using platform::EaseValue;
using platform::Tweens;

// The wanted values follow from the curves: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutSine at
// 1/3 is sin(30°) = 0.5. The Back curves leave the 0..1 range, so clamping the result would fail
// them.
TEST(EaseTest, KnownValues) {
    struct Case {
        Ease e;
        float t, want;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},       {Ease::OutSine, 1.f / 3.f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutCirc, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.e, c.t), c.want, 1e-4f) << static_cast<int>(c.e);
    // A curve that missed 0 or 1 here would start or end a tween off its target. The loop relies
    // on InOutBounce having the highest value; a curve numbered after it would go unchecked.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 0.f), 0.f);
        EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(e), 1.f), 1.f);
    }
}

class TweenTest : public GameTest {
protected:
    // Creates the object on first use. Setting obj back to null makes the next call create a fresh
    // one at the origin, as the path test does.
    platform::Transform* T() {
        if (!obj) obj = scene->CreateObject("t");
        return obj->transform();
    }
    platform::SceneObject* obj = nullptr;
};

TEST_F(TweenTest, DefaultEaseDelayAndCompletion) {
    int played = 0, done = 0;
    // The times are quarters and halves, which floats hold exactly, so the delay and the end are
    // hit without rounding.
    auto h = Tweens::LocalMove(T(), {10.f, 0.f, 0.f}, 1.f)
                 .SetDelay(0.5f)
                 .OnPlay([&] { ++played; })
                 .OnComplete([&] { ++done; });
    Tweens::Step(0.25f, 0.25f);
    EXPECT_EQ(played, 0);
    EXPECT_FLOAT_EQ(T()->localPosition().x, 0.f);
    Tweens::Step(0.25f, 0.25f);  // delay over
    EXPECT_EQ(played, 1);
    Tweens::Step(0.5f, 0.5f);  // halfway: out-quad gives 0.75
    EXPECT_NEAR(T()->localPosition().x, 7.5f, 1e-4f);
    EXPECT_TRUE(h.IsActive());
    Tweens::Step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(T()->localPosition().x, 10.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
    Tweens::Step(0.5f, 0.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    platform::SceneObject* other = scene->CreateObject("u");
    Tweens::Scale(T(), 2.f, 1.f).SetEase(Ease::Linear);
    Tweens::Scale(other->transform(), 2.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    // Only the tween with SetUpdate(true) follows the second, unscaled delta: it goes to 1 + 0.5 *
    // (2 - 1) = 1.5 while the other stands still.
    Tweens::Step(0.f, 0.5f);  // time scale 0
    EXPECT_FLOAT_EQ(T()->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 1.5f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    int done = 0;
    auto a = Tweens::LocalMove(T(), {4.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++done; });
    Tweens::Step(0.5f, 0.5f);
    a.Kill();
    EXPECT_EQ(done, 0);
    const float at = T()->localPosition().x;
    Tweens::Step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(T()->localPosition().x, at);
    auto b = Tweens::LocalMove(T(), {8.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++done; });
    // Kill(true) jumps to the target and runs OnComplete at once, without a Step. done reaches 1
    // through b alone, since a was killed unfinished.
    b.Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(T()->localPosition().x, 8.f);
    // Destroying the object drops its tweens.
    auto c = Tweens::LocalMove(T(), {1.f, 0.f, 0.f}, 1.f);
    // obj is not cleared here, so T() must not be used after this line.
    scene->Destroy(obj);
    EXPECT_FALSE(c.IsActive());
}

TEST_F(TweenTest, LoopsYoyoAndShortestRotation) {
    Tweens::LocalMove(T(), {1.f, 0.f, 0.f}, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(2, platform::LoopType::Yoyo);
    // One step may cross a loop boundary: 1 s plays the way out, the other 0.25 s goes back from 1
    // to 0.75.
    Tweens::Step(1.25f, 1.25f);
    EXPECT_NEAR(T()->localPosition().x, 0.75f, 1e-4f);
    Tweens::Step(1.f, 1.f);
    EXPECT_NEAR(T()->localPosition().x, 0.f, 1e-4f);
    EXPECT_EQ(Tweens::activeCount(), 0);
    // 350° to 10° goes forward through 0, not back through 180.
    T()->SetLocalEulerAngles({0.f, 0.f, 350.f});
    Tweens::LocalRotate(T(), {0.f, 0.f, 10.f}, 1.f).SetEase(Ease::Linear);
    Tweens::Step(0.5f, 0.5f);
    EXPECT_NEAR(T()->localEulerAngles().z, 0.f, 0.01f);
}

TEST_F(TweenTest, CatmullRomPathPassesItsPointsAtConstantSpeed) {
    const std::vector<glm::vec3> pts = {{1.f, 1.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 1.f, 0.f}};
    Tweens::Path(T(), pts, 3.f, platform::PathType::CatmullRom, 10).SetEase(Ease::Linear);
    float maxY = 0.f;
    for (int i = 0; i < 30; ++i) {
        Tweens::Step(0.1f, 0.1f);
        maxY = std::max(maxY, T()->position().y);
    }
    EXPECT_NEAR(T()->position().x, 3.f, 1e-4f);
    EXPECT_NEAR(T()->position().y, 1.f, 1e-4f);
    EXPECT_GE(maxY, 0.999f);  // it reaches the first waypoint's height
    EXPECT_LT(maxY, 1.3f);    // and does not swing far beyond
    // Linear path at constant speed: halfway along two equal legs is the middle point.
    obj = nullptr;
    const std::vector<glm::vec3> legs = {{1.f, 0.f, 0.f}, {1.f, 1.f, 0.f}};
    // The path starts at the new object's own position, which is not in the list: the legs run (0,
    // 0) to (1, 0) to (1, 1), each 1 long.
    Tweens::Path(T(), legs, 2.f).SetEase(Ease::Linear);
    Tweens::Step(1.f, 1.f);
    EXPECT_NEAR(T()->position().x, 1.f, 1e-4f);
    EXPECT_NEAR(T()->position().y, 0.f, 1e-4f);
}

TEST_F(TweenTest, SequencesRunInOrderAndShakeReturnsToRest) {
    std::vector<int> order;
    // The move runs to 0.5 s, the pause to 0.75, where the callback fires, and the scale to 1.25.
    // The steps stop at 0.6, 0.8 and 1.3, so the last one ends both the scale and the sequence,
    // the child's callback first.
    auto seq = Tweens::NewSequence();
    seq.Append(
           Tweens::LocalMove(T(), {1.f, 0.f, 0.f}, 0.5f).OnComplete([&] { order.push_back(1); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { order.push_back(2); })
        .Append(Tweens::Scale(T(), 3.f, 0.5f).OnComplete([&] { order.push_back(3); }));
    seq.handle().OnComplete([&] { order.push_back(4); });
    Tweens::Step(0.6f, 0.6f);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(T()->localScale().x, 1.f);
    Tweens::Step(0.2f, 0.2f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Tweens::Step(0.5f, 0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(T()->localScale().x, 3.f);

    T()->SetLocalPosition({5.f, 5.f, 0.f});
    // The shake returns to the position it started from, so that is set first. After 0.6 s of a
    // 0.5 s shake the exact value must be back, hence no tolerance.
    Tweens::ShakePosition(T(), 0.5f, glm::vec3(10.f, 10.f, 0.f));
    Tweens::Step(0.2f, 0.2f);
    EXPECT_NE(T()->localPosition(), glm::vec3(5.f, 5.f, 0.f));
    Tweens::Step(0.4f, 0.4f);
    EXPECT_EQ(T()->localPosition(), glm::vec3(5.f, 5.f, 0.f));
}

// Tweens that end in one step run in the order they were made, also after the tweens before
// them were freed (a game that ended, others killed out of order): a game plays the same
// whatever an earlier one left in the pool.
TEST_F(TweenTest, RunInTheOrderMadeWhateverWasFreedBefore) {
    // All four delays end within the single 1 s step, so their callbacks, which hold a reference
    // to the local order, have run before it is returned.
    auto play = [] {
        std::vector<int> order;
        for (int i = 0; i < 4; ++i)
            Tweens::Delay(0.5f).OnComplete([&order, i] { order.push_back(i); });
        Tweens::Step(1.f, 1.f);
        return order;
    };
    const std::vector<int> made{0, 1, 2, 3};
    EXPECT_EQ(play(), made);
    std::vector<platform::TweenHandle> old;
    for (int i = 0; i < 6; ++i) old.push_back(Tweens::Delay(5.f));
    Tweens::KillAll();
    EXPECT_EQ(play(), made);
    for (int i = 0; i < 6; ++i) old[static_cast<size_t>(i)] = Tweens::Delay(5.f);
    // Leaves 2 and 4 alive among freed ones. Their 5 s outlast the 1 s step, and they have no
    // callback to disturb the order.
    for (int i : {3, 0, 5, 1}) old[static_cast<size_t>(i)].Kill();
    EXPECT_EQ(play(), made);
}

TEST_F(TweenTest, FadesGroupAndGraphic) {
    auto* g = T()->gameObject()->AddComponent<platform::CanvasGroup>();
    Tweens::Fade(g, 0.f, 1.f).SetEase(Ease::Linear);
    Tweens::Step(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(g->alpha, 0.75f);
}

// After KillAll new tweens step in the order they were made, whatever ran before: a game
// started afresh in the same process plays as it would in a new one.
TEST_F(TweenTest, AfterKillAllTweensStepInTheOrderTheyWereMade) {
    auto t0 = Tweens::To([](float) {}, 0.f, 1.f, 10.f);
    Tweens::To([](float) {}, 0.f, 1.f, 10.f);
    auto t2 = Tweens::To([](float) {}, 0.f, 1.f, 10.f);
    t0.Kill();
    t2.Kill();
    Tweens::KillAll();
    std::vector<char> order;
    for (char name : {'a', 'b', 'c'})
        Tweens::To([&order, name](float) { order.push_back(name); }, 0.f, 1.f, 10.f);
    Tweens::Step(0.1f, 0.1f);  // made this step: not stepped yet
    order.clear();
    Tweens::Step(0.1f, 0.1f);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'c'}));
    // These tweens last 10 s and hold a reference to order, so they must be killed before it goes
    // out of scope.
    Tweens::KillAll();
}
