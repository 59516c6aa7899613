/*
 * Checks the small UI helpers on bare scene objects, without opening a window. The Util tests
 * write texts and sprites into fresh components and read back the component and the captured log,
 * since bad input is reported there and does not throw. The AnimText test steps frames of a fixed
 * length, so the counted value can be foretold exactly.
 */
#include <chrono>

#include "GameTest.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "shell/LocalAssetMgr.h"
#include "shell/Util.h"
#include "ui/AnimText.h"

using game::Util;

class UiHelpersTest : public GameTest {
protected:
    platform::SceneObject* Obj() { return scene->CreateObject("t"); }
};

TEST_F(UiHelpersTest, SetTextFormatsNumbersAndDates) {
    auto* t = Obj()->AddComponent<platform::Text>();
    Util::SetText(t, "Get {0} Cash!", "1.5K");
    EXPECT_EQ(t->text(), "Get 1.5K Cash!");
    Util::SetText(t, "LV {0}", 7);
    EXPECT_EQ(t->text(), "LV 7");
    Util::SetText(t, "broken {", 1);  // logged, shown as it is
    EXPECT_EQ(t->text(), "broken {");
    bool logged = false;
    // Only the start of the message is compared, because more text may follow the quoted format.
    for (const auto& l : platform::Log::Captured())
        logged |= l.level == platform::LogLevel::Error &&
                  l.text.starts_with("bad text format \"broken {\"");
    EXPECT_TRUE(logged);
    Util::SetText(t, 1.5f);
    EXPECT_EQ(t->text(), "1.5");
    // 0.1f is not exactly a tenth; the shortest text that reads back as the same float is
    // expected, not 0.100000001.
    Util::SetText(t, 0.1f);
    EXPECT_EQ(t->text(), "0.1");
    using namespace std::chrono;
    Util::SetText(t, year_month_day{year{2026}, month{3}, day{5}});
    EXPECT_EQ(t->text(), "2026-3-5");
    // The cast gives the null a type for choosing the overload. The call has to return without
    // touching it.
    Util::SetText(static_cast<platform::Text*>(nullptr), "nothing to write to");
}

TEST_F(UiHelpersTest, SetSpriteLoadsClearsAndSizes) {
    auto* img = Obj()->AddComponent<platform::Image>();
    Util::SetSprite(img, "coin_02", "UI", true);
    ASSERT_TRUE(img->sprite());
    EXPECT_EQ(img->spriteName(), "coin_02");
    EXPECT_EQ(platform::RectTransform::Of(img)->sizeDelta(), glm::vec2(128.f));
    // The image still holds coin_02 here, so this shows that a failed load clears the old sprite.
    Util::SetSprite(img, "no_such_sprite", "UI", false);
    EXPECT_EQ(img->sprite(), nullptr);
    EXPECT_TRUE(Logged(platform::LogLevel::Error, "Sprite is null UI/no_such_sprite"));
    EXPECT_TRUE(Logged(platform::LogLevel::Error,
                       "Load_UISprite: sprite = Atlas/UI/no_such_sprite, failed!"));
}

TEST_F(UiHelpersTest, AnimTextCountsOrJumps) {
    platform::SceneObject* o = Obj();
    auto* t = o->AddComponent<platform::Text>();
    auto* a = o->AddComponent<game::AnimText>();
    a->SetHeadStr("x");
    a->SetTarget(100);  // skipped by default: at once
    EXPECT_EQ(t->text(), "x100");
    a->skipAnim = false;
    a->SetTarget(102);  // within the limit of 3: at once
    EXPECT_EQ(t->text(), "x102");
    a->SetTarget(202);       // counts over 0.5 s
    Frames(15, 1.f / 60.f);  // 0.25 s
    // Half of the 0.5 s has passed, so half of the 100 to go is added: 102 + 50 = 152.
    EXPECT_EQ(a->curValue, 152);
    // 35 frames in all are about 0.58 s, past the end of the count, which must stop on the target
    // and not run beyond it.
    Frames(20, 1.f / 60.f);
    EXPECT_EQ(t->text(), "x202");
    // Disabling it skips the next counts.
    a->SetEnabled(false);
    EXPECT_TRUE(a->skipAnim);
}
