#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/FrameDriver.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "shell/Singleton.h"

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
        scene = std::make_unique<platform::Scene>("Test");
        platform::Scene::SetActive(scene.get());
    }
    void TearDown() override {
        scene.reset();
        game::ResetAllSingletons();
        platform::Log::StopCapture();
        platform::Log::SetStderr(true);
        platform::WallClock::Install(nullptr);
    }
    void Frame(float dt = 1.f / 60.f) {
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
