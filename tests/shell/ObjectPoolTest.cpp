/*
 * Exercises the pool's cycle: Get loads a template once, clones it or reuses an idle instance, and
 * Recycle deactivates the object and lists it as idle under its current name. Templates are cached
 * by name without their folder, and idle lists are keyed by the instance name, such as
 * Battery_1(Clone). The boolean on Get asks for a transform reset, while the one on Recycle asks
 * for a move under the pool object. Later tests cover renamed, twice recycled and destroyed
 * objects, where the idle lists could go wrong.
 */
#include <glm/gtc/epsilon.hpp>

#include "GameTest.h"
#include "TempContent.h"
#include "shell/EnumNames.h"
#include "shell/LocalAssetMgr.h"
#include "shell/ObjectPool.h"

using game::ObjectPool;
using platform::LogLevel;
using platform::SceneObject;

namespace {
// A small enum for the test alone. Bus has the value 1, so a pool that used the number instead of
// the name would look for the wrong template.
#define TEST_CARKIND_LIST(X) X(Taxi, 0) X(Bus, 1)
GAME_ENUM(TestCarKind, int32_t, TEST_CARKIND_LIST)

bool Near(const glm::vec3& a, const glm::vec3& b) {
    // Compares each component within 0.0001, since converting between world and local space
    // rounds.
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
}  // namespace

class ObjectPoolTest : public GameTest {
protected:
    // The base set-up must come first, because Init creates the Pool object in the scene.
    void SetUp() override {
        GameTest::SetUp();
        pool = &ObjectPool::Instance();
        pool->Init();
    }
    // Borrowed from the singleton; the fixture does not own it.
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, InitMakesThePoolObject) {
    ASSERT_NE(pool->poolTrans, nullptr);
    EXPECT_EQ(pool->poolTrans->gameObject()->name(), "Pool");
    EXPECT_EQ(pool->GetTrans(), pool->PoolTrans());
    EXPECT_EQ(scene->Find("Pool"), pool->poolTrans->gameObject());
}

TEST_F(ObjectPoolTest, GetRecycleGetGivesBackTheSameActiveNamedObject) {
    SceneObject* a = pool->Get("Product", "Battery_1", true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Battery_1(Clone)");
    EXPECT_EQ(a->transform()->parent(), pool->poolTrans);
    EXPECT_NE(a->transform()->Find("Model"), nullptr);  // built from the template

    EXPECT_EQ(pool->Recycle(a, false), a);
    EXPECT_FALSE(a->activeSelf());
    // The idle list is found by the instance name including "(Clone)", not by the template name
    // passed to Get.
    EXPECT_EQ(pool->IdleCount("Battery_1(Clone)"), 1u);

    SceneObject* again = pool->Get("Product", "Battery_1", true);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->name(), "Battery_1(Clone)");
    EXPECT_EQ(pool->IdleCount("Battery_1(Clone)"), 0u);
}

TEST_F(ObjectPoolTest, IdleInstancesAreHandedOutInRecycleOrder) {
    SceneObject* a = pool->Get("Product", "Battery_1", true);
    SceneObject* b = pool->Get("Product", "Battery_1", true);
    SceneObject* c = pool->Get("Product", "Battery_1", true);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c);
    // Recycled in an order that differs from creation, so the checks below tell first-in,
    // first-out from both creation order and a stack.
    pool->Recycle(b, true);
    pool->Recycle(c, true);
    pool->Recycle(a, true);
    EXPECT_EQ(pool->Get("Product", "Battery_1", true), b);
    EXPECT_EQ(pool->Get("Product", "Battery_1", true), c);
    EXPECT_EQ(pool->Get("Product", "Battery_1", true), a);
    SceneObject* fresh = pool->Get("Product", "Battery_1", true);
    EXPECT_TRUE(fresh != a && fresh != b && fresh != c);
    // Four instances were made, but the template cache has a single entry.
    EXPECT_EQ(pool->GODic.size(), 1u);  // loaded once
}

