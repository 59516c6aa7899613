/*
 * Checks two behaviours driven by small JSON templates: an animator stepped by hand with chosen
 * times, and a scroll list that makes row objects just for the part in view. The animator test
 * runs without the fixture, so it sets up an active scene of its own and clears that global at the
 * end. The list test changes the list or the scroll position and then runs a frame, because its
 * checks read what the frame has produced.
 */
#include <set>
#include <string>

#include "GameTest.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"

TEST(AnimatorTest, TriggersBoolsAndExitTimeChooseTheClip) {
    platform::Scene scene("a");
    platform::Scene::SetActive(&scene);
    auto t =
        platform::Template::Parse(R"({ "components": [ { "type": "Animator", "defaultState": "Idle",
      "parameters": { "open": false },
      "clips": [
        { "name": "Idle", "length": 1, "loop": true, "tracks": [ { "property": "scale", "keys": [[0, 1, 1, 1]] } ] },
        { "name": "Pop", "length": 0.5, "tracks": [ { "property": "scale", "keys": [[0, 0, 0, 0], [0.5, 2, 2, 2]] } ] },
        { "name": "Open", "length": 1, "tracks": [ { "property": "position", "keys": [[0, 0, 0, 0], [1, 10, 0, 0]] } ] } ],
      "transitions": [
        { "from": "Any", "to": "Pop", "trigger": "Pop" },
        { "from": "Pop", "to": "Idle", "exitTime": true },
        { "from": "Idle", "to": "Open", "bool": "open", "value": true } ] } ] })",
                                  "anim.json", "A");
    ASSERT_TRUE(t);
    platform::SceneObject* o = t->Instantiate(nullptr);
    auto* a = o->GetComponent<platform::Animator>();
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetTrigger("Pop");
    // One step takes the trigger and also samples the clip it leads to: 0.25 s is halfway between
    // the keys at 0 and 0.5 s, so the scale is halfway from 0 to 2.
    a->Advance(0.25f);
    EXPECT_EQ(a->currentState(), "Pop");
    EXPECT_NEAR(o->transform()->localScale().x, 1.f, 1e-5f);
    a->Advance(0.3f);  // past its end: still showing its last key until the next step
    EXPECT_FLOAT_EQ(o->transform()->localScale().x, 2.f);
    EXPECT_FALSE(a->isPlaying());
    // The exit-time transition is taken on the step after the clip ran out (0.25 + 0.3 is past its
    // 0.5 s), which is why a further Advance is needed here.
    a->Advance(0.1f);
    EXPECT_EQ(a->currentState(), "Idle");
    a->speed = 2.f;
    a->SetBool("open", true);
    // Speed multiplies the step: 0.25 s at speed 2 is 0.5 s into a clip that moves x from 0 to 10
    // in 1 s, hence 5.
    a->Advance(0.25f);
    EXPECT_EQ(a->currentState(), "Open");
    EXPECT_NEAR(o->transform()->localPosition().x, 5.f, 1e-4f);
    a->Rebind();
    EXPECT_EQ(a->currentState(), "Idle");
    // The active scene points at a local object, so it is cleared before that object goes out of
    // scope.
    platform::Scene::SetActive(nullptr);
}

class RecyclingListTest : public GameTest {};

TEST_F(RecyclingListTest, OnlyTheRowsInViewExistAndRefillAsTheyScroll) {
    auto t = platform::Template::Parse(
        R"({ "name": "C", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "List", "components": [ { "type": "RectTransform", "size": [600, 400] }, { "type": "Image" },
          { "type": "ScrollRect" }, { "type": "RecyclingList", "spacing": 10 } ],
        "children": [ { "name": "Content", "components": [
          { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1], "size": [0, 0] } ],
          "children": [ { "name": "Item", "components": [ { "type": "RectTransform", "size": [600, 90] } ] } ] } ] } ] })",
        "list.json", "C");
    ASSERT_TRUE(t);
    platform::SceneObject* c = t->Instantiate(nullptr);
    Frame();
    auto* list =
        c->transform()->Find("List")->gameObject()->GetComponent<platform::RecyclingList>();
    // An ordered set, so its first element is the lowest index filled; indices start at 1, not 0.
    std::set<int> filled;
    list->SetFill([&](int index, platform::SceneObject&) { filled.insert(index); });
    list->SetCount(100);
    Frame();
    // 400 / 100 per row: five rows (and one spare) made, for rows 1..5.
    EXPECT_LE(list->rows().size(), 6u);
    EXPECT_EQ(*filled.begin(), 1);
    EXPECT_TRUE(list->RowFor(1));
    EXPECT_FALSE(list->RowFor(50));
    auto* sr = c->transform()->Find("List")->gameObject()->GetComponent<platform::ScrollRect>();
    sr->SetVerticalNormalizedPosition(0.f);  // the bottom
    // The set keeps indices from earlier frames, so finding 100 proves a new fill, while the
    // unchanged limit of six rows shows that row objects do not pile up while scrolling.
    Frame();
    EXPECT_TRUE(list->RowFor(100));
    EXPECT_TRUE(filled.count(100));
    EXPECT_LE(list->rows().size(), 6u);
}
