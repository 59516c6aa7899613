/*
 * Checks how a scene runs its components and keeps its hierarchy: the order of callbacks, active
 * state passed down from parents, the start and update lists, transforms, and reloading. Callbacks
 * are observed through Probe, which appends its id and the event to one shared log. Tests compare
 * the whole log, so a missing, extra or misplaced call fails alike. They clear it between steps,
 * so each comparison covers only what happened since the last clear.
 */
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <utility>
#include <vector>

#include "GameTest.h"

using platform::Component;
using platform::SceneObject;

namespace {
// Global, so whatever one test logs stays here until the next SetUp clears it.
std::vector<std::string> g_events;

// Logs each callback as "id.event", for example "a.start". The types derived from it below call
// Probe::Update first, so their own update is logged ahead of anything it causes.
struct Probe : Component {
    std::string id;
    explicit Probe(std::string i) : id(std::move(i)) {}
    void Awake() override { g_events.push_back(id + ".awake"); }
    void OnEnable() override { g_events.push_back(id + ".enable"); }
    void Start() override { g_events.push_back(id + ".start"); }
    void Update() override { g_events.push_back(id + ".update"); }
    void OnDisable() override { g_events.push_back(id + ".disable"); }
    void OnDestroy() override { g_events.push_back(id + ".destroy"); }
    void OnApplicationFocus(bool f) override { g_events.push_back(id + (f ? ".focus" : ".blur")); }
};

// The tolerance applies to each component; rotations in degrees go through sines and cosines and
// do not come back exact.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}
}  // namespace

class SceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        g_events.clear();
    }
};

// The objects are created A then B but the components b then a, so the expected order shows that
// component creation counts, not object creation.
TEST_F(SceneTest, LifecycleInCreationOrder) {
    SceneObject* a = scene->CreateObject("A");
    SceneObject* b = scene->CreateObject("B");
    b->AddComponent<Probe>("b");
    a->AddComponent<Probe>("a");
    // Awake and OnEnable run inside AddComponent, before any frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.awake", "b.enable", "a.awake", "a.enable"}));
    g_events.clear();
    Frame();
    // All pending Starts run before the first Update, so an Update may rely on the Start of other
    // components that began in the same frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.start", "a.start", "b.update", "a.update"}));
    g_events.clear();
    scene->SendApplicationFocus(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.blur", "a.blur"}));
}

// The child itself is never switched off; only its parent is. Awake is held back until the whole
// chain of parents is active, and then runs inside SetActive.
TEST_F(SceneTest, InactiveHierarchyDefersAwakeAndStopsUpdates) {
    SceneObject* parent = scene->CreateObject("P");
    SceneObject* child = scene->CreateObject("C", parent->transform());
    parent->SetActive(false);
    auto* probe = child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_events.empty());
    Frame();
    EXPECT_TRUE(g_events.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.awake", "c.enable"}));
    g_events.clear();
    probe->SetEnabled(false);
    Frame();
    // Disabled before its first frame, the component gets neither Start nor Update.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.disable"}));
    g_events.clear();
    probe->SetEnabled(true);
    scene->Destroy(parent);
    // Destroying the parent takes the child along, and an enabled component gets OnDisable before
    // OnDestroy. Both run inside Destroy, while the object count is checked after a further frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.enable", "c.disable", "c.destroy"}));
    Frame();
    EXPECT_EQ(scene->objectCount(), 0u);
}

// The kept active-in-hierarchy flag matches a walk up the parents after any mix of activation
// and re-parenting, and a component's OnEnable already sees its children active.
TEST_F(SceneTest, KeptHierarchyFlagMatchesTheParentsAfterAnyChange) {
    std::vector<SceneObject*> objects;
    // Builds a binary tree: o1 and o2 under o0, o3 and o4 under o1, o5 and o6 under o2, o7 under
    // o3. A change near the top therefore has to reach several levels.
    for (int i = 0; i < 8; ++i)
        objects.push_back(scene->CreateObject("o" + std::to_string(i),
                                              i ? objects[(i - 1) / 2]->transform() : nullptr));
    // The reference answer, worked out from activeSelf alone: an object is active only if it and
    // every parent are switched on.
    const auto walked = [](const SceneObject* o) {
        for (const platform::Transform* t = o->transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) return false;
        return true;
    };
    // A fixed seed repeats the same 400 steps, so a step number printed by a failure can be
    // reached again.
    platform::Random::Seed(99);
    for (int step = 0; step < 400; ++step) {
        // The upper bound is exclusive, giving indices 0 to 7.
        SceneObject* o = objects[platform::Random::Range(0, 8)];
        if (platform::Random::Range(0, 3) == 0) {
            SceneObject* p = objects[platform::Random::Range(0, 8)];
            // Picking the object itself moves it to the root. The pick may also be one of its own
            // descendants; such a move is refused and leaves the tree as it was.
            o->transform()->SetParent(p == o ? nullptr : p->transform(), false);
        } else {
            o->SetActive(!o->activeSelf());
        }
        // Every object is checked after every step, because one change can alter the state of a
        // whole subtree.
        for (SceneObject* x : objects) ASSERT_EQ(x->activeInHierarchy(), walked(x)) << step;
    }

    struct SeesChild : Component {
        SceneObject* child = nullptr;
        bool childActive = false;
        void OnEnable() override { childActive = child->activeInHierarchy(); }
    };
    SceneObject* parent = scene->CreateObject("P");
    SceneObject* child = scene->CreateObject("C", parent->transform());
    // The parent must be inactive when the component is added. Otherwise OnEnable would run inside
    // AddComponent and read child while it is still null.
    parent->SetActive(false);
    auto* probe = parent->AddComponent<SeesChild>();
    probe->child = child;
    parent->SetActive(true);
    // Holds only if the flags of the whole subtree are updated before the first callback runs.
    EXPECT_TRUE(probe->childActive);
}

// Work done from inside a frame: a component destroyed by an earlier one's Update gets no Update
// (and its entry is dropped at the end of the frame); one added during Update starts next frame;
// components without per-frame work still get Start.
TEST_F(SceneTest, ChangesMadeDuringAFrameTakeEffectInOrder) {
    // Acts on other objects in the middle of the update pass. Each pointer is emptied before it is
    // used, so each action happens once and a later Update does not touch a destroyed object.
    struct Killer : Probe {
        SceneObject* victim = nullptr;
        SceneObject* spawnOn = nullptr;
        using Probe::Probe;
        void Update() override {
            Probe::Update();
            if (victim) scene()->Destroy(std::exchange(victim, nullptr));
            if (spawnOn) std::exchange(spawnOn, nullptr)->AddComponent<Probe>("new");
        }
        platform::Scene* scene() { return gameObject()->scene(); }
    };
    struct Quiet : Probe {
        explicit Quiet(std::string i) : Probe(std::move(i)) { SetWantsUpdate(false); }
    };
    SceneObject* a = scene->CreateObject("A");
    SceneObject* b = scene->CreateObject("B");
    auto* killer = a->AddComponent<Killer>("a");
    b->AddComponent<Probe>("b");
    a->AddComponent<Quiet>("q");
    g_events.clear();
    Frame();
    // Quiet gets its Start but no Update, now or in the later frames.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.start", "b.start", "q.start", "a.update",
                                                  "b.update"}));
    g_events.clear();
    killer->victim = b;
    killer->spawnOn = a;
    Frame();
    // Destroyed by a's Update before its own turn, b logs no update. The new component wakes at
    // once, inside AddComponent, but its Start waits for the next frame.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a.update", "b.disable", "b.destroy", "new.awake",
                                        "new.enable"}));
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"new.start", "a.update", "new.update"}));
}

