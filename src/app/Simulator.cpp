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
#include <utility>

#include "app/AutoPlayer.h"
#include "app/BalanceTargets.h"
#include "app/GameHost.h"
#include "app/OffscreenDisplay.h"
#include "app/ScreenPlayer.h"
#include "app/SimChart.h"
#include "config/RefFloor.h"
#include "config/RefUpgrade.h"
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

// Time played is a sum of frames: a floor of exactly nine five-minute looks is 45 minutes, not
// a rounding error above it.
double WholeMilliseconds(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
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
    std::string span;  // the span's name (SpanName)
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

// A time the player leaves every day: seconds into the day, and for how long.
struct Absence {
    double leave, length;
};

// The daily schedule: a night of awayHours at the end of the day; the casual player plays two
// sittings, the first at the start of the day and the second ending where the night begins (or
// at midday without nights), and is away the rest.
std::vector<Absence> DailyAbsences(const SimOptions& o) {
    constexpr double kDay = 86400.0;
    const double night = o.awayHours * 3600.0;
    if (o.policy != "casual")
        return night > 0.0 ? std::vector<Absence>{{kDay - night, night}} : std::vector<Absence>{};
    const double sit = o.sittingHours * 3600.0;
    const double second = night > 0.0 ? kDay - night - sit : kDay / 2.0;
    return {{sit, second - sit}, {second + sit, kDay - second - sit}};
}

// A world played from its start to its completion; the last world once per round.
struct WorldSpan {
    int world;
    double start, startFg;
    int round = 1;  // the end game's round, 1 for the first time through
    double end = -1.0, endFg = -1.0;
};

// A span's part of a figure's name: "102" for a world (the first round), "102_r2" for a round.
std::string SpanName(int world, int round) {
    return round > 1 ? fmt::format("{}_r{}", world, round) : std::to_string(world);
}
std::string SpanName(const WorldSpan& w) {
    return SpanName(w.world, w.round);
}

// The round the current world is in: rounds belong to the last world only.
int CurrentRound() {
    const auto& mgr = FactoryMgr::Instance();
    return mgr.CurWorldID() == mgr.maxWorldID ? mgr.Round() + 1 : 1;
}

struct RunResult {
    std::vector<Row> rows;
    std::vector<Milestone> milestones;
    std::vector<WorldSpan> worlds;
    std::vector<std::pair<double, double>> awayPeriods;
    std::vector<double> returnsFg;     // time played at each return from an absence
    std::vector<double> paidFloorsFg;  // time played at each floor bought with a windfall
    RunMeasures measures;
    double wallSeconds = 0.0;
    int actions = 0;
    int taps = 0;  // the screen player's
    double finalCash = 0.0, finalIncome = 0.0;
    int floors = 0;
    std::map<std::string, int> adsShown;
    std::map<std::string, int> taken;
    int interstitials = 0;
};

// One run on a fresh game: the loop of frames, absences and decisions, and what it measures.
class SimRun {
public:
    SimRun(const SimOptions& o, RunResult& res) : o(o), res(res) {}
    ~SimRun() {
        // The player and the screen player listen on the game's bus: they go before the game.
        player.reset();
        hands.reset();
        display.reset();
        host.reset();
    }
    SimRun(const SimRun&) = delete;
    SimRun& operator=(const SimRun&) = delete;

    // False (with the reason) when the game did not start.
    bool Start(std::string& error);
    // Plays until the run's hours are over or the screen player meets a dead button.
    void Play();
    // False (with the reason) when the screen player met a dead button.
    bool Finish(std::string& error);

private:
    void SetUpShots();
    void TakeHandsTime();
    void RecordRow();
    void GoAway();
    void FrameAndCollect();
    void DecideAndNote();
    // Notes what was reached; `paid`: a floor built now was bought with what a windfall paid.
    void NoteMilestones(bool paid);
    void StartSpan();
    void NoteFirstPrices();

    void MeasureStalls(double contentDoneFg);
    void MeasureMoments();
    void MeasureFloors();
    void MeasureDiamonds(double contentDoneFg);
    void MeasureWorlds();
    void MeasurePrestige();
    // A prestige seen on this floor: the clock starts on the floor's way back to its income.
    void WatchPrestige(const FloorInfo& floor, int floorId);
    void CheckPaybacks();
    void MeasureFirstPrices();
    // End of a world's span in time played: its completion, or now while it runs.
    double SpanEndFg(const WorldSpan& w) const { return w.end >= 0.0 ? w.endFg : fg; }

    const SimOptions& o;
    RunResult& res;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<AutoPlayer> player;
    std::unique_ptr<ScreenPlayer> hands;
    std::unique_ptr<OffscreenDisplay> display;
    std::set<std::string> shot;
    std::set<int> builtFloors, unlockedFactories;
    bool pricesDue = true;                          // research of this span still to price
    std::map<std::string, std::set<int>> pricedIn;  // research priced, per span
    std::map<std::string, double> firstPriceIn;     // the cheapest of them, per span
    bool prestiged = false, contentDone = false;
    // A prestiged floor pays back once what it earned above its income before the prestige
    // covers the price of the levels bought again.
    struct Payback {
        double since;   // time played at the prestige
        double income;  // the floor's income just before it
        std::string span;
        const FloorInfo* floor;
        double earned = 0.0;  // above `income`, since the prestige (negative while it earns less)
        double last = 0.0;    // time played when `earned` was brought up to date
    };
    std::map<int, int> prestigeSeen;  // floor id -> prestige level last seen
    std::map<int, Payback> paybacks;  // floors on their way back
    double startDiamonds = 0.0;

    std::vector<Absence> absences;
    size_t nextAbsence = 0;
    double day = 0.0;
    double total = 0.0;
    double t = 0.0, fg = 0.0, nextCheck = 0.0, nextCollect = 0.0, nextRow = 0.0;
    double nextLeave = std::numeric_limits<double>::infinity();
    double unaffordableSince = 0.0, earlyUnaffordable = 0.0, maxUnspent = 0.0;
    double awayPayMin = std::numeric_limits<double>::infinity();
    bool probed3h = false;
    std::vector<double> hourEarned{0.0};              // diamonds earned at each whole hour of play
    std::vector<std::pair<double, double>> earnedAt;  // (foreground, earned) per row
    std::chrono::steady_clock::time_point wallStart;

    WindfallPay windfall;
    double Earned() const {
        return CurrencyMgr::Instance().Diamond() + player->diamondsSpent() - startDiamonds;
    }
};

bool SimRun::Start(std::string& error) {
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
    host = std::make_unique<GameHost>(h);
    if (!host->RunUntilStarted()) {
        error = "the game did not start";
        return false;
    }
    player = std::make_unique<AutoPlayer>(o.policy == "greedy"   ? AutoPlayer::Policy::Greedy
                                          : o.policy == "casual" ? AutoPlayer::Policy::Casual
                                                                 : AutoPlayer::Policy::Reference,
                                          o.ads, o.adsPerHour);
    player->SetBuysResearch(o.research);
    player->afterPortal = [this] {
        pricesDue = true;
        NoteFirstPrices();
    };
    player->afterPurchase = [this] { NoteFirstPrices(); };
    player->afterWarp = [this](double seconds) {
        windfall.Paid(seconds * FactoryMgr::Instance().FactoriesPerSecondIncome);
    };
    player->SetPrestige(o.prestige == "worth" ? AutoPlayer::PrestigeRule::Worth
                        : o.prestige == "top" ? AutoPlayer::PrestigeRule::AtTop
                                              : AutoPlayer::PrestigeRule::Off);
    if (o.viaScreen) {
        hands = std::make_unique<ScreenPlayer>(*host);
        player->SetHands(hands.get());
        if (!o.shotsDir.empty()) SetUpShots();
    }
    const auto& mgr = FactoryMgr::Instance();
    for (const auto& [id, f] : mgr.FactoryDic()) {
        if (f->IsUnlock()) unlockedFactories.insert(id);
        for (const auto& [floorId, floor] : f->FloorDic())
            if (floor->Level() > 0) builtFloors.insert(floorId);
    }
    res.worlds.push_back({mgr.CurWorldID(), 0.0, 0.0, CurrentRound()});
    startDiamonds = CurrencyMgr::Instance().Diamond();
    total = o.hours * 3600.0;
    absences = DailyAbsences(o);
    if (!absences.empty()) nextLeave = absences.front().leave;
    nextCollect = o.collectEvery;
    wallStart = std::chrono::steady_clock::now();
    return true;
}

// Pictures of what the screen player saw: the first screen, then each first press.
void SimRun::SetUpShots() {
    std::error_code ec;
    std::filesystem::create_directories(o.shotsDir, ec);
    display = std::make_unique<OffscreenDisplay>(*host, 1080, 1920);
    host->SetDisplay(display.get());
    auto take = [this, n = 0](const std::string& name) mutable {
        std::string file = fmt::format("{}/{:02}-{}.png", o.shotsDir, n++, name);
        std::replace(file.begin() + static_cast<long>(o.shotsDir.size()), file.end(), ' ', '-');
        if (std::string why = display->Screenshot(file); !why.empty())
            platform::Log::Error("screen player: " + why);
    };
    take("first-screen");
    hands->afterPress = [this, take](const std::string& kind) mutable {
        if (!shot.insert(kind).second) return;
        for (int i = 0; i < 30; ++i) host->Frame();  // the press's answer shows
        take("after-" + kind);
    };
}

// Frames the screen player's taps ran count as time played.
void SimRun::TakeHandsTime() {
    if (!hands) return;
    const double e = hands->TakeElapsed();
    t += e;
    fg += e;
}

void SimRun::Play() {
    while (true) {
        if (t >= nextRow) RecordRow();
        if (t >= total) break;
        if (t >= nextLeave) {
            GoAway();
            continue;
        }
        FrameAndCollect();
        if (hands && !hands->fault().empty()) break;
        if (t < nextCheck) continue;
        nextCheck += o.checkEvery;
        DecideAndNote();
        if (hands && !hands->fault().empty()) break;
    }
}

// A timeline row a minute; diamonds per hour over the hour of play before it.
void SimRun::RecordRow() {
    const double e = Earned();
    earnedAt.push_back({fg, e});
    double hourAgo = 0.0;
    for (auto it = earnedAt.rbegin(); it != earnedAt.rend(); ++it)
        if (it->first <= fg - 3600.0) {
            hourAgo = it->second;
            break;
        }
    const auto& mgr = FactoryMgr::Instance();
    const auto& currency = CurrencyMgr::Instance();
    res.rows.push_back({t, fg, currency.Gold(), AutoPlayer::WorldIncome(), FloorsBuilt(mgr),
                        ResearchLevels(), currency.Diamond(), e - hourAgo, mgr.CurWorldID(),
                        SpanName(res.worlds.back())});
    nextRow = std::floor(t / 60.0) * 60.0 + 60.0;
}

// Away: the app loses focus, the wall clock moves on, the player returns and answers the
// offline window.
void SimRun::GoAway() {
    const double income = WorldIncome(), pools = WorldPools();
    const double cashBefore = AutoPlayer::ReachableCash();
    const double length = absences[nextAbsence].length;
    const double away = std::min(length, total - t);
    host->Focus(false);
    host->fakeClock()->Advance(away);
    host->Focus(true);
    res.awayPeriods.push_back({t, t + away});
    res.returnsFg.push_back(fg);
    t += away;
    if (++nextAbsence == absences.size()) {
        nextAbsence = 0;
        day += 86400.0;
    }
    nextLeave = day + absences[nextAbsence].leave;
    if (income > 0.0 && away >= length)
        awayPayMin = std::min(awayPayMin, (WorldPools() - pools) / income);
    player->TakeOfflineOffer();
    if (hands) {
        hands->CloseWindows();
        TakeHandsTime();
    }
    windfall.Paid(AutoPlayer::ReachableCash() - cashBefore);
}

void SimRun::FrameAndCollect() {
    host->Frame();
    t += o.dt;
    fg += o.dt;
    while (fg >= 3600.0 * static_cast<double>(hourEarned.size())) hourEarned.push_back(Earned());
    if (!probed3h && fg >= 3.0 * 3600.0) {
        probed3h = true;
        res.measures.values["away_pay_3h"] = OfflinePaySeconds(8.0 * 3600.0);
    }
    if (t >= nextCollect) {
        player->Collect();
        TakeHandsTime();
        nextCollect += o.collectEvery;
    }
}

void SimRun::DecideAndNote() {
    auto& mgr = FactoryMgr::Instance();
    if (fg <= 600.0) {
        if (player->AnythingAffordable()) unaffordableSince = fg;
        earlyUnaffordable = std::max(earlyUnaffordable, fg - unaffordableSince);
    }
    const int worldBefore = mgr.CurWorldID(), roundBefore = mgr.Round();
    NoteFirstPrices();
    // What an absence or a time warp paid buys the floors built until it is spent, and an
    // absence's the floors of the first ten minutes back too (the casual player's first two
    // looks).
    const bool paying =
        windfall.Unspent() || (!res.returnsFg.empty() && fg <= res.returnsFg.back() + 600.0);
    player->Decide(fg);
    TakeHandsTime();
    if (hands && !hands->fault().empty()) return;
    maxUnspent = std::max(maxUnspent, CurrencyMgr::Instance().Diamond());
    if (mgr.Round() != roundBefore) {
        // The end game's next round builds the world's floors again: they count anew, in a
        // span of their own.
        res.milestones.push_back(
            {t, fmt::format("round {}", mgr.Round() + 1), "round", mgr.Round() + 1, fg});
        for (const auto& [id, f] : mgr.FactoryDic())
            if (mgr.GetWorldID(id) == mgr.CurWorldID())
                for (const auto& [floorId, floor] : f->FloorDic()) builtFloors.erase(floorId);
        StartSpan();
    }
    if (mgr.CurWorldID() != worldBefore) {
        res.milestones.push_back({t, fmt::format("portal to world {}", mgr.CurWorldID()), "portal",
                                  mgr.CurWorldID(), fg});
        StartSpan();
    }
    if (!contentDone) {
        const double wait = player->EmptyWalletWait();
        RunMeasures& measures = res.measures;
        measures.longestWait = std::max(measures.longestWait, wait);
        double& worldWait = measures.values["longest_wait_" + SpanName(res.worlds.back())];
        worldWait = std::max(worldWait, wait);
    }
    // A time warp bought now paid for this decision's floors even if they spent it all.
    const bool paid = paying || windfall.Unspent();
    if (windfall.Unspent()) windfall.Held(AutoPlayer::ReachableCash());
    NoteMilestones(paid);
}

// A new world or round begins now; the one before ends here if its completion went unseen.
void SimRun::StartSpan() {
    WorldSpan& before = res.worlds.back();
    if (before.end < 0.0) {
        before.end = t;
        before.endFg = fg;
    }
    res.worlds.push_back({FactoryMgr::Instance().CurWorldID(), t, fg, CurrentRound()});
}

// Each cash research item that raises income, priced when the research window first offers it
// in the span (at the portal, before anything is bought there; offered while there is no income,
// right after the purchase that brings some): the price of its next level in seconds of the
// world's income then.
void SimRun::NoteFirstPrices() {
    if (!pricesDue) return;
    const double income = AutoPlayer::WorldIncome();
    if (income <= 0.0) return;
    pricesDue = false;
    const std::string span = SpanName(FactoryMgr::Instance().CurWorldID(), CurrentRound());
    std::set<int>& pricedResearch = pricedIn[span];
    for (const auto& info : UpgradeMgr::Instance().AllInfos()) {
        const RefUpgrade& r = *info->refUpgrade();
        if (r.UpgradeType != UpgradeType::Common || !info->IsUnLock() || info->IsMax() ||
            pricedResearch.count(r.Index) || AutoPlayer::ResearchGain(*info) <= 0.0)
            continue;
        pricedResearch.insert(r.Index);
        const double seconds = info->GetCost() / income;
        auto [it, added] = firstPriceIn.try_emplace(span, seconds);
        if (!added) it->second = std::min(it->second, seconds);
    }
}

void SimRun::NoteMilestones(bool paid) {
    auto& mgr = FactoryMgr::Instance();
    auto& milestones = res.milestones;
    for (const auto& [id, f] : mgr.FactoryDic()) {
        if (f->IsUnlock() && unlockedFactories.insert(id).second && id != 1)
            milestones.push_back({t, fmt::format("factory {} unlocked", id), "factory", id, fg});
        for (const auto& [floorId, floor] : f->FloorDic()) {
            if (floor->Level() > 0 && builtFloors.insert(floorId).second) {
                milestones.push_back(
                    {t, fmt::format("floor {} built", floorId), "floor", floorId, fg});
                if (paid) res.paidFloorsFg.push_back(fg);
            }
            if (floor->PrestigeLv() != prestigeSeen[floorId]) WatchPrestige(*floor, floorId);
        }
    }
    CheckPaybacks();
    WorldSpan& span = res.worlds.back();
    if (span.end < 0.0 && span.world == mgr.CurWorldID() && mgr.IsWorldComplete()) {
        span.end = t;
        span.endFg = fg;
        if (span.round > 1)
            milestones.push_back({t,
                                  fmt::format("world {} round {} complete", span.world, span.round),
                                  "round_complete", span.round, fg});
        else
            milestones.push_back(
                {t, fmt::format("world {} complete", span.world), "world", span.world, fg});
        // Content is over when nothing is left to build: the last round of the last world.
        if (span.world == mgr.maxWorldID && mgr.Round() >= mgr.MaxRound()) contentDone = true;
    }
}

void SimRun::WatchPrestige(const FloorInfo& floor, int floorId) {
    const int before = std::exchange(prestigeSeen[floorId], floor.PrestigeLv());
    if (floor.PrestigeLv() < before) {  // a new round builds the floor again
        paybacks.erase(floorId);
        return;
    }
    res.milestones.push_back({t,
                              prestiged ? "floor " + std::to_string(floorId) + " prestiged"
                                        : std::string("first prestige"),
                              "prestige", floorId, fg});
    prestiged = true;
    // Prices and income double with each prestige: the top level earned half what it earns now.
    const int maxLevel = floor.factoryInfo() ? floor.factoryInfo()->MaxFloorLevel() : 25;
    const std::string span = SpanName(res.worlds.back());
    paybacks[floorId] = {fg, AutoPlayer::FloorIncome(floor, maxLevel) / 2.0, span, &floor, 0.0, fg};
    res.measures.values["prestiges_" + span] += 1.0;
    res.measures.values["prestiges"] += 1.0;
}

void SimRun::CheckPaybacks() {
    for (auto it = paybacks.begin(); it != paybacks.end();) {
        Payback& p = it->second;
        const FloorInfo& floor = *p.floor;
        const int level = floor.Level();
        p.earned += (AutoPlayer::FloorIncome(floor, level) - p.income) * (fg - p.last);
        p.last = fg;
        // Level L costs L times the price of level 1, so levels 1 .. L - 1 bought again cost
        // (L - 1) / 2 times the next level's price.
        const double spent = floor.GetUpgradeCost() * (level - 1) / 2.0;
        if (fg <= p.since || p.earned < spent) {
            ++it;
            continue;
        }
        const double took = fg - p.since;
        res.milestones.push_back({t,
                                  "floor " + std::to_string(it->first) + " paid back its prestige",
                                  "payback", it->first, fg});
        auto& v = res.measures.values;
        v["prestige_payback_" + p.span] = std::max(v["prestige_payback_" + p.span], took);
        v["prestige_payback"] = std::max(v["prestige_payback"], took);
        it = paybacks.erase(it);
    }
}

// A floor still on its way back when the run ends took at least the time so far.
void SimRun::MeasurePrestige() {
    auto& m = res.measures;
    auto atLeast = [&m](const std::string& name, double soFar) {
        const auto known = m.values.find(name);
        if (known != m.values.end() && known->second >= soFar) return;
        if (known != m.values.end()) m.values.erase(known);
        m.atLeast[name] = std::max(m.atLeast[name], soFar);
    };
    for (const auto& [id, p] : paybacks) {
        atLeast("prestige_payback_" + p.span, fg - p.since);
        atLeast("prestige_payback", fg - p.since);
    }
    if (!m.values.count("prestiges"))
        m.pending["prestige_payback"] = o.ads ? "no prestige taken" : "no ads";
}

bool SimRun::Finish(std::string& error) {
    res.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (hands && !hands->fault().empty()) {
        error = "screen player: " + hands->fault();
        return false;
    }
    const auto& mgr = FactoryMgr::Instance();
    if (hands) res.taps = hands->taps();
    res.actions = player->actions();
    res.adsShown = player->adsShown();
    res.taken = player->taken();
    res.interstitials = AdManager::HasInstance() ? AdManager::Instance().interstitialsShown() : 0;
    res.finalCash = CurrencyMgr::Instance().Gold();
    res.finalIncome = mgr.FactoriesPerSecondIncome;
    res.floors = FloorsBuilt(mgr);

    // Growth is measured until the last round is complete, in time played.
    const double contentDoneFg = contentDone ? res.worlds.back().endFg : fg;
    res.measures.simulated = total;
    MeasureStalls(contentDoneFg);
    MeasureMoments();
    MeasureFloors();
    MeasureDiamonds(contentDoneFg);
    MeasureWorlds();
    MeasureFirstPrices();
    MeasurePrestige();
    return true;
}

// The cheapest research that raises income when first offered, in each span and overall.
void SimRun::MeasureFirstPrices() {
    auto& v = res.measures.values;
    double cheapest = std::numeric_limits<double>::infinity();
    for (const auto& [span, seconds] : firstPriceIn) {
        v["research_first_price_" + span] = seconds;
        cheapest = std::min(cheapest, seconds);
    }
    if (std::isfinite(cheapest))
        v["research_first_price"] = cheapest;
    else
        res.measures.pending["research_first_price"] = "no research offered with income";
}

// The longest stretch without an income increase, overall and in each world.
void SimRun::MeasureStalls(double contentDoneFg) {
    RunMeasures& measures = res.measures;
    double flatSince = 0.0, lastIncome = -1.0;
    for (const Row& r : res.rows) {
        if (r.foreground > contentDoneFg) break;
        if (r.income > lastIncome * (1.0 + 1e-9)) {
            lastIncome = r.income;
            flatSince = r.foreground;
        }
        measures.longestStall = std::max(measures.longestStall, r.foreground - flatSince);
        double& worldStall = measures.values["longest_stall_" + r.span];
        worldStall = std::max(worldStall, r.foreground - flatSince);
    }
}

void SimRun::MeasureMoments() {
    auto& v = res.measures.values;
    auto& pending = res.measures.pending;
    if (player->firstPurchase() >= 0.0)
        v["t_first_purchase"] = player->firstPurchase();
    else
        pending["t_first_purchase"] = "nothing bought";
    if (fg >= 600.0)
        v["longest_unaffordable_10min"] = earlyUnaffordable;
    else
        pending["longest_unaffordable_10min"] = "ten minutes not played";
    if (!probed3h) pending["away_pay_3h"] = "three hours not played";
    if (!absences.empty() && std::isfinite(awayPayMin))
        v["away_pay"] = awayPayMin;
    else
        pending["away_pay"] = !absences.empty() ? "never away long enough" : "no time away";
    v["max_unspent_diamonds"] = maxUnspent;
}

// Each world's floors: time played per floor, from the floor before or from the world's start,
// and a floor after an absence from the return (the first floors of a sitting are timed as a
// world's first floors are); and its step from the floors before in the same world. The floor
// a world still waits for has taken at least the time since the last one.
void SimRun::MeasureFloors() {
    const auto& mgr = FactoryMgr::Instance();
    RunMeasures& measures = res.measures;
    // Floors bought with what a windfall paid do not take the place of the floors before.
    auto paidByWindfall = [this](double builtFg) {
        return std::binary_search(res.paidFloorsFg.begin(), res.paidFloorsFg.end(), builtFg);
    };
    // A floor's start: the floor before it, or the last return since then.
    auto startOf = [this](double prevFg, double builtFg) {
        for (double r : res.returnsFg)
            if (r > prevFg && r <= builtFg) prevFg = r;
        return prevFg;
    };
    double longestAll = 0.0, stepAll = 0.0, openAll = 0.0;
    bool any = false;
    for (const WorldSpan& w : res.worlds) {
        const double endFg = SpanEndFg(w);
        std::vector<FloorTime> floors;
        double prevFg = w.startFg;
        for (const Milestone& m : res.milestones) {
            if (m.kind != "floor" || m.foreground < w.startFg || m.foreground > endFg) continue;
            const RefFloor* ref = RefFloor::GetRef(m.id);
            if (!ref || mgr.GetWorldID(ref->Factory) != w.world) continue;
            floors.push_back({WholeMilliseconds(m.foreground - startOf(prevFg, m.foreground)),
                              paidByWindfall(m.foreground)});
            prevFg = m.foreground;
        }
        if (w.end < 0.0 && !contentDone) openAll = std::max(openAll, fg - startOf(prevFg, fg));
        if (floors.empty()) continue;
        any = true;
        double longest = 0.0;
        for (const FloorTime& f : floors) longest = std::max(longest, f.seconds);
        // A player who looks every few minutes cannot tell floors under two looks apart.
        const double step = LargestFloorStep(floors, std::max(300.0, 2.0 * o.checkEvery));
        measures.values["longest_floor_" + SpanName(w)] = longest;
        measures.values["floor_step_" + SpanName(w)] = step;
        longestAll = std::max(longestAll, longest);
        stepAll = std::max(stepAll, step);
    }
    if (!any) {
        measures.pending["longest_floor"] = measures.pending["floor_step"] = "no floor built";
        return;
    }
    if (openAll > longestAll)
        measures.atLeast["longest_floor"] = openAll;
    else
        measures.values["longest_floor"] = longestAll;
    measures.values["floor_step"] = stepAll;
}

// Diamonds earned in each whole hour played: the fewest in one hour of the first two days of
// play (until the last world is complete), and in each world the hours wholly inside it.
void SimRun::MeasureDiamonds(double contentDoneFg) {
    RunMeasures& measures = res.measures;
    constexpr double kTwoDays = 48.0 * 3600.0;
    double fewest = std::numeric_limits<double>::infinity();
    std::map<std::string, double> fewestIn;
    for (size_t k = 0; k + 1 < hourEarned.size(); ++k) {
        const double from = 3600.0 * static_cast<double>(k), to = from + 3600.0;
        const double got = hourEarned[k + 1] - hourEarned[k];
        if (to <= std::min(contentDoneFg, kTwoDays)) fewest = std::min(fewest, got);
        for (const WorldSpan& w : res.worlds)
            if (from >= w.startFg && to <= SpanEndFg(w)) {
                auto [it, added] = fewestIn.try_emplace(SpanName(w), got);
                if (!added) it->second = std::min(it->second, got);
            }
    }
    if (std::isfinite(fewest))
        measures.values["min_diamonds_hour"] = fewest;
    else
        measures.pending["min_diamonds_hour"] = "no whole hour played";
    for (const auto& [span, got] : fewestIn) measures.values["min_diamonds_hour_" + span] = got;
    const std::string first = SpanName(res.worlds.front());
    if (!fewestIn.count(first))
        measures.pending["min_diamonds_hour_" + first] = "no whole hour played";
}

// Each world's time played, and each against the one before. While the last world runs, its
// time so far gives only a lower bound of the largest ratio.
void SimRun::MeasureWorlds() {
    auto& v = res.measures.values;
    auto& pending = res.measures.pending;
    double ratio = 0.0;
    bool running = false;
    for (size_t i = 0; i < res.worlds.size(); ++i) {
        const WorldSpan& w = res.worlds[i];
        const std::string key = "world_time_" + SpanName(w);
        const double len = SpanEndFg(w) - w.startFg;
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
        res.measures.atLeast["world_step"] = ratio;
    else
        v["world_step"] = ratio;
    for (const auto& [index, world] : RefWorld::cacheMap) {
        const std::string key = fmt::format("world_time_{}", index);
        if (!v.count(key) && !pending.count(key)) pending[key] = "world not reached";
    }
    if (!contentDone)
        pending["t_content_complete"] = "the last round is not complete";
    else
        v["t_content_complete"] = res.worlds.back().end;
}

bool RunOnce(const SimOptions& o, RunResult& res, std::string& error) {
    SimRun run(o, res);
    if (!run.Start(error)) return false;
    run.Play();
    return run.Finish(error);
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
    if (target.runs == "away") return o.awayHours > 0 || o.policy == "casual";
    return false;
}

// A run of the player from a fresh start (singletons and clock reset).
bool PlayFresh(const SimOptions& run, RunResult& other, std::string& error) {
    ResetAllSingletons();
    platform::Time::Reset();
    return RunOnce(run, other, error);
}

// The largest of CompareSpans' ratios; bound: a lower bound (a span still running).
struct SpanRatio {
    double largest = 0.0;
    bool bound = false;
    bool any = false;
    // The compared spans together: their time in the main run and in `other` (at least, when
    // one still runs there or was not reached).
    double sumMain = 0.0, sumOther = 0.0;
    bool sumBound = false;
};

// The span named `key` of a run, or null.
const WorldSpan* FindSpan(const RunResult& run, const std::string& key) {
    const auto it = std::find_if(run.worlds.begin(), run.worlds.end(),
                                 [&key](const WorldSpan& w) { return SpanName(w) == key; });
    return it == run.worlds.end() ? nullptr : &*it;
}

// Time played in a span of `run`: so far, while it still runs.
double SpanTime(const RunResult& run, const WorldSpan& w) {
    const double lastFg = run.rows.empty() ? 0.0 : run.rows.back().foreground;
    return (w.end < 0.0 ? lastFg : w.endFg) - w.startFg;
}

// A pair of runs of another seed: the main run's options, and with the option changed.
using SeedPair = std::pair<const RunResult*, const RunResult*>;

// Each span of the main run from index `first` on against the same span of `other` (the same
// player, one option changed): its time played in `other` over its time in the main run, as
// `<metric>_<span>`. With `moreSeeds`, both times are summed over the seeds whose main-option
// run completes the span and whose other run reaches it. A span still running in `other` took
// at least its time so far there (a lower bound); one not complete in the main run or not
// reached in `other` is pending. `with` and `without` name the two runs in the reasons ("with
// ads", "without ads"); `timeName`, when given, also keeps the span's time in `other` as
// `<timeName>_<span>`.
SpanRatio CompareSpans(RunResult& res, const RunResult& other, size_t first,
                       const std::string& metric, const std::string& with,
                       const std::string& without, const std::string& timeName = "",
                       const std::vector<SeedPair>& moreSeeds = {}) {
    RunMeasures& m = res.measures;
    SpanRatio out;
    for (size_t i = first; i < res.worlds.size(); ++i) {
        const WorldSpan& w = res.worlds[i];
        const std::string key = SpanName(w);
        const std::string name = metric + "_" + key;
        const WorldSpan* span = FindSpan(other, key);
        if (w.end < 0.0) {
            m.pending[name] = "world not complete " + with;
            continue;
        }
        if (!span) {
            m.pending[name] = "world not reached " + without;
            // Together the spans took `other` at least all it played.
            out.sumMain += w.endFg - w.startFg;
            out.sumBound = true;
            continue;
        }
        bool running = span->end < 0.0;
        const double time = SpanTime(other, *span);
        if (!timeName.empty()) (running ? m.atLeast : m.values)[timeName + "_" + key] = time;
        double mainTime = w.endFg - w.startFg, otherTime = time;
        for (const auto& [seedMain, seedOther] : moreSeeds) {
            const WorldSpan* sm = FindSpan(*seedMain, key);
            const WorldSpan* so = FindSpan(*seedOther, key);
            if (!sm || sm->end < 0.0 || !so) continue;
            mainTime += SpanTime(*seedMain, *sm);
            otherTime += SpanTime(*seedOther, *so);
            running = running || so->end < 0.0;
        }
        const double ratio = otherTime / mainTime;
        (running ? m.atLeast : m.values)[name] = ratio;
        if (!out.any || ratio > out.largest) {
            out.largest = ratio;
            out.bound = running;
        }
        out.any = true;
        out.sumMain += mainTime;
        out.sumOther += otherTime;
        out.sumBound = out.sumBound || running;
    }
    return out;
}

// CompareSpans' largest ratio as `metric` (a lower bound while a span still runs), or pending
// with `none` when no span was compared.
void KeepLargest(RunMeasures& m, const SpanRatio& r, const std::string& metric, const char* none) {
    if (!r.any)
        m.pending[metric] = none;
    else
        (r.bound ? m.atLeast : m.values)[metric] = r.largest;
}

// With ads, the same player without them sets the pace each world is compared with. One run
// depends on the luck of the draws (flyers, hires), so each world is timed over kSpeedupSeeds
// seeds with and without ads, and the ratio of the sums is taken: the first world in runs as
// long as it takes, the later worlds and rounds in runs as long as this one. ads_speedup is
// the largest. `moreSeeds` keeps those further seeds' runs with ads, as long as this one.
bool MeasureAdsSpeedup(const SimOptions& o, RunResult& res, std::vector<RunResult>& moreSeeds,
                       std::string& error) {
    auto& v = res.measures.values;
    auto& pending = res.measures.pending;
    const std::string first = SpanName(res.worlds.front());
    const std::string firstKey = "world_time_" + first;
    const auto it = v.find(firstKey);
    if (it == v.end()) {
        pending["ads_speedup"] = "first world not complete";
        return true;
    }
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
            RunResult other;
            if (!PlayFresh(run, other, error)) return false;
            const auto found = other.measures.values.find(firstKey);
            const double time = found != other.measures.values.end()
                                    ? found->second
                                    : run.hours * 3600.0;  // not complete: at least
            (ads ? withAds : without) += time;
        }
    }
    double speedup = without / withAds;
    v["ads_speedup_" + first] = speedup;
    if (res.worlds.size() > 1) {
        // Without ads: this seed, then each further seed.
        std::vector<RunResult> without(kSpeedupSeeds);
        moreSeeds.assign(kSpeedupSeeds - 1, RunResult{});
        for (int k = 0; k < kSpeedupSeeds; ++k) {
            SimOptions run = o;
            run.seed = o.seed + static_cast<uint64_t>(k);
            if (k > 0 && !PlayFresh(run, moreSeeds[k - 1], error)) return false;
            run.ads = false;
            if (!PlayFresh(run, without[k], error)) return false;
        }
        std::vector<SeedPair> pairs;
        for (int k = 1; k < kSpeedupSeeds; ++k) pairs.emplace_back(&moreSeeds[k - 1], &without[k]);
        const SpanRatio later =
            CompareSpans(res, without[0], 1, "ads_speedup", "with ads", "without ads", "", pairs);
        if (later.any && later.largest > speedup) {
            speedup = later.largest;
            if (later.bound) {
                res.measures.atLeast["ads_speedup"] = speedup;
                return true;
            }
        }
    }
    v["ads_speedup"] = speedup;
    return true;
}

