#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"

using platform::Scene;
using platform::Transform;

namespace {

// World values computed from the local values alone, walking up to the root every time: what the
// cached values must equal after any sequence of changes.
glm::mat4 RefMatrix(const Transform* t) {
    glm::mat4 local = glm::translate(glm::mat4(1.f), t->localPosition()) *
                      glm::mat4_cast(t->localRotation()) *
                      glm::scale(glm::mat4(1.f), t->localScale());
    return t->parent() ? RefMatrix(t->parent()) * local : local;
}
glm::quat RefRotation(const Transform* t) {
    return t->parent() ? glm::normalize(RefRotation(t->parent()) * t->localRotation())
                       : t->localRotation();
}
glm::vec3 RefScale(const Transform* t) {
    return t->parent() ? RefScale(t->parent()) * t->localScale() : t->localScale();
}

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b) {
    for (int i = 0; i < 3; ++i) {
        const float tol = 1e-4f * std::max(1.f, std::abs(b[i]));
        if (!(std::abs(a[i] - b[i]) <= tol))
            return ::testing::AssertionFailure()
                   << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                   << ", " << b.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Same rotation (q and -q are the same turn).
::testing::AssertionResult SameTurn(const glm::quat& a, const glm::quat& b) {
    if (std::abs(std::abs(glm::dot(a, b)) - 1.f) <= 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "quat (" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.w
           << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

// Every world value the transform offers against the reference.
::testing::AssertionResult MatchesReference(const Transform* t) {
    const glm::mat4 ref = RefMatrix(t);
    const glm::vec3 probe(0.3f, -1.2f, 2.5f);
    const std::string who = t->gameObject()->name();
    if (auto r = Near(t->position(), glm::vec3(ref[3])); !r) return r << " position of " << who;
    if (auto r = SameTurn(t->rotation(), RefRotation(t)); !r) return r << " rotation of " << who;
    if (auto r = Near(t->lossyScale(), RefScale(t)); !r) return r << " lossyScale of " << who;
    if (auto r = Near(t->TransformPoint(probe), glm::vec3(ref * glm::vec4(probe, 1.f))); !r)
        return r << " TransformPoint of " << who;
    const glm::vec3 world(4.f, 1.f, -3.f);
    if (auto r = Near(t->InverseTransformPoint(world),
                      glm::vec3(glm::inverse(ref) * glm::vec4(world, 1.f)));
        !r)
        return r << " InverseTransformPoint of " << who;
    return ::testing::AssertionSuccess();
}

class TransformTest : public ::testing::Test {
protected:
    Scene scene{"Transforms"};

    // A chain Root -> L1 -> ... -> L(depth-1), each level offset, turned and scaled.
    std::vector<Transform*> Chain(int depth) { return Chain(scene, depth); }
    static std::vector<Transform*> Chain(Scene& scene, int depth) {
        std::vector<Transform*> chain;
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            Transform* t =
                scene.CreateObject(i == 0 ? "Root" : "L" + std::to_string(i), parent)->transform();
            t->SetLocalPosition({1.f, 0.25f * static_cast<float>(i % 3), -0.5f});
            t->SetLocalEulerAngles({5.f, 10.f + static_cast<float>(i), 0.f});
            t->SetLocalScale(glm::vec3(i % 2 ? 1.1f : 0.9f));
            chain.push_back(t);
            parent = t;
        }
        return chain;
    }
    static void ReadAll(const std::vector<Transform*>& ts) {
        for (const Transform* t : ts) (void)t->position();
    }
};

// A write at any level of a deep chain shows at that level and every level below it, whichever
// level is read first, and with the chain's caches full or empty.
TEST_F(TransformTest, WritesAtEveryLevelOfADeepChain) {
    const std::vector<std::pair<const char*, std::function<void(Transform*)>>> writes = {
        {"SetLocalPosition",
         [](Transform* t) {
             t->SetLocalPosition({2.f, -1.f, 0.5f});
         }},
        {"SetLocalRotation",
         [](Transform* t) { t->SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 0, 1))); }},
        {"SetLocalEulerAngles",
         [](Transform* t) {
             t->SetLocalEulerAngles({0.f, 45.f, 30.f});
         }},
        {"SetLocalScale",
         [](Transform* t) {
             t->SetLocalScale({2.f, 1.f, 0.5f});
         }},
        {"SetPosition",
         [](Transform* t) {
             t->SetPosition({7.f, 8.f, 9.f});
         }},
        {"SetRotation",
         [](Transform* t) { t->SetRotation(glm::angleAxis(1.1f, glm::vec3(1, 0, 0))); }},
        {"SetEulerAngles",
         [](Transform* t) {
             t->SetEulerAngles({90.f, 0.f, 0.f});
         }},
    };
    const int depth = 24;
    for (const auto& [name, write] : writes) {
        for (int level : {0, 1, depth / 2, depth - 2, depth - 1}) {
            for (int readFirst : {0, level, depth - 1}) {
                for (bool warm : {false, true}) {
                    SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level) +
                                 ", first read at " + std::to_string(readFirst) +
                                 (warm ? ", caches full" : ", caches empty"));
                    Scene fresh("Chain");
                    std::vector<Transform*> chain = Chain(fresh, depth);
                    if (warm) ReadAll(chain);
                    write(chain[static_cast<size_t>(level)]);
                    EXPECT_TRUE(MatchesReference(chain[static_cast<size_t>(readFirst)]));
                    for (const Transform* t : chain) EXPECT_TRUE(MatchesReference(t));
                }
            }
        }
    }
}

