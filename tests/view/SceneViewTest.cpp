#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include "HeadlessGame.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "config/RefFloor.h"
#include "config/RefWorld.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/anim/Animator.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "shell/ObjectPool.h"
#include "shell/Send.h"
#include "shell/Singleton.h"
#include "ui/WindowMgr.h"
#include "view/CameraViewMgr.h"
#include "view/FactoryUI.h"
#include "view/FactoryViewMgr.h"
#include "view/FloorUI.h"

namespace {

using game::CameraViewMgr;
using game::FactoryMgr;
using game::FactoryViewMgr;

// The game on the shipped content and scene templates, headless with a memory store.
class SceneViewTest : public HeadlessGameTest {
protected:
    SceneViewTest() : HeadlessGameTest(7) {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        Run("cash 1e40");
        Run("diamonds 1e9");
    }
    void Run(std::string_view line) { EXPECT_EQ(console.Execute(*ctx, line), "") << line; }
    // Builds floors of the first factory up to `count` (skipping build timers).
    void BuildFloors(int count) {
        for (int id = 1; id <= count; ++id) {
            game::FloorInfo* f = FactoryMgr::Instance().GetCurrentFactory()->GetFloorInfoFromID(id);
            if (f->State == game::FloorState::Unlock) continue;
            Run("unlock " + std::to_string(id));
            if (f->State == game::FloorState::WaitCutDown)
                Run("skip " + std::to_string(id) + " diamond");
            if (f->State != game::FloorState::Unlock) Run("unlock " + std::to_string(id));
            ASSERT_EQ(f->State, game::FloorState::Unlock) << id;
        }
    }
    game::FloorInfo* Floor(int id) {
        return FactoryMgr::Instance().GetCurrentFactory()->GetFloorInfoFromID(id);
    }
    // Holds a floor's production: nothing new starts and the products on its belt stand still,
    // so nothing lands in its box or takes a product from the pool, whatever the tables' pace.
    void HoldProduction(int id) {
        Floor(id)->productTime = std::numeric_limits<float>::infinity();
        Floor(id)->ConveyorSpeedMul = 0.f;
    }
    void ResumeProduction(int id) { Floor(id)->RefreshProfit(); }
    int CountNamed(std::string_view name) {
        int n = 0;
        std::vector<platform::Transform*> stack;
        for (platform::SceneObject* r : host->scene().Roots()) stack.push_back(r->transform());
        while (!stack.empty()) {
            platform::Transform* t = stack.back();
            stack.pop_back();
            n += t->gameObject()->name() == name ? 1 : 0;
            for (platform::Transform* c : t->children()) stack.push_back(c);
        }
        return n;
    }
    // Pooled instances by name ("<template>(Clone)"), wherever they are.
    std::map<std::string, int> Histogram() {
        std::map<std::string, int> h;
        std::vector<platform::Transform*> stack;
        for (platform::SceneObject* r : host->scene().Roots()) stack.push_back(r->transform());
        while (!stack.empty()) {
            platform::Transform* t = stack.back();
            stack.pop_back();
            const std::string& name = t->gameObject()->name();
            if (name.ends_with("(Clone)")) ++h[name];
            for (platform::Transform* c : t->children()) stack.push_back(c);
        }
        return h;
    }
    game::FactoryView& View() { return *FactoryViewMgr::Instance().current(); }
    CameraViewMgr& Cam() { return CameraViewMgr::Instance(); }
};

TEST_F(SceneViewTest, StartUpShowsTheCurrentFactoryWithItsFloors) {
    BuildFloors(1);
    Run("wait 1");
    ASSERT_NE(FactoryViewMgr::Instance().current(), nullptr);
    EXPECT_EQ(View().factoryInfo->FactoryID, 1);
    ASSERT_EQ(View().floorViews().size(), 1u);
    game::FloorView* floor = View().floorViews()[0].second;
    ASSERT_NE(floor->animal, nullptr);
    EXPECT_EQ(floor->animal->name(), "Hamster_1(Clone)");
    ASSERT_NE(floor->animAnimal, nullptr);
    EXPECT_EQ(floor->animAnimal->currentState(), "Run");
    // FactoryChange for the same factory leaves the scene alone.
    const size_t objects = host->scene().objectCount();
    game::Send::SendMsg(game::SendType::FactoryChange);
    EXPECT_EQ(host->scene().objectCount(), objects);
    EXPECT_EQ(FactoryViewMgr::Instance().views().size(), 1u);
}

TEST_F(SceneViewTest, FloorsStackWithTheGapAboveTheFifth) {
    BuildFloors(6);
    Run("wait 1");
    EXPECT_FLOAT_EQ(View().GetFloorViewWithID(5)->Trans->localPosition().z, 14.f);
    EXPECT_FLOAT_EQ(View().GetFloorViewWithID(6)->Trans->localPosition().z, 22.5f);
    // The build panel sits over floor 7, the first of the upper block.
    const game::FactoryUI& ui = *View().FactoryUI_;
    ASSERT_NE(ui.floorInfo, nullptr);
    EXPECT_EQ(ui.floorInfo->refFloor()->FloorID, 7);
    // The sign stands where floor 7 will be: the floors above the fifth sit the gap higher.
    EXPECT_EQ(ui.Lock->localPosition(), glm::vec3(0.f, 60.f, 6 * 350.f + 500.f));
}

// Highest scroll position by unlocked floors: 3 a floor plus one, 5 more above five floors.
TEST_F(SceneViewTest, CameraLimitsFollowTheFloors) {
    const struct {
        int floors;
        float highestAboveGround;
    } cases[] = {{1, 6.f}, {5, 18.f}, {6, 26.f}, {10, 38.f}};
    for (const auto& c : cases) {
        BuildFloors(c.floors);
        Run("wait 0.1");
        // New floors bring an interstitial break; it would take the drags.
        if (game::WindowMgr::Instance().IsOpen("AdWindow")) Run("ad close");
        Run("wait 0.1");
        ASSERT_FALSE(game::WindowMgr::Instance().IsOpen("AdWindow")) << c.floors;
        EXPECT_FLOAT_EQ(Cam().highest - Cam().defaultPos.z, c.highestAboveGround) << c.floors;
        // A long drag either way stops at the limits. The drags start at the right edge,
        // between the side buttons and the arrow, where no panel of the scene reaches.
        for (int i = 0; i < 6; ++i) Run("drag 1070 760 1070 1900 0.3");  // finger down: up
        EXPECT_FLOAT_EQ(Cam().targetPos.z, Cam().highest) << c.floors;
        for (int i = 0; i < 6; ++i) Run("drag 1070 1150 1070 0 0.3");
        EXPECT_FLOAT_EQ(Cam().targetPos.z, Cam().defaultPos.z) << c.floors;
    }
    // The camera follows its target; it comes to rest there.
    Run("drag 540 800 540 1700 0.2");
    Run("wait 3");
    EXPECT_NEAR(Cam().m_camera->transform()->position().z, Cam().targetPos.z, 0.01f);
}

TEST_F(SceneViewTest, UnlockRaisesTheTopOnlyAndTheNewFloorButtonGoesThere) {
    BuildFloors(4);
    Run("wait 0.1");
    const float target = Cam().targetPos.z;
    const float before = Cam().highest;
    BuildFloors(5);
    Run("wait 0.1");
    EXPECT_FLOAT_EQ(Cam().highest, before + 3.f);
    EXPECT_FLOAT_EQ(Cam().targetPos.z, target);
    EXPECT_TRUE(Cam().IsClosest);  // 15 below the top
    int changes = 0;
    struct Counter {
        int* n;
        void On(game::Payload) { ++*n; }
    } counter{&changes};
    const auto cb = game::BroadcastCallBack::Make<&Counter::On>(&counter);
    game::Send::RegisterMsg(game::SendType::CameraClosetChange, cb);
    game::Send::SendMsg(game::SendType::CameraToLastLockFloor);
    Run("wait 0.1");
    EXPECT_FLOAT_EQ(Cam().targetPos.z, Cam().highest);
    EXPECT_FALSE(Cam().IsClosest);
    EXPECT_EQ(changes, 1);
    game::Send::UnregisterMsg(game::SendType::CameraClosetChange, cb);
}

TEST_F(SceneViewTest, FieldOfViewByScreenShape) {
    const struct {
        float aspect;
        float fov;
    } cases[] = {{1080.f / 1920.f, 35.f},
                 {1080.f / 2400.f, 40.f},
                 {0.5f, 40.f},
                 {0.75f, 30.f},
                 {1.6f, 30.f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CameraViewMgr::FieldViewFor(c.aspect, 35.f), c.fov) << c.aspect;
}

// The desktop's wheel zooms by the field of view, within limits.
TEST_F(SceneViewTest, WheelZoomStaysWithinLimits) {
    Run("wait 0.1");
    const float start = Cam().m_camera->fieldOfView;
    platform::Input::AddWheel(1.f);
    Run("frames 1");
    EXPECT_FLOAT_EQ(Cam().m_camera->fieldOfView, start - CameraViewMgr::WHEEL_STEP);
    for (float steps : {100.f, -100.f}) {
        platform::Input::AddWheel(steps);
        Run("frames 1");
        EXPECT_FLOAT_EQ(Cam().m_camera->fieldOfView,
                        steps > 0 ? CameraViewMgr::MIN_FIELD_VIEW : CameraViewMgr::MAX_FIELD_VIEW);
    }
}

TEST_F(SceneViewTest, DraggingWithThreeWindowsOpenDoesNothing) {
    BuildFloors(5);
    Run("wait 0.1");
    const float before = Cam().targetPos.z;
    auto& open = const_cast<std::vector<std::string>&>(game::WindowMgr::Instance().openList());
    const auto saved = open;
    while (open.size() < 3) open.push_back("X");
    Run("drag 540 100 540 1900 0.3");
    EXPECT_FLOAT_EQ(Cam().targetPos.z, before);
    open = saved;
    Run("drag 540 100 540 1900 0.3");
    EXPECT_GT(Cam().targetPos.z, before);
}

// Switching while products fly, labels rise, the truck picks and the camera slides: the old
// factory's objects go back (nothing keeps running on a hidden view) and coming back reuses
// the same views and instances.
TEST_F(SceneViewTest, SwitchingDuringAnimationsReusesViews) {
    Run("unlockall");
    Run("wait 20");
    Run("next");
    Run("frames 3");  // mid-slide
    EXPECT_EQ(View().factoryInfo->FactoryID, 2);
    EXPECT_FALSE(FactoryViewMgr::Instance().inChange);
    Run("prev");
    Run("wait 2");
    EXPECT_EQ(View().factoryInfo->FactoryID, 1);
    EXPECT_NEAR(Cam().m_camera->transform()->position().x, Cam().defaultPos.x, 0.01f);
    EXPECT_FLOAT_EQ(Cam().targetPos.z, Cam().defaultPos.z);
    const size_t floorViews = View().OwnedFloorViewCount();
    const size_t objects = host->scene().objectCount();
    game::FactoryView* factory2 = FactoryViewMgr::Instance().GetView(2);
    ASSERT_NE(factory2, nullptr);
    EXPECT_EQ(factory2->State, game::ItemState::None);
    EXPECT_FALSE(factory2->ItemGO->activeSelf());
    for (game::FloorView* idle : factory2->idleFloorViews()) {
        EXPECT_EQ(idle->ProductsInFlight(), 0u);
        EXPECT_EQ(idle->EarnLabelCount(), 0u);
    }
    for (int i = 0; i < 3; ++i) {
        Run("next");
        Run("frames 2");
        Run("prev");
        Run("frames 2");
    }
    Run("wait 5");
    EXPECT_EQ(FactoryViewMgr::Instance().views().size(), 2u);
    EXPECT_EQ(View().OwnedFloorViewCount(), floorViews);
    // No factory or floor instance was taken again.
    EXPECT_EQ(CountNamed("Factory_1_1(Clone)"), 1);
    EXPECT_EQ(CountNamed("Factory_1_2(Clone)"), 1);
    EXPECT_EQ(CountNamed("Floor_Hamster(Clone)"), 10);
    EXPECT_EQ(CountNamed("Floor_Cow(Clone)"), 10);
    EXPECT_GT(host->scene().objectCount(), objects / 2);
}

// The portal: the model opens it and the view shows it with its own camera; an arrow only
// leaves it (the model first) and stays on the factory.
TEST_F(SceneViewTest, ArrowsInThePortalOnlyLeaveIt) {
    BuildFloors(1);
    Run("wait 0.1");
    FactoryMgr::Instance().OpenPortal();
    EXPECT_TRUE(FactoryMgr::Instance().InPortal);
    EXPECT_FALSE(Cam().m_camera->enabled());
    auto& portals = FactoryViewMgr::Instance().portalDic;
    ASSERT_EQ(portals.count("Portal_100"), 1u);
    EXPECT_TRUE(portals["Portal_100"]->gameObject()->activeSelf());
    ASSERT_NE(platform::Camera::main(), nullptr);  // the portal's own camera
    EXPECT_NE(platform::Camera::main(), Cam().m_camera);
    Run("next");
    EXPECT_FALSE(FactoryMgr::Instance().InPortal);
    EXPECT_TRUE(Cam().m_camera->enabled());
    EXPECT_FALSE(portals["Portal_100"]->gameObject()->activeSelf());
    EXPECT_EQ(View().factoryInfo->FactoryID, 1);
    EXPECT_EQ(platform::Camera::main(), Cam().m_camera);
}

// The portal stands above the world's last factory: its template's x (from the tables and
// view/WorldLayout.h) plus the view's shift for the current factory lands on that factory's x.
TEST_F(SceneViewTest, PortalStandsAboveTheWorldsLastFactory) {
    Run("unlockall");
    const game::RefWorld* world = FactoryMgr::Instance().refWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_GT(world->EndFactory, world->StartFactory);
    for (int id = world->StartFactory; id < world->EndFactory; ++id) Run("next");
    Run("wait 2");  // the factory's slide ends
    ASSERT_EQ(View().factoryInfo->FactoryID, world->EndFactory);
    const float factoryX = View().Trans->position().x;
    EXPECT_GT(factoryX, 0.f);
    game::Send::SendMsg(game::SendType::ShowPortal);
    auto& portals = FactoryViewMgr::Instance().portalDic;
    const std::string name = "Portal_" + std::to_string(world->Index);
    ASSERT_EQ(portals.count(name), 1u);
    EXPECT_NEAR(portals[name]->position().x, factoryX, 1e-3f);
}

TEST_F(SceneViewTest, NoNeighbourAtTheWorldsEndsDoesNothing) {
    Run("wait 1");
    Run("prev");  // the first factory of the world
    EXPECT_EQ(View().factoryInfo->FactoryID, 1);
    EXPECT_EQ(FactoryViewMgr::Instance().views().size(), 1u);
}

// The truck drives past an empty box without stopping and empties a full one.
TEST_F(SceneViewTest, TruckWithEmptyAndFullBoxes) {
    BuildFloors(1);
    Run("wait 0.1");
    game::FactoryTruck& truck = *View().FactoryTruck_;
    game::FloorView* floor = View().GetFloorViewWithID(1);
    platform::Transform* holder = nullptr;
    {
        platform::Transform* box = floor->productsPack[0]->parent();
        holder = box->GetChild(2);
    }
    // Empty: the floor packs nothing and the box stays empty the whole trip; the truck never
    // stops, and the conveyor does not hold on to the empty bed.
    HoldProduction(1);
    while (holder->childCount() > 0)
        game::ObjectPool::Instance().Recycle(holder->GetChild(0)->gameObject(), true);
    bool stopped = false;
    int packed = 0;
    for (int i = 0; i < 60 * 30 && !truck.arrived; ++i) {
        Run("frames 1");
        stopped = stopped || truck.isEnter;
        packed = std::max(packed, holder->childCount());
    }
    ASSERT_EQ(packed, 0);
    EXPECT_TRUE(truck.arrived);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(truck.LoadCount(), 0);
    Run("frames 2");
    EXPECT_EQ(View().FactoryElectric_->products, nullptr);
    // Full: twenty packed items wait in the box for the next trip; the floor works on.
    ResumeProduction(1);
    for (int i = 0; i < 60 * 30 && truck.arrived; ++i) Run("frames 1");
    ASSERT_FALSE(truck.arrived);
    while (holder->childCount() > 0)
        game::ObjectPool::Instance().Recycle(holder->GetChild(0)->gameObject(), true);
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(game::ObjectPool::Instance().GetGO("Product", "Battery_1", holder, false),
                  nullptr);
    int most = 0;
    for (int i = 0; i < 60 * 40 && !truck.arrived; ++i) {
        Run("frames 1");
        most = std::max(most, truck.LoadCount());
    }
    ASSERT_TRUE(truck.arrived);
    EXPECT_GE(most, 20);  // and whatever the floor packed meanwhile
    // The wait counts the load handed over (the conveyor took its first item this frame).
    EXPECT_NEAR(truck.arriveWait, 1.f + 0.14f * static_cast<float>(most), 0.05f);
    // The conveyor takes the load away; the bed is empty again before the truck leaves.
    Run("wait 0.5");
    EXPECT_TRUE(View().FactoryElectric_->products != nullptr);
    Run("wait 6");
    EXPECT_EQ(truck.LoadCount(), 0);
}

// A floor packing faster than a flight lasts (0.5 s at level 25 against 0.7 s): the truck takes
// what it found in the box and drives on, trip after trip.
TEST_F(SceneViewTest, AFastFloorDoesNotHoldTheTruck) {
    BuildFloors(1);
    Run("upgrade 1 24");
    ASSERT_EQ(Floor(1)->Level(), 25);
    ASSERT_LT(Floor(1)->productTime, 0.7f);
    game::FactoryTruck& truck = *View().FactoryTruck_;
    int arrivals = 0;
    int most = 0;
    bool was = truck.arrived;
    for (int i = 0; i < 60 * 90; ++i) {
        Run("frames 1");
        arrivals += truck.arrived && !was ? 1 : 0;
        was = truck.arrived;
        most = std::max(most, truck.LoadCount());
    }
    EXPECT_GE(arrivals, 2);
    EXPECT_GT(most, 0);
    EXPECT_LT(most, game::FactoryTruck::MAX_LOAD);
}

TEST_F(SceneViewTest, TheBedKeepsAtMost150Items) {
    BuildFloors(1);
    Run("wait 0.1");
    game::FactoryTruck& truck = *View().FactoryTruck_;
    truck.curFactory = nullptr;  // parked: only the landing is under test
    HoldProduction(1);           // nothing else takes the recycled item from the pool
    for (int i = 0; i < 150; ++i)
        game::ObjectPool::Instance().GetGO("Product", "Battery_1", truck.packParent, false);
    platform::SceneObject* item =
        game::ObjectPool::Instance().GetGO("Product", "Battery_1", truck.packParent2, false);
    truck.Fly(item->transform(), truck.packing[149], 0);
    Run("wait 1");
    EXPECT_EQ(truck.LoadCount(), 150);
    EXPECT_EQ(truck.FlyingCount(), 0);
    EXPECT_FALSE(item->activeSelf());  // back in the pool
}

// Usable charging bays and barriers by unlocked floors.
TEST_F(SceneViewTest, BaysGrowWithTheFloors) {
    const struct {
        int floors, bays, barriers;
    } cases[] = {{1, 1, 2}, {2, 1, 2}, {3, 2, 1}, {5, 2, 1}, {6, 3, 0}, {10, 3, 0}};
    for (const auto& c : cases) {
        BuildFloors(c.floors);
        Run("wait 0.1");
        const game::FactoryCar& car = *View().FactoryCar_;
        EXPECT_EQ(car.BayCount(), c.bays) << c.floors;
        int shown = 0;
        for (auto* r : car.Roadblock) shown += r->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.barriers) << c.floors;
    }
}

TEST_F(SceneViewTest, CarsChargeAndLeaveOnlyWhenFull) {
    BuildFloors(1);
    Run("wait 0.1");
    game::FactoryCar& car = *View().FactoryCar_;
    // ParkLotOut with no full gauge changes nothing.
    Run("wait 3");
    game::Send::SendMsg(game::SendType::ParkLotOut);
    EXPECT_FALSE(car.isParkLot);
    Run("wait 12");  // charged full (at most 0.3 + 9 steps of 0.1)
    ASSERT_NE(car.imgElectric[1], nullptr);
    EXPECT_FLOAT_EQ(car.imgElectric[1]->fillAmount, 1.f);
    game::Send::SendMsg(game::SendType::ParkLotOut);
    EXPECT_TRUE(car.isParkLot);
    Run("wait 6");
    EXPECT_FALSE(car.park[0][0] && car.imgElectric[1] && car.imgElectric[1]->fillAmount >= 1.f);
    EXPECT_FALSE(car.isParkLot);
}

// A car turns on its way into a bay and parks facing out; its gauge card keeps facing the camera.
TEST_F(SceneViewTest, CarGaugesFaceTheCameraWhileTheCarsTurn) {
    BuildFloors(1);
    game::FactoryCar& car = *View().FactoryCar_;
    const platform::Camera* cam = platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    const glm::vec3 view = cam->transform()->rotation() * glm::vec3(0.f, 0.f, 1.f);
    int turned = 0;
    for (int step = 0; step < 60; ++step) {
        Run("wait 0.25");
        for (int i = 0; i < 4; ++i) {
            platform::Transform* ui = car.UI[i];
            if (!ui || !ui->gameObject()->activeInHierarchy() || !car.carIn[i]) continue;
            const glm::vec3 carAhead = car.carIn[i]->transform()->rotation() * glm::vec3(0.f, 0.f, 1.f);
            turned += glm::dot(carAhead, view) < 0.5f ? 1 : 0;
            const glm::vec3 card = ui->rotation() * glm::vec3(0.f, 0.f, 1.f);
            EXPECT_GT(glm::dot(card, view), 0.999f) << "car " << i << " at step " << step;
        }
    }
    EXPECT_GT(turned, 0) << "no car turned away from the camera in 15 s";
}

TEST(FactoryUITest, BuildTimeText) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{25 * 3600 + 3 * 60, "25:03:00"},
                 {59, "0:00:59"},
                 {3600 + 5 * 60 + 9, "1:05:09"},
                 {0, "0:00:00"},
                 {-4, "0:00:00"}};
    for (const auto& c : cases) {
        char out[32];
        game::FactoryUI::FormatTime(c.seconds, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
}

TEST(FloorUITest, StarsByLevel) {
    const struct {
        int level, stars;
    } cases[] = {{1, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {14, 3}, {15, 4}, {24, 4}, {25, 5}};
    for (const auto& c : cases) EXPECT_EQ(game::FloorUI::StarCount(c.level), c.stars) << c.level;
}

// An hour in frames of 0.1 s (the sanitizer build runs it within its time limit).
class SceneViewHourTest : public SceneViewTest {
protected:
    void SetUp() override {
        frameTime = 0.1f;
        SceneViewTest::SetUp();
    }
};

// An hour of play with floors upgrading: pooled products, labels, cars and items are reused,
// so the scene's object count settles.
TEST_F(SceneViewHourTest, AnHourOfPlayKeepsTheObjectCountBounded) {
    Run("unlockall");
    Run("wait 120");
    for (int minute = 0; minute < 60; ++minute) {
        for (int id = 1; id <= 10; ++id)
            if (minute % 6 == id % 6) Run("upgrade " + std::to_string(id));
        Run("collect");
        game::Send::SendMsg(game::SendType::ParkLotOut);
        Run("wait 60");
    }
    // Every pooled kind stays within what can be alive at once; the floors earned and packed
    // thousands of times meanwhile. Batteries: 20 in each of 10 boxes, 150 in the bed, 150 on
    // the conveyor, those in flight and up to 12 on each belt.
    const auto counts = Histogram();
    auto count = [&counts](const std::string& name) {
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    };
    EXPECT_LE(count("Battery_1(Clone)"), 10 * 20 + 150 + 150 + 40 + 10 * 12);
    EXPECT_LE(count("coinCount(Clone)"), 10 * 12);
    for (const char* car : {"Car1", "Car2", "Car3", "Car4", "Car5", "Car6", "Car7", "Car8",
                            "CarSkin1", "CarSkin2", "CarSkin3", "CarSkin8", "CarSkin9"})
        EXPECT_LE(count(std::string(car) + "(Clone)"), 4) << car;
    EXPECT_EQ(count("Floor_Hamster(Clone)"), 10);
    EXPECT_EQ(count("Factory_1_1(Clone)"), 1);
    for (const auto& [id, floor] : View().floorViews()) {
        EXPECT_LE(floor->PackedCount(), 20);
        EXPECT_LE(floor->ProductViewCount(), 12u);
        EXPECT_LE(floor->EarnLabelCount(), 12u);
    }
    EXPECT_LE(View().FactoryTruck_->LoadCount(), 150);
}

}  // namespace
