#include "app/HeadlessHost.h"

#include <fmt/format.h>

#include <fstream>
#include <iostream>
#include <memory>

#include "app/Console.h"
#include "app/OffscreenDisplay.h"
#include "app/Recorder.h"
#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/store/OutputFile.h"

namespace game {

int RunHeadless(const HostOptions& options, std::ostream& out, std::ostream& err) {
    ScriptInput input;
    if (!OpenScript(options.script, input, err)) return 2;
    std::istream* script = input.in;

    if (!options.logFile.empty()) {
        if (std::string refusal = platform::OutputRefusal(options.logFile, SaveFolderOf(options));
            !refusal.empty()) {
            err << "idle-factory: cannot write the log file: " << refusal << "\n";
            return 2;
        }
    }
    std::unique_ptr<Recorder> recorder;
    if (!options.recordFile.empty()) {
        recorder = std::make_unique<Recorder>(options.recordFile, SaveFolderOf(options));
        if (!recorder->ok()) {
            err << "idle-factory: " << recorder->error() << "\n";
            return 2;
        }
    }

    GameHost host(options);
    if (host.saveRefused()) {
        err << "idle-factory: " << host.saveProblem() << "\n";
        return host.saveState() == platform::SaveState::TooNew ? kExitSaveTooNew : kExitSaveInUse;
    }
    OffscreenDisplay display(host, options.width.value_or(1080), options.height.value_or(1920));
    host.SetDisplay(&display);
    host.Boot();
    // Said once, first on the output: whatever the script does is not kept.
    if (host.progressNotSaved()) out << "idle-factory: " << host.saveProblem() << "\n";
    host.TakeNotice();  // the start's notice went to the log (and the first line)
    // Commits that start failing (a full disk), or work again, are said as they happen.
    auto notices = [&] {
        if (std::string notice = host.TakeNotice(); !notice.empty())
            out << "idle-factory: " << notice << "\n";
    };
    Console console;
    ConsoleContext ctx{host, out};
    if (recorder) {
        // What a replay needs to start where this run started.
        recorder->Comment(fmt::format(
            "replay: idle-factory --headless --clock {:.17g}{} --dt {:.9g} --script FILE (on a "
            "copy of the save this run started from)",
            platform::WallClock::Now(),
            options.seed ? " --seed " + std::to_string(*options.seed) : std::string(), host.dt()));
        ctx.recorder = recorder.get();
    }
    int code = 0;
    if (script) {
        std::string line;
        int number = 0;
        while (!ctx.quitRequested && std::getline(*script, line)) {
            ++number;
            std::string error = console.Execute(ctx, line);
            notices();
            out.flush();  // a driver on a pipe sees each answer at once
            if (!error.empty()) {
                err << (options.script == "-" ? "stdin" : options.script) << ":" << number << ": "
                    << error << "\n";
                code = 2;
                break;
            }
        }
    }
    if (code == 0 && !ctx.quitRequested && options.seconds > 0) {
        host.RunSeconds(options.seconds);
        if (recorder) recorder->Command("wait " + SecondsText(options.seconds));
    }
    host.Quit();
    notices();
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
