/*
 * Checks how singletons are created on first use and torn down together. Plain ones note their
 * destruction in a shared list, which shows the reset order and which ones a partial reset spares.
 * A component-based one lives on a scene object, so the tests also cover finding a placed one,
 * rejecting a duplicate and losing it with its object.
 */
#include <vector>

#include "GameTest.h"
#include "shell/Singleton.h"

namespace {
// Holds 1 for First and 2 for Second in order of destruction. It is not reset between tests, so
// tests that compare it clear it first.
std::vector<int> g_destroyed;

struct First : game::Singleton<First> {
    int value = 1;
    ~First() override { g_destroyed.push_back(1); }
};
struct Second : game::Singleton<Second> {
    // Creating Second pulls in First, whose construction is complete before this one's.
    // Newest-first reset therefore destroys Second while First still exists.
    Second() { First::Instance(); }
    ~Second() override { g_destroyed.push_back(2); }
};
struct Solo : game::SingletonComponent<Solo> {
    static constexpr std::string_view ClassName = "Solo";
};
}  // namespace

using SingletonTest = GameTest;

TEST_F(SingletonTest, LazyAndResetNewestFirst) {
    g_destroyed.clear();
    EXPECT_FALSE(First::HasInstance());
    Second::Instance();
    EXPECT_TRUE(First::HasInstance());
    First::Instance().value = 7;
    game::ResetAllSingletons();
    EXPECT_EQ(g_destroyed, (std::vector<int>{2, 1}));
    EXPECT_EQ(First::Instance().value, 1);  // a fresh one
}

// A kept singleton survives the reset with its state and is still reset by the next full one;
// the others go newest first as always.
TEST_F(SingletonTest, ResetButKeepsTheNamedOnesRecorded) {
    g_destroyed.clear();
    Second::Instance();
    First::Instance().value = 7;
    game::ResetAllSingletonsBut({First::ResetEntry()});
    EXPECT_EQ(g_destroyed, (std::vector<int>{2}));
    EXPECT_EQ(First::Instance().value, 7);
    EXPECT_FALSE(Second::HasInstance());
    Second::Instance();
    game::ResetAllSingletons();
    // The list was not cleared in between: the leading 2 comes from the partial reset, then the
    // new Second goes before the kept, older First.
    EXPECT_EQ(g_destroyed, (std::vector<int>{2, 2, 1}));
    EXPECT_FALSE(First::HasInstance());
}

TEST_F(SingletonTest, ComponentSingletonCreatesNamedObjectOrFindsExisting) {
    Solo& s = Solo::Instance();
    EXPECT_EQ(s.gameObject()->name(), "Solo");
    EXPECT_EQ(&Solo::Instance(), &s);

    // A second one destroys itself and its object with the warning.
    platform::SceneObject* dup = scene->CreateObject("Dup");
    dup->AddComponent<Solo>();
    // The newcomer gives way as soon as it is added, and takes the whole object with it, not just
    // the component.
    EXPECT_TRUE(dup->isDestroyed());
    EXPECT_TRUE(Logged(platform::LogLevel::Warning, "has instance, destroying Solo"));
    EXPECT_EQ(&Solo::Instance(), &s);
}

TEST_F(SingletonTest, ComponentSingletonAdoptsOneAlreadyInTheScene) {
    platform::SceneObject* holder = scene->CreateObject("Holder");
    Solo* placed = holder->AddComponent<Solo>();
    EXPECT_EQ(&Solo::Instance(), placed);
    // The instance is bound to its object's life; once the holder is destroyed, HasInstance
    // reports false.
    scene->Destroy(holder);
    EXPECT_FALSE(Solo::HasInstance());
}