// World setters land exactly where asked, at every level, also when the levels above were
// changed but not read since.
TEST_F(TransformTest, WorldSettersAfterUnreadChangesAbove) {
    std::vector<Transform*> chain = Chain(12);
    ReadAll(chain);
    chain[3]->SetLocalPosition({-4.f, 2.f, 1.f});
    chain[5]->SetLocalEulerAngles({0.f, 0.f, 80.f});
    chain[9]->SetPosition({1.f, 2.f, 3.f});
    chain[10]->SetEulerAngles({0.f, 30.f, 0.f});
    EXPECT_TRUE(Near(chain[9]->position(), {1.f, 2.f, 3.f}));
    EXPECT_TRUE(Near(chain[10]->eulerAngles(), {0.f, 30.f, 0.f}));
    for (const Transform* t : chain) EXPECT_TRUE(MatchesReference(t));
}

// Re-parenting a subtree: keeping world values keeps them for the whole subtree; not keeping them
// keeps the local values, and the subtree follows its new parent. Both with the new parent
// changed and not read since.
TEST_F(TransformTest, ReparentKeepingAndNotKeepingWorldValues) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeping world values" : "keeping local values");
        Scene fresh("Reparent");
        std::vector<Transform*> from = Chain(fresh, 6);
        std::vector<Transform*> to = Chain(fresh, 4);
        Transform* moved = from[2];  // with L3..L5 below it
        ReadAll(from);
        ReadAll(to);
        std::vector<glm::vec3> worldBefore, localBefore;
        for (size_t i = 2; i < from.size(); ++i) {
            worldBefore.push_back(from[i]->position());
            localBefore.push_back(from[i]->localPosition());
        }
        const glm::quat turnBefore = moved->rotation();
        to[3]->SetLocalPosition({0.f, 10.f, 0.f});  // stale when the subtree arrives
        moved->SetParent(to[3], keep);
        ASSERT_EQ(moved->parent(), to[3]);
        for (size_t i = 2; i < from.size(); ++i) {
            EXPECT_TRUE(MatchesReference(from[i]));
            if (keep) {
                EXPECT_TRUE(Near(from[i]->position(), worldBefore[i - 2]));
            } else {
                EXPECT_TRUE(Near(from[i]->localPosition(), localBefore[i - 2]));
            }
        }
        if (keep) {
            EXPECT_TRUE(SameTurn(moved->rotation(), turnBefore));
        }
        for (const Transform* t : from) EXPECT_TRUE(MatchesReference(t));
        for (const Transform* t : to) EXPECT_TRUE(MatchesReference(t));
        // Moving the old parent no longer moves the subtree; moving the new one does.
        const glm::vec3 at = from.back()->position();
        from[1]->SetLocalPosition({50.f, 0.f, 0.f});
        EXPECT_TRUE(Near(from.back()->position(), at));
        to[0]->SetLocalPosition({0.f, 0.f, 50.f});
        EXPECT_FALSE(Near(from.back()->position(), at));
        for (const Transform* t : from) EXPECT_TRUE(MatchesReference(t));
        // To the root and back under a parent.
        moved->SetParent(nullptr, keep);
        for (const Transform* t : from) EXPECT_TRUE(MatchesReference(t));
        moved->SetParent(from[1], keep);
        for (const Transform* t : from) EXPECT_TRUE(MatchesReference(t));
    }
}

