/*
 * Tests how WindowMgr loads, opens, groups, masks and closes windows, using small templates
 * written to a temporary content folder. SetUp registers ProbeWindow under the name the templates
 * use, so each loaded window counts its own lifecycle calls and the tests read those counters.
 * Opening and closing start animations that end only as frames run, so many checks come in pairs,
 * right after the call and again 30 frames later. SafeAdapt and the UI root are tested at the end;
 * they keep static state that has to be reset around the checks.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "GameTest.h"
#include "TempContent.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RectTransform.h"
#include "shell/CoDelegator.h"
#include "ui/BaseWindow.h"
#include "ui/MaskItemView.h"
#include "ui/MsgTipWindow.h"
#include "ui/SafeAdapt.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

using game::BaseWindow;
using game::WindowMgr;
using platform::LogLevel;

namespace {
// Counts its lifecycle calls.
struct ProbeWindow : BaseWindow {
    int initCtrl = 0, preOpen = 0, open = 0, preClose = 0, close = 0, initMsg = 0, clearMsg = 0;
    void InitCtrl() override { ++initCtrl; }
    void OnPreOpen() override { ++preOpen; }
    void OnOpen() override { ++open; }
    void OnPreClose() override { ++preClose; }
    void OnClose() override {
        ++close;
        // The base still does its own closing work; the counter is only added in front of it.
        BaseWindow::OnClose();
    }
    void InitMsg() override { ++initMsg; }
    void ClearMsg() override { ++clearMsg; }
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Builds a full-screen window with a 600 by 600 image as its content. The info text is pasted in
// after a comma, so it must hold at least one JSON member and no trailing comma, as in "group": 2.
std::string Win(const std::string& info) {
    return R"({ "components": [ { "type": "RectTransform", "anchorMin": [0,0], "anchorMax": [1,1], "sizeDelta": [0,0] },
      { "type": "WindowInfo", )" +
           info + R"( }, { "type": "ProbeWindow" } ],
      "children": [ { "name": "Root", "components": [ { "type": "RectTransform", "size": [600, 600] }, { "type": "Image" } ] } ] })";
}

class WindowMgrTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        platform::ComponentRegistry::Global().Register<ProbeWindow>("ProbeWindow");
        // From the next line on, resources come from the temporary folder, so the real mask and
        // close templates are copied into it by their full source path.
        const std::string real = IF_SOURCE_CONTENT;
        platform::Resources::SetRoot(content.path());
        content.Write("ui/Prefab/WindowMask.json", ReadFile(real + "/ui/Prefab/WindowMask.json"));
        content.Write("ui/Prefab/WindowClose.json", ReadFile(real + "/ui/Prefab/WindowClose.json"));
        // Names no animation type and no group, so it opens and closes at once and is left alone
        // by the group rule.
        content.Write("ui/Win_Plain.json", Win(R"("animTime": 0.3)"));
        content.Write(
            "ui/Win_GroupA.json",
            Win(R"("group": 2, "openAnimType": "Scale", "closeAnimType": "Scale", "mask": true)"));
        content.Write(
            "ui/Win_GroupB.json",
            Win(R"("group": 2, "openAnimType": "Alpha", "closeAnimType": "ScaleAndAlpha", "mask": true)"));
        content.Write(
            "ui/Win_Slide.json",
            Win(R"("openAnimType": "Position", "closeAnimType": "Position", "defaultPos": [0, -2000, 0], "mask": true, "closeOnEmpty": true)"));
        // Has a WindowInfo but no window component, for the missing script case.
        content.Write("ui/Win_NoScript.json", R"({ "components": [ { "type": "WindowInfo" } ] })");
    }
    void TearDown() override {
        // The registry is global and would otherwise carry the probe type over into later tests.
        platform::ComponentRegistry::Global().Unregister("ProbeWindow");
        GameTest::TearDown();
    }
    // Looking a window up also loads it if needed, without opening it. The result is null when the
    // window is missing or is not a ProbeWindow.
    ProbeWindow* W(const std::string& name) {
        return dynamic_cast<ProbeWindow*>(WindowMgr::Instance().GetWindow(name));
    }
    // Counts exact matches of the whole message, so that tests can tell logged once from logged on
    // every call.
    int ErrorCount(std::string_view text) {
        int n = 0;
        for (const auto& l : platform::Log::Captured())
            if (l.level == LogLevel::Error && l.text == text) ++n;
        return n;
    }
    TempContent content;
};
}  // namespace

TEST_F(WindowMgrTest, OpenRunsTheLifecycleOnceAndIgnoresRepeats) {
    auto& mgr = WindowMgr::Instance();
    ProbeWindow* w = W("Plain");
    ASSERT_TRUE(w);
    // The lookup alone has built the window: its controls are set up once and it stays inactive
    // until opened.
    EXPECT_EQ(w->initCtrl, 1);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->gameObject()->name(), "Win_Plain");
    EXPECT_EQ(w->transform()->parent(), game::UIRootTwoD::Instance()->normalCanvas);
    mgr.OpenWindow("Plain");
    mgr.OpenWindow("Plain");
    EXPECT_EQ(w->preOpen, 1);
    EXPECT_EQ(w->open, 1);  // no animation: open at once
    EXPECT_EQ(mgr.openList(), (std::vector<std::string>{"Plain"}));
    mgr.CloseWindow("Plain");
    // The second close finds the window already closed, so the counters below stay at 1.
    mgr.CloseWindow("Plain");
    EXPECT_EQ(w->clearMsg, 1);
    EXPECT_EQ(w->close, 1);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_TRUE(mgr.openList().empty());
}

TEST_F(WindowMgrTest, OpeningInAGroupClosesTheOthersOfThatGroupOnly) {
    auto& mgr = WindowMgr::Instance();
    mgr.OpenWindow("Plain");
    mgr.OpenWindow("GroupA");
    Frames(30);
    ProbeWindow* a = W("GroupA");
    EXPECT_EQ(a->open, 1);
    mgr.OpenWindow("GroupB");
    // A's close has started: handlers gone at once, hidden when its animation ends.
    EXPECT_FALSE(a->hasOpen);
    EXPECT_EQ(a->clearMsg, 1);
    EXPECT_EQ(a->animState(), "closing");
    // The object has to stay active while closing, or its animation could not be seen; the open
    // list drops it at once all the same.
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(mgr.openList(), (std::vector<std::string>{"Plain", "GroupB"}));
    Frames(30);
    EXPECT_EQ(a->close, 1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(W("Plain")->hasOpen) << "group 0 is no group";
}

TEST_F(WindowMgrTest, MasksSitBelowTheirWindowAndAreReused) {
    auto& mgr = WindowMgr::Instance();
    mgr.OpenWindow("GroupA");
    // Slide has no group, so GroupA stays open and both need a mask at the same time.
    mgr.OpenWindow("Slide");
    ASSERT_EQ(mgr.maskItemViewList().size(), 2u);
    ProbeWindow* slide = W("Slide");
    game::MaskItemView* upper = slide->mask;
    ASSERT_TRUE(upper);
    // The mask is the sibling directly before its window, so it covers everything lower down but
    // not the window itself.
    EXPECT_EQ(upper->ItemGO->transform()->GetSiblingIndex() + 1,
              slide->transform()->GetSiblingIndex());
    EXPECT_EQ(upper->ItemGO->name(), "Mask");
    mgr.CloseWindow("Slide");
    EXPECT_EQ(upper->State, game::UIMaskState::Use) << "released when the close animation ends";
    Frames(30);
    EXPECT_EQ(upper->State, game::UIMaskState::None);
    EXPECT_FALSE(upper->ItemGO->activeSelf());
    // GroupA is only starting its close animation and still holds its own mask, so the one
    // released by Slide is the only free one. That is why the list stays at 2 and the mask must be
    // upper.
    mgr.OpenWindow("GroupB");  // closes A (same group) and takes the free mask
    EXPECT_EQ(mgr.maskItemViewList().size(), 2u);
    EXPECT_EQ(W("GroupB")->mask, upper);
}

TEST_F(WindowMgrTest, ReopeningDuringTheCloseAnimationResetsAndNeverCloses) {
    auto& mgr = WindowMgr::Instance();
    mgr.OpenWindow("GroupB");
    Frames(30);
    ProbeWindow* b = W("GroupB");
    mgr.CloseWindow("GroupB");
    Frames(9);  // half of the 0.3 s scale-and-alpha close
    EXPECT_LT(b->transform()->localScale().x, 0.9f);
    EXPECT_LT(b->canvasGroup->alpha, 0.9f);
    mgr.OpenWindow("GroupB");
    // Alpha open: scale and position reset at once, alpha starts from 0.
    EXPECT_EQ(b->transform()->localScale(), glm::vec3(1.f));
    EXPECT_FLOAT_EQ(b->canvasGroup->alpha, 0.f);
    Frames(30);
    // The reopening cancelled the running close, so OnClose never came, although OnOpen has now
    // run twice.
    EXPECT_EQ(b->close, 0);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(b->canvasGroup->alpha, 1.f) << "the killed close fade does not keep fading";
    EXPECT_EQ(b->transform()->localScale(), glm::vec3(1.f));
    EXPECT_EQ(b->open, 2);
}

TEST_F(WindowMgrTest, AnimationsRunOnUnscaledTime) {
    // With scaled time a frame would now last 0 s and the window would stay at its start position
    // of -2000 for good.
    platform::Time::SetTimeScale(0.f);
    WindowMgr::Instance().OpenWindow("Slide");
    ProbeWindow* s = W("Slide");
    EXPECT_FLOAT_EQ(s->transform()->localPosition().y, -2000.f);
    Frames(30);
    EXPECT_EQ(s->open, 1);
    EXPECT_FLOAT_EQ(s->transform()->localPosition().y, 0.f);
    // The time scale is global, so it is put back for the tests that follow.
    platform::Time::SetTimeScale(1.f);
}

TEST_F(WindowMgrTest, EmptyAreaCloses) {
    WindowMgr::Instance().OpenWindow("Slide");
    Frames(30);
    ProbeWindow* s = W("Slide");
    ASSERT_TRUE(s->emptyClose);
    // Being the lowest sibling, the catcher gets only the taps that the content above it does not
    // take.
    EXPECT_EQ(s->emptyClose->transform()->GetSiblingIndex(), 0);
    // A tap on the content does nothing; a tap beside it closes.
    platform::Input::PointerDown({540, 960});
    // Press and release each get a frame of their own, so the event system sees them one after the
    // other.
    Frame();
    platform::Input::PointerUp({540, 960});
    Frame();
    EXPECT_TRUE(s->hasOpen);
    platform::Input::PointerDown({100, 100});
    Frame();
    platform::Input::PointerUp({100, 100});
    Frame();
    EXPECT_FALSE(s->hasOpen);
}

TEST_F(WindowMgrTest, MissingTemplatesAreLoggedOnceAndRemembered) {
    auto& mgr = WindowMgr::Instance();
    mgr.CloseWindow("Nowhere");
    mgr.OpenWindow("Nowhere");
    mgr.OpenWindow("Nowhere");
    EXPECT_EQ(ErrorCount("无法获得窗口Nowhere资源！"), 1);
    // Each call reports its own failure, the close as well as the two opens, while the failed load
    // is tried and logged only once.
    EXPECT_EQ(ErrorCount("open window fail window is null Nowhere"), 3);
    EXPECT_EQ(ErrorCount("Failed UIPrb_Local from ui/Win_Nowhere"), 1);
    mgr.OpenWindow("NoScript");
    mgr.OpenWindow("NoScript");
    // The second opening does not log again: a template without a window script is remembered just
    // like a missing one.
    EXPECT_EQ(ErrorCount("预制上没有挂对应的脚本:NoScript"), 1);
    EXPECT_TRUE(mgr.openList().empty());
}

TEST(SafeAdaptTest, ApiLevelAndDeviceClass) {
    EXPECT_EQ(game::SafeAdapt::ParseSdkVersion("Android OS 8.1.0 / API-27 (OPM1)"), 27);
    EXPECT_EQ(game::SafeAdapt::ParseSdkVersion("Android OS 9 / API-28 (PPR1)"), 28);
    EXPECT_EQ(game::SafeAdapt::ParseSdkVersion("API- 5 "), 5);
    // 28 is the answer when no level can be read, with or without a dash in the text. In the
    // Android 9 case above, the same 28 really comes from the string.
    EXPECT_EQ(game::SafeAdapt::ParseSdkVersion("Linux 6.1.0-13-amd64"), 28);  // "13-": unread
    EXPECT_EQ(game::SafeAdapt::ParseSdkVersion("Windows 10"), 28);
    using D = game::SafeAdapt::Device;
    // The long side divided by the short one sets these apart: about 2.17 for PhoneX, 1.78 for
    // Phone and 1.33 for Ipad.
    EXPECT_EQ(game::SafeAdapt::Classify(1080, 2340), D::PhoneX);
    EXPECT_EQ(game::SafeAdapt::Classify(1080, 1920), D::Phone);
    EXPECT_EQ(game::SafeAdapt::Classify(1536, 2048), D::Ipad);
}

TEST_F(WindowMgrTest, CustomAnimationsCompleteAtOnceAndAreLogged) {
    // A template can still be added after SetUp, because it is read when the window is first asked
    // for.
    content.Write("ui/Win_Custom.json",
                  Win(R"("openAnimType": "Custom", "closeAnimType": "Custom")"));
    auto& mgr = WindowMgr::Instance();
    mgr.OpenWindow("Custom");
    // No frame runs between the calls and the checks, so completion must happen inside OpenWindow
    // and CloseWindow themselves. Each of them logs once, which gives the 2 below.
    EXPECT_EQ(W("Custom")->open, 1);
    mgr.CloseWindow("Custom");
    EXPECT_EQ(W("Custom")->close, 1);
    EXPECT_EQ(ErrorCount("未实现"), 2);
}

TEST_F(WindowMgrTest, ASecondRootRemovesItselfAndSafeAdaptNeedsARect) {
    game::UIRootTwoD& first = game::UIRootTwoD::Ensure();
    platform::SceneObject* other = scene->CreateObject("Another");
    other->AddComponent<game::UIRootTwoD>();
    EXPECT_TRUE(Logged(LogLevel::Info, " UIRoot2D Already Awaked !!! "));
    // The whole object goes, not just the second root component, and Instance keeps pointing to
    // the first root.
    EXPECT_TRUE(other->isDestroyed());
    EXPECT_EQ(game::UIRootTwoD::Instance(), &first);

    platform::SystemInfo::SetOperatingSystem("Android OS 8.1.0 / API-27 (OPM1)");
    // The parsed level is kept in a static; -1 makes the next SafeAdapt read the system string
    // again.
    game::SafeAdapt::_sdkVersion = -1;
    platform::Screen::SetSize(1080, 2340);
    platform::SceneObject* bare = scene->CreateObject("bare");
    bare->AddComponent<game::SafeAdapt>();
    EXPECT_TRUE(Logged(LogLevel::Error, "RectTransfrom is null!"));
    platform::SceneObject* bar = scene->CreateObject("bar");
    auto& rt = platform::RectTransform::Ensure(*bar);
    // The position must be set before SafeAdapt is added, as adding it moves the rectangle at
    // once: from -88 by another 88 to -176.
    rt.SetAnchoredPosition({0.f, -88.f});
    bar->AddComponent<game::SafeAdapt>();
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(0.f, -176.f));
    platform::SystemInfo::SetOperatingSystem("Linux");
    // Clears the level read from the test string, so later tests do not go on with 27.
    game::SafeAdapt::_sdkVersion = -1;
}
