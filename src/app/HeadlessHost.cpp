#include "app/HeadlessHost.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "app/Console.h"
#include "app/OffscreenDisplay.h"

namespace game {

int RunHeadless(const HostOptions& options, std::ostream& out, std::ostream& err) {
    std::unique_ptr<std::ifstream> file;
    std::istream* script = nullptr;
    if (options.script == "-") {
        script = &std::cin;
    } else if (!options.script.empty()) {
        file = std::make_unique<std::ifstream>(options.script);
        if (!*file) {
            err << "idle-factory: cannot read script " << options.script << "\n";
            return 2;
        }
        script = file.get();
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
    Console console;
    ConsoleContext ctx{host, out};
    int code = 0;
    if (script) {
        std::string line;
        int number = 0;
        while (!ctx.quitRequested && std::getline(*script, line)) {
            ++number;
            std::string error = console.Execute(ctx, line);
            out.flush();  // a driver on a pipe sees each answer at once
            if (!error.empty()) {
                err << (options.script == "-" ? "stdin" : options.script) << ":" << number << ": "
                    << error << "\n";
                code = 2;
                break;
            }
        }
    }
    if (code == 0 && !ctx.quitRequested) host.RunSeconds(options.seconds);
    host.Quit();
    return code;
}

}  // namespace game