TEST_F(ObjectPoolTest, WithoutResetPosAReusedInstanceKeepsItsWorldPosition) {
    SceneObject* first = scene->CreateObject("First");
    first->transform()->SetPosition({10, 0, 0});
    SceneObject* second = scene->CreateObject("Second");
    second->transform()->SetPosition({-5, 3, 0});

    SceneObject* o = pool->Get("Product", "Battery_1", first->transform(), true);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->transform()->parent(), first->transform());
    // Reset was asked for, so the new instance sits at its parent's origin, at world position (10,
    // 0, 0).
    EXPECT_TRUE(Near(o->transform()->localPosition(), {0, 0, 0}));
    o->transform()->SetLocalPosition({1, 2, 3});
    o->transform()->SetLocalEulerAngles({0, 45, 0});

    // Recycled where it is (no re-parent), then handed out under another parent.
    pool->Recycle(o, false);
    // With false, Recycle leaves the parent alone, so an idle object can sit anywhere in the
    // scene.
    EXPECT_EQ(o->transform()->parent(), first->transform());
    EXPECT_EQ(pool->Get("Product", "Battery_1", second->transform(), false), o);
    EXPECT_EQ(o->transform()->parent(), second->transform());
    // Local (1, 2, 3) under a parent at (10, 0, 0) is world (11, 2, 3). Under the new parent at
    // (-5, 3, 0) the same world point is local (16, -1, 3), so re-parenting has to recompute the
    // local position.
    EXPECT_TRUE(Near(o->transform()->position(), {11, 2, 3}));
    EXPECT_TRUE(Near(o->transform()->localPosition(), {16, -1, 3}));

    // Through the pool object, and reset this time.
    pool->Recycle(o, true);
    EXPECT_EQ(o->transform()->parent(), pool->poolTrans);
    EXPECT_TRUE(Near(o->transform()->position(), {11, 2, 3}));
    EXPECT_EQ(pool->Get("Product", "Battery_1", first->transform(), true), o);
    EXPECT_TRUE(Near(o->transform()->localPosition(), {0, 0, 0}));
    // The reset also clears the 45 degree turn set earlier, not just the position.
    EXPECT_TRUE(Near(o->transform()->localEulerAngles(), {0, 0, 0}));
}

// Template names therefore have to be unique across folders: whichever folder is asked for first
// decides what both give.
TEST_F(ObjectPoolTest, SameNameInTwoFoldersSharesOneCacheEntryAndOneIdleList) {
    TempContent content;
    content.Write("Prefab/A/Thing.json", R"({"children": [{"name": "FromA"}]})");
    content.Write("Prefab/B/Thing.json", R"({"children": [{"name": "FromB"}]})");
    SceneObject* a = pool->Get("A", "Thing", true);
    SceneObject* b = pool->Get("B", "Thing", true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(b->transform()->Find("FromA"), nullptr);  // the first one loaded is used for both
    EXPECT_EQ(b->transform()->Find("FromB"), nullptr);
    EXPECT_EQ(pool->GODic.size(), 1u);
    pool->Recycle(a, true);
    EXPECT_EQ(pool->Get("B", "Thing", true), a);  // one idle list for both folders
}

TEST_F(ObjectPoolTest, ARenamedObjectIsRecycledUnderItsNewName) {
    SceneObject* o = pool->Get("Product", "Battery_1", true);
    o->SetName("Mask");
    pool->Recycle(o, true);
    EXPECT_EQ(pool->IdleCount("Mask"), 1u);
    EXPECT_EQ(pool->IdleCount("Battery_1(Clone)"), 0u);
    // The renamed instance can no longer be found under the old name, so Get builds a new one.
    EXPECT_NE(pool->Get("Product", "Battery_1", true), o);
}

TEST_F(ObjectPoolTest, TemplateNamesOfAnyTypeUseTheirTextForm) {
    TempContent content;
    // An empty object is enough, as the instance takes its name from the file name.
    content.Write("Prefab/CarSkin/Bus.json", "{}");
    content.Write("Prefab/Product/7.json", "{}");
    content.Write("Prefab/Loose.json", "{}");
    SceneObject* parent = scene->CreateObject("Cars");

    SceneObject* bus = pool->Get("CarSkin", TestCarKind::Bus, parent->transform(), true);
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->name(), "Bus(Clone)");
    EXPECT_EQ(bus->transform()->parent(), parent->transform());

    SceneObject* seven = pool->Get("Product", 7, true);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->name(), "7(Clone)");

    // Without a folder the template is looked up directly under Prefab.
    SceneObject* loose = pool->Get(std::string("Loose"), parent->transform(), false);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform()->parent(), parent->transform());
    pool->Recycle(loose, true);
    EXPECT_EQ(pool->Get("Loose", true), loose);
    EXPECT_EQ(loose->transform()->parent(), pool->poolTrans);
}

