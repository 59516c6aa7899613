#include "app/Simulator.h"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>

#include "app/AutoPlayer.h"
#include "app/BalanceTargets.h"
#include "app/GameHost.h"
#include "app/SimChart.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Canvas.h"

namespace game {
namespace {

// Copies a save's values into the memory store, read through the save store without writing or
// locking it.
bool LoadSave(const std::string& dir, platform::KeyValueStore& store, std::string& error) {
    platform::SqliteStore save(dir, platform::SqliteStore::Mode::ReadOnly);
    if (save.state() != platform::SaveState::ReadOnly) {
        error = save.problem();
        return false;
    }
    for (const std::string& key : save.Keys()) {
        if (auto i = save.GetInt(key))
            store.SetInt(key, *i);
        else if (auto f = save.GetFloat(key))
            store.SetFloat(key, *f);
        else if (const std::string* text = save.FindString(key))
            store.SetString(key, *text);
    }
    return true;
}

struct Row {
    double time;
    double cash;
    double income;
    int floors;
    int research;
    double diamonds;
};

int FloorsBuilt(const FactoryMgr& mgr) {
    int n = 0;
    for (const auto& [id, f] : mgr.FactoryDic())
        for (const auto& [floorId, floor] : f->FloorDic()) n += floor->Level() > 0 ? 1 : 0;
    return n;
}

int ResearchLevels() {
    int n = 0;
    for (const auto& info : UpgradeMgr::Instance().AllInfos()) n += info->Lv();
    return n;
}

std::string Clock(double seconds) {
    const auto s = static_cast<long long>(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

}  // namespace

int RunSimulation(const SimOptions& o, std::ostream& out, std::ostream& err) {
    if (o.hours <= 0 || o.dt <= 0 || o.collectEvery <= 0) {
        err << "idle-factory: --simulate needs positive hours, --dt and --collect-every\n";
        return 2;
    }
    if (o.policy != "greedy" && o.policy != "reference") {
        err << "idle-factory: unknown policy '" << o.policy << "' (known: greedy, reference)\n";
        return 2;
    }
    // The targets table names the greedy player "eager".
    const std::string targetPlayer = o.policy == "greedy" ? "eager" : "reference";
    platform::Log::SetMinStderrLevel(platform::LogLevel::Warning);
    auto store = std::make_shared<platform::MemoryStore>();
    if (!o.fromDir.empty()) {
        std::string error;
        if (!LoadSave(o.fromDir, *store, error)) {
            err << "idle-factory: " << error << "\n";
            return 2;
        }
    }
    platform::KeyValueStore::Install(store);

    HostOptions h;
    h.headless = true;
    h.memoryStore = true;
    h.dt = o.dt;
    h.clock = 1'767'225'600.0;  // a fixed start: runs repeat exactly
    h.seed = o.seed;
    h.contentDir = o.contentDir;
    // Nobody looks at the interface here: no layout pass each frame.
    platform::UiLayout::SetPerFrame(false);
    struct LayoutBack {
        ~LayoutBack() { platform::UiLayout::SetPerFrame(true); }
    } layoutBack;
    GameHost host(h);
    if (!host.RunUntilStarted()) {
        err << "idle-factory: the game did not start\n";
        return 2;
    }

    auto& mgr = FactoryMgr::Instance();
    AutoPlayer player(
        o.policy == "greedy" ? AutoPlayer::Policy::Greedy : AutoPlayer::Policy::Reference, o.ads);
    RunMeasures measures;
    std::vector<Row> rows;
    std::vector<Milestone> milestones;
    std::set<int> builtFloors, unlockedFactories;
    for (const auto& [id, f] : mgr.FactoryDic()) {
        if (f->IsUnlock()) unlockedFactories.insert(id);
        for (const auto& [floorId, floor] : f->FloorDic())
            if (floor->Level() > 0) builtFloors.insert(floorId);
    }
    bool prestiged = false, worldDone = false;
    const int startWorld = mgr.CurWorldID();

    const auto wallStart = std::chrono::steady_clock::now();
    const double total = o.hours * 3600.0;
    double t = 0.0, nextCheck = 0.0, nextCollect = o.collectEvery, nextRow = 0.0;
    const auto frames = static_cast<int64_t>(std::llround(total / o.dt));
    for (int64_t frame = 0; frame <= frames; ++frame) {
        if (t >= nextRow) {
            rows.push_back({t, CurrencyMgr::Instance().Gold(), mgr.FactorysPerSecondIncome,
                            FloorsBuilt(mgr), ResearchLevels(), CurrencyMgr::Instance().Diamond()});
            nextRow += 60.0;
        }
        if (frame == frames) break;
        host.Frame();
        t += o.dt;
        if (t >= nextCollect) {
            player.Collect();
            nextCollect += o.collectEvery;
        }
        if (t < nextCheck) continue;
        nextCheck += o.checkEvery;
        player.Decide(t);
        if (!worldDone)
            measures.longestWait = std::max(measures.longestWait, player.EmptyWalletWait());
        for (const auto& [id, f] : mgr.FactoryDic()) {
            if (f->IsUnlock() && unlockedFactories.insert(id).second && id != 1)
                milestones.push_back({t, fmt::format("factory {} unlocked", id), "factory", id});
            for (const auto& [floorId, floor] : f->FloorDic()) {
                if (floor->Level() > 0 && builtFloors.insert(floorId).second)
                    milestones.push_back(
                        {t, fmt::format("floor {} built", floorId), "floor", floorId});
                if (!prestiged && floor->PrestigeLv() > 0) {
                    prestiged = true;
                    milestones.push_back({t, "first prestige", "prestige", floorId});
                }
            }
        }
        if (!worldDone) {
            bool all = true, any = false;
            for (const auto& [id, f] : mgr.FactoryDic()) {
                if (mgr.GetWorldID(id) != startWorld) continue;
                any = true;
                all = all && f->IsCompleted();
            }
            if (any && all) {
                worldDone = true;
                milestones.push_back(
                    {t, fmt::format("world {} complete", startWorld), "world", startWorld});
            }
        }
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    out << fmt::format(
        "Simulated {:.1f} h ({} policy, collect every {} s{}) in {:.1f} s: {:.0f}x real time\n",
        o.hours, o.policy, o.collectEvery, o.ads ? ", ads" : "", wallSeconds,
        wallSeconds > 0 ? total / wallSeconds : 0.0);
    out << fmt::format("{} actions taken; final cash {:.4g}, income {:.4g}/s, {} floors built\n\n",
                       player.actions(), CurrencyMgr::Instance().Gold(),
                       mgr.FactorysPerSecondIncome, FloorsBuilt(mgr));
    out << "Milestones\n";
    for (const Milestone& m : milestones)
        out << fmt::format("  {:>10}  {}\n", Clock(m.time), m.label);
    if (milestones.empty()) out << "  (none)\n";

    // Income growth until the start world is complete: no dead end where it stops for hours.
    double worldDoneAt = total;
    for (const Milestone& m : milestones)
        if (m.kind == "world") worldDoneAt = m.time;
    double flatSince = 0.0, lastIncome = -1.0;
    for (const Row& r : rows) {
        if (r.time > worldDoneAt) break;
        if (r.income > lastIncome * (1.0 + 1e-9)) {
            lastIncome = r.income;
            flatSince = r.time;
        }
        measures.longestStall = std::max(measures.longestStall, r.time - flatSince);
    }
    measures.simulated = total;
    const std::string balanceFile =
        o.balanceFile.empty() ? platform::Resources::Root() + "/BALANCE.md" : o.balanceFile;
    std::vector<BalanceTarget> targets;
    std::string targetError;
    int code = 0;
    if (o.ads) {
        out << "\nTargets: not checked with --ads (they are written for a player who watches "
               "none)\n";
    } else if (!LoadBalanceTargets(balanceFile, targets, targetError)) {
        out << "\nTargets: " << targetError << "\n";
        code = 2;
    } else {
        out << "\nTargets (" << balanceFile << ")\n";
        for (const BalanceTarget& target : targets) {
            if (!target.player.empty() && target.player != targetPlayer) {
                out << fmt::format("  {:<8} {:<28} written for the {} player\n", "-", target.name,
                                   target.player);
                continue;
            }
            const TargetResult r = CheckTarget(target, milestones, measures);
            out << fmt::format("  {:<8} {:<28} {}\n", ResultName(r.verdict), target.name, r.detail);
            if (r.verdict == TargetVerdict::Missed) code = 1;
        }
    }

    if (!o.outDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.outDir, ec);
        std::ofstream csv(o.outDir + "/timeline.csv");
        if (!csv) {
            err << "idle-factory: cannot write " << o.outDir << "/timeline.csv\n";
            return 2;
        }
        csv << "minute,time_s,cash,income_per_s,floors_built,research_levels,diamonds\n";
        for (const Row& r : rows)
            csv << fmt::format("{},{:.0f},{:.6g},{:.6g},{},{},{:.0f}\n",
                               static_cast<long long>(r.time / 60.0), r.time, r.cash, r.income,
                               r.floors, r.research, r.diamonds);
        std::vector<ChartPoint> income, cash;
        for (const Row& r : rows) {
            income.push_back({r.time, r.income});
            cash.push_back({r.time, r.cash});
        }
        std::ofstream svg(o.outDir + "/chart.svg");
        svg << RenderChart(income, cash, milestones, total);
        out << "\nWrote " << o.outDir << "/timeline.csv and " << o.outDir << "/chart.svg\n";
    }
    return code;
}

}  // namespace game