// Without ads and nights, the reference and eager players are also played as long without any
// research: each span's time without it over its time with it, research_skip the largest.
bool MeasureResearchSkip(const SimOptions& o, RunResult& res, std::string& error) {
    auto& pending = res.measures.pending;
    const char* why = o.ads                  ? "ads run"
                      : o.awayHours > 0.0    ? "nights run"
                      : o.policy == "casual" ? "casual player"
                      : !o.research          ? "no research in this run"
                      : o.viaScreen          ? "the screen player buys no research"
                                             : nullptr;
    if (why) {
        pending["research_skip"] = why;
        return true;
    }
    SimOptions run = o;
    run.research = false;
    RunResult other;
    if (!PlayFresh(run, other, error)) return false;
    KeepLargest(res.measures,
                CompareSpans(res, other, 0, "research_skip", "with research", "without research",
                             "time_without_research"),
                "research_skip", "no world complete with research");
    return true;
}

// With ads, the same player prestiging the top floor of each factory when it first gets there
// (PrestigeRule::AtTop) plays as long, on this seed and on those of `moreSeeds` (runs without
// prestige): prestige_slowdown is its time over the time without, the spans and seeds compared
// together (above 1: prestige slows the player down; one span or seed alone moves more with the
// draws than with a prestige), each span's ratio over the seeds beside it. This seed's
// prestiges come along as top_prestiges, the longest payback of any seed's as
// top_prestige_payback.
bool MeasurePrestigeSlowdown(const SimOptions& o, RunResult& res,
                             const std::vector<RunResult>& moreSeeds, std::string& error) {
    auto& m = res.measures;
    const char* why = !o.ads                 ? "no ads"
                      : o.policy == "casual" ? "casual player"
                      : o.prestige != "off"  ? "this run prestiges"
                      : o.viaScreen          ? "the screen player takes no ads"
                                             : nullptr;
    if (why) {
        m.pending["prestige_slowdown"] = m.pending["top_prestige_payback"] = why;
        return true;
    }
    // tops[0]: this seed; then each further seed.
    std::vector<RunResult> tops(1 + moreSeeds.size());
    std::vector<SeedPair> pairs;
    for (size_t k = 0; k < tops.size(); ++k) {
        SimOptions run = o;
        run.prestige = "top";
        run.seed = o.seed + static_cast<uint64_t>(k);
        if (!PlayFresh(run, tops[k], error)) return false;
        if (k > 0) pairs.emplace_back(&moreSeeds[k - 1], &tops[k]);
    }
    const SpanRatio r = CompareSpans(res, tops[0], 0, "prestige_slowdown", "without prestige",
                                     "prestiging at the top", "", pairs);
    if (!r.any)
        m.pending["prestige_slowdown"] = "no world complete without prestige";
    else
        (r.sumBound ? m.atLeast : m.values)["prestige_slowdown"] = r.sumOther / r.sumMain;
    const auto& t = tops[0].measures;
    m.values["top_prestiges"] = t.values.count("prestiges") ? t.values.at("prestiges") : 0.0;
    // The longest payback of any seed; at least, when that one's floor has not paid back yet.
    double payback = -1.0;
    bool paybackBound = false;
    for (const RunResult& top : tops) {
        for (const auto* kept : {&top.measures.values, &top.measures.atLeast}) {
            const auto it = kept->find("prestige_payback");
            if (it == kept->end() || it->second < payback) continue;
            payback = it->second;
            paybackBound = kept == &top.measures.atLeast;
        }
    }
    if (payback < 0.0)
        m.pending["top_prestige_payback"] = "no prestige at the top";
    else
        (paybackBound ? m.atLeast : m.values)["top_prestige_payback"] = payback;
    return true;
}

