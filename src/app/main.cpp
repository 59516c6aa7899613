#include <iostream>

#include "app/ContentCheck.h"
#include "app/HeadlessHost.h"
#include "app/Options.h"
#include "app/Simulator.h"
#include "app/Soak.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    const game::CommandLine cl = game::ParseCommandLine({argv + 1, argv + argc});
    if (!cl.error.empty()) {
        std::cerr << "idle-factory: " << cl.error << "\n\n" << game::UsageText();
        return 2;
    }
    if (cl.help) {
        std::cout << game::UsageText();
        return 0;
    }
    if (cl.simulate) return game::RunSimulation(cl.sim, std::cout, std::cerr);
    if (cl.checkContent) {
        platform::Log::SetStderr(false);  // the check prints its own lines
        return game::ContentCheck::RunAndPrint(cl.host.contentDir, std::cout);
    }
    if (cl.soak.hours > 0) return game::RunSoak(cl.host, cl.soak, std::cout, std::cerr);
    if (cl.host.headless) return game::RunHeadless(cl.host, std::cout, std::cerr);
    std::cerr << "idle-factory: only the headless host is built yet.\n"
                 "Run it with: idle-factory --headless --seconds 5   (see --help)\n";
    return 1;
}
