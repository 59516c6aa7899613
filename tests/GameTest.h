/*
 * Puts the process-wide parts of the platform and the shell into a known state around a test, and
 * gives the test a clock that Frame moves along by hand. A derived fixture calls this SetUp first
 * and then changes what it needs, such as the content root. TearDown clears the shared state again
 * for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/assets/Resources.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "shell/Singleton.h"
#include "shell/UiBridge.h"
#include "ui/MsgTipWindow.h"
#include "ui/WindowMgr.h"

// Fresh process state for each test: singletons reset, a new active scene, a fake clock,
// a seeded random source and captured logs.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetAllSingletons();
        platform::Time::Reset();
        clock = std::make_shared<platform::FakeClock>(1'700'000'000.0);
        platform::WallClock::Install(clock);
        platform::Random::Seed(12345);
        platform::KeyValueStore::Install(nullptr);  // a fresh memory store
        platform::Resources::SetRoot(IF_SOURCE_CONTENT);
        platform::Log::SetStderr(false);
        platform::Log::StartCapture();
        platform::Tweens::KillAll();
        platform::Input::Reset();
        platform::EventSystem::Reset();
        platform::Screen::SetSize(1080, 1920);
        scene = std::make_unique<platform::Scene>("Test");
        platform::Scene::SetActive(scene.get());
        // Tips and window requests made through the bridge reach the real UI classes, so a test
        // can read a toast back from MsgTipWindow.
        game::UiBridge::Set([](std::string_view tip) { game::MsgTipWindow::ShowTip(tip); },
                            [](std::string_view name, int group) {
                                game::WindowMgr::Instance().OpenWindow(name, group);
                            });
    }
    void TearDown() override {
        // Tweens go before the scene, so none outlives an object it may move; the singletons are
        // reset once the scene is gone.
        platform::Tweens::KillAll();
        scene.reset();
        game::ResetAllSingletons();
        platform::Log::StopCapture();
        platform::Log::SetStderr(true);
        platform::WallClock::Install(nullptr);
    }
    void Frame(float dt = 1.f / 60.f) {
        // The wall clock and the engine's time take the same step, so timers on either agree. The
        // clock moves first, which lets code run by the tick see the new time.
        clock->Advance(dt);
        driver.Tick(*scene, dt, platform::Time::realtimeSinceStartup() + dt);
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    bool Logged(platform::LogLevel level, std::string_view text) {
        return platform::Log::Contains(level, text);
    }

    std::shared_ptr<platform::FakeClock> clock;
    std::unique_ptr<platform::Scene> scene;
    platform::FrameDriver driver;
};
