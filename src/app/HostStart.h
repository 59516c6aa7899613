#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/Console.h"
#include "app/GameHost.h"
#include "app/Recorder.h"

namespace game {

// Exit codes of the hosts besides 0 and 2 (a script line or an output failed).
constexpr int kExitSaveInUse = 3;   // another process holds the save
constexpr int kExitSaveTooNew = 4;  // the save was written by a newer version of the game
constexpr int kExitSaveNotWritten = 5;  // the last commit of the save failed (a full disk)

// What the window host and the headless host open before the game starts.
struct HostFiles {
    ScriptInput script;
    std::unique_ptr<Recorder> recorder;  // with --record
};
// False, with the reason on err, when the script cannot be read, the log file may not be
// written where it is asked for, or the recording cannot be created.
bool OpenHostFiles(const HostOptions& options, HostFiles& files, std::ostream& err);

// 0 when the save lets the host run; else the reason goes to err and the exit code comes back.
int SaveRefusalCode(const GameHost& host, std::ostream& err);

// The recording's first line: how to replay it from where this run starts (the host's clock and
// seed, and its frame time unless it runs on real frame time).
void WriteReplayLine(Recorder& recorder, const GameHost& host);

// Runs the script's lines through `run` (a line's error, or "") until the script ends or `stop`
// says so. A failing line is said on err as "SCRIPT:LINE: error" and gives 2; else 0.
int RunScriptLines(std::istream& script, const std::string& name,
                   const std::function<bool()>& stop,
                   const std::function<std::string(const std::string&)>& run, std::ostream& out,
                   std::ostream& err);

// The exit code after the host's quit: `code` unless it was 0 and the recording could not be
// written whole or the log file failed (2), or the quit's commit failed (kExitSaveNotWritten).
int FinishCode(const GameHost& host, Recorder* recorder, int code, std::ostream& err);

}  // namespace game
