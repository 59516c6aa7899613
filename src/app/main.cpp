/*
 * Chooses one run mode from the command line and returns that mode's result as the exit code. The
 * order of the tests is the priority: simulation and the content check come before the save folder
 * test and so run without one, then come the save transfers, the soak, the headless host and
 * finally the desktop. Command lines refused here return 2.
 */
#include <iostream>

#include "app/ContentCheck.h"
#include "app/DesktopHost.h"
#include "app/HeadlessHost.h"
#include "app/Options.h"
#include "app/SaveTransfer.h"
#include "app/Simulator.h"
#include "app/Soak.h"
#include "platform/core/Log.h"
#include "platform/store/DataDir.h"

int main(int argc, char** argv) {
    const game::CommandLine cl = game::ParseCommandLine({argv + 1, argv + argc});
    // Errors are tested before help, so a faulty command line that also asks for help still
    // returns 2.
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
    // The save needs a folder: --data-dir, or one in the home folder (the soak makes its own).
    if (cl.host.dataDir.empty() && cl.soak.hours <= 0 && platform::DataDir::Default().empty()) {
        std::cerr << "idle-factory: there is no usable home folder for the save (HOME and "
                     "XDG_DATA_HOME are unset or not absolute paths); give one with --data-dir\n";
        return 2;
    }
    // Each option given adds 1, so an export together with an import makes 2 and is refused.
    // Without this count the tests below would run the first and silently drop the other. A backup
    // number of zero or less counts as not given.
    const int saveActions =
        !cl.exportSave.empty() + !cl.importSave.empty() + (cl.restoreBackup > 0 ? 1 : 0);
    if (saveActions > 1) {
        std::cerr << "idle-factory: --export-save, --import-save and --restore-backup go one at a "
                     "time\n";
        return 2;
    }
    if (!cl.exportSave.empty())
        return game::RunExportSave(cl.host, cl.exportSave, std::cout, std::cerr);
    if (!cl.importSave.empty())
        return game::RunImportSave(cl.host, cl.importSave, std::cout, std::cerr);
    if (cl.restoreBackup > 0)
        return game::RunRestoreBackup(cl.host, cl.restoreBackup, std::cout, std::cerr);
    if (cl.soak.hours > 0) return game::RunSoak(cl.host, cl.soak, std::cout, std::cerr);
    if (cl.host.headless) return game::RunHeadless(cl.host, std::cout, std::cerr);
    return game::RunDesktop(cl.host, std::cout, std::cerr);
}
