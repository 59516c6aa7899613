/*
 * Turns the argument list into a CommandLine and prints the help, both from the one table
 * kOptions. ParseCommandLine looks each argument up there, takes its value if it has one and lets
 * the option's function check and store it. Rules that involve several options, such as which ones
 * go with --simulate, wait until the list has been read, so the order of options does not matter
 * to them. The first error stops the work and is handed back in the result's error field; nothing
 * is printed or thrown here for a bad option.
 */
#include "app/Options.h"

#include <filesystem>
#include <span>
#include <string_view>

#include "app/Console.h"

namespace game {
namespace {

// Which runs an option belongs to.
enum class Scope { Any, Host, Sim };

// One option: its name, its value's name ("" for a flag), its help line, and the function that
// takes its value (returns an error text, or "").
struct Option {
    // The three texts are views that own nothing, so a table entry must point at string literals
    // or other text that lives as long as the program.
    std::string_view name;
    std::string_view value;
    std::string_view help;
    // Not looked at while the arguments are read; ParseCommandLine compares it with the kind of
    // run once that is known.
    Scope scope;
    // A plain function pointer, which keeps the table constexpr. A flag's function gets an empty
    // value and ignores it.
    std::string (*apply)(CommandLine&, const std::string& value);
};

constexpr double kMinDt = 0.001;
// Frames one run of --seconds may ask for (as `frames` takes at most).
constexpr double kMaxSecondsFrames = 10'000'000;

// The comparison is false for NaN as well as for zero and negative numbers, so none of them counts
// as positive.
bool Positive(const std::string& text, double& v) {
    return ParseDouble(text, v) && v > 0;
}

std::string Help(CommandLine& c, const std::string&) {
    c.help = true;
    return "";
}
std::string CheckContent(CommandLine& c, const std::string&) {
    c.checkContent = true;
    return "";
}
std::string Headless(CommandLine& c, const std::string&) {
    c.host.headless = true;
    return "";
}
// The text \"-\" is stored as it stands and keeps its meaning of standard input for the code that
// opens the script.
std::string Script(CommandLine& c, const std::string& v) {
    c.host.script = v;
    return "";
}
std::string Seconds(CommandLine& c, const std::string& v) {
    double s = 0;
    if (!ParseDouble(v, s) || s < 0 || s > 86'400) return "--seconds takes 0 to 86400 seconds";
    c.host.seconds = s;
    return "";
}
// The lower bound is written as a negated >= so that NaN, which fails every comparison, is refused
// too. The range is checked as a double before the value is narrowed to the float that the host
// and the simulator share.
std::string Dt(CommandLine& c, const std::string& v) {
    double dt = 0;
    // A frame of at least a millisecond: below that a second of play is thousands of frames
    // (and a denormal is no frame time at all).
    if (!ParseDouble(v, dt) || !(dt >= kMinDt) || dt > 10)
        return "--dt takes seconds between 0.001 and 10";
    c.host.dt = c.sim.dt = static_cast<float>(dt);
    return "";
}
std::string Clock(CommandLine& c, const std::string& v) {
    double s = 0;
    if (!ParseDouble(v, s) || !platform::WallClock::InSaneRange(s))
        return std::string("--clock: ") + platform::WallClock::SANE_RANGE_TEXT;
    c.host.clock = s;
    return "";
}
// The number is read as a signed 64-bit integer, so the largest seed that can be given is
// 9223372036854775807, although the field is unsigned.
std::string Seed(CommandLine& c, const std::string& v) {
    long long n = 0;
    if (!ParseInt(v, n) || n < 0) return "--seed takes a non-negative integer";
    c.host.seed = c.sim.seed = static_cast<uint64_t>(n);
    return "";
}
// Splits at the first lowercase x: \"1080x1920\" has it at index 4, which gives \"1080\" and
// \"1920\". Both sides are range-checked as long long before the casts to int, so the casts cannot
// lose anything.
std::string Size(CommandLine& c, const std::string& v) {
    long long w = 0, h = 0;
    const size_t x = v.find('x');
    if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
        w < 1 || h < 1 || w > 8192 || h > 8192)
        return "--size takes WIDTHxHEIGHT in pixels (1..8192), e.g. 1080x1920";
    c.host.width = static_cast<int>(w);
    c.host.height = static_cast<int>(h);
    return "";
}
// An empty dataDir stands for \"not given\", so an empty value is refused here instead of quietly
// leading to the default folder.
std::string DataDir(CommandLine& c, const std::string& v) {
    if (v.empty()) return "--data-dir needs a folder";
    c.host.dataDir = v;
    return "";
}
// Stored for both kinds of run, because whether --simulate is present may not be known yet when
// this option is read.
std::string Content(CommandLine& c, const std::string& v) {
    c.host.contentDir = c.sim.contentDir = v;
    return "";
}
std::string LogFile(CommandLine& c, const std::string& v) {
    c.host.logFile = v;
    return "";
}
std::string Record(CommandLine& c, const std::string& v) {
    c.host.recordFile = v;
    return "";
}
// Soak hours above zero also serve as the mark that a soak run was asked for, which
// ParseCommandLine tests later. A soak run has no window, so the headless flag is set without
// --headless being given.
std::string Soak(CommandLine& c, const std::string& v) {
    double h = 0;
    if (!Positive(v, h) || h > 10'000) return "--soak takes a positive number of hours";
    c.soak.hours = h;
    c.host.headless = true;
    return "";
}
// Every line contains the empty text, so accepting it would excuse every error. Each use adds one
// more text to the list.
std::string SoakAllow(CommandLine& c, const std::string& v) {
    if (v.empty()) return "--soak-allow takes a text";
    c.soak.allowedErrors.push_back(v);
    return "";
}
// The number is parsed straight into the simulator's hours, while the simulate flag is set only
// once the value has passed.
std::string Simulate(CommandLine& c, const std::string& v) {
    if (!Positive(v, c.sim.hours)) return "--simulate takes a positive number of hours";
    c.simulate = true;
    return "";
}
std::string Policy(CommandLine& c, const std::string& v) {
    c.sim.policy = v;
    return "";
}
// The field may already be written when the check fails; that does no harm as long as callers look
// at the error before using the values.
std::string CollectEvery(CommandLine& c, const std::string& v) {
    return Positive(v, c.sim.collectEvery) ? "" : "--collect-every takes positive seconds";
}
std::string CheckEvery(CommandLine& c, const std::string& v) {
    return Positive(v, c.sim.checkEvery) ? "" : "--check-every takes positive seconds";
}
std::string Ads(CommandLine& c, const std::string&) {
    c.sim.ads = true;
    return "";
}
std::string Prestige(CommandLine& c, const std::string& v) {
    if (v != "off" && v != "worth" && v != "top") return "--prestige takes off, worth or top";
    c.sim.prestige = v;
    return "";
}
std::string NoResearch(CommandLine& c, const std::string&) {
    c.sim.research = false;
    return "";
}
std::string ViaScreen(CommandLine& c, const std::string&) {
    c.sim.viaScreen = true;
    return "";
}
// The pictures are taken while playing through the screen, so asking for them turns that mode on.
std::string Shots(CommandLine& c, const std::string& v) {
    if (v.empty()) return "--shots takes a folder";
    c.sim.shotsDir = v;
    c.sim.viaScreen = true;
    return "";
}
// Giving a budget turns the ads on, so --ads need not be given as well.
std::string AdsPerHour(CommandLine& c, const std::string& v) {
    c.sim.ads = true;
    return Positive(v, c.sim.adsPerHour) ? "" : "--ads-per-hour takes a positive number of ads";
}
std::string Sitting(CommandLine& c, const std::string& v) {
    return Positive(v, c.sim.sittingHours) ? "" : "--sitting takes a positive number of hours";
}
// The absence is repeated every day, so it has to leave some of the day for play: 23.5 is accepted
// and 24 is not.
std::string Away(CommandLine& c, const std::string& v) {
    if (!Positive(v, c.sim.awayHours) || c.sim.awayHours >= 24.0)
        return "--away takes a number of hours above 0 and below 24";
    return "";
}
std::string From(CommandLine& c, const std::string& v) {
    c.sim.fromDir = v;
    return "";
}
std::string Out(CommandLine& c, const std::string& v) {
    c.sim.outDir = v;
    return "";
}
std::string Targets(CommandLine& c, const std::string& v) {
    c.sim.balanceFile = v;
    return "";
}

std::string ExportSave(CommandLine& c, const std::string& v) {
    if (v.empty()) return "--export-save needs a file name ('-' for standard output)";
    c.exportSave = v;
    return "";
}
std::string ImportSave(CommandLine& c, const std::string& v) {
    if (v.empty()) return "--import-save needs a file name";
    c.importSave = v;
    return "";
}
// n starts at 1, so leaving the value out picks the newest backup; a value that is given must be a
// whole number from 1 to 1000.
std::string RestoreBackup(CommandLine& c, const std::string& v) {
    long long n = 1;
    if (!v.empty() && (!ParseInt(v, n) || n < 1 || n > 1000))
        return "--restore-backup takes the number of a backup, 1 the newest";
    c.restoreBackup = static_cast<int>(n);
    return "";
}

// A value in brackets ("[N]") may be left out.
constexpr Option kOptions[] = {
    {"--headless", "", "run without a window, driven by a script and/or --seconds", Scope::Host,
     Headless},
    {"--script", "FILE", "console commands, one a line ('-' reads standard input)", Scope::Host,
     Script},
    {"--seconds", "S", "run S seconds of frames after the script (at most 86400)", Scope::Host,
     Seconds},
    {"--dt", "SECONDS", "fixed frame time (default 1/60)", Scope::Any, Dt},
    {"--clock", "UNIX",
     "start of the headless host's fake wall clock (default now; 2000-01-01 to 9999-12-31)",
     Scope::Host, Clock},
    {"--seed", "N", "seed the game's random source (simulator default 1)", Scope::Any, Seed},
    {"--size", "WxH",
     "picture size: headless screenshots (default 1080x1920), the window's first size (default "
     "540x960)",
     Scope::Host, Size},
    {"--data-dir", "DIR", "folder of the save (default $XDG_DATA_HOME/idle-factory)", Scope::Host,
     DataDir},
    {"--content", "DIR", "content root (default: installed or source content)", Scope::Any,
     Content},
    {"--log", "FILE", "also append the log to FILE", Scope::Host, LogFile},
    {"--export-save", "FILE", "write the save as JSON to FILE ('-' standard output) and exit",
     Scope::Host, ExportSave},
    {"--import-save", "FILE",
     "check a JSON save and, when every key is right, replace the save with it (the save before "
     "is backed up first) and exit",
     Scope::Host, ImportSave},
    {"--restore-backup", "[N]",
     "bring back the N-th newest backup (default 1, the newest) and exit; the save before is "
     "backed up first",
     Scope::Host, RestoreBackup},
    {"--record", "FILE", "write the actions as a console script that --script replays", Scope::Host,
     Record},
    {"--soak", "HOURS",
     "the soak test: a seeded monkey plays HOURS of game time; exit 1 on a fault", Scope::Host,
     Soak},
    {"--soak-allow", "TEXT",
     "with --soak: error lines holding TEXT are listed, not faults (repeatable)", Scope::Host,
     SoakAllow},
    {"--check-content", "", "check the balance tables of the content root and exit (1 on errors)",
     Scope::Host, CheckContent},
    {"--help", "", "this text", Scope::Any, Help},
    {"-h", "", "this text", Scope::Any, Help},
    {"--simulate", "HOURS", "play HOURS of game time with an auto-player, as fast as it can",
     Scope::Sim, Simulate},
    {"--policy", "P",
     "greedy (best gain per cash), reference (saves for the next floor) or casual (reference, "
     "deciding every 5 minutes in two sittings a day)",
     Scope::Sim, Policy},
    {"--collect-every", "S",
     "collect the factory on screen every S seconds (default 10; casual 300)", Scope::Sim,
     CollectEvery},
    {"--check-every", "S", "seconds between the player's decisions (default 1; casual 300)",
     Scope::Sim, CheckEvery},
    {"--sitting", "HOURS", "the casual player's two sittings a day last HOURS (default 2)",
     Scope::Sim, Sitting},
    {"--ads", "", "also take rewarded offers through the ad layer (6 an hour at most)", Scope::Sim,
     Ads},
    {"--ads-per-hour", "N", "the ad budget: N rewarded ads an hour at most (implies --ads)",
     Scope::Sim, AdsPerHour},
    {"--prestige", "RULE",
     "with --ads, the prestige ad: off (default), worth (when it is the offer worth the most) or "
     "top (the top floor of each factory when every floor of it first reaches the top level)",
     Scope::Sim, Prestige},
    {"--no-research", "",
     "the player buys no cash research (no cash item, no free level for an ad); diamonds still "
     "buy epic research",
     Scope::Sim, NoResearch},
    {"--via-screen", "",
     "play through the screen only: tap the drawn buttons (build, level, move, collect) and "
     "close the windows the game puts up; exit 2 naming the press on a dead, covered or missing "
     "button",
     Scope::Sim, ViaScreen},
    {"--shots", "DIR",
     "with --via-screen (implied): DIR/00-first-screen.png, then a 1080x1920 picture after the "
     "first press of each kind, as the player saw it",
     Scope::Sim, Shots},
    {"--away", "HOURS", "every day, leave for HOURS and take the offline earnings on return",
     Scope::Sim, Away},
    {"--from", "DIR", "start from the save in DIR (read only)", Scope::Sim, From},
    {"--out", "DIR", "write DIR/timeline.csv and DIR/chart.svg", Scope::Sim, Out},
    {"--targets", "FILE", "balance targets (default <content>/BALANCE.md)", Scope::Sim, Targets},
};

// Both paths name one file (the same name, or links to one file).
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // The paths are made absolute and links and dots are resolved, so \"run.txt\" and
    // \"./run.txt\" match. The weak form allows a last part that does not exist yet, which is
    // usual for a new recording.
    std::error_code ea, eb;
    if (fs::weakly_canonical(fs::absolute(a, ea), ea) ==
            fs::weakly_canonical(fs::absolute(b, eb), eb) &&
        !ea && !eb)
        return true;
    std::error_code ec;
    // Two hard links keep different names after resolving, so the file system is asked as well. A
    // failed query, as when a file does not exist, counts as not the same file.
    return fs::equivalent(a, b, ec) && !ec;
}

// The whole argument has to match, so \"--seed=5\" is unknown and the value must come as the next
// argument. The pointer leads into the constant table and stays valid.
const Option* Find(std::string_view name) {
    for (const Option& o : kOptions)
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace

// Expects the arguments without the program's name, since the first entry is already looked up as
// an option. Callers must check the error field first: after an error the other fields hold only
// what was read up to then.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // Kept in the order typed, so the later checks name the first option that does not fit. It
    // also lets --policy stand before the --simulate it needs.
    std::vector<const Option*> given;
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const Option* o = Find(args[i]);
        if (!o) {
            cl.error = "unknown option " + Echo(args[i]);
            break;
        }
        std::string value;
        // An optional value is taken unless the next argument starts with two dashes:
        // \"--restore-backup 3\" passes \"3\", while \"--restore-backup --data-dir d\" passes an
        // empty value and leaves --data-dir for the next turn.
        if (o->value.starts_with('[')) {
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) value = args[++i];
        } else if (!o->value.empty()) {
            if (i + 1 >= args.size()) {
                cl.error = std::string(o->name) + " needs a value";
                break;
            }
            // A required value is taken whatever it looks like, which is how a lone \"-\" reaches
            // --script and --export-save. Moving i on keeps the value from being read as an
            // option.
            value = args[++i];
        }
        // An option given twice is applied twice, so for plain values the last one wins. A text
        // returned here ends the loop through its condition.
        cl.error = o->apply(cl, value);
        given.push_back(o);
    }
    for (const Option* o : given) {
        // Keeps the earliest error, whether it came from reading the arguments or from an option
        // checked just before.
        if (!cl.error.empty()) break;
        // The scope tests come first, so --soak together with --simulate is reported as not being
        // a simulator option. Options with scope Any pass both tests.
        if (cl.simulate && o->scope == Scope::Host)
            cl.error = std::string(o->name) + " is not a simulator option";
        else if (!cl.simulate && o->scope == Scope::Sim)
            cl.error = std::string(o->name) + " needs --simulate";
        else if (cl.soak.hours > 0 && (o->name == "--script" || o->name == "--seconds"))
            cl.error = std::string(o->name) + " is not a soak option (the monkey plays)";
        else if (cl.soak.hours <= 0 && o->name == "--soak-allow")
            cl.error = "--soak-allow needs --soak";
    }
    // Needs both final values, because --dt may follow --seconds. 86400 seconds at the default
    // 1/60 are about 5.2 million frames and pass; at 0.001 they are about 86 million and are
    // refused. Dt's lower bound keeps the divisor away from zero.
    if (cl.error.empty() && cl.host.seconds / static_cast<double>(cl.host.dt) > kMaxSecondsFrames)
        cl.error = "--seconds at that --dt is more than 10000000 frames";
    // Compared only when both are real files: standard input, given as \"-\", cannot be
    // overwritten by the recording.
    if (cl.error.empty() && !cl.host.recordFile.empty() && !cl.host.script.empty() &&
        cl.host.script != "-" && SameFile(cl.host.script, cl.host.recordFile))
        cl.error = "--record " + Echo(cl.host.recordFile) +
                   " is the --script file: recording would write over the script it replays";
    return cl;
}