// The options with the policy's own pacing filled in; an error text when they are bad.
std::string Resolve(SimOptions& o) {
    const bool casual = o.policy == "casual";
    if (o.collectEvery == 0.0) o.collectEvery = casual ? 300.0 : 10.0;
    if (o.checkEvery == 0.0) o.checkEvery = casual ? 300.0 : 1.0;
    if (o.hours <= 0 || o.dt <= 0 || o.collectEvery <= 0 || o.checkEvery <= 0 || o.awayHours < 0 ||
        o.awayHours >= 24 || o.adsPerHour <= 0)
        return "--simulate needs positive hours, --dt, --collect-every, --check-every and "
               "--ads-per-hour, and --away below 24 hours";
    if (o.policy != "greedy" && o.policy != "reference" && !casual)
        return "unknown policy '" + o.policy + "' (known: greedy, reference, casual)";
    if (casual && (o.sittingHours <= 0 || 2.0 * o.sittingHours + o.awayHours > 24.0 ||
                   (o.awayHours == 0 && o.sittingHours >= 12.0)))
        return "two sittings of --sitting hours and the night must fit in a day";
    return "";
}

void PrintRun(const SimOptions& o, const RunResult& res, std::ostream& out) {
    const double total = o.hours * 3600.0;
    out << fmt::format(
        "Simulated {:.1f} h ({} policy, collect every {} s, decide every {} s{}{}{}{}) in {:.1f} "
        "s: "
        "{:.0f}x real time\n",
        o.hours, o.policy, o.collectEvery, o.checkEvery, o.research ? "" : ", no research",
        o.policy == "casual" ? fmt::format(", two {:g} h sittings a day", o.sittingHours) : "",
        o.ads ? fmt::format(", {:g} ads an hour", o.adsPerHour) : "",
        o.awayHours > 0 ? fmt::format(", {:g} h away a day", o.awayHours) : "", res.wallSeconds,
        res.wallSeconds > 0 ? total / res.wallSeconds : 0.0);
    if (o.viaScreen) out << fmt::format("Played through the screen: {} taps\n", res.taps);
    out << fmt::format("{} actions taken; final cash {:.4g}, income {:.4g}/s, {} floors built\n\n",
                       res.actions, res.finalCash, res.finalIncome, res.floors);
    auto list = [](const std::map<std::string, int>& counts) {
        std::string text;
        for (const auto& [kind, n] : counts)
            text += fmt::format("{}{} {}", text.empty() ? "" : ", ", n, kind);
        return text;
    };
    if (o.ads) {
        const std::string ads = list(res.adsShown);
        out << "Rewarded ads watched: " << (ads.empty() ? "none" : ads) << "\n";
        out << "Interstitials shown: " << res.interstitials << "\n\n";
    }
    const std::string taken = list(res.taken);
    out << "Also taken: " << (taken.empty() ? "nothing" : taken) << "\n\n";
    PrintMilestones(res, out);
    out << "\nMeasured\n";
    for (const auto& [name, value] : res.measures.values)
        out << fmt::format("  {:<28} {:.4g}\n", name, value);
    for (const auto& [name, value] : res.measures.atLeast)
        out << fmt::format("  {:<28} at least {:.4g}\n", name, value);
    out << fmt::format("  {:<28} {:.4g}\n  {:<28} {:.4g}\n", "longest_wait",
                       res.measures.longestWait, "longest_stall", res.measures.longestStall);
}

