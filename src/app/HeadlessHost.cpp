#include "app/HeadlessHost.h"

#include <ostream>
#include <string>

#include "app/Console.h"
#include "app/OffscreenDisplay.h"
#include "app/Recorder.h"

namespace game {

int RunHeadless(const HostOptions& options, std::ostream& out, std::ostream& err) {
    HostFiles files;
    if (!OpenHostFiles(options, files, err)) return 2;
    Recorder* const recorder = files.recorder.get();

    GameHost host(options);
    if (int code = SaveRefusalCode(host, err)) return code;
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
        WriteReplayLine(*recorder, host);
        ctx.recorder = recorder;
    }
    int code = 0;
    if (files.script.in) {
        code = RunScriptLines(
            *files.script.in, options.script, [&] { return ctx.quitRequested; },
            [&](const std::string& line) {
                std::string error = console.Execute(ctx, line);
                notices();
                return error;
            },
            out, err);
    }
    if (code == 0 && !ctx.quitRequested && options.seconds > 0) {
        host.RunSeconds(options.seconds);
        if (recorder) recorder->Command("wait " + SecondsText(options.seconds));
    }
    host.Quit();
    notices();
    return FinishCode(host, recorder, code, err);
}

}  // namespace game
