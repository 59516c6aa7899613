#pragma once

#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/Simulator.h"
#include "app/Soak.h"

namespace game {

// What the command line asks for. The simulator and the hosts share the options they both have
// (--seed, --dt, --content): one table of options parses them all (Options.cpp).
struct CommandLine {
    HostOptions host;
    SimOptions sim;
    bool simulate = false;  // --simulate HOURS: run the balance simulator
    bool help = false;
    bool checkContent = false;  // --check-content: check the tables and exit
    std::string exportSave;     // --export-save FILE
    std::string importSave;     // --import-save FILE
    int restoreBackup = 0;      // --restore-backup [N]: the N-th newest backup (0: not asked)
    SoakOptions soak;           // --soak HOURS: the monkey test (Soak.h)
    std::string error;          // non-empty when the arguments are wrong
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
// Every option, then the console commands.
std::string UsageText();

}  // namespace game
