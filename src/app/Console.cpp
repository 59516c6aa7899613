#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "app/GameHost.h"
#include "app/StateDump.h"
#include "platform/audio/Audio.h"
#include "shell/Launch.h"

namespace game {

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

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
    return ec == std::errc() && p == e;
}

bool GameStarted(std::string& error) {
    if (Launch::HasInstance() && Launch::Instance().started()) return true;
    error = "the game has not finished starting";
    return false;
}

ConsoleCommand GameCommand(ConsoleCommand command) {
    auto run = std::move(command.run);
    command.run = [run](ConsoleContext& c, const std::vector<std::string>& args) -> std::string {
        // A script may start with a game command: let start-up finish first (a few frames).
        std::string error;
        for (int i = 0; i < 600 && !GameStarted(error); ++i) c.host.Frame();
        if (!GameStarted(error)) return error;
        return run(c, args);
    };
    return command;
}

void AddCoreCommands(CommandList& list) {
    list.push_back({"wait", "wait SECONDS", "run frames covering SECONDS of game time",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        double s = 0;
                        if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0)
                            return "expected: wait SECONDS";
                        c.host.RunSeconds(s);
                        return "";
                    }});
    list.push_back({"frames", "frames N", "run N frames",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        long long n = 0;
                        if (a.size() != 1 || !ParseInt(a[0], n) || n < 0)
                            return "expected: frames N";
                        c.host.RunFrames(n);
                        return "";
                    }});
    list.push_back({"clock", "clock +SECONDS|-SECONDS", "move the wall clock (no frames run)",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        double s = 0;
                        if (a.size() != 1 || a[0].empty() || (a[0][0] != '+' && a[0][0] != '-') ||
                            !ParseDouble(a[0], s))
                            return "expected: clock +SECONDS";
                        if (!c.host.fakeClock()) return "the wall clock is real in this host";
                        c.host.fakeClock()->Advance(s);
                        return "";
                    }});
    list.push_back({"focus", "focus lost|gained", "the app loses or regains focus",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained"))
                            return "expected: focus lost|gained";
                        c.host.Focus(a[0] == "gained");
                        return "";
                    }});
    list.push_back({"quit", "quit", "the app's quit path, then exit",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        if (!a.empty()) return "expected: quit";
                        c.host.Quit();
                        c.quitRequested = true;
                        return "";
                    }});
    list.push_back({"dump", "dump [FILE]", "write the state as JSON to FILE or standard output",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        if (a.size() > 1) return "expected: dump [FILE]";
                        const std::string text = BuildStateDump(c.host).dump(2);
                        if (a.empty()) {
                            c.out << text << "\n";
                            return "";
                        }
                        std::ofstream f(a[0]);
                        if (!f) return "cannot write " + a[0];
                        f << text << "\n";
                        return "";
                    }});
    list.push_back({"sound", "sound", "list what the audio device was asked to play",
                    [](ConsoleContext& c, const std::vector<std::string>& a) -> std::string {
                        if (!a.empty()) return "expected: sound";
                        auto* device = dynamic_cast<platform::SilentAudioDevice*>(
                            &platform::AudioDevice::Current());
                        if (!device) return "the audio device does not record what it plays";
                        if (device->played().empty()) c.out << "sound: nothing played\n";
                        for (const auto& p : device->played())
                            c.out << "sound: " << p.path << (p.loop ? " loop" : " once")
                                  << " volume " << p.volume << "\n";
                        return "";
                    }});
}

Console::Console() {
    AddCoreCommands(m_commands);
    AddEconomyCommands(m_commands);
    AddConfigCommands(m_commands);
    AddStoreCommands(m_commands);
    AddAdCommands(m_commands);
    AddProgressionCommands(m_commands);
    AddPortalCommands(m_commands);
}

std::string Console::Execute(ConsoleContext& ctx, std::string_view line) const {
    auto words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') return "";
    for (const auto& cmd : m_commands) {
        if (cmd.name != words[0]) continue;
        std::vector<std::string> args(words.begin() + 1, words.end());
        return cmd.run(ctx, args);
    }
    return "unknown command '" + words[0] + "'";
}

std::string Console::HelpText() const {
    std::string text;
    for (const auto& cmd : m_commands) {
        text += "  " + cmd.usage;
        text.append(cmd.usage.size() < 34 ? 34 - cmd.usage.size() : 1, ' ');
        text += cmd.help + "\n";
    }
    return text;
}

}  // namespace game