// One target's line of the report: met, MISSED, pending, or "-" when not checked in this run.
struct Verdict {
    std::string target, verdict, detail;
};

// Checks every target of the balance file; 1 when one is missed, 2 when the file is bad.
int CheckTargets(const SimOptions& o, const RunResult& res, std::vector<Verdict>& verdicts,
                 std::ostream& out) {
    // The targets table names the greedy player "eager".
    const std::string player = o.policy == "greedy" ? "eager" : o.policy;
    const std::string balanceFile =
        o.balanceFile.empty() ? platform::Resources::Root() + "/BALANCE.md" : o.balanceFile;
    std::vector<BalanceTarget> targets;
    std::string error;
    if (!LoadBalanceTargets(balanceFile, targets, error)) {
        out << "\nTargets: " << error << "\n";
        return 2;
    }
    int code = 0;
    out << "\nTargets (" << balanceFile << ")\n";
    for (const BalanceTarget& target : targets) {
        Verdict v{target.name, "-", ""};
        if (!target.WrittenFor(player)) {
            v.detail = "written for the " + target.player + " player";
        } else if (!Applies(target, o)) {
            v.detail = "checked in " + target.runs + " runs";
        } else {
            const TargetResult r = CheckTarget(target, res.milestones, res.measures);
            v.verdict = ResultName(r.verdict);
            v.detail = r.detail;
            if (r.verdict == TargetVerdict::Missed) code = 1;
        }
        out << fmt::format("  {:<8} {:<28} {}\n", v.verdict, v.target, v.detail);
        verdicts.push_back(v);
    }
    return code;
}

