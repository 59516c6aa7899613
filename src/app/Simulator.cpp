#include "app/Simulator.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <set>

#include "app/AutoPlayer.h"
#include "app/BalanceTargets.h"
#include "app/GameHost.h"
#include "app/OffscreenDisplay.h"
#include "app/ScreenPlayer.h"
#include "app/SimChart.h"
#include "config/RefFloor.h"
#include "config/RefWorld.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/OfflineMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "services/AdManager.h"
#include "shell/Singleton.h"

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
    double foreground;
    double cash;
    double income;
    int floors;
    int research;
    double diamonds;
    double diamondsPerHour;
    int world;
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

// Income per second and cash pools of the current world's factories.
double WorldIncome() {
    const auto& mgr = FactoryMgr::Instance();
    double sum = 0.0;
    for (const auto& [id, f] : mgr.FactoryDic())
        if (mgr.GetWorldID(id) == mgr.CurWorldID()) sum += f->FloorsPerSecondIncome;
    return sum;
}
double WorldPools() {
    const auto& mgr = FactoryMgr::Instance();
    double sum = 0.0;
    for (const auto& [id, f] : mgr.FactoryDic())
        if (mgr.GetWorldID(id) == mgr.CurWorldID()) sum += f->Coin();
    return sum;
}

// Seconds of income that `away` seconds away pay into the pools with the CEOs hired now.
double OfflinePaySeconds(double away) {
    const auto& off = OfflineMgr::Instance();
    const auto cap =
        static_cast<int64_t>(static_cast<float>(off.maxOffTime) +
                             CEOMgr::Instance().GetTypeAddition(CEOSkillType::AwayTime) * 60.f);
    const double counted = std::min(away, static_cast<double>(cap));
    return counted * off.GetOffTimeRewardMul();
}

struct WorldSpan {
    int world;
    double start, startFg;
    double end = -1.0, endFg = -1.0;
};

struct RunResult {
    std::vector<Row> rows;
    std::vector<Milestone> milestones;
    std::vector<WorldSpan> worlds;
    std::vector<std::pair<double, double>> awayPeriods;
    RunMeasures measures;
    double wallSeconds = 0.0;
    int actions = 0;
    int taps = 0;  // the screen player's
    double finalCash = 0.0, finalIncome = 0.0;
    int floors = 0;
    std::map<std::string, int> adsShown;
    int interstitials = 0;
};

