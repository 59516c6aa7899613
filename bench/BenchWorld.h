#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/GameHost.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "shell/Launch.h"
#include "shell/Singleton.h"

namespace {

// A booted game on a memory store, the shipped content, a fake clock.
struct World {
    std::unique_ptr<game::GameHost> host;
    // views: HostOptions::views (the world view and the per-frame layout).
    explicit World(std::optional<uint64_t> seed = std::nullopt, bool views = true) {
        game::ResetAllSingletons();
        platform::Log::SetStderr(false);
        platform::KeyValueStore::Install(nullptr);
        game::HostOptions o;
        o.headless = true;
        o.memoryStore = true;
        o.clock = 1'767'225'600.0;
        o.seed = seed;
        o.views = views;
        host = std::make_unique<game::GameHost>(o);
        host->RunUntilStarted();
    }
    ~World() {
        host.reset();
        game::ResetAllSingletons();
        platform::Log::SetStderr(true);
    }
    // Every floor of the current world built at that level, the income refreshed.
    void BuildAt(int level) {
        auto& mgr = game::FactoryMgr::Instance();
        for (const auto& [id, factory] : mgr.FactoryDic()) {
            if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
            for (const auto& [floorId, floor] : factory->FloorDic()) {
                floor->State = game::FloorState::Unlock;
                floor->SetLevel(level);
                floor->RefreshData();
            }
            factory->RefreshSecondIncome();
        }
        mgr.RefreshTotalPerSecondIncome();
    }
    // Every floor of the current world at the top level, conveyors filled.
    void BuildFull() {
        BuildAt(game::FactoryInfo::MAX_FLOOR_LEVEL);
        host->RunSeconds(30);
    }
};

}  // namespace
