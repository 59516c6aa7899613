#pragma once

#include <string>
#include <vector>

#include "app/GameHost.h"

namespace game {

struct CommandLine {
    HostOptions host;
    bool help = false;
    bool checkContent = false;  // --check-content: check the tables and exit
    std::string exportSave;     // --export-save FILE
    std::string importSave;     // --import-save FILE
    int restoreBackup = 0;      // --restore-backup [N]: the N-th newest backup (0: not asked)
    std::string error;          // non-empty when the arguments are wrong
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace game