TEST_F(ObjectPoolTest, AMissingTemplateGivesNoObjectAndIsNotCached) {
    EXPECT_EQ(pool->Get("Product", "Nope", true), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Product/Nope"));
    EXPECT_EQ(pool->Get("Nope", true), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Nope"));
    // A failed load must leave no entry behind, or later calls would find a cached null instead of
    // trying the loader again.
    EXPECT_TRUE(pool->GODic.empty());
    // A folder that has it still works later.
    EXPECT_NE(pool->Get("Product", "Battery_1", true), nullptr);
}

TEST_F(ObjectPoolTest, RecyclingTwiceListsTheObjectOnceAndLaterGetsDiffer) {
    SceneObject* o = pool->Get("Product", "Battery_1", true);
    pool->Recycle(o, true);
    // The second call still returns the object, so callers cannot tell from the result that
    // nothing was listed.
    EXPECT_EQ(pool->Recycle(o, true), o);
    EXPECT_TRUE(Logged(LogLevel::Error, "ObjectPool.Recycle: Battery_1(Clone) is already idle"));
    EXPECT_EQ(pool->IdleCount("Battery_1(Clone)"), 1u);

    SceneObject* first = pool->Get("Product", "Battery_1", true);
    SceneObject* second = pool->Get("Product", "Battery_1", true);
    EXPECT_EQ(first, o);
    ASSERT_NE(second, nullptr);
    // With two entries for one object, both calls would have returned it, and two users would
    // share one instance.
    EXPECT_NE(second, first);
}

TEST_F(ObjectPoolTest, AnIdleObjectRenamedAndRecycledAgainIsNotListedTwice) {
    SceneObject* o = pool->Get("Product", "Battery_1", true);
    pool->Recycle(o, true);
    o->SetName("Other(Clone)");
    pool->Recycle(o, true);
    // The check must follow the object itself; looking only in the list for the new name would
    // find nothing and add a second entry.
    EXPECT_TRUE(Logged(LogLevel::Error, "ObjectPool.Recycle: Other(Clone) is already idle"));
    // Adding both counts leaves open which of the two names holds the single entry.
    EXPECT_EQ(pool->IdleCount("Battery_1(Clone)") + pool->IdleCount("Other(Clone)"), 1u);
}

TEST_F(ObjectPoolTest, AnIdleInstanceDestroyedElsewhereLeavesItsList) {
    SceneObject* holder = scene->CreateObject("Holder");
    SceneObject* o = pool->Get("Product", "Battery_1", holder->transform(), true);
    SceneObject* kept = pool->Get("Product", "Battery_1", holder->transform(), true);
    // Because it stays a child of the holder, destroying the holder takes this idle instance with
    // it.
    pool->Recycle(o, false);    // stays under the holder
    pool->Recycle(kept, true);  // waits under the pool
    scene->Destroy(holder);
    Frame();  // the scene frees the holder and its children
    // The count falls from 2 to 1 once the object is freed, so the list keeps no pointer to freed
    // memory.
    EXPECT_EQ(pool->IdleCount("Battery_1(Clone)"), 1u);
    EXPECT_EQ(pool->Get("Product", "Battery_1", true), kept);

    // Destroyed but not yet freed (same frame): skipped.
    SceneObject* other = scene->CreateObject("Other");
    SceneObject* doomed = pool->Get("Product", "Battery_1", other->transform(), true);
    pool->Recycle(doomed, false);
    // Destroy only marks the objects until the next frame, so the idle list still holds this one
    // and Get has to check for the mark.
    scene->Destroy(other);
    SceneObject* fresh = pool->Get("Product", "Battery_1", true);
    EXPECT_NE(fresh, doomed);
    EXPECT_FALSE(fresh->isDestroyed());
}

TEST_F(ObjectPoolTest, RecyclingNothingIsLogged) {
    // A null object is reported and handed back as null rather than listed.
    EXPECT_EQ(pool->Recycle(nullptr, true), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "ObjectPool.Recycle: no object to recycle"));
}
