#include "app/Options.h"

#include "app/Console.h"

namespace game {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    auto need = [&](size_t& i, const std::string& name) -> const std::string* {
        if (i + 1 >= args.size()) {
            cl.error = name + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--check-content") {
            cl.checkContent = true;
        } else if (a == "--headless") {
            cl.host.headless = true;
        } else if (a == "--dt") {
            double v = 0;
            if (auto* s = need(i, a); s && (!ParseDouble(*s, v) || v <= 0 || v > 10))
                cl.error = "--dt takes seconds between 0 and 10";
            cl.host.dt = static_cast<float>(v);
        } else if (a == "--clock") {
            double v = 0;
            if (auto* s = need(i, a);
                s && (!ParseDouble(*s, v) || !platform::WallClock::InSaneRange(v)))
                cl.error = std::string("--clock: ") + platform::WallClock::SANE_RANGE_TEXT;
            cl.host.clock = v;
        } else if (a == "--seconds") {
            double v = 0;
            if (auto* s = need(i, a); s && (!ParseDouble(*s, v) || v < 0))
                cl.error = "--seconds takes a number of seconds";
            cl.host.seconds = v;
        } else if (a == "--seed") {
            long long v = 0;
            if (auto* s = need(i, a); s && !ParseInt(*s, v)) cl.error = "--seed takes an integer";
            cl.host.seed = static_cast<uint64_t>(v);
        } else if (a == "--script") {
            if (auto* s = need(i, a)) cl.host.script = *s;
        } else if (a == "--data-dir") {
            if (auto* s = need(i, a)) cl.host.dataDir = *s;
        } else if (a == "--content") {
            if (auto* s = need(i, a)) cl.host.contentDir = *s;
        } else if (a == "--export-save") {
            if (auto* s = need(i, a)) cl.exportSave = *s;
        } else if (a == "--import-save") {
            if (auto* s = need(i, a)) cl.importSave = *s;
        } else if (a == "--restore-backup") {
            long long n = 1;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0 &&
                (!ParseInt(args[++i], n) || n < 1 || n > 1000))
                cl.error = "--restore-backup takes the number of a backup, 1 the newest";
            cl.restoreBackup = static_cast<int>(n);
        } else if (a == "--log") {
            if (auto* s = need(i, a)) cl.host.logFile = *s;
        } else {
            cl.error = "unknown option " + a;
        }
    }
    return cl;
}

std::string UsageText() {
    std::string text =
        "Usage: idle-factory [OPTIONS]\n"
        "\n"
        "Options:\n"
        "  --headless           run without a window, driven by a script and/or --seconds\n"
        "  --script FILE        console commands, one a line ('-' reads standard input)\n"
        "  --seconds S          run S seconds of frames after the script\n"
        "  --dt SECONDS         fixed frame time of the headless host (default 1/60)\n"
        "  --clock UNIX         start of the headless host's fake wall clock (default now)\n"
        "  --seed N             seed the game's random source\n"
        "  --data-dir DIR       folder of the save (default $XDG_DATA_HOME/idle-factory)\n"
        "  --content DIR        content root (default: installed or source content)\n"
        "  --log FILE           also append the log to FILE\n"
        "  --export-save FILE   write the save as JSON to FILE ('-' standard output) and exit\n"
        "  --import-save FILE   check a JSON save and, when every key is right, replace the\n"
        "                       save with it (the save before is backed up first) and exit\n"
        "  --restore-backup [N] bring back the N-th newest backup (default 1, the newest) and\n"
        "                       exit; the save before is backed up first\n"
        "  --check-content      check the balance tables of the content root and exit (1 on "
        "errors)\n"
        "  --help               this text\n"
        "\n"
        "Backups: backups/ in the data folder holds the newest 5 copies of the save, made at\n"
        "every start and after each hour of play; a damaged save brings back the newest good one.\n"
        "\n"
        "Exit codes: 0 done, 1 content check failed or a save file refused (nothing changed),\n"
        "2 bad option or script line, 3 the save is in use by another game process, 4 the save\n"
        "was written by a newer version.\n"
        "\n"
        "Console commands (headless scripts):\n";
    text += Console().HelpText();
    return text;
}

}  // namespace game