// One run on a fresh game; false (with the reason) when the game did not start.
bool RunOnce(const SimOptions& o, RunResult& res, std::string& error) {
    auto store = std::make_shared<platform::MemoryStore>();
    if (!o.fromDir.empty() && !LoadSave(o.fromDir, *store, error)) return false;
    platform::KeyValueStore::Install(store);

    HostOptions h;
    h.headless = true;
    h.memoryStore = true;
    h.dt = o.dt;
    h.clock = 1'767'225'600.0;  // a fixed start: runs repeat exactly
    h.seed = o.seed;
    h.contentDir = o.contentDir;
    // Nobody looks at the world or the interface here, but the screen player.
    h.views = o.views || o.viaScreen;
    GameHost host(h);
    if (!host.RunUntilStarted()) {
        error = "the game did not start";
        return false;
    }

    auto& mgr = FactoryMgr::Instance();
    auto& currency = CurrencyMgr::Instance();
    AutoPlayer player(
        o.policy == "greedy" ? AutoPlayer::Policy::Greedy : AutoPlayer::Policy::Reference, o.ads,
        o.adsPerHour);
    std::unique_ptr<ScreenPlayer> hands;
    std::unique_ptr<OffscreenDisplay> display;
    std::set<std::string> shot;
    if (o.viaScreen) {
        hands = std::make_unique<ScreenPlayer>(host);
        player.SetHands(hands.get());
    }
    if (hands && !o.shotsDir.empty()) {
        // Pictures of what the player saw: the first screen, then each first press.
        std::error_code ec;
        std::filesystem::create_directories(o.shotsDir, ec);
        display = std::make_unique<OffscreenDisplay>(host, 1080, 1920);
        host.SetDisplay(display.get());
        auto take = [&, n = 0](const std::string& name) mutable {
            std::string file = fmt::format("{}/{:02}-{}.png", o.shotsDir, n++, name);
            std::replace(file.begin() + static_cast<long>(o.shotsDir.size()), file.end(), ' ', '-');
            if (std::string why = display->Screenshot(file); !why.empty())
                platform::Log::Error("screen player: " + why);
        };
        take("first-screen");
        hands->afterPress = [take, &shot, &host](const std::string& kind) mutable {
            if (!shot.insert(kind).second) return;
            for (int i = 0; i < 30; ++i) host.Frame();  // the press's answer shows
            take("after-" + kind);
        };
    }
    // Frames the screen player's taps ran count as time played.
    auto handsTime = [&](double& t, double& fg) {
        if (!hands) return;
        const double e = hands->TakeElapsed();
        t += e;
        fg += e;
    };
    RunMeasures& measures = res.measures;
    auto& rows = res.rows;
    auto& milestones = res.milestones;
    std::set<int> builtFloors, unlockedFactories;
    for (const auto& [id, f] : mgr.FactoryDic()) {
        if (f->IsUnlock()) unlockedFactories.insert(id);
        for (const auto& [floorId, floor] : f->FloorDic())
            if (floor->Level() > 0) builtFloors.insert(floorId);
    }
    bool prestiged = false, contentDone = false;
    res.worlds.push_back({mgr.CurWorldID(), 0.0, 0.0});
    const double startDiamonds = currency.Diamond();
    auto earned = [&] { return currency.Diamond() + player.diamondsSpent() - startDiamonds; };

    const auto wallStart = std::chrono::steady_clock::now();
    const double total = o.hours * 3600.0;
    const double awaySeconds = o.awayHours * 3600.0;
    const double dayPlay = 86400.0 - awaySeconds;
    double t = 0.0, fg = 0.0, nextCheck = 0.0, nextCollect = o.collectEvery, nextRow = 0.0;
    double nextLeave = o.awayHours > 0 ? dayPlay : std::numeric_limits<double>::infinity();
    double unaffordableSince = 0.0, earlyUnaffordable = 0.0, maxUnspent = 0.0;
    double awayPayMin = std::numeric_limits<double>::infinity();
    bool probed3h = false;
    std::vector<double> hourEarned{0.0};              // diamonds earned at each whole hour of play
    std::vector<std::pair<double, double>> earnedAt;  // (foreground, earned) per row
    while (true) {
        if (t >= nextRow) {
            const double e = earned();
            earnedAt.push_back({fg, e});
            double hourAgo = 0.0;
            for (auto it = earnedAt.rbegin(); it != earnedAt.rend(); ++it)
                if (it->first <= fg - 3600.0) {
                    hourAgo = it->second;
                    break;
                }
            rows.push_back({t, fg, currency.Gold(), AutoPlayer::WorldIncome(), FloorsBuilt(mgr),
                            ResearchLevels(), currency.Diamond(), e - hourAgo, mgr.CurWorldID()});
            nextRow = std::floor(t / 60.0) * 60.0 + 60.0;
        }
        if (t >= total) break;
        if (t >= nextLeave) {
            // Away: the app loses focus, the wall clock moves on, the player returns.
            const double income = WorldIncome(), pools = WorldPools();
            const double away = std::min(awaySeconds, total - t);
            host.Focus(false);
            host.fakeClock()->Advance(away);
            host.Focus(true);
            res.awayPeriods.push_back({t, t + away});
            t += away;
            nextLeave += 86400.0;
            if (income > 0.0 && away >= awaySeconds)
                awayPayMin = std::min(awayPayMin, (WorldPools() - pools) / income);
            player.TakeOfflineOffer();
            if (hands) {
                hands->CloseWindows();
                handsTime(t, fg);
            }
            continue;
        }
        host.Frame();
        t += o.dt;
        fg += o.dt;
        while (fg >= 3600.0 * static_cast<double>(hourEarned.size()))
            hourEarned.push_back(earned());
        if (!probed3h && fg >= 3.0 * 3600.0) {
            probed3h = true;
            measures.values["away_pay_3h"] = OfflinePaySeconds(8.0 * 3600.0);
        }
        if (t >= nextCollect) {
            player.Collect();
            handsTime(t, fg);
            nextCollect += o.collectEvery;
        }
        if (hands && !hands->fault().empty()) break;
        if (t < nextCheck) continue;
        nextCheck += o.checkEvery;
        if (fg <= 600.0) {
            if (player.AnythingAffordable()) unaffordableSince = fg;
            earlyUnaffordable = std::max(earlyUnaffordable, fg - unaffordableSince);
        }
        const int worldBefore = mgr.CurWorldID();
        player.Decide(fg);
        handsTime(t, fg);
        if (hands && !hands->fault().empty()) break;
        maxUnspent = std::max(maxUnspent, currency.Diamond());
        if (mgr.CurWorldID() != worldBefore) {
            milestones.push_back({t, fmt::format("portal to world {}", mgr.CurWorldID()), "portal",
                                  mgr.CurWorldID(), fg});
            res.worlds.push_back({mgr.CurWorldID(), t, fg});
        }
        if (!contentDone) {
            const double wait = player.EmptyWalletWait();
            measures.longestWait = std::max(measures.longestWait, wait);
            double& worldWait = measures.values[fmt::format("longest_wait_{}", mgr.CurWorldID())];
            worldWait = std::max(worldWait, wait);
        }
        for (const auto& [id, f] : mgr.FactoryDic()) {
            if (f->IsUnlock() && unlockedFactories.insert(id).second && id != 1)
                milestones.push_back(
                    {t, fmt::format("factory {} unlocked", id), "factory", id, fg});
            for (const auto& [floorId, floor] : f->FloorDic()) {
                if (floor->Level() > 0 && builtFloors.insert(floorId).second)
                    milestones.push_back(
                        {t, fmt::format("floor {} built", floorId), "floor", floorId, fg});
                if (!prestiged && floor->PrestigeLv() > 0) {
                    prestiged = true;
                    milestones.push_back({t, "first prestige", "prestige", floorId, fg});
                }
            }
        }
        WorldSpan& span = res.worlds.back();
        if (span.end < 0.0 && span.world == mgr.CurWorldID() && mgr.IsWorldComplete()) {
            span.end = t;
            span.endFg = fg;
            milestones.push_back(
                {t, fmt::format("world {} complete", span.world), "world", span.world, fg});
            if (!mgr.IsCanPortal()) contentDone = true;
        }
    }
    res.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (hands && !hands->fault().empty()) {
        error = "screen player: " + hands->fault();
        return false;
    }
    if (hands) res.taps = hands->taps();
    res.actions = player.actions();
    res.adsShown = player.adsShown();
    res.interstitials = AdManager::HasInstance() ? AdManager::Instance().interstitialsShown() : 0;
    res.finalCash = currency.Gold();
    res.finalIncome = mgr.FactorysPerSecondIncome;
    res.floors = FloorsBuilt(mgr);

    // Income growth until the last world is complete, in time played.
    double contentDoneFg = fg;
    for (const WorldSpan& w : res.worlds)
        if (w.end >= 0.0 && w.world == res.worlds.back().world && contentDone)
            contentDoneFg = w.endFg;
    double flatSince = 0.0, lastIncome = -1.0;
    for (const Row& r : rows) {
        if (r.foreground > contentDoneFg) break;
        if (r.income > lastIncome * (1.0 + 1e-9)) {
            lastIncome = r.income;
            flatSince = r.foreground;
        }
        measures.longestStall = std::max(measures.longestStall, r.foreground - flatSince);
        double& worldStall = measures.values[fmt::format("longest_stall_{}", r.world)];
        worldStall = std::max(worldStall, r.foreground - flatSince);
    }
    measures.simulated = total;
    auto& v = measures.values;
    auto& pending = measures.pending;
    if (player.firstPurchase() >= 0.0)
        v["t_first_purchase"] = player.firstPurchase();
    else
        pending["t_first_purchase"] = "nothing bought";
    if (fg >= 600.0)
        v["longest_unaffordable_10min"] = earlyUnaffordable;
    else
        pending["longest_unaffordable_10min"] = "ten minutes not played";
    if (!probed3h) pending["away_pay_3h"] = "three hours not played";
    if (o.awayHours > 0 && std::isfinite(awayPayMin))
        v["away_pay"] = awayPayMin;
    else
        pending["away_pay"] = o.awayHours > 0 ? "never away long enough" : "no time away";
    v["max_unspent_diamonds"] = maxUnspent;

    // World 100's floors: time played per floor, and its step from the floor before.
    const WorldSpan& first = res.worlds.front();
    const double firstEndFg = first.end >= 0.0 ? first.endFg : fg;
    std::vector<double> floorTimes;
    double prevFg = 0.0;
    for (const Milestone& m : milestones) {
        if (m.kind != "floor" || m.foreground > firstEndFg) continue;
        const RefFloor* ref = RefFloor::GetRef(m.id);
        if (!ref || mgr.GetWorldID(ref->Factory) != first.world) continue;
        floorTimes.push_back(m.foreground - prevFg);
        prevFg = m.foreground;
    }
    if (!floorTimes.empty()) {
        double longest = 0.0, step = 0.0;
        for (size_t i = 0; i < floorTimes.size(); ++i) {
            longest = std::max(longest, floorTimes[i]);
            // The first floors take a few minutes, which a speed boost can halve: a step is
            // judged from five minutes up, against the longer of the two floors before (a timer
            // skipped with an ad makes one floor short without making the next one a wall).
            if (i > 0 && floorTimes[i] > 300.0) {
                const double before = std::max(floorTimes[i - 1], i > 1 ? floorTimes[i - 2] : 0.0);
                step = std::max(step, floorTimes[i] / std::max(before, 300.0));
            }
        }
        v[fmt::format("longest_floor_{}", first.world)] = longest;
        v[fmt::format("floor_step_{}", first.world)] = step;
    }
    // Diamonds earned in each whole hour played in the first world.
    double fewest = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k + 1 < hourEarned.size(); ++k)
        if (3600.0 * static_cast<double>(k + 1) <= firstEndFg)
            fewest = std::min(fewest, hourEarned[k + 1] - hourEarned[k]);
    if (std::isfinite(fewest))
        v[fmt::format("min_diamonds_hour_{}", first.world)] = fewest;
    else
        pending[fmt::format("min_diamonds_hour_{}", first.world)] = "no whole hour played";
    // Each world against the one before. While the last world runs, its time so far gives only a
    // lower bound of the largest ratio.
    double ratio = 0.0;
    bool running = false;
    for (size_t i = 0; i < res.worlds.size(); ++i) {
        const WorldSpan& w = res.worlds[i];
        const std::string key = fmt::format("world_time_{}", w.world);
        const double len = (w.end >= 0.0 ? w.endFg : fg) - w.startFg;
        if (w.end >= 0.0)
            v[key] = len;
        else
            pending[key] = "world not complete";
        if (i == 0) continue;
        const WorldSpan& p = res.worlds[i - 1];
        ratio = std::max(ratio, len / (p.endFg - p.startFg));
        running = running || w.end < 0.0;
    }
    if (res.worlds.size() < 2)
        pending["world_step"] = "fewer than two worlds played";
    else if (running)
        measures.atLeast["world_step"] = ratio;
    else
        v["world_step"] = ratio;
    for (const auto& [index, world] : RefWorld::cacheMap) {
        const std::string key = fmt::format("world_time_{}", index);
        if (!v.count(key) && !pending.count(key)) pending[key] = "world not reached";
    }
    if (!contentDone)
        pending["t_content_complete"] = "the last world is not complete";
    else
        v["t_content_complete"] = res.worlds.back().end;
    return true;
}