// DIR/timeline.csv and chart.svg, and the figures as tables for scripts: targets.tsv (target,
// verdict, detail), measured.tsv (metric, value; "at least" bounds and pending reasons too) and
// milestones.tsv.
bool WriteOut(const SimOptions& o, const RunResult& res, const std::vector<Verdict>& verdicts,
              std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::filesystem::create_directories(o.outDir, ec);
    std::ofstream csv(o.outDir + "/timeline.csv");
    if (!csv) {
        err << "idle-factory: cannot write " << o.outDir << "/timeline.csv\n";
        return false;
    }
    csv << "minute,time_s,played_s,world,cash,income_per_s,floors_built,research_levels,"
           "diamonds,diamonds_per_hour\n";
    for (const Row& r : res.rows)
        csv << fmt::format("{},{:.0f},{:.0f},{},{:.6g},{:.6g},{},{},{:.0f},{:.0f}\n",
                           static_cast<long long>(r.time / 60.0), r.time, r.foreground, r.world,
                           r.cash, r.income, r.floors, r.research, r.diamonds, r.diamondsPerHour);
    std::vector<ChartPoint> income, cash;
    for (const Row& r : res.rows) {
        income.push_back({r.time, r.income});
        cash.push_back({r.time, r.cash});
    }
    std::ofstream(o.outDir + "/chart.svg")
        << RenderChart(income, cash, res.milestones, o.hours * 3600.0, res.awayPeriods);
    std::ofstream targets(o.outDir + "/targets.tsv");
    targets << "target\tverdict\tdetail\n";
    for (const Verdict& v : verdicts)
        targets << v.target << "\t" << v.verdict << "\t" << v.detail << "\n";
    std::ofstream measured(o.outDir + "/measured.tsv");
    measured << "metric\tvalue\tnote\n";
    for (const auto& [name, value] : res.measures.values)
        measured << fmt::format("{}\t{:.6g}\t\n", name, value);
    for (const auto& [name, value] : res.measures.atLeast)
        measured << fmt::format("{}\t{:.6g}\tat least\n", name, value);
    for (const auto& [name, why] : res.measures.pending) measured << name << "\t\t" << why << "\n";
    measured << fmt::format("longest_wait\t{:.6g}\t\nlongest_stall\t{:.6g}\t\n",
                            res.measures.longestWait, res.measures.longestStall);
    std::ofstream milestones(o.outDir + "/milestones.tsv");
    milestones << "time_s\tplayed_s\tkind\tid\tlabel\n";
    for (const Milestone& m : res.milestones)
        milestones << fmt::format("{:.0f}\t{:.0f}\t{}\t{}\t{}\n", m.time, m.foreground, m.kind,
                                  m.id, m.label);
    out << "\nWrote " << o.outDir << "/timeline.csv, chart.svg, targets.tsv, measured.tsv and "
        << "milestones.tsv\n";
    return true;
}

}  // namespace

