#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameHost;

struct ConsoleContext {
    GameHost& host;
    std::ostream& out;
    bool quitRequested = false;
};

// A console command: returns an error text, or "" on success.
struct ConsoleCommand {
    std::string name;
    std::string usage;
    std::string help;
    std::function<std::string(ConsoleContext&, const std::vector<std::string>& args)> run;
};

using CommandList = std::vector<ConsoleCommand>;

// True once start-up has initialised the managers; otherwise says why not.
bool GameStarted(std::string& error);
// Wraps a command that needs the started game: it first runs the frames start-up still needs.
ConsoleCommand GameCommand(ConsoleCommand command);

// The QA and automation interface: one command a line.
class Console {
public:
    Console();
    // Runs one line (blank lines and '#' comments do nothing). Returns an error text or "".
    std::string Execute(ConsoleContext& ctx, std::string_view line) const;
    const CommandList& commands() const { return m_commands; }
    std::string HelpText() const;

private:
    CommandList m_commands;
};

// Each feature adds its commands here (see Console.cpp).
void AddCoreCommands(CommandList& list);
void AddEconomyCommands(CommandList& list);
void AddConfigCommands(CommandList& list);
// store get / set / keys: the save values (StoreCommands.cpp).
void AddStoreCommands(CommandList& list);
// ad, ad finish|close|fail, ad fill on|off, ad watch PLACEMENT, ad break (AdCommands.cpp).
void AddAdCommands(CommandList& list);
void AddProgressionCommands(CommandList& list);
// portal: the portal button and the new world's enter button (PortalCommands.cpp).
void AddPortalCommands(CommandList& list);

std::vector<std::string> SplitWords(std::string_view line);
// Strict number parsing for command arguments.
bool ParseDouble(const std::string& text, double& out);
bool ParseInt(const std::string& text, long long& out);

}  // namespace game