void PrintMilestones(const RunResult& res, std::ostream& out) {
    out << "Milestones\n";
    for (const Milestone& m : res.milestones)
        out << fmt::format("  {:>10}  {}\n", Clock(m.time), m.label);
    if (res.milestones.empty()) out << "  (none)\n";
}

bool Applies(const BalanceTarget& target, const SimOptions& o) {
    if (target.runs.empty() || target.runs == "all") return true;
    if (target.runs == "ads") return o.ads;
    if (target.runs == "no-ads") return !o.ads;
    if (target.runs == "away") return o.awayHours > 0;
    return false;
}

}  // namespace

int RunSimulation(const SimOptions& o, std::ostream& out, std::ostream& err) {
    if (o.hours <= 0 || o.dt <= 0 || o.collectEvery <= 0 || o.awayHours < 0 || o.awayHours >= 24 ||
        o.adsPerHour <= 0) {
        err << "idle-factory: --simulate needs positive hours, --dt, --collect-every and "
               "--ads-per-hour, and --away below 24 hours\n";
        return 2;
    }
    if (o.policy != "greedy" && o.policy != "reference") {
        err << "idle-factory: unknown policy '" << o.policy << "' (known: greedy, reference)\n";
        return 2;
    }
    // The targets table names the greedy player "eager".
    const std::string targetPlayer = o.policy == "greedy" ? "eager" : "reference";
    platform::Log::SetMinStderrLevel(platform::LogLevel::Warning);

    RunResult res;
    std::string error;
    if (!RunOnce(o, res, error)) {
        err << "idle-factory: " << error << "\n";
        return 2;
    }
    // With ads, the same player without them sets the pace world 100 is compared with. One run
    // depends on the luck of the draws (flyers, hires), so the first world is timed over
    // kSpeedupSeeds seeds with and without ads, and the ratio of the sums is taken.
    if (o.ads) {
        const std::string key = fmt::format("world_time_{}", res.worlds.front().world);
        const auto it = res.measures.values.find(key);
        if (it == res.measures.values.end()) {
            res.measures.pending["ads_speedup"] = "first world not complete";
        } else {
            constexpr int kSpeedupSeeds = 3;
            double withAds = it->second, without = 0.0;
            for (int k = 0; k < kSpeedupSeeds; ++k) {
                for (bool ads : {false, true}) {
                    if (ads && k == 0) continue;  // the main run
                    SimOptions run = o;
                    run.ads = ads;
                    run.awayHours = 0;
                    run.seed = o.seed + static_cast<uint64_t>(k);
                    run.hours = 4.0 * it->second / 3600.0 + 1.0;
                    ResetAllSingletons();
                    platform::Time::Reset();
                    RunResult other;
                    if (!RunOnce(run, other, error)) {
                        err << "idle-factory: " << error << "\n";
                        return 2;
                    }
                    const auto found = other.measures.values.find(key);
                    const double time = found != other.measures.values.end()
                                            ? found->second
                                            : run.hours * 3600.0;  // not complete: at least
                    (ads ? withAds : without) += time;
                }
            }
            res.measures.values["ads_speedup"] = without / withAds;
        }
    } else {
        res.measures.pending["ads_speedup"] = "no ads";
    }

    const double total = o.hours * 3600.0;
    out << fmt::format(
        "Simulated {:.1f} h ({} policy, collect every {} s{}{}) in {:.1f} s: {:.0f}x real time\n",
        o.hours, o.policy, o.collectEvery,
        o.ads ? fmt::format(", {:g} ads an hour", o.adsPerHour) : "",
        o.awayHours > 0 ? fmt::format(", {:g} h away a day", o.awayHours) : "", res.wallSeconds,
        res.wallSeconds > 0 ? total / res.wallSeconds : 0.0);
    if (o.viaScreen) out << fmt::format("Played through the screen: {} taps\n", res.taps);
    out << fmt::format("{} actions taken; final cash {:.4g}, income {:.4g}/s, {} floors built\n\n",
                       res.actions, res.finalCash, res.finalIncome, res.floors);
    if (o.ads) {
        std::string ads;
        for (const auto& [placement, n] : res.adsShown)
            ads += fmt::format("{}{} {}", ads.empty() ? "" : ", ", n, placement);
        out << "Rewarded ads watched: " << (ads.empty() ? "none" : ads) << "\n";
        out << "Interstitials shown: " << res.interstitials << "\n\n";
    }
    PrintMilestones(res, out);
    out << "\nMeasured\n";
    for (const auto& [name, value] : res.measures.values)
        out << fmt::format("  {:<28} {:.4g}\n", name, value);
    out << fmt::format("  {:<28} {:.4g}\n  {:<28} {:.4g}\n", "longest_wait",
                       res.measures.longestWait, "longest_stall", res.measures.longestStall);

    const std::string balanceFile =
        o.balanceFile.empty() ? platform::Resources::Root() + "/BALANCE.md" : o.balanceFile;
    std::vector<BalanceTarget> targets;
    std::string targetError;
    int code = 0;
    if (!LoadBalanceTargets(balanceFile, targets, targetError)) {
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
            if (!Applies(target, o)) {
                out << fmt::format("  {:<8} {:<28} checked in {} runs\n", "-", target.name,
                                   target.runs);
                continue;
            }
            const TargetResult r = CheckTarget(target, res.milestones, res.measures);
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
        csv << "minute,time_s,played_s,world,cash,income_per_s,floors_built,research_levels,"
               "diamonds,diamonds_per_hour\n";
        for (const Row& r : res.rows)
            csv << fmt::format("{},{:.0f},{:.0f},{},{:.6g},{:.6g},{},{},{:.0f},{:.0f}\n",
                               static_cast<long long>(r.time / 60.0), r.time, r.foreground, r.world,
                               r.cash, r.income, r.floors, r.research, r.diamonds,
                               r.diamondsPerHour);
        std::vector<ChartPoint> income, cash;
        for (const Row& r : res.rows) {
            income.push_back({r.time, r.income});
            cash.push_back({r.time, r.cash});
        }
        std::ofstream svg(o.outDir + "/chart.svg");
        svg << RenderChart(income, cash, res.milestones, total, res.awayPeriods);
        out << "\nWrote " << o.outDir << "/timeline.csv and " << o.outDir << "/chart.svg\n";
    }
    return code;
}

}  // namespace game
