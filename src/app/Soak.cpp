/*
 * Plays the game without a screen under random input for a set number of simulated hours and stops
 * at the first fault. Each step, the monkey makes one console line, the console executes it on the
 * host, and the captured log is searched for error lines; at intervals the whole state is checked
 * as well. A fault travels as a text, and an empty text means that nothing is wrong so far. After
 * a run without faults the game quits, a second process opens the same save, and the two dumps are
 * compared. This needs a save on disk, prepared before the host is made, and log capture started
 * before the play.
 */
#include "app/Soak.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>

#include "app/Console.h"
#include "app/HeadlessHost.h"
#include "app/Recorder.h"
#include "app/SoakChecks.h"
#include "app/StateDump.h"
#include "app/UiDump.h"
#include "config/RefAchievement.h"
#include "config/RefCEO.h"
#include "config/RefShop.h"
#include "config/RefUpgrade.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/WallClock.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progression/AchievementData.h"
#include "progression/AchievementMgr.h"
#include "progression/MissionInfo.h"
#include "progression/MissionMgr.h"
#include "progression/ShopItemInfo.h"
#include "progression/ShopMgr.h"
#include "progression/TipGiftInfo.h"
#include "progression/TipInfo.h"
#include "progression/TipMgr.h"
#include "shell/Launch.h"
#include "ui/WindowMgr.h"
#include "view/FactoryView.h"
#include "view/FactoryViewMgr.h"

// Handed to posix_spawn, so the reopened game gets the same environment as this one.
extern char** environ;

namespace game {
namespace {

// Swallows what the console prints for the monkey.
class NullBuffer : public std::streambuf {
protected:
    // No buffer is set, so the characters end up here one by one. Returning the character instead
    // of EOF counts as success and keeps the stream from going bad.
    int overflow(int c) override { return c; }
};

// Steps between two full checks of the state (dump, windows, objects).
constexpr int kCheckEvery = 25;
// The fixed start of the wall clock: a run repeats exactly.
constexpr double kStartClock = 1'767'225'600.0;

}  // namespace

// Draws from the half-open range [lo, hi). All random choices share m_rng, so adding, dropping or
// reordering a draw changes the rest of the run for a given seed.
double Monkey::Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(m_rng);
}

// An index from 0 to n - 1. For n of 1 or less it returns 0 without drawing, also for an empty
// list, so callers must rule out empty lists before they index with it.
int Monkey::Pick(int n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng);
}

// Builds a console line for a random floor of the current world. The floors are gathered anew on
// each call, since worlds and floors change during the run.
std::string Monkey::FloorAction() {
    auto& mgr = FactoryMgr::Instance();
    std::vector<int> floors;
    for (const auto& [id, factory] : mgr.FactoryDic()) {
        // The dictionary can hold factories of other worlds; only floors of the current one are
        // candidates.
        if (mgr.GetWorldID(id) != mgr.CurWorldID()) continue;
        for (const auto& [floorId, floor] : factory->FloorDic()) floors.push_back(floorId);
    }
    // Without this, Pick would return 0 and index an empty vector. A plain "collect" keeps the
    // step valid.
    if (floors.empty()) return "collect";
    const std::string f =
        std::to_string(floors[static_cast<size_t>(Pick(static_cast<int>(floors.size())))]);
    // Two of the six draws upgrade once and one upgrades by a count, so half of the floor lines
    // are upgrades; unlock, skip and prestige get a sixth each.
    switch (Pick(6)) {
        case 0:
        case 1:
            return "upgrade " + f;
        case 2: {
            static constexpr int kCounts[] = {2, 10, 25};
            return "upgrade " + f + " " + std::to_string(kCounts[Pick(3)]);
        }
        case 3:
            return "unlock " + f;
        case 4:
            return "skip " + f + (Pick(2) ? " diamond" : " ad");
        default:
            return "prestige " + f;
    }
}

