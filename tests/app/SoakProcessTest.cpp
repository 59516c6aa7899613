#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace {

// Runs the game executable with the arguments, its output in `out`; returns the exit code.
int RunGame(const std::string& args, const std::string& out) {
    const int status =
        std::system((std::string(IF_GAME_EXE) + " " + args + " > " + out + " 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The error lines of windows and sprites the content does not have yet (as CTest's soak run).
const std::string kKnown =
    " --soak-allow 'Failed UIPrb_Local from ui/Win_' --soak-allow '无法获得窗口'"
    " --soak-allow 'open window fail window is null' --soak-allow 'UI/ceo_'";

// A broken content root: the main window's template is gone, so start-up logs an error and the
// soak run fails on it (the first error of the run), says so and keeps the save.
TEST(SoakProcessTest, AnErrorLineFailsTheRun) {
    TempDir dir;
    namespace fs = std::filesystem;
    fs::copy(IF_SOURCE_DIR "/content", dir / "content", fs::copy_options::recursive);
    fs::remove(dir / "content/ui/Win_MainWindow.json");
    const std::string out = dir / "out.txt";
    EXPECT_EQ(RunGame("--soak 0.05 --seed 1 --content " + (dir / "content"), out), 1);
    const std::string said = Read(out);
    EXPECT_NE(said.find("soak: FAULT"), std::string::npos) << said;
    EXPECT_NE(said.find("error logged: Failed UIPrb_Local from ui/Win_MainWindow"),
              std::string::npos)
        << said;
    const size_t at = said.find("soak: the save is in ");
    ASSERT_NE(at, std::string::npos) << said;
    std::string saveDir = said.substr(at + 21);
    saveDir = saveDir.substr(0, saveDir.find('\n'));
    EXPECT_TRUE(fs::exists(saveDir + "/save.db")) << saveDir;
    std::error_code ec;
    fs::remove_all(saveDir, ec);
}

// A passing run removes its save; its recording replays in the headless host line by line.
TEST(SoakProcessTest, ARecordedRunReplays) {
    TempDir dir;
    const std::string out = dir / "out.txt";
    const std::string rec = dir / "soak.txt";
    ASSERT_EQ(RunGame("--soak 0.2 --seed 3 --record " + rec + kKnown, out), 0) << Read(out);
    const std::string said = Read(out);
    EXPECT_NE(said.find("soak: OK"), std::string::npos) << said;
    EXPECT_NE(said.find("simulated hours played"), std::string::npos) << said;
    const std::string recorded = Read(rec);
    EXPECT_NE(recorded.find("\ntap "), std::string::npos);
    EXPECT_NE(recorded.find("# replay: idle-factory --headless --clock 1767225600 --seed 3"),
              std::string::npos)
        << recorded.substr(0, 300);
    EXPECT_EQ(RunGame("--headless --clock 1767225600 --seed 3 --data-dir " + (dir / "replay") +
                          " --script " + rec,
                      dir / "replay.txt"),
              0)
        << Read(dir / "replay.txt").substr(0, 2000);
}

}  // namespace