// Siblings are independent: moving one leaves the other's cached world values right, and so
// does reordering them.
TEST_F(TransformTest, SiblingMovesAndReordering) {
    Transform* root = scene.CreateObject("Root")->transform();
    root->SetLocalPosition({1.f, 2.f, 3.f});
    std::vector<Transform*> all{root};
    for (int i = 0; i < 3; ++i) {
        Transform* s = scene.CreateObject("S" + std::to_string(i), root)->transform();
        s->SetLocalPosition({static_cast<float>(i), 0.f, 0.f});
        Transform* c = scene.CreateObject("C" + std::to_string(i), s)->transform();
        c->SetLocalPosition({0.f, 1.f, 0.f});
        all.push_back(s);
        all.push_back(c);
    }
    ReadAll(all);
    const glm::vec3 s2child = all[6]->position();
    all[1]->SetLocalEulerAngles({0.f, 90.f, 0.f});
    all[3]->SetLocalScale(glm::vec3(3.f));
    EXPECT_TRUE(Near(all[6]->position(), s2child));
    all[5]->SetAsFirstSibling();
    all[1]->SetSiblingIndex(2);
    EXPECT_EQ(root->GetChild(0), all[5]);
    EXPECT_TRUE(Near(all[6]->position(), s2child));
    for (const Transform* t : all) EXPECT_TRUE(MatchesReference(t));
}

// The inverse matrix is cached apart from the forward one: a change shows in both.
TEST_F(TransformTest, InverseFollowsChanges) {
    std::vector<Transform*> chain = Chain(5);
    const glm::vec3 world(3.f, 3.f, 3.f);
    const glm::vec3 before = chain[4]->InverseTransformPoint(world);
    chain[1]->SetLocalPosition({-3.f, 0.f, 0.f});
    EXPECT_FALSE(Near(chain[4]->InverseTransformPoint(world), before));
    EXPECT_TRUE(MatchesReference(chain[4]));
    (void)chain[4]->position();  // forward fresh, inverse not yet
    chain[0]->SetLocalScale(glm::vec3(2.f));
    (void)chain[4]->position();
    EXPECT_TRUE(MatchesReference(chain[4]));
    const glm::mat4 id = chain[4]->localToWorldMatrix() * chain[4]->worldToLocalMatrix();
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(glm::all(glm::epsilonEqual(id[c], glm::mat4(1.f)[c], 1e-4f)));
}

// Destroying a middle level detaches the destroyed subtree; the objects left keep right values.
TEST_F(TransformTest, DestroyingAMiddleLevel) {
    std::vector<Transform*> chain = Chain(4);
    Transform* side = scene.CreateObject("Side", chain[1])->transform();
    ReadAll(chain);
    scene.Destroy(chain[2]->gameObject());
    // Until the frame ends the destroyed subtree is still readable, now as a root of its own.
    ASSERT_EQ(chain[2]->parent(), nullptr);
    EXPECT_TRUE(Near(chain[2]->position(), chain[2]->localPosition()));
    EXPECT_TRUE(MatchesReference(chain[3]));
    scene.FlushDestroyed();
    EXPECT_EQ(chain[1]->childCount(), 1);
    chain[0]->SetLocalPosition({9.f, 9.f, 9.f});
    EXPECT_TRUE(MatchesReference(side));
}

// Random writes, world writes, re-parenting (cycles refused), sibling moves and reads on a forest,
// checked against the reference after every step: whatever mix of fresh and stale caches the
// sequence leaves, reads are right.
TEST_F(TransformTest, RandomOperationsMatchTheReference) {
    std::mt19937 rng(20261224);
    auto uni = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    std::vector<Transform*> all;
    for (int i = 0; i < 40; ++i) {
        Transform* parent = i < 3 ? nullptr : all[pick(all.size())];
        all.push_back(scene.CreateObject("T" + std::to_string(i), parent)->transform());
    }
    auto vec = [&](float lo, float hi) { return glm::vec3(uni(lo, hi), uni(lo, hi), uni(lo, hi)); };
    for (int step = 0; step < 3000; ++step) {
        Transform* t = all[pick(all.size())];
        switch (pick(9)) {
            case 0:
                t->SetLocalPosition(vec(-5.f, 5.f));
                break;
            case 1:
                t->SetLocalEulerAngles(vec(0.f, 360.f));
                break;
            case 2:
                t->SetLocalScale(vec(0.6f, 1.5f));
                break;
            case 3:
                t->SetPosition(vec(-20.f, 20.f));
                break;
            case 4:
                t->SetEulerAngles(vec(0.f, 360.f));
                break;
            case 5: {
                Transform* p = pick(8) == 0 ? nullptr : all[pick(all.size())];
                const Transform* before = t->parent();
                const bool refused = p == t || (p && p->IsChildOf(t));
                t->SetParent(p, pick(2) == 0);
                ASSERT_EQ(t->parent(), refused ? before : p);
                break;
            }
            case 6:
                t->SetSiblingIndex(static_cast<int>(pick(4)));
                break;
            default:
                EXPECT_TRUE(MatchesReference(t));
                break;
        }
        ASSERT_TRUE(MatchesReference(all[pick(all.size())])) << "step " << step;
        if (step % 100 != 0) continue;
        for (const Transform* each : all) ASSERT_TRUE(MatchesReference(each)) << "step " << step;
    }
}

}  // namespace
