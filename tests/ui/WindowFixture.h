#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "HeadlessGame.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "config/RefMission.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "progression/MissionData.h"
#include "progression/MissionInfo.h"
#include "services/AdManager.h"
#include "shell/Send.h"
#include "shell/Singleton.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

// The headless game on the shipped content and a memory store, with taps on screen points:
// a tap goes through the event system, so whatever covers the button takes it instead.
class WindowFixture : public HeadlessGameTest {
protected:
    WindowFixture() : HeadlessGameTest(3) {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        ASSERT_EQ(Run("wait 1"), "");
    }
    std::string Run(std::string_view line) { return console.Execute(*ctx, line); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Frame();
    }
    // Opens the window and lets its open animation end.
    game::BaseWindow* Open(std::string_view name) {
        game::WindowMgr::Instance().OpenWindow(name);
        Frames(30);
        return game::WindowMgr::Instance().GetWindow(name);
    }
    // The toast closes itself (it takes taps on its area while shown).
    void WaitToastGone() {
        platform::SceneObject* toast = Find("MsgTipWindow");
        for (int i = 0; i < 600 && toast && toast->activeInHierarchy(); ++i) host->Frame();
    }
    // No rewarded ad loads any more, and the one loaded (if any) is used up unwatched.
    void NoAdReady() {
        ASSERT_EQ(Run("ad fill off"), "");
        ASSERT_EQ(Run("wait 3"), "");
        auto& ads = game::AdManager::Instance();
        if (ads.IsRewardADReady()) {
            ads.ShowRewardAD(
                "Drain", [] {}, nullptr);
            Frames(3);
            ASSERT_EQ(Run("ad close"), "");
            ASSERT_EQ(Run("wait 3"), "");
        }
        ASSERT_FALSE(ads.IsRewardADReady());
    }
    void Close(std::string_view name) {
        game::WindowMgr::Instance().CloseWindow(name);
        Frames(30);
    }
    bool IsOpen(std::string_view name) { return game::WindowMgr::Instance().IsOpen(name); }
    // "Window/Root/BG/btnClose": the element under the window's root object.
    platform::SceneObject* Find(std::string_view path) {
        const auto slash = path.find('/');
        game::BaseWindow* w = game::WindowMgr::Instance().GetWindow(path.substr(0, slash));
        if (!w) return nullptr;
        if (slash == std::string_view::npos) return w->gameObject();
        platform::Transform* t = w->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    T* Get(std::string_view path) {
        platform::SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string TextOf(std::string_view path) {
        auto* t = Get<platform::Text>(path);
        return t ? t->text() : "<no text " + std::string(path) + ">";
    }
    bool Shown(std::string_view path) {
        platform::SceneObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // Taps the middle of the element; fails when something else is hit there.
    ::testing::AssertionResult Tap(std::string_view path) {
        platform::SceneObject* o = Find(path);
        if (!o || !o->activeInHierarchy())
            return ::testing::AssertionFailure() << path << " is not shown";
        platform::UiLayout::Run();
        auto* rt = platform::RectTransform::Of(o);
        const glm::vec2 at = rt->screenRect().center();
        platform::RectTransform* hit = platform::EventSystem::Raycast(at);
        bool inside = false;
        for (platform::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == o->transform()) inside = true;
        if (!inside)
            return ::testing::AssertionFailure()
                   << path << " is covered by " << (hit ? Path(hit->transform()) : "nothing");
        platform::Input::PointerDown(at);
        host->Frame();
        platform::Input::PointerUp(at);
        host->Frame();
        return ::testing::AssertionSuccess();
    }
    // Every shown text of the window fits its rectangle, and the rectangle lies on screen.
    ::testing::AssertionResult TextsFit(std::string_view window) {
        platform::UiLayout::Run();
        platform::SceneObject* root = Find(window);
        if (!root) return ::testing::AssertionFailure() << "no window " << window;
        std::string bad;
        const float sw = static_cast<float>(platform::Screen::width());
        const float sh = static_cast<float>(platform::Screen::height());
        Walk(root->transform(), [&](platform::Transform* t) {
            auto* text = t->gameObject()->GetComponent<platform::Text>();
            if (!text || !t->gameObject()->activeInHierarchy() || text->text().empty()) return;
            const auto r = platform::RectTransform::Of(t->gameObject())->screenRect();
            // Rows of a scroll list are clipped to its viewport: only those in view count.
            if (const auto* view = ScrollViewport(t)) {
                const auto v = view->screenRect();
                if (r.y + r.height <= v.y || r.y >= v.y + v.height) return;
                if (text->overflowing())
                    bad += " [" + Path(t) + " \"" + text->text() + "\" overflows]";
                return;
            }
            if (text->overflowing()) bad += " [" + Path(t) + " \"" + text->text() + "\" overflows]";
            if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > sw + 0.5f ||
                r.y + r.height > sh + 0.5f)
                bad += " [" + Path(t) + " off screen]";
        });
        if (!bad.empty()) return ::testing::AssertionFailure() << window << ":" << bad;
        return ::testing::AssertionSuccess();
    }
    // Nothing of a closed window takes a tap anywhere on screen.
    ::testing::AssertionResult NothingLeftBlocking(std::string_view window) {
        platform::UiLayout::Run();
        platform::SceneObject* root = Find(window);
        for (float y = 0.05f; y < 1.f; y += 0.1f)
            for (float x = 0.05f; x < 1.f; x += 0.1f) {
                const glm::vec2 at{x * static_cast<float>(platform::Screen::width()),
                                   y * static_cast<float>(platform::Screen::height())};
                platform::RectTransform* hit = platform::EventSystem::Raycast(at);
                if (!hit) continue;
                const std::string name = hit->gameObject()->name();
                if (name == "WindowMask" || name == "WindowClose")
                    return ::testing::AssertionFailure() << "a " << name << " is left";
                for (platform::Transform* t = hit->transform(); t; t = t->parent())
                    if (root && t == root->transform())
                        return ::testing::AssertionFailure() << window << " still takes taps";
            }
        return ::testing::AssertionSuccess();
    }

    static const platform::RectTransform* ScrollViewport(platform::Transform* t) {
        for (t = t->parent(); t; t = t->parent())
            if (auto* sr = t->gameObject()->GetComponent<platform::ScrollRect>())
                return sr->viewport() ? sr->viewport() : platform::RectTransform::Of(sr);
        return nullptr;
    }
    template <class F>
    static void Walk(platform::Transform* t, F&& f) {
        f(t);
        for (platform::Transform* c : t->children()) Walk(c, f);
    }
    static std::string Path(platform::Transform* t) {
        std::string p = t->gameObject()->name();
        for (t = t->parent(); t && t->parent(); t = t->parent())
            p = t->gameObject()->name() + "/" + p;
        return p;
    }
};

// Fills a mission slot's counter as the floors would report it: floor 10 reached, then the
// slot's own target on its factor's counter (a table mission reads its own factor; 0 for "reach
// floor N" anywhere).
inline void CompleteMission(const game::MissionInfo& slot) {
    game::Send::SendMsg(game::SendType::MissionValueAdd,
                        {game::MissionType::ReachFloor, 10.0, int32_t{1}});
    const int32_t factor = slot.missionData && slot.missionData->refMission
                               ? slot.missionData->refMission->FactorId
                               : 1;
    game::Send::SendMsg(game::SendType::MissionValueAdd,
                        {slot.Type(), slot.TargetValue(), factor});
}
