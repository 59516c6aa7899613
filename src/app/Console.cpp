/*
 * Turns script lines into calls on the game host. The Console constructor gathers the command
 * tables of the features into one list; Execute splits a line into words, finds the command by its
 * first word, lets start-up finish when the command needs the game, runs it and passes the line to
 * the recorder when it went through. Errors travel back as text, with "" for success, while normal
 * output goes to the context's stream. The strict number parsers and the printing helpers here are
 * declared in the header for the other command tables too.
 */
#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>

#include "actions/PlayerActions.h"
#include "app/GameHost.h"
#include "app/Recorder.h"
#include "app/StateDump.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/store/DataDir.h"
#include "platform/store/OutputFile.h"
#include "platform/core/Log.h"

namespace game {

// An empty path is not an error: `in` stays nullptr and the result is true, so a caller must test
// `in` before reading.
bool OpenScript(const std::string& path, ScriptInput& out, std::ostream& err) {
    if (path == "-") {
        out.in = &std::cin;
    } else if (!path.empty()) {
        out.file = std::make_unique<std::ifstream>(path);
        if (!*out.file) {
            err << "idle-factory: cannot read script " << path << "\n";
            return false;
        }
        // `in` only borrows the stream that `file` owns, so the ScriptInput has to live as long as
        // the script is read.
        out.in = out.file.get();
    }
    return true;
}

// Spaces, tabs and carriage returns separate words, so a script with Windows line ends leaves no
// '\r' on its last word. There is no quoting: an argument cannot contain a blank.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave start == i, and no empty word is added. Execute
        // relies on this when it reads words[0][0].
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// from_chars does not accept a leading '+', so it is skipped first. The whole text must be used
// up, and "inf" and "nan" are refused. On false, `out` may still have changed: "12x" leaves 12 in
// it.
bool ParseDouble(const std::string& text, double& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}

bool ParseInt(const std::string& text, long long& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // A number too large for long long sets ec and fails instead of wrapping.
    return ec == std::errc() && p == e;
}

// Parses in 64 bits and then checks the range: 3000000000 is read without trouble but refused
// here. `out` is written only on success.
bool ParseId(const std::string& text, int& out) {
    long long v = 0;
    if (!ParseInt(text, v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

std::string Echo(std::string_view text) {
    return platform::CutForLog(text, 40);
}

std::string WriteToFileOrOut(ConsoleContext& c, const Args& a, const std::string& text) {
    if (a.empty()) {
        c.out << text << "\n";
        return "";
    }
    std::string why;
    if (!platform::OutputFile::Write(a[0], text + "\n", platform::DataDir::Get(), why, true)) return why;
    return "";
}

// `what` is put before the reason only for Unavailable; a refusal prints its tip alone, and Done
// prints nothing.
std::string Report(ConsoleContext& c, const ActionResult& result, std::string_view what) {
    const std::string prefix = what.empty() ? std::string() : std::string(what) + ": ";
    switch (result.kind) {
        case ActionResult::Kind::Done:
            break;
        case ActionResult::Kind::Refused:
            c.out << result.tip << "\n";
            break;
        case ActionResult::Kind::Unavailable:
            c.out << prefix << result.tip << "\n";
            break;
        case ActionResult::Kind::AdShown:
            c.out << "showing a rewarded ad (" << result.placement << ")\n";
            break;
    }
    return "";
}

namespace {

// Counts a script may ask for: a day of game time, ten million frames.
constexpr double kMaxWaitSeconds = 86'400.0;
constexpr long long kMaxFrames = 10'000'000;

std::string Wait(ConsoleContext& c, const Args& a) {
    double s = 0;
    // Zero is allowed. The limit appears again as digits in the error and help texts, so change
    // them together with the constant.
    if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0) return "expected: wait SECONDS";
    if (s > kMaxWaitSeconds)
        return "wait takes at most 86400 seconds (use clock +SECONDS for time away)";
    c.host.RunSeconds(s);
    return "";
}

std::string Frames(ConsoleContext& c, const Args& a) {
    long long n = 0;
    if (a.size() != 1 || !ParseInt(a[0], n) || n < 0) return "expected: frames N";
    if (n > kMaxFrames) return "frames takes at most 10000000 frames";
    c.host.RunFrames(n);
    return "";
}

// The sign is required because the argument is a shift and not a time of day: "+60" moves the
// clock a minute on, "60" is refused.
std::string Clock(ConsoleContext& c, const Args& a) {
    double s = 0;
    if (a.size() != 1 || a[0].empty() || (a[0][0] != '+' && a[0][0] != '-') ||
        !ParseDouble(a[0], s))
        return "expected: clock +SECONDS";
    // Only a host with a fake clock can be moved; otherwise the script gets an error instead of a
    // silent no-op.
    if (!c.host.fakeClock()) return "the wall clock is real in this host";
    if (!c.host.fakeClock()->TryAdvance(s)) return platform::WallClock::SANE_RANGE_TEXT;
    return "";
}

std::string Focus(ConsoleContext& c, const Args& a) {
    if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained")) return "expected: focus lost|gained";
    c.host.Focus(a[0] == "gained");
    return "";
}

std::string Quit(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: quit";
    c.host.Quit();
    // Execute does not look at this flag; whoever feeds it lines must stop on it.
    c.quitRequested = true;
    return "";
}

std::string Dump(ConsoleContext& c, const Args& a) {
    if (a.size() > 1) return "expected: dump [FILE]";
    return WriteToFileOrOut(c, a, BuildStateDump(c.host).dump(2));
}

std::string Sound(ConsoleContext& c, const Args& a) {
    if (!a.empty()) return "expected: sound";
    // Only the silent device keeps a list of what was played, so with another device the command
    // fails.
    auto* device = dynamic_cast<platform::SilentAudioDevice*>(&platform::AudioDevice::Current());
    if (!device) return "the audio device does not record what it plays";
    if (device->played().empty()) c.out << "sound: nothing played\n";
    for (const auto& p : device->played())
        c.out << "sound: " << p.path << (p.loop ? " loop" : " once") << " volume " << p.volume
              << "\n";
    return "";
}

// The two flags after the function are needsGame and record. Left out, both are true; an entry
// with a single false runs without waiting for start-up but is still recorded.
constexpr ConsoleCommand kCoreCommands[] = {
    {"wait", "wait SECONDS",
     "run frames covering SECONDS of game time (at most 86400); in the background only the wall "
     "clock moves",
     Wait, false},
    {"frames", "frames N", "run N frames (at most 10000000)", Frames, false},
    {"clock", "clock +SECONDS|-SECONDS", "move the wall clock (no frames run)", Clock, false},
    {"focus", "focus lost|gained", "the app goes to the background or comes back", Focus, false},
    {"quit", "quit", "the app's quit path, then exit", Quit, false},
    {"dump", "dump [FILE]", "write the state as JSON to FILE or standard output", Dump, true,
     false},
    {"sound", "sound", "list what the audio device was asked to play", Sound, false, false},
};

}  // namespace

std::span<const ConsoleCommand> CoreCommands() {
    return kCoreCommands;
}

// The order of the tables is the order of the help text, and Execute takes the first match, so a
// name used twice reaches only the earlier entry.
Console::Console() {
    for (auto table : {CoreCommands(), EconomyCommands(), ConfigCommands(), StoreCommands(),
                       AdCommands(), ProgressionCommands(), DrawCommands(), SceneCommands(),
                       UiCommands(), PortalCommands()})
        m_commands.insert(m_commands.end(), table.begin(), table.end());
}

std::string Console::Execute(ConsoleContext& ctx, std::string_view line) const {
    if (line.size() > kMaxLine)
        return "the line is too long (" + std::to_string(line.size()) + " bytes; at most " +
               std::to_string(kMaxLine) + ")";
    auto words = SplitWords(line);
    // '#' starts a comment only at the first word; after a command it is an ordinary argument.
    if (words.empty() || words[0][0] == '#') return "";
    for (const auto& cmd : m_commands) {
        if (cmd.name != words[0]) continue;
        // Taken before start-up may run, so the difference below is exactly the frames this line
        // caused ahead of its command. A recorded command needs no such entry, because replaying
        // it runs start-up again.
        std::string error;
        // A script may start with a game command: let start-up finish first (a few frames).
        const int64_t framesBefore = platform::Time::frameCount();
        if (cmd.needsGame && !ctx.host.RunUntilStarted(&error)) return error;
        // A command left out of a recording keeps the start-up frames it ran in it.
        if (!cmd.record && ctx.recorder && platform::Time::frameCount() != framesBefore)
            ctx.recorder->Command("frames " +
                                  std::to_string(platform::Time::frameCount() - framesBefore));
        std::vector<std::string> args(words.begin() + 1, words.end());
        error = cmd.run(ctx, args);
        // A failed command is not recorded, and a good one is kept as typed, before splitting.
        if (error.empty() && cmd.record && ctx.recorder) ctx.recorder->Command(line);
        return error;
    }
    return "unknown command '" + Echo(words[0]) + "'";
}

std::string Console::HelpText() const {
    std::string text;
    for (const auto& cmd : m_commands) {
        text += "  " + std::string(cmd.usage);
        // Pads the usage to 34 columns: "quit" gets 30 spaces. A usage of 34 or more characters
        // still gets one space, so the help text never runs into it.
        text.append(cmd.usage.size() < 34 ? 34 - cmd.usage.size() : 1, ' ');
        text += std::string(cmd.help) + "\n";
    }
    return text;
}

}  // namespace game