// Builds a console line from 20 equal draws, with a quarter going to floors. Lists are read from
// the managers at the time of the call and a "collect" stands in where one is empty. The count
// goes up once per call, whichever line comes out; waits, queued lines and taps are not in it.
std::string Monkey::Action() {
    ++m_actions;
    switch (Pick(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            return FloorAction();
        case 5:
        case 6:
            return "collect";
        case 7:
            return Pick(2) ? "next" : "prev";
        case 8: {
            static constexpr const char* kFly[] = {"speedboost", "autocollect", "flycash"};
            return kFly[Pick(3)];
        }
        case 9: {
            const auto& all = UpgradeMgr::Instance().AllInfos();
            if (all.empty()) return "collect";
            const auto& info = all[static_cast<size_t>(Pick(static_cast<int>(all.size())))];
            return "research " + std::to_string(info->refUpgrade()->Index) +
                   (Pick(4) == 0 ? " free" : "");
        }
        case 10: {
            const auto& list = CEOMgr::Instance().infoList();
            // The empty test comes first, so an empty list gives "hire" without a draw; otherwise
            // hiring and an existing entry are equally likely.
            if (list.empty() || Pick(2)) return "hire";
            return "ceo " +
                   std::to_string(list[static_cast<size_t>(Pick(static_cast<int>(list.size())))]
                                      ->refCEO()
                                      ->Index);
        }
        case 11: {
            const auto& slots = MissionMgr::Instance().CurMissionList();
            if (slots.empty()) return "collect";
            return "mission " +
                   std::to_string(slots[static_cast<size_t>(Pick(static_cast<int>(slots.size())))]
                                      ->MissionIndex);
        }
        case 12: {
            const auto all = AchievementMgr::Instance().AllData();
            if (all.empty()) return "collect";
            return "achievement " +
                   std::to_string(all[static_cast<size_t>(Pick(static_cast<int>(all.size())))]
                                      ->refAchievement->Index);
        }
        case 13: {
            std::vector<int> ids;
            for (const auto& [type, list] : ShopMgr::Instance().itemInfoDic())
                for (const auto& item : list) ids.push_back(item->refShop->ItemId);
            if (ids.empty()) return "collect";
            return "shop " +
                   std::to_string(ids[static_cast<size_t>(Pick(static_cast<int>(ids.size())))]);
        }
        case 14:
            return "spin";
        case 15:
            // Tips are taken through their buttons in the tip column (taps): `tip N` takes the
            // reward without the column's button, which then stays on screen.
            return "tips";
        case 16: {
            static constexpr const char* kOffline[] = {"offline", "offline ad", "offline diamond",
                                                       "offline close"};
            return kOffline[Pick(4)];
        }
        case 17:
            return "ad break";
        case 18:
            // The network stops filling now and then, and fills again.
            if (!m_fillOff && Pick(4) != 0) return "collect";
            m_fillOff = !m_fillOff;
            return m_fillOff ? "ad fill off" : "ad fill on";
        default:
            return "ad";
    }
}

// Chooses the next console line: queued lines first, then perhaps an answer to the ad showing,
// then a weighted roll. Out of 100 the roll gives about 42 waits, 0.4 absences, 1.3 blind taps, 1
// drag, 33 button taps and 22 console actions.
std::string Monkey::Next() {
    // Queued lines go out before any new draw, so the parts of an absence stay together and in
    // order.
    if (!m_queue.empty()) {
        std::string line = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        return line;
    }
    // The ad on screen: watched to the end most often, closed early or failing now and then.
    if (platform::AdNetwork::Get().showing() && Pick(3) == 0) {
        // Values 0 to 6 finish the ad, 7 and 8 close it and 9 fails it: 70, 20 and 10 percent. In
        // two of three steps the ad is left alone and the ordinary roll below takes place behind
        // it.
        const int r = Pick(10);
        return r < 7 ? "ad finish" : r < 9 ? "ad close" : "ad fail";
    }
    const double roll = Uniform(0.0, 100.0);
    // Rounded to tenths of a second; the lower bound of 0.1 keeps the wait from rounding to zero.
    if (roll < 38.0) return "wait " + SecondsText(std::round(Uniform(0.1, 3.0) * 10.0) / 10.0);
    if (roll < 42.0) return "wait " + SecondsText(std::round(Uniform(10.0, 120.0)));
    if (roll < 42.3) return "wait " + SecondsText(std::round(Uniform(300.0, 1800.0)));
    if (roll < 42.7) {
        // Time away: a minute to half a day, log-uniform; then the offline window, often.
        const double away = std::round(std::exp(Uniform(std::log(60.0), std::log(43'200.0))));
        // The returned "focus lost" runs first, then these in order, so the clock jumps while the
        // game is out of focus. Assigning the queue loses nothing, because it was found empty
        // above.
        m_queue = {"clock +" + SecondsText(away), "focus gained", "wait 1"};
        static constexpr const char* kOffline[] = {"offline ad", "offline diamond",
                                                   "offline close"};
        // Half of the absences end with one of the three offline answers; after the others the
        // offer is left to later random steps.
        if (Pick(2)) m_queue.emplace_back(kOffline[Pick(3)]);
        return "focus lost";
    }
    if (roll < 44.0) {
        // Anywhere on the screen: the scene, an empty area, a button by chance.
        const double x = std::round(Uniform(0.0, platform::Screen::width()));
        const double y = std::round(Uniform(0.0, platform::Screen::height()));
        ++m_taps;
        return "tap " + SecondsText(x) + " " + SecondsText(y);
    }
    if (roll < 45.0) {
        // The first four numbers are the two ends, anywhere on the screen; the last is 0.1 to 1.0
        // in tenths.
        const double w = platform::Screen::width(), h = platform::Screen::height();
        return fmt::format("drag {} {} {} {} {}", std::round(Uniform(0, w)),
                           std::round(Uniform(0, h)), std::round(Uniform(0, w)),
                           std::round(Uniform(0, h)), SecondsText(std::round(Uniform(1, 10)) / 10));
    }
    if (roll < 78.0) {
        // The targets are found only for this part of the roll, as it costs a layout and a raycast
        // per button. With none on screen, control falls through to a console action, so a step
        // still gets a line.
        const std::vector<std::string> targets = TapTargets();
        if (!targets.empty()) {
            ++m_taps;
            return "tap " + targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))];
        }
    }
    return Action();
}

// Returns the points, as "x y" texts ready for a tap line, of the buttons that a press would reach
// now. The layout runs first because the rectangles and the raycasts below depend on it.
std::vector<std::string> TapTargets() {
    platform::UiLayout::Run();
    std::vector<std::string> points;
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    for (platform::Canvas* canvas : platform::Canvas::RootCanvases()) {
        for (platform::RectTransform* rt : canvas->drawList()) {
            platform::SceneObject* o = rt->gameObject();
            auto* button = o->GetComponent<platform::Button>();
            if (!button || !rt->visible() || !o->activeInHierarchy() || !button->IsInteractable())
                continue;
            // On the screen and on top where a finger would press it (its middle, as `tap` does).
            const platform::UiRect r = rt->screenRect();
            // Clipped to the screen, so a button partly outside is judged by the part that shows:
            // one from x = -40 with width 100 is seen from 0 to 60 and tapped at 30, not at 10.
            const float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
            const float x1 = std::min(r.x + r.width, w), y1 = std::min(r.y + r.height, h);
            if (x1 <= x0 || y1 <= y0) continue;
            // Half the sum, rounded to a tenth: 10 and 35.5 give 45.5 x 5 = 227.5, rounded to 228,
            // so 22.8. The raycast uses this rounded point, the same one that goes into the tap
            // line.
            const float cx = std::round((x0 + x1) * 5.f) / 10.f;
            const float cy = std::round((y0 + y1) * 5.f) / 10.f;
            platform::RectTransform* hit = platform::EventSystem::Raycast({cx, cy});
            // If the hit leads to another click handler or to none, something covers the button
            // there and it is left out.
            if (platform::EventSystem::FindHandler(hit, platform::PointerHandler::Click) !=
                static_cast<platform::PointerHandler*>(button))
                continue;
            // Tapped at its drawn middle, as a finger would: whatever is on top there takes it.
            points.push_back(SecondsText(cx) + " " + SecondsText(cy));
        }
    }
    return points;
}

namespace {

// The paths that the most scene objects share ("64 MainWindow/Root/Top/LeftPanel/Tip/tip"),
// commonest first.
std::vector<std::string> ObjectCensus(platform::Scene& scene, size_t top) {
    // Objects with the same path add up to one entry, so copies spawned under one parent show as a
    // high count.
    std::map<std::string, int> counts;
    std::vector<std::pair<platform::Transform*, std::string>> stack;
    for (platform::SceneObject* root : scene.Roots()) stack.emplace_back(root->transform(), "");
    while (!stack.empty()) {
        // Copies the pair, since pop_back destroys the element on the stack.
        auto [t, parent] = stack.back();
        stack.pop_back();
        std::string path =
            parent.empty() ? t->gameObject()->name() : parent + "/" + t->gameObject()->name();
        for (platform::Transform* child : t->children()) stack.emplace_back(child, path);
        // The path may be moved only here, after the children have taken their copies.
        ++counts[std::move(path)];
    }
    std::vector<std::pair<int, std::string>> list;
    for (auto& [path, n] : counts) list.emplace_back(n, path);
    // Equal counts are ordered by path, so the list does not depend on the order of the walk.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> lines;
    for (size_t i = 0; i < list.size() && i < top; ++i)
        lines.push_back(fmt::format("{} {}", list[i].first, list[i].second));
    return lines;
}

// Matches by substring: one allowed text covers all lines that contain it. An empty text would
// match every line, and an empty list allows none.
bool Allowed(const SoakOptions& soak, const std::string& line) {
    for (const std::string& text : soak.allowedErrors)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Runs the game once more in a new process on the same save, at the second the game quit (the
// save's stamps are whole seconds; start-up takes a fraction of one), and reads its dump. "" on
// success, else what went wrong.
std::string Reopen(const HostOptions& o, const SoakOptions& soak, double clock,
                   const std::string& dir, nlohmann::json& dump) {
    const std::string script = dir + "/reopen.txt";
    const std::string dumpFile = dir + "/reopen.json";
    const std::string errFile = dir + "/reopen.err";
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the process starts.
    std::ofstream(script) << "dump " << dumpFile << "\n";
    // 17 digits for a double and 9 for a float are enough to read back the exact value, so the
    // second process runs with the same frame time.
    std::vector<std::string> args = {"/proc/self/exe", "--headless",
                                     "--data-dir",     o.dataDir,
                                     "--clock",        fmt::format("{:.17g}", std::floor(clock)),
                                     "--dt",           fmt::format("{:.9g}", o.dt),
                                     "--script",       script};
    if (o.seed) args.insert(args.end(), {"--seed", std::to_string(*o.seed)});
    if (!o.contentDir.empty()) args.insert(args.end(), {"--content", o.contentDir});
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change or grow from here until
    // the spawn; the list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // Truncated on opening, so errors from an earlier reopening in the same folder are not read as
    // new ones.
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns the error number itself. After a failure there is no child, so nothing
    // may be waited for.
    if (rc != 0) return "cannot start the game again to reopen the save";
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Read after the child has ended, when the file is complete. It comes before the exit status,
    // so an error line is reported in preference to a bare number.
    std::ifstream errors(errFile);
    for (std::string line; std::getline(errors, line);)
        if (line.rfind("[error]", 0) == 0 && !Allowed(soak, line))
            return "reopening the save logged: " + line;
    // A child ended by a signal fails here too. The number shown is the raw wait status: on Linux
    // an exit code of 2 reads as 512.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fmt::format("reopening the save failed (status {})", status);
    std::ifstream in(dumpFile);
    // With exceptions off, a missing, empty or broken file gives a discarded value instead of a
    // throw.
    dump = nlohmann::json::parse(in, nullptr, false);
    if (dump.is_discarded()) return "the reopened game wrote no dump";
    return "";
}

struct Figures {
    // Counts the lines the console accepted; a refused one ends the run before it is counted.
    int steps = 0;
    double played = 0.0;  // seconds of frames
    double away = 0.0;    // seconds the wall clock jumped
    size_t mostWindows = 0;
};

// One soak run: its options, the monkey, what it found and the figures it reports.
class SoakRun {
public:
    // Keeps a reference to the soak options, which must outlive the run, but a copy of the host
    // options, because PrepareSave fills them in. The monkey is seeded before that, so its
    // fallback seed of 1 must stay equal to the one set there.
    SoakRun(const HostOptions& given, const SoakOptions& soak)
        : m_soak(soak), m_o(given), m_monkey(given.seed.value_or(1)) {}

    int Run(std::ostream& out, std::ostream& err);

private:
    bool PrepareSave(std::ostream& err);
    bool OpenRecording(std::ostream& err);
    // 0, or the exit code of a refused save.
    int Play(std::ostream& err);
    // This and the two checks below return "" when nothing is wrong, else the text of the fault.
    std::string LogFault();
    std::string CheckState(GameHost& host);
    std::string CheckReopen();
    void Report(std::ostream& out, double wall) const;

    const SoakOptions& m_soak;
    HostOptions m_o;
    // Set only when PrepareSave made the folder itself; only then may the run delete it.
    bool m_tempDir = false;
    std::unique_ptr<Recorder> m_recorder;
    Monkey m_monkey;
    // The first fault found; the later stages are skipped once it is set, so it is not
    // overwritten.
    std::string m_fault;
    Figures m_fig;
    std::map<std::string, int> m_allowed;  // allowed error lines and how often each came
    std::vector<std::string> m_census;     // the commonest objects, when their count kept growing
    ObjectTrend m_objects;
    size_t m_lastBuilt = 0;
    double m_endClock = 0.0;
    nlohmann::json m_before;  // the dump at the quit
    std::string m_lastLine;
};

// Returns 0 for a run without faults, 1 for a fault, 2 when the folder or the recording cannot be
// made, or the code of a refused save. PrepareSave must come first: the recording's header reads
// the seed, clock and frame time it fills in.
int SoakRun::Run(std::ostream& out, std::ostream& err) {
    if (!PrepareSave(err) || !OpenRecording(err)) return 2;
    // The soak reads the log itself (every error line is a fault) and says what it found; --log
    // keeps the whole log.
    platform::Log::SetStderr(false);
    platform::Log::StartCapture();
    const auto wallStart = std::chrono::steady_clock::now();
    if (int code = Play(err)) {
        platform::Log::StopCapture();
        return code;
    }
    if (m_recorder) m_recorder->Flush();
    // Measured before the reopening, so the time of the second process does not lower the reported
    // rates.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (m_fault.empty()) m_fault = CheckReopen();
    platform::Log::StopCapture();

    Report(out, wall);
    // Leaves before the clean-up: after a fault even a temporary folder stays, since the report
    // points to it.
    if (!m_fault.empty()) return 1;
    if (m_tempDir) {
        // With the error code a failed removal does not throw, and the run still counts as passed.
        std::error_code ec;
        std::filesystem::remove_all(m_o.dataDir, ec);
    }
    return 0;
}

// A headless host on a save on disk, with a fixed seed, clock and frame time unless given: in
// a new temporary folder unless --data-dir names one.
bool SoakRun::PrepareSave(std::ostream& err) {
    m_o.headless = true;
    // A second process has to read this save, so it cannot live in memory.
    m_o.memoryStore = false;
    if (!m_o.seed) m_o.seed = 1;
    if (!m_o.clock) m_o.clock = kStartClock;
    if (m_o.dt <= 0.f) m_o.dt = 1.f / 60.f;
    if (!m_o.dataDir.empty()) return true;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "idle-factory-soak-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern then holds the name of the real folder.
    if (!::mkdtemp(pattern.data())) {
        err << "idle-factory: cannot make a folder for the soak save\n";
        return false;
    }
    m_o.dataDir = pattern;
    m_tempDir = true;
    return true;
}

bool SoakRun::OpenRecording(std::ostream& err) {
    // Without a record file m_recorder stays null, and its users test for that.
    if (m_o.recordFile.empty()) return true;
    m_recorder = std::make_unique<Recorder>(m_o.recordFile, SaveFolderOf(m_o));
    if (!m_recorder->ok()) {
        err << "idle-factory: " << m_recorder->error() << "\n";
        return false;
    }
    m_recorder->Comment(
        fmt::format("soak run: idle-factory --soak {} --seed {}", m_soak.hours, *m_o.seed));
    m_recorder->Comment(fmt::format(
        "replay: idle-factory --headless --clock {:.17g} --seed {} --dt {:.9g} --script FILE "
        "(on a copy of the save it started from{})",
        *m_o.clock, *m_o.seed, m_o.dt, m_tempDir ? ": a new game" : ""));
    return true;
}

// The monkey's steps until the hours are played or a fault shows, the last checks, and the quit.
int SoakRun::Play(std::ostream& err) {
    // The host lives only inside this function, so it is gone before CheckReopen starts a second
    // game on the same folder.
    GameHost host(m_o);
    // A refused save leaves through the exit code and not through m_fault, so Run prints no report
    // for it.
    if (int code = SaveRefusalCode(host, err)) return code;
    host.Boot();
    NullBuffer nullBuffer;
    std::ostream nullOut(&nullBuffer);
    Console console;
    ConsoleContext ctx{host, nullOut};
    ctx.recorder = m_recorder.get();
    const double total = m_soak.hours * 3600.0;
    if (!host.RunUntilStarted(&m_fault)) m_fault = "start-up: " + m_fault;
    if (m_fault.empty()) m_fault = LogFault();
    // The limit is on time played; absences are counted apart. A line begun before the limit runs
    // to its end, so a long wait can go past it.
    while (m_fault.empty() && host.hostTime() < total) {
        const std::string line = m_monkey.Next();
        // Stored before the line runs, so the report can name a line that was refused or caused
        // the fault.
        m_lastLine = line;
        const double clockBefore = platform::WallClock::Now();
        if (std::string e = console.Execute(ctx, line); !e.empty()) {
            m_fault = "the console refused '" + line + "': " + e;
            break;
        }
        if (line.rfind("clock +", 0) == 0) m_fig.away += platform::WallClock::Now() - clockBefore;
        ++m_fig.steps;
        m_fault = LogFault();
        if (m_fault.empty() && m_fig.steps % kCheckEvery == 0) m_fault = CheckState(host);
    }
    m_fig.played = host.hostTime();
    // Covers the steps since the last multiple of kCheckEvery.
    if (m_fault.empty()) m_fault = CheckState(host);
    if (m_fault.empty()) {
        // The trend is judged once, at the end, when it has its samples; the census is made only
        // if it fails, while the scene still exists.
        m_fault = m_objects.Fault();
        if (!m_fault.empty()) m_census = ObjectCensus(host.scene(), 5);
    }
    if (m_fault.empty()) {
        // The dump and the clock are taken after the quit, so they include what quitting changes.
        // After a fault this is skipped and m_before stays empty, which is why Run reopens the
        // save only without one.
        host.Quit();
        m_fault = LogFault();
        m_endClock = platform::WallClock::Now();
        m_before = BuildStateDump(host);
    }
    return 0;
}

// The first error line logged since the last call that is not allowed; allowed ones are counted.
std::string SoakRun::LogFault() {
    for (const platform::LogLine& l : platform::Log::Captured()) {
        if (l.level != platform::LogLevel::Error) continue;
        if (!Allowed(m_soak, l.text)) return "error logged: " + l.text;
        ++m_allowed[l.text];
    }
    // Cleared so that each line is counted once. On a fault the lines stay, which does no harm as
    // the run stops there.
    platform::Log::ClearCaptured();
    return "";
}

// The full check: numbers and balances in the dump, the open windows, the object count's trend.
std::string SoakRun::CheckState(GameHost& host) {
    const nlohmann::json dump = BuildStateDump(host);
    if (std::string f = FindBadNumber(dump); !f.empty()) return f;
    if (std::string f = CheckBalances(dump); !f.empty()) return f;
    const auto& open = WindowMgr::Instance().openList();
    // Recorded before the window check, so the report includes a count that fails it.
    m_fig.mostWindows = std::max(m_fig.mostWindows, open.size());
    if (std::string f =
            CheckOpenWindows(open, std::max<size_t>(WindowMgr::Instance().allList().size(), 1));
        !f.empty())
        return f;
    // Every factory and floor view the game builds adds its objects for good; the count must
    // level off between those.
    size_t built = 0;
    // One for the factory view plus its floors: two factories with 3 and 5 floor views make 1 + 3
    // + 1 + 5 = 10.
    for (const auto& [id, view] : FactoryViewMgr::Instance().views())
        built += 1 + view->floorViews().size();
    // New views raise the object count rightly, so the trend starts over; otherwise a run that
    // keeps buying floors would look like a leak.
    if (built != m_lastBuilt) {
        m_objects.Restart();
        m_lastBuilt = built;
    }
    m_objects.Add(host.scene().objectCount());
    return "";
}

// The save, reopened in a new process, holds what the game held when it quit.
std::string SoakRun::CheckReopen() {
    nlohmann::json reopened;
    if (std::string f = Reopen(m_o, m_soak, m_endClock, m_o.dataDir, reopened); !f.empty())
        return f;
    // Taken from the dump at the quit and used for both sides, so both are cut down by the same
    // rule.
    const bool boosted = SpeedBoostRunning(m_before);
    const std::string diff =
        FirstDifference(SavedPart(m_before, boosted), SavedPart(reopened, boosted));
    // The reopened side is already on disk as reopen.json, so only the dump at the quit has to be
    // written next to it.
    if (diff.empty()) return "";
    // Both sides, for a closer look.
    std::ofstream(m_o.dataDir + "/before-quit.json") << m_before.dump(2) << "\n";
    return "the save reopened to another state: " + diff;
}

void SoakRun::Report(std::ostream& out, double wall) const {
    out << fmt::format("Soak (seed {}): {} steps, {} taps, {} console actions\n", *m_o.seed,
                       m_fig.steps, m_monkey.taps(), m_monkey.actions());
    const double h = m_fig.played / 3600.0;
    out << fmt::format(
        "{:.2f} simulated hours played (+{:.1f} h away) in {:.1f} s: {:.3f} simulated hours, "
        "{:.1f} "
        "taps and {:.1f} console actions per wall second\n",
        h, m_fig.away / 3600.0, wall, wall > 0 ? h / wall : 0.0,
        wall > 0 ? m_monkey.taps() / wall : 0.0, wall > 0 ? m_monkey.actions() / wall : 0.0);
    // Picks samples by index: with 8 of them these are 0, 2, 4, 6 and 7. A single sample is shown
    // five times, and with none the line is left out.
    if (const auto& n = m_objects.samples(); !n.empty())
        out << fmt::format(
            "objects at the start and each quarter: {} {} {} {} {}, {} at most; {} windows open "
            "at most\n",
            n.front(), n[n.size() / 4], n[n.size() / 2], n[n.size() * 3 / 4], n.back(),
            m_objects.max(), m_fig.mostWindows);
    for (const auto& [text, count] : m_allowed)
        out << fmt::format("allowed error ({}x): {}\n", count, text);
    for (const std::string& line : m_census) out << "  " << line << "\n";
    if (!m_fault.empty()) {
        // For a fault during start-up the step is 0 and the quoted line is empty.
        out << "soak: FAULT after step " << m_fig.steps << " ('" << m_lastLine
            << "'): " << m_fault << "\n";
        if (m_recorder) out << "soak: the steps so far are in " << m_recorder->path() << "\n";
        out << "soak: the save is in " << m_o.dataDir << "\n";
        return;
    }
    out << "soak: OK (the save reopened to the same state)\n";
}

}  // namespace

int RunSoak(const HostOptions& options, const SoakOptions& soak, std::ostream& out,
            std::ostream& err) {
    // The temporary SoakRun lives until Run returns, and so do the options it refers to.
    return SoakRun(options, soak).Run(out, err);
}

}  // namespace game