// A frame walks only live components: pooled (inactive) objects and disabled components are in
// neither the start list nor the update list, whatever their number; coming back, a component
// starts and updates in creation order among the others, and one turned on by an earlier
// component's Update waits for the next frame (no component updates twice in a frame).
TEST_F(SceneTest, AFrameWalksOnlyLiveComponents) {
    SceneObject* pool = scene->CreateObject("Pool");
    // Switched off before the 300 objects are added beneath it, so none of their components wakes
    // up.
    pool->SetActive(false);
    std::vector<SceneObject*> pooled;
    for (int i = 0; i < 300; ++i) {
        pooled.push_back(scene->CreateObject("p" + std::to_string(i), pool->transform()));
        pooled.back()->AddComponent<Probe>("p" + std::to_string(i));
    }
    struct Waker : Probe {
        SceneObject* wake = nullptr;
        using Probe::Probe;
        void Update() override {
            Probe::Update();
            if (wake) std::exchange(wake, nullptr)->SetActive(true);
        }
    };
    auto* waker = scene->CreateObject("W")->AddComponent<Waker>("w");
    SceneObject* late = scene->CreateObject("L");
    late->SetActive(false);
    late->AddComponent<Probe>("late");
    // Only w is waiting: the pooled probes and late sit on inactive objects.
    EXPECT_EQ(scene->startListSize(), 1u);
    Frame();
    EXPECT_EQ(scene->startListSize(), 0u);
    EXPECT_EQ(scene->updateListSize(), 1u);

    // Two pooled objects taken out of the pool, the later one first.
    for (SceneObject* o : {pooled[7], pooled[3]}) {
        // The pooled objects are switched on themselves and only their parent is off, so leaving
        // the pool is enough to wake them.
        o->transform()->SetParent(nullptr, false);
        o->SetActive(true);
    }
    g_events.clear();
    Frame();
    // p7 came out first, yet p3 starts and updates first because it was created earlier. Both also
    // go ahead of w, which was already running.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p3.start", "p7.start", "p3.update",
                                                  "p7.update", "w.update"}));
    EXPECT_EQ(scene->updateListSize(), 3u);

    // Turned on during the update pass: starts and updates from the next frame.
    waker->wake = late;
    // Clearing here keeps the frame's own events apart; late is still asleep until w's Update.
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"p3.update", "p7.update", "w.update",
                                                  "late.awake", "late.enable"}));
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.start", "p3.update", "p7.update",
                                                  "w.update", "late.update"}));

    // Back into the pool and out again, over and over: the list does not grow with the churn.
    for (int round = 0; round < 50; ++round) {
        // Two ways of going idle are mixed: one probe through its object, the other through its
        // own enabled flag. The frame run while both are off gives the scene a chance to drop
        // their entries before they return.
        pooled[3]->SetActive(false);
        pooled[7]->GetComponent<Probe>()->SetEnabled(false);
        Frame();
        pooled[3]->SetActive(true);
        pooled[7]->GetComponent<Probe>()->SetEnabled(true);
        Frame();
    }
    // Four components are live: p3, p7, w and late. An entry left behind in each of the 50 rounds
    // would push the list far beyond that.
    EXPECT_LE(scene->updateListSize(), 4u);
    g_events.clear();
    Frame();
    // No Start appears again: it runs once per component, however often the component is turned
    // off and on.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p3.update", "p7.update", "w.update",
                                                  "late.update"}));
}

