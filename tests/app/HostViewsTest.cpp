#include <gtest/gtest.h>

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
    game::ResetAllSingletons();
    platform::KeyValueStore::Install(nullptr);
    game::HostOptions o;
    o.headless = true;
    o.memoryStore = true;
    o.clock = 1'767'225'600.0;
    o.seed = 3;
    o.views = views;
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