std::string UsageText() {
    std::string text = "Usage: idle-factory [OPTIONS]\n";
    for (const char* part : {"Options", "Balance simulator (--simulate)"}) {
        // The heading's first letter tells the two passes apart, so a reworded simulator heading
        // must still start with B and the other one must not.
        const bool sim = part[0] == 'B';
        text += std::string("\n") + part + ":\n";
        for (const Option& o : kOptions) {
            // Options with scope Any are not Sim, so they are listed once, under the first
            // heading, even though the simulator takes them too.
            if ((o.scope == Scope::Sim) != sim) continue;
            std::string head = "  " + std::string(o.name);
            if (!o.value.empty()) head += " " + std::string(o.value);
            // Help texts line up at column 23: \"  --seed N\" is 10 characters long and gets 13
            // spaces. A head of 23 or more still gets one space, and the test keeps the unsigned
            // subtraction from wrapping round.
            head.append(head.size() < 23 ? 23 - head.size() : 1, ' ');
            text += head + std::string(o.help) + "\n";
        }
    }
    text +=
        "\nBackups: backups/ in the data folder holds the newest 5 copies of the save, made at\n"
        "every start and after each hour of play; a damaged, missing or empty save brings back "
        "the\n"
        "newest good one.\n"
        "\nExit codes: 0 done, 1 content check failed, soak test failed or a save file refused\n"
        "(nothing changed), 2 bad option or script line, 3 the save is in use by another game "
        "process, 4 the save\n"
        "was written by a newer version, 5 the last commit of the save failed (a full disk).\n";
    text += "\nConsole commands (headless scripts):\n";
    // The list of commands comes from a console made just for this, so it needs no copy of its own
    // here.
    text += Console().HelpText();
    return text;
}

}  // namespace game