TEST_F(SceneTest, HierarchyOrderAndPathLookup) {
    SceneObject* root = scene->CreateObject("Root");
    SceneObject* top = scene->CreateObject("Top", root->transform());
    SceneObject* btn = scene->CreateObject("Button", top->transform());
    SceneObject* second = scene->CreateObject("Second", root->transform());
    // A path given to a transform starts at its children and leaves out its own name, while a path
    // given to the scene begins with the root object's name.
    EXPECT_EQ(root->transform()->Find("Top/Button"), btn->transform());
    EXPECT_EQ(root->transform()->Find("Top/Missing"), nullptr);
    EXPECT_EQ(scene->Find("Root/Top/Button"), btn);
    EXPECT_EQ(second->transform()->GetSiblingIndex(), 1);
    second->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), second->transform());
    // Moving Second to the front shifts Top from index 0 to 1.
    EXPECT_EQ(top->transform()->GetSiblingIndex(), 1);
    // No cycles.
    root->transform()->SetParent(btn->transform());
    // Button lies two levels below Root. The request is ignored, so Root stays without a parent.
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

TEST_F(SceneTest, WorldSpaceAndReparenting) {
    SceneObject* parent = scene->CreateObject("P");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    SceneObject* child = scene->CreateObject("C", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // 90 degrees about Y maps +X to -Z; scale 2 doubles the offset.
    EXPECT_TRUE(Near(child->transform()->position(), {10, 0, -2}));
    EXPECT_TRUE(Near(child->transform()->eulerAngles(), {0, 90, 0}));

    SceneObject* other = scene->CreateObject("O");
    // Passing true keeps the world pose. The new parent has no offset, turn or scale, so the
    // child's local values take over what it had inherited: position (10, 0, -2) and scale 2.
    child->transform()->SetParent(other->transform(), true);
    EXPECT_TRUE(Near(child->transform()->position(), {10, 0, -2}));
    EXPECT_TRUE(Near(child->transform()->lossyScale(), {2, 2, 2}));
    child->transform()->SetParent(parent->transform(), false);
    // Passing false keeps the local values, so the child moves in the world: (10, 0, -2) doubles
    // to (20, 0, -4), turns to (-4, 0, -20) and ends at (6, 0, -20).
    EXPECT_TRUE(Near(child->transform()->localPosition(), {10, 0, -2}));

    // Setting a world position has to undo the parent's offset, turn and scale in that order: (0,
    // 5, 0) becomes (-10, 5, 0), then (0, 5, -10), then a local (0, 2.5, -5).
    child->transform()->SetPosition({0, 5, 0});
    EXPECT_TRUE(Near(child->transform()->position(), {0, 5, 0}));
}

TEST_F(SceneTest, ReloadKeepsOnlyObjectsMarkedToSurvive) {
    SceneObject* keep = scene->CreateObject("Keep");
    keep->SetDontDestroyOnLoad(true);
    scene->CreateObject("Drop")->AddComponent<Probe>("d");
    scene->Reload("Next");
    EXPECT_EQ(scene->Find("Drop"), nullptr);
    // The same pointer comes back: the kept object is carried over, not created again, so
    // references to it remain valid after a reload.
    EXPECT_EQ(scene->Find("Keep"), keep);
    EXPECT_EQ(scene->name(), "Next");
}
