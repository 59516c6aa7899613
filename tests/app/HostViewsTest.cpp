#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "actions/PlayerActions.h"
#include "app/GameHost.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "shell/Launch.h"
#include "shell/Singleton.h"
#include "view/FactoryViewMgr.h"

namespace {

struct Outcome {
    double cash = 0.0;
    int floorLevel = 0;
    size_t objects = 0;
    size_t factoryViews = 0;
    uint64_t layoutPasses = 0;  // over the played frames
    int factoryAfterMove = 0;
};

// A new game on the shipped content: the first floor built and three levels bought, two minutes
// played, collected, then a walk to the next factory.
Outcome Play(bool views) {
    const game::HostOptions o = FreshGameOptions(3, views);
    Outcome r;
    {
        game::GameHost host(o);
        EXPECT_TRUE(host.RunUntilStarted());
        auto& factories = game::FactoryMgr::Instance();
        game::FloorInfo* floor = factories.GetCurrentFactory()->FloorDic().begin()->second.get();
        EXPECT_TRUE(game::actions::BuildFloor(*floor).done());
        game::CurrencyMgr::Instance().SetGold(1e6);
        EXPECT_TRUE(game::actions::UpgradeFloor(*floor, 3).done());
        const uint64_t passes = platform::UiLayout::pass();
        host.RunSeconds(120);
        r.layoutPasses = platform::UiLayout::pass() - passes;
        game::actions::CollectAllFactories();
        r.cash = game::CurrencyMgr::Instance().Gold();
        r.floorLevel = floor->Level();
        r.objects = host.scene().objectCount();
        r.factoryViews = game::FactoryViewMgr::Instance().views().size();
        game::actions::MoveFactory(true);
        host.RunSeconds(5);
        r.factoryAfterMove = factories.CurFactoryID();
    }
    game::ResetAllSingletons();
    return r;
}

}  // namespace

// Without the views (the simulator, the fuzz targets) the game builds no world view and lays
// out no interface each frame, and the model plays exactly as it does with them: the same
// cash from the same play, and moving to the next factory moves the model.
TEST(HostViewsTest, TheModelPlaysTheSameWithoutTheViews) {
    platform::Log::SetStderr(false);
    const Outcome with = Play(true);
    const Outcome without = Play(false);
    platform::Log::SetStderr(true);

    EXPECT_GT(with.factoryViews, 0u);
    EXPECT_EQ(without.factoryViews, 0u);
    EXPECT_GE(with.layoutPasses, 7000u);  // one a frame
    EXPECT_EQ(without.layoutPasses, 0u);
    EXPECT_LT(without.objects * 2, with.objects);

    EXPECT_EQ(with.floorLevel, 4);
    EXPECT_EQ(without.floorLevel, 4);
    EXPECT_GT(with.cash, 1e6);
    EXPECT_DOUBLE_EQ(without.cash, with.cash);
    EXPECT_EQ(with.factoryAfterMove, 2);
    EXPECT_EQ(without.factoryAfterMove, 2);
}

namespace {

// The model's place after each press of a walk through a complete world: the arrows, the portal
// button, the back arrow out of the portal, the portal again and the new world's enter button.
std::vector<std::string> PortalWalk(bool views) {
    const game::HostOptions o = FreshGameOptions(3, views);
    std::vector<std::string> trace;
    {
        game::GameHost host(o);
        EXPECT_TRUE(host.RunUntilStarted());
        auto& mgr = game::FactoryMgr::Instance();
        mgr.UnlockAll();
        host.RunSeconds(1);
        auto note = [&](const std::string& press, const game::ActionResult& r) {
            host.RunSeconds(2);
            trace.push_back(press + (r.done() ? " done" : " not done") + ": factory " +
                            std::to_string(mgr.CurFactoryID()) + ", world " +
                            std::to_string(mgr.CurWorldID()) +
                            (mgr.InPortal ? ", in the portal" : ""));
        };
        while (game::actions::CanMoveFactory(true)) note("next", game::actions::MoveFactory(true));
        note("portal", game::actions::OpenPortal());
        note("back", game::actions::MoveFactory(false));
        note("back", game::actions::MoveFactory(false));
        note("next", game::actions::MoveFactory(true));
        note("portal", game::actions::OpenPortal());
        note("enter", game::actions::EnterNextWorld());
    }
    game::ResetAllSingletons();
    return trace;
}

}  // namespace

// The model owns where the player is, whether or not a world view listens to the presses.
TEST(HostViewsTest, TheArrowsAndThePortalMoveTheModelWithoutTheViews) {
    platform::Log::SetStderr(false);
    const std::vector<std::string> with = PortalWalk(true);
    const std::vector<std::string> without = PortalWalk(false);
    platform::Log::SetStderr(true);
    ASSERT_GE(with.size(), 7u);
    EXPECT_EQ(with, without);
    EXPECT_EQ(with[with.size() - 6], "portal done: factory 3, world 100, in the portal");
    EXPECT_EQ(with[with.size() - 5], "back done: factory 3, world 100");
    EXPECT_EQ(with[with.size() - 4], "back done: factory 2, world 100");
    EXPECT_EQ(with.back(), "enter done: factory 4, world 101");
}
