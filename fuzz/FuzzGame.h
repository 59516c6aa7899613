// What the game fuzz targets share: booting a headless game on the shipped content and the
// balance check that traps on a broken amount.
#pragma once

#include <cmath>
#include <cstdio>

#include "app/GameHost.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "platform/core/Log.h"
#include "shell/Launch.h"
#include "shell/LocalAssetMgr.h"
#include "shell/Singleton.h"

namespace fuzzgame {

constexpr double kClock = 1'767'225'600.0;  // 2026-01-01
constexpr int kStartFrames = 600;
constexpr float kFrameTime = 0.1f;

// Log lines stay off standard error (the fuzzer's own output).
inline void Quiet() {
    static const bool quiet = [] {
        platform::Log::SetStderr(false);
        return true;
    }();
    (void)quiet;
}

inline game::HostOptions Options() {
    game::HostOptions options;
    options.headless = true;
    options.memoryStore = true;
    options.clock = kClock;
    options.seed = 1;
    options.views = false;  // nothing is drawn: no world view, no layout each frame
    // A tenth of a second a frame: a minute of play in 600 frames. A floor earns the same at
    // any frame time, so the balances seen are those of a 60 fps game.
    options.dt = kFrameTime;
    return options;
}

// Between inputs every singleton goes but the content cache (the templates, sprites and clips
// of the shipped content, the same for every input), so a boot does not parse them again.
inline void Reset() {
    game::ResetAllSingletonsBut({game::LocalAssetMgr::ResetEntry()});
}

// Boots the host and runs frames until start-up ends; traps when it does not.
inline void Start(game::GameHost& host) {
    host.Boot();
    const auto started = [] {
        return game::Launch::HasInstance() && game::Launch::Instance().started();
    };
    for (int i = 0; i < kStartFrames && !started(); ++i) host.Frame();
    if (!started()) __builtin_trap();
}

// NaN only (a script may set any amount), or finite and not negative (what a save can hold).
enum class Rule { NotNaN, FiniteNotNegative };

// Names the amount before the trap, so that a finding says which balance went wrong.
inline void Expect(Rule rule, double money, const char* what, int id = 0) {
    const bool ok = rule == Rule::NotNaN ? !std::isnan(money)
                                         : std::isfinite(money) && money >= 0;
    if (ok) return;
    std::fprintf(stderr, "balance check: %s%.0d is %g\n", what, id, money);
    __builtin_trap();
}

// Cash, diamonds and every factory's pool.
inline void CheckBalance(Rule rule) {
    const auto& currency = game::CurrencyMgr::Instance();
    Expect(rule, currency.Gold(), "cash");
    Expect(rule, currency.Diamond(), "diamonds");
    for (const auto& [id, factory] : game::FactoryMgr::Instance().FactoryDic())
        Expect(rule, factory->Coin(), "the pool of factory ", id);
}

}  // namespace fuzzgame