double LargestFloorStep(const std::vector<FloorTime>& floors, double shortest) {
    double step = 0.0;
    for (size_t i = 1; i < floors.size(); ++i) {
        // The first floors take a few minutes, which a speed boost can halve: a step is judged
        // from `shortest` up, against the longer of the two floors before (a timer skipped
        // with an ad makes one floor short without making the next one a wall).
        const double seconds = WholeMilliseconds(floors[i].seconds);
        if (seconds <= shortest) continue;
        double before = 0.0;
        int counted = 0;
        // Floors bought with what a windfall paid do not take the place of the two before, but
        // one that was long all the same is a floor before too.
        for (size_t j = i; j-- > 0 && counted < 2;) {
            before = std::max(before, WholeMilliseconds(floors[j].seconds));
            if (!floors[j].paidByWindfall) ++counted;
        }
        if (counted > 0) step = std::max(step, seconds / std::max(before, shortest));
    }
    return step;
}

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
    SimOptions o = options;
    if (const std::string bad = Resolve(o); !bad.empty()) {
        err << "idle-factory: " << bad << "\n";
        return 2;
    }
    platform::Log::SetMinStderrLevel(platform::LogLevel::Warning);

    RunResult res;
    std::string error;
    // Every run starts from fresh singletons: a game left by an earlier run in this process holds
    // windows and objects of a host that is gone.
    std::vector<RunResult> moreSeeds;  // with ads, further seeds' runs as long as this one
    if (!PlayFresh(o, res, error) || (o.ads && !MeasureAdsSpeedup(o, res, moreSeeds, error)) ||
        !MeasureResearchSkip(o, res, error) || !MeasurePrestigeSlowdown(o, res, moreSeeds, error)) {
        err << "idle-factory: " << error << "\n";
        return 2;
    }
    if (!o.ads) res.measures.pending["ads_speedup"] = "no ads";
    PrintRun(o, res, out);
    std::vector<Verdict> verdicts;
    const int code = CheckTargets(o, res, verdicts, out);
    if (!o.outDir.empty() && !WriteOut(o, res, verdicts, out, err)) return 2;
    return code;
}

}  // namespace game
