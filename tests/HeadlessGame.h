#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>

#include "app/Console.h"
#include "app/GameHost.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/EventSystem.h"
#include "services/SDKBundle.h"
#include "shell/Singleton.h"

// A new game's host options on a fresh memory save, the same start every time: the singletons
// reset, the fixed clock and `seed`.
inline game::HostOptions FreshGameOptions(uint64_t seed, bool views = true) {
    game::ResetAllSingletons();
    platform::KeyValueStore::Install(nullptr);
    game::HostOptions o;
    o.headless = true;
    o.memoryStore = true;
    o.clock = 1'767'225'600.0;
    o.seed = seed;
    o.views = views;
    return o;
}

// The game on the shipped content in a headless host with a memory store, booted for each test
// and driven through console lines (`console`, `ctx`, what they print goes to `out`); the log
// is captured. A fixture picks its seed and frame time before SetUp boots the host.
class HeadlessGameTest : public ::testing::Test {
protected:
    explicit HeadlessGameTest(uint64_t seed = 7) : seed(seed) {}

    void SetUp() override {
        game::HostOptions o = FreshGameOptions(seed);
        platform::Log::SetStderr(false);
        platform::Log::StartCapture();
        platform::Input::Reset();
        platform::EventSystem::Reset();
        o.dt = frameTime;
        o.contentDir = contentDir;
        host = std::make_unique<game::GameHost>(o);
        host->Boot();
        ctx = std::make_unique<game::ConsoleContext>(game::ConsoleContext{*host, out});
    }
    void TearDown() override {
        ctx.reset();
        host.reset();
        game::ResetAllSingletons();
        platform::Input::Reset();
        platform::EventSystem::Reset();
        platform::Log::StopCapture();
        platform::Log::SetStderr(true);
    }

    uint64_t seed;
    float frameTime = 1.f / 60.f;
    std::string contentDir;  // empty: the shipped content
    std::ostringstream out;
    game::Console console;
    std::unique_ptr<game::GameHost> host;
    std::unique_ptr<game::ConsoleContext> ctx;
};

// For a fixture that plays the game's own pacing (the code's defaults) instead of the calmer
// one the shipped publisher settings give: construct one before the host boots.
struct DefaultPacing {
    DefaultPacing() {
        game::SDKBundle::SetSettingsEdit([](game::SDKBundleSettings& s) {
            const game::SDKBundleSettings defaults;
            s.interstitialIntervalTime = defaults.interstitialIntervalTime;
            s.interstitialFirstDelay = defaults.interstitialFirstDelay;
            s.interstitialAfterReward = defaults.interstitialAfterReward;
            s.flyRewardInterval = defaults.flyRewardInterval;
            s.spinCooldown = defaults.spinCooldown;
        });
    }
    ~DefaultPacing() { game::SDKBundle::SetSettingsEdit({}); }
    DefaultPacing(const DefaultPacing&) = delete;
    DefaultPacing& operator=(const DefaultPacing&) = delete;
};
