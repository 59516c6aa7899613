#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameHost;
class Recorder;
struct ActionResult;

struct ConsoleContext {
    GameHost& host;
    std::ostream& out;
    bool quitRequested = false;
    // Where a rewarded grant prints when it comes later (in a frame): call-backs hold it weakly,
    // so one that comes after the context is gone prints nothing.
    std::shared_ptr<std::ostream*> lateOut = std::make_shared<std::ostream*>(&out);
    // When set, every command that went through and acts on the game is written to it.
    Recorder* recorder = nullptr;
};

// The late output of a context, as a call-back keeps it.
using LateOut = std::weak_ptr<std::ostream*>;
// Runs `print` on the late output when the context is still there.
template <class F>
void PrintLate(const LateOut& late, F&& print) {
    if (auto out = late.lock()) print(**out);
}

using Args = std::vector<std::string>;
// A console command: returns an error text, or "" on success.
using CommandFn = std::string (*)(ConsoleContext&, const Args&);

struct ConsoleCommand {
    std::string_view name;
    std::string_view usage;
    std::string_view help;
    CommandFn run;
    // Reads or acts on the game: start-up is run to its end first.
    bool needsGame = true;
    // Acts on the game (or moves its time): a recording keeps it. Commands that only read or
    // print (dump, ui, fmt) are left out of a recording.
    bool record = true;
};

// Each feature keeps its commands in one table of named functions.
std::span<const ConsoleCommand> CoreCommands();         // Console.cpp
std::span<const ConsoleCommand> EconomyCommands();      // EconomyCommands.cpp
std::span<const ConsoleCommand> ConfigCommands();       // ConfigCommands.cpp
std::span<const ConsoleCommand> StoreCommands();        // StoreCommands.cpp
std::span<const ConsoleCommand> AdCommands();           // AdCommands.cpp
std::span<const ConsoleCommand> ProgressionCommands();  // ProgressionCommands.cpp
std::span<const ConsoleCommand> DrawCommands();         // DrawCommands.cpp
std::span<const ConsoleCommand> SceneCommands();        // SceneCommands.cpp
std::span<const ConsoleCommand> UiCommands();           // UiCommands.cpp
std::span<const ConsoleCommand> PortalCommands();       // PortalCommands.cpp

// Writes `text` and a line end to FILE when the command names one, else to the console's output;
// an error text when FILE cannot be written, else "".
std::string WriteToFileOrOut(ConsoleContext& c, const Args& a, const std::string& text);

// The QA and automation interface: one command a line.
class Console {
public:
    // Longest line a script may hold.
    static constexpr size_t kMaxLine = 64 * 1024;

    Console();
    // Runs one line (blank lines and '#' comments do nothing). Returns an error text or "".
    std::string Execute(ConsoleContext& ctx, std::string_view line) const;
    const std::vector<ConsoleCommand>& commands() const { return m_commands; }
    std::string HelpText() const;

private:
    std::vector<ConsoleCommand> m_commands;
};

// The script a host runs: standard input for "-", else the file; `in` stays nullptr without one.
struct ScriptInput {
    std::unique_ptr<std::ifstream> file;
    std::istream* in = nullptr;
};
// False, with the message on `err`, when the file cannot be read.
bool OpenScript(const std::string& path, ScriptInput& out, std::ostream& err);

std::vector<std::string> SplitWords(std::string_view line);
// Strict number parsing for command arguments.
bool ParseDouble(const std::string& text, double& out);
bool ParseInt(const std::string& text, long long& out);
// An id or index of a table row or slot: a 32-bit integer (nothing wraps).
bool ParseId(const std::string& text, int& out);
// A piece of the input put in a message: cut, with control characters escaped.
std::string Echo(std::string_view text);

// Prints what a button press came to: the toast of a refusal, why nothing happened, or the
// rewarded ad now showing. Returns "" (a refused press is not a script error).
std::string Report(ConsoleContext& c, const ActionResult& result, std::string_view what = {});

}  // namespace game
