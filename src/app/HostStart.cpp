/*
 * Covers the steps around a host's run that go from command line options to a process exit code.
 * OpenHostFiles comes first and fills the files, then SaveRefusalCode asks the constructed host
 * whether it may run, WriteReplayLine heads the recording and RunScriptLines feeds the script.
 * FinishCode belongs after the quit, since it judges the recording, the log and the last commit
 * together.
 */
#include "app/HostStart.h"

#include <fmt/format.h>

#include <ostream>

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/store/OutputFile.h"

namespace game {

bool OpenHostFiles(const HostOptions& options, HostFiles& files, std::ostream& err) {
    if (!OpenScript(options.script, files.script, err)) return false;
    if (!options.logFile.empty()) {
        // The save's folder goes along so that the check can refuse a log path that would land
        // among the save's files.
        if (std::string refusal = platform::OutputRefusal(options.logFile, SaveFolderOf(options));
            !refusal.empty()) {
            err << "idle-factory: cannot write the log file: " << refusal << "\n";
            return false;
        }
    }
    if (!options.recordFile.empty()) {
        files.recorder = std::make_unique<Recorder>(options.recordFile, SaveFolderOf(options));
        if (!files.recorder->ok()) {
            err << "idle-factory: " << files.recorder->error() << "\n";
            return false;
        }
    }
    return true;
}

int SaveRefusalCode(const GameHost& host, std::ostream& err) {
    if (!host.saveRefused()) return 0;
    err << "idle-factory: " << host.saveProblem() << "\n";
    return host.saveState() == platform::SaveState::TooNew ? kExitSaveTooNew : kExitSaveInUse;
}

void WriteReplayLine(Recorder& recorder, const GameHost& host) {
    const std::optional<uint64_t>& seed = host.options().seed;
    // 17 significant digits bring a double back exactly and 9 do so for a float: the default frame
    // time is written as 0.0166666675.
    recorder.Comment(fmt::format(
        "replay: idle-factory --headless --clock {:.17g}{}{} --script FILE (on a copy of the "
        "save this run started from)",
        platform::WallClock::Now(), seed ? " --seed " + std::to_string(*seed) : std::string(),
        host.realFrameTime() ? std::string() : fmt::format(" --dt {:.9g}", host.dt())));
}

int RunScriptLines(std::istream& script, const std::string& name,
                   const std::function<bool()>& stop,
                   const std::function<std::string(const std::string&)>& run, std::ostream& out,
                   std::ostream& err) {
    std::string line;
    int number = 0;
    // Stop is asked before the read, so after a quit command no further line is taken from the
    // input.
    while (!stop() && std::getline(script, line)) {
        ++number;
        const std::string error = run(line);
        out.flush();  // a driver on a pipe sees each answer at once
        if (!error.empty()) {
            err << (name == "-" ? "stdin" : name) << ":" << number << ": " << error << "\n";
            return 2;
        }
    }
    return 0;
}

// The recording is closed whatever the code is, but the first failure keeps its code: a script's 2
// is not replaced by 5.
int FinishCode(const GameHost& host, Recorder* recorder, int code, std::ostream& err) {
    // An output that could not be written whole is an error, as a failed script line is.
    if (recorder && !recorder->Close()) {
        err << "idle-factory: " << recorder->error() << "\n";
        if (code == 0) code = 2;
    }
    if (!platform::Log::FileError().empty() && code == 0) code = 2;
    // The quit's commit failed: what was played since the last good commit is lost.
    if (code == 0 && host.commitFailing()) {
        err << "idle-factory: " << host.saveProblem() << "\n";
        code = kExitSaveNotWritten;
    }
    return code;
}

}  // namespace game
