/*
 * Checks when progress reaches save.db and what happens when the save is in use, too new, damaged
 * or not writable. Some tests drive the real executable through pipes or run it to its end, others
 * build a GameHost in this process; both then read the file through SQLite directly, so the store
 * under test does not vouch for itself. Piped tests end a batch of commands with a "store get" and
 * wait for its reply, which shows that the commands before it have run. The fixture supplies a
 * folder for each test, and processes or hosts sharing it must release the save before the next
 * can own it.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FileSizeLimit.h"
#include "GameTest.h"
#include "TempDir.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "shell/LocalSave.h"

namespace {
using Clock = std::chrono::steady_clock;
// Each call of ReadUntil or Wait gets this allowance anew; it is not a limit for a whole test.
constexpr auto kTimeout =
    std::chrono::seconds(20);  // generous for sanitizer builds; never reached normally

// The real game executable on pipes: we write its script, read its standard output.
class GameProcess {
public:
    // The pipe ends are close-on-exec, and dup2 gives the child plain copies as its standard
    // streams. Without that the child would inherit the write end of its own input and never see
    // it end after CloseInput. If a pipe cannot be made, m_pid stays -1 and started() is false.
    GameProcess(const std::string& dataDir, const std::string& errFile) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<std::string> args = {IF_GAME_EXE, "--headless", "--script",
                                         "-",         "--data-dir", dataDir};
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            if (err >= 0) ::dup2(err, 2);
            // execv wants writable pointers and a null at the end. They point into args, which
            // must stay alive and unchanged until the call.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        if (err >= 0) ::close(err);
        // The parent keeps one end of each pipe. Its copy of the output's write end had to be
        // closed above, or reading would never reach the end of output once the child exits.
        m_in = in[1];
        m_out = out[0];
    }
    // Leaves no process behind when an assertion returns early from a test. A child already
    // collected by Wait is not signalled, since its pid may belong to another process by then.
    ~GameProcess() {
        CloseInput();
        if (m_out >= 0) ::close(m_out);
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would close the same descriptors and wait for the same child a second time.
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Tells only that the pipes and the fork worked. An executable that cannot be run is not
    // noticed here; the child then ends with exit code 127.
    bool started() const { return m_pid > 0 && m_in >= 0 && m_out >= 0; }

    // A pipe may take only part of the text, so the loop goes on from where the last write
    // stopped. Writing to a dead child returns false only because SetUp ignores SIGPIPE.
    bool Write(const std::string& text) {
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::write(m_in, text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    void CloseInput() {
        // Closing is what ends the child's script. Setting -1 makes a second call harmless, which
        // the destructor relies on after a test has closed the input itself.
        if (m_in >= 0) ::close(m_in);
        m_in = -1;
    }

    // Reads standard output until it holds `text` (or, with an empty text, until it ends).
    bool ReadUntil(const std::string& text) {
        // The search covers everything read since the start, so a text that has already appeared
        // returns at once without reading. To wait for a new reply, a caller needs a text that did
        // not occur earlier.
        const auto deadline = Clock::now() + kTimeout;
        while (text.empty() || m_output.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{m_out, POLLIN, 0};
            // A timeout or an interrupted poll goes back to the top, where the deadline decides
            // whether to give up.
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            ssize_t n = ::read(m_out, buf, sizeof buf);
            // The end of output is success when the caller waited for it, and failure when a text
            // was still expected.
            if (n <= 0) return text.empty();
            m_output.append(buf, static_cast<size_t>(n));
        }
        return true;
    }

    // The wait status, or -1 when the process did not end in time (it is then killed).
    int Wait() {
        // Polls with WNOHANG every 5 ms, because a blocking waitpid would hang the test along with
        // the child. After -1 m_reaped is still false, so it is the destructor that kills the
        // process.
        const auto deadline = Clock::now() + kTimeout;
        while (Clock::now() < deadline) {
            int status = 0;
            pid_t r = ::waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                m_reaped = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    // SIGKILL cannot be caught, so the game gets no chance to commit on its way out. What the file
    // holds afterwards was committed before.
    int Kill() {
        ::kill(m_pid, SIGKILL);
        return Wait();
    }

    const std::string& output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    // Set once waitpid has returned the child; from then on m_pid must not be signalled.
    bool m_reaped = false;
    std::string m_output;
};

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The committed rows, as a tool reading the save sees them.
std::vector<std::string> FileRows(const std::string& path) {
    // Stays empty when the file cannot be opened or has no kv table, so an empty result does not
    // prove that the file exists. Opening read-only also keeps this helper from creating it.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Sorting by key gives the lists a fixed order to compare, with upper case before lower
        // case. Values are read as text, so the integer 7 comes out as "Grade=7".
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY key", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                rows.push_back(
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "=" +
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        }
        // Finalize accepts the null left by a failed prepare, and the handle has to be closed even
        // when opening failed.
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return rows;
}

// The rows the test wrote, among those the started game wrote itself.
std::vector<std::string> RowsAmong(const std::vector<std::string>& rows,
                                   const std::vector<std::string>& wanted) {
    // Keeps the order of wanted, so a result equal to wanted means that every row was found.
    std::vector<std::string> found;
    for (const std::string& w : wanted)
        if (std::find(rows.begin(), rows.end(), w) != rows.end()) found.push_back(w);
    return found;
}
}  // namespace

class StoreProcessTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ::signal(SIGPIPE, SIG_IGN);  // a child that died must fail the test, not end it
    }
    // Every test gets a new fixture and so a new folder. Hosts and processes local to a test body
    // are destroyed before it.
    TempDir dir;
};

TEST_F(StoreProcessTest, CommittedValuesSurviveAKilledProcess) {
    {
        // The block ends the first game completely before the second opens the same folder.
        GameProcess game(dir.path(), dir / "first.err");
        ASSERT_TRUE(game.started());
        // Committed by the end of a frame.
        ASSERT_TRUE(
            game.Write("store set Gold string 1235\n"
                       "store set Grade int 7\n"
                       "store set QvBundle_HighScore float 2.5\n"
                       "store set LastSignedTime string 12/22/2025 12:00:00 AM\n"
                       "frames 1\n"
                       "store get Grade\n"));
        // The reply to the last command shows that the frame before it has run, so the file can be
        // read without sleeping.
        ASSERT_TRUE(game.ReadUntil("Grade = int 7\n"))
            << game.output() << ReadFile(dir / "first.err");
        const std::vector<std::string> first = {"Gold=1235", "Grade=7",
                                                "LastSignedTime=12/22/2025 12:00:00 AM",
                                                "QvBundle_HighScore=2.5"};
        EXPECT_EQ(RowsAmong(FileRows(dir / "save.db"), first), first);
        // Committed by a focus loss (the game itself writes OfflineDate then).
        ASSERT_TRUE(game.Write("store set Away string 1700000000\nfocus lost\nstore get Away\n"));
        ASSERT_TRUE(game.ReadUntil("Away = string 1700000000\n")) << game.output();
        // The focus loss must commit by itself, as no frame was asked for after Away was set.
        EXPECT_EQ(RowsAmong(FileRows(dir / "save.db"), {"Away=1700000000"}).size(), 1u);
        // Written, but the frame never ended.
        ASSERT_TRUE(game.Write("store set Late int 1\nstore get Late\n"));
        // The running game already answers with the value although no commit has followed. The
        // restarted game must report the same key as absent.
        ASSERT_TRUE(game.ReadUntil("Late = int 1\n")) << game.output();
        const int status = game.Kill();
        // Makes sure the game was still running when killed; had it exited by itself, it could
        // have committed Late on quitting.
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }

    GameProcess again(dir.path(), dir / "second.err");
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(
        again.Write("store get Gold\nstore get Grade\nstore get QvBundle_HighScore\n"
                    "store get LastSignedTime\nstore get Away\nstore get Late\n"));
    again.CloseInput();
    // Reads to the end of output, so that the comparison below covers everything the game printed
    // and an extra line fails it too.
    ASSERT_TRUE(again.ReadUntil("")) << again.output();
    const int status = again.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir / "second.err");
    EXPECT_EQ(again.output(),
              "Gold = string 1235\n"
              "Grade = int 7\n"
              "QvBundle_HighScore = float 2.5\n"
              "LastSignedTime = string 12/22/2025 12:00:00 AM\n"
              "Away = string 1700000000\n"
              "Late absent\n");
    EXPECT_EQ(ReadFile(dir / "second.err").find("damaged"), std::string::npos);
}

// The lucky spin pays when its ad is watched: a game killed while the wheel still turns (a third
// of a second into its three) keeps what the spin paid.
TEST_F(StoreProcessTest, ASpinKilledDuringTheWheelsTurnIsStillPaid) {
    std::string before, paid;
    {
        GameProcess game(dir.path(), dir / "first.err");
        ASSERT_TRUE(game.started());
        // Unspun is a key that is never set. Its "absent" reply marks the end of this batch, which
        // the Gold line could not do because it is printed again later.
        ASSERT_TRUE(
            game.Write("unlock 1\nwait 3\nopen SpinWindow\nwait 1\n"
                       "store get Gold\nstore get Diamond\nstore get Unspun\n"));
        ASSERT_TRUE(game.ReadUntil("Unspun absent\n"))
            << game.output() << ReadFile(dir / "first.err");
        before = game.output();
        // The second marker differs from the first in its capital S, so the earlier "Unspun
        // absent" does not satisfy the wait below.
        ASSERT_TRUE(
            game.Write("tap SpinWindow/Root/BG/btnHire\nad finish\nframes 20\n"
                       "store get Gold\nstore get Diamond\nstore get Spun\n"));
        ASSERT_TRUE(game.ReadUntil("Spun absent\n")) << game.output();
        const std::string& all = game.output();
        // The search starts behind the output of the first batch, otherwise it would find the
        // balance from before the spin. paid then holds the Gold and Diamond lines up to the
        // marker.
        const size_t start = all.find("Gold = ", before.size());
        ASSERT_NE(start, std::string::npos) << all;
        paid = all.substr(start, all.find("Spun absent", start) - start);
        const int status = game.Kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
    }
    const size_t gold = before.find("Gold = ");
    ASSERT_NE(gold, std::string::npos) << before;
    // Cuts the same two lines out of the first batch. If they equalled paid, the comparison after
    // the restart would prove nothing.
    EXPECT_NE(paid, before.substr(gold, before.find("Unspun") - gold))
        << "the watched spin paid nothing";

    GameProcess again(dir.path(), dir / "second.err");
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(again.Write("store get Gold\nstore get Diamond\n"));
    again.CloseInput();
    ASSERT_TRUE(again.ReadUntil("")) << again.output();
    ASSERT_TRUE(WIFEXITED(again.Wait()));
    // The second game is asked for the two balances only, so its whole output must match the lines
    // seen just before the kill.
    EXPECT_EQ(again.output(), paid);
}

TEST_F(StoreProcessTest, SecondProcessOnTheSameSaveIsRefused) {
    GameProcess first(dir.path(), dir / "first.err");
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.Write("store set Grade int 4\nframes 1\nstore get Grade\n"));
    // Waiting for this reply ensures that the first process owns the save before the second one
    // starts. Otherwise either could win.
    ASSERT_TRUE(first.ReadUntil("Grade = int 4\n"))
        << first.output() << ReadFile(dir / "first.err");

    GameProcess second(dir.path(), dir / "second.err");
    ASSERT_TRUE(second.started());
    // The result is not checked, as the refused process may exit before it reads its script.
    second.Write("store set Grade int 99\nframes 1\n");
    second.CloseInput();
    const int status = second.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // A save in use has its own exit code, 3, apart from the 4 for a save of a newer version.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(ReadFile(dir / "second.err")
                  .find("idle-factory: The save in " + dir.path() +
                        " is in use by another idle-factory process"),
              std::string::npos)
        << ReadFile(dir / "second.err");

    first.CloseInput();
    ASSERT_TRUE(first.ReadUntil(""));
    const int firstStatus = first.Wait();
    ASSERT_TRUE(WIFEXITED(firstStatus));
    EXPECT_EQ(WEXITSTATUS(firstStatus), 0);
    // Looks for both values, so the test fails if the refused process wrote its 99 as well as if
    // the first lost its 4.
    EXPECT_EQ(RowsAmong(FileRows(dir / "save.db"), {"Grade=4", "Grade=99"}),
              (std::vector<std::string>{"Grade=4"}));
}

TEST_F(StoreProcessTest, HostCommitsAtFrameEndOnFocusLossAndOnQuit) {
    const std::string save = dir / "save.db";
    game::HostOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    game::GameHost host(options);
    ASSERT_FALSE(host.saveRefused());
    ASSERT_NE(host.saveStore(), nullptr);
    // Building the host makes its store the current one. The LocalSave calls below rely on that,
    // as they are not told which store to use.
    EXPECT_EQ(&platform::KeyValueStore::Current(), host.saveStore());
    host.Boot();

    game::LocalSave::SetInt("Grade", 2);
    // The value is only in memory so far, and booting has added no rows of its own; the exact
    // lists below depend on that too.
    EXPECT_EQ(FileRows(save), std::vector<std::string>{});
    host.Frame();
    EXPECT_EQ(FileRows(save), (std::vector<std::string>{"Grade=2"}));

    game::LocalSave::SetTimeStamp("OfflineDate", 1'700'000'000);
    host.Focus(false);
    EXPECT_EQ(FileRows(save), (std::vector<std::string>{"Grade=2", "OfflineDate=1700000000"}));

    game::LocalSave::SetInt("Grade", 3);
    // No frame runs between the change and Quit, so Quit has to commit by itself.
    host.Quit();
    EXPECT_EQ(FileRows(save), (std::vector<std::string>{"Grade=3", "OfflineDate=1700000000"}));
}

TEST_F(StoreProcessTest, SecondHostOnTheSameFolderReportsTheRefusal) {
    game::HostOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    // Held by pointer so that the first host can be destroyed in the middle of the test, while the
    // options remain for the third.
    auto first = std::make_unique<game::GameHost>(options);
    {
        game::GameHost second(options);
        EXPECT_TRUE(second.saveRefused());
        EXPECT_NE(second.saveProblem().find("in use by another idle-factory process"),
                  std::string::npos);
        // Checked while the refused host still exists: it must not have replaced the store that
        // the first host is using.
        EXPECT_EQ(&platform::KeyValueStore::Current(), first->saveStore());  // left alone
    }
    first.reset();
    // The host is gone: the game is back on a memory store and the save is free again.
    EXPECT_EQ(dynamic_cast<platform::SqliteStore*>(&platform::KeyValueStore::Current()), nullptr);
    game::GameHost third(options);
    EXPECT_FALSE(third.saveRefused());
}

TEST_F(StoreProcessTest, MemoryStoreHostWritesNoFile) {
    game::HostOptions options;
    options.headless = true;
    // A folder that does not exist yet, so that even creating it would be noticed.
    options.dataDir = dir / "unused";
    options.memoryStore = true;
    game::GameHost host(options);
    host.Boot();
    game::LocalSave::SetInt("Grade", 2);
    host.Frame();
    host.Quit();
    EXPECT_EQ(host.saveStore(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "unused"));
}

TEST_F(StoreProcessTest, StoreCommands) {
    game::HostOptions options;
    options.headless = true;
    options.memoryStore = true;
    game::GameHost host(options);
    std::ostringstream out;
    // Execute returns the error text, empty on success, while the answers of the commands go to
    // out.
    game::ConsoleContext ctx{host, out};
    game::Console console;

    // Includes the lowest int, a float that is printed back as 0.001, two spaces that come back as
    // one, text outside ASCII, a key that was never set and an empty string. b is set before a to
    // show that the listing is sorted.
    const char* good[] = {"store set b int -2147483648",
                          "store set a float 1e-3",
                          "store set c string two  words",
                          "store set c2 string 有一些中文",
                          "store get a",
                          "store get b",
                          "store get c",
                          "store get c2",
                          "store get none",
                          "store set e string ",
                          "store get e",
                          "store keys"};
    for (const char* line : good) EXPECT_EQ(console.Execute(ctx, line), "") << line;
    // The keys of the started game come first (upper case sorts first).
    const std::string text = out.str();
    // Takes the output up to and including the line break before the reply for e, which is the end
    // of "none absent". What follows lists the game's own keys too and is not compared in full.
    EXPECT_EQ(text.substr(0, text.find("\ne = string \n") + 1),
              "a = float 0.001\nb = int -2147483648\nc = string two words\nc2 = string 有一些中文\n"
              "none absent\n");
    EXPECT_NE(text.find("\ne = string \n"), std::string::npos) << text;
    // The expected ending is exactly 12 characters long: six line breaks and the six characters of
    // the five keys. The line break in front makes sure that a is a whole key.
    EXPECT_EQ(text.substr(text.size() - 12), "\na\nb\nc\nc2\ne\n");

    // Covers missing and surplus words, an unknown kind and an unknown command. 2147483648 is one
    // above the largest int, and 1e39 is beyond the largest float of about 3.4e38.
    const char* bad[] = {"store",
                         "store get",
                         "store get a b",
                         "store keys x",
                         "store set k",
                         "store set k int",
                         "store set k int 2147483648",
                         "store set k int 1.5",
                         "store set k float abc",
                         "store set k float 1e39",
                         "store set k float nan",
                         "store set k double 1",
                         "store remove k"};
    for (const char* line : bad) EXPECT_NE(console.Execute(ctx, line), "") << line;
    // A rejected set must leave nothing behind, not even a key with a default value.
    EXPECT_FALSE(platform::KeyValueStore::Current().HasKey("k"));
}

namespace {
// Runs the game executable with the arguments to its end; standard output and error go to files.
int RunGame(const std::vector<std::string>& args, const std::string& outFile,
            const std::string& errFile) {
    // Unlike GameProcess this has no time limit, so it suits only runs that end by themselves.
    // Input comes from /dev/null and ends at once. The result is 127 when the executable cannot be
    // run and -1 when a signal ended it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<std::string> all = {IF_GAME_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the raw bytes, so comparing two results shows any change to the file, including ones that
// leave the rows equal.
std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Goes around the game's store, so a test can plant a version or a value the store would not write
// itself. Creates the file if it is missing and returns SQLite's error text, or an empty string on
// success.
std::string RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* err = nullptr;
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string text = err ? err : "";
    sqlite3_free(err);
    sqlite3_close_v2(db);
    return text;
}
}  // namespace

TEST_F(StoreProcessTest, NewerSaveIsRefusedWithItsOwnExitCode) {
    const std::string save = dir / "save.db";
    // Version 2 is newer than the game accepts; the simulator test below uses 1.
    ASSERT_EQ(RawExec(save,
                      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "value) WITHOUT ROWID;"
                      "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                      "INSERT INTO meta VALUES ('schema_version', 2);"
                      "INSERT INTO kv VALUES ('Gold', 2, '4992220'), ('Future', 3, x'01');"),
              "");
    const std::string before = ReadBytes(save);
    const int code = RunGame({"--headless", "--seconds", "2", "--data-dir", dir.path()},
                             dir / "out", dir / "err");
    EXPECT_EQ(code, 4);
    EXPECT_NE(ReadFile(dir / "err")
                  .find("idle-factory: The save " + save +
                        " was written by a newer version of idle-factory"),
              std::string::npos)
        << ReadFile(dir / "err");
    EXPECT_EQ(ReadBytes(save), before);
    // Side files left by SQLite would show that the refused save had been worked on, even with its
    // own bytes unchanged.
    for (const char* side : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(std::filesystem::exists(save + side)) << side;
    // Nothing of the game ran: no analytics, no damaged copy.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        // Only the save, its lock and the two output files of this test may be here.
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "save.db" || name == "save.db.lock" || name == "out" || name == "err")
            << name;
    }
}

TEST_F(StoreProcessTest, BlockedSaveIsNeverWrittenWhenItRecovers) {
    {
        GameProcess game(dir.path(), dir / "first.err");
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(game.Write("cash 4992220\nwait 1\nquit\n"));
        game.CloseInput();
        ASSERT_TRUE(game.ReadUntil(""));
        ASSERT_EQ(game.Wait(), 0);
    }
    // With no rows in the file, the comparison at the end would pass without proving anything.
    ASSERT_EQ(FileRows(dir / "save.db").size() > 0, true);
    const std::vector<std::string> before = FileRows(dir / "save.db");
    // A directory in place of the lock file makes creating the lock fail. The first process has to
    // be finished by now, as its lock file is removed here.
    std::filesystem::remove(dir / "save.db.lock");
    std::filesystem::create_directory(dir / "save.db.lock");

    GameProcess game(dir.path(), dir / "second.err");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.Write("wait 1\nfmt 1000\n"));
    // "1K" is the reply to fmt 1000 and shows that the game is running with the lock still
    // blocked.
    ASSERT_TRUE(game.ReadUntil("1K")) << game.output() << ReadFile(dir / "second.err");
    // The obstacle goes away while the game runs. Neither the later commands nor quit may start
    // writing now, so the rows at the end must equal those from before.
    std::filesystem::remove(dir / "save.db.lock");
    ASSERT_TRUE(game.Write("unlock 1\ncollect\nwait 1\nquit\n"));
    game.CloseInput();
    ASSERT_TRUE(game.ReadUntil(""));
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Said once, as the first line, and once in the log.
    EXPECT_EQ(game.output().rfind("idle-factory: Progress is not being saved: cannot create the "
                                  "lock file",
                                  0),
              0u)
        << game.output();
    const std::string err = ReadFile(dir / "second.err");
    size_t said = 0;
    // Counts every occurrence by searching on from just behind the last one found.
    for (size_t at = err.find("Progress is not being saved"); at != std::string::npos;
         at = err.find("Progress is not being saved", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << err;
    EXPECT_EQ(FileRows(dir / "save.db"), before);
}

TEST_F(StoreProcessTest, SimulatorReadsTheSaveThroughTheStoreWithoutTouchingIt) {
    const std::string save = dir / "save.db";
    // Gold is stored as an SQL integer and Diamond as text, both under kind 2. The simulator has
    // to mention the integer, run to exit code 0 and still not rewrite the row.
    ASSERT_EQ(RawExec(save,
                      "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                      "value) WITHOUT ROWID;"
                      "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                      "INSERT INTO meta VALUES ('schema_version', 1);"
                      "INSERT INTO kv VALUES ('Gold', 2, 5000), ('Diamond', 2, '35');"),
              "");
    const std::string before = ReadBytes(save);
    EXPECT_EQ(RunGame({"--simulate", "0.01", "--from", dir.path()}, dir / "out", dir / "err"), 0)
        << ReadFile(dir / "err");
    EXPECT_NE(ReadFile(dir / "err").find("key 'Gold' holds integer 5000"), std::string::npos)
        << ReadFile(dir / "err");
    EXPECT_EQ(ReadBytes(save), before);
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        // Reading for a simulation must not even leave a lock file, which the refused game above
        // may.
        EXPECT_TRUE(name == "save.db" || name == "out" || name == "err") << name;
    }

    // A damaged or newer save is an error of the simulator, and stays as it is.
    TempDir other;
    // 700 letters have no SQLite header, so the file cannot be taken for a database. The bytes are
    // compared afterwards to show that it was not replaced or repaired.
    const std::string garbage(700, 'x');
    std::ofstream(other / "save.db") << garbage;
    EXPECT_EQ(RunGame({"--simulate", "0.01", "--from", other.path()}, dir / "out", dir / "err"), 2);
    EXPECT_NE(ReadFile(dir / "err").find("is damaged"), std::string::npos) << ReadFile(dir / "err");
    EXPECT_EQ(ReadBytes(other / "save.db"), garbage);
}

TEST_F(StoreProcessTest, HostTellsTheScreenWhatBecameOfTheSave) {
    game::HostOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    {
        // This host creates the save that the next steps use. Its block has to end before the lock
        // file can be swapped for a directory.
        game::GameHost host(options);
        EXPECT_EQ(host.saveState(), platform::SaveState::Saving);
        EXPECT_FALSE(host.progressNotSaved());
        EXPECT_EQ(host.saveProblem(), "");
    }
    // The lock path blocked: the save is read but never written.
    std::filesystem::remove(dir / "save.db.lock");
    std::filesystem::create_directory(dir / "save.db.lock");
    {
        game::GameHost host(options);
        host.Boot();
        EXPECT_FALSE(host.saveRefused());
        EXPECT_EQ(host.saveState(), platform::SaveState::ReadOnly);
        EXPECT_TRUE(host.progressNotSaved());
        EXPECT_EQ(host.saveProblem().rfind("Progress is not being saved: ", 0), 0u)
            << host.saveProblem();
        // The value can still be set in memory, but committing it must report failure, and Quit
        // must not write it either.
        game::LocalSave::SetInt("Grade", 9);
        EXPECT_FALSE(host.CommitSave());
        host.Quit();
    }
    for (const std::string& row : FileRows(dir / "save.db")) EXPECT_NE(row, "Grade=9");
    // Clears the lock path first, so that the refusal below can only come from the version.
    std::filesystem::remove(dir / "save.db.lock");
    // A newer save: refused, as a save in use is.
    ASSERT_EQ(RawExec(dir / "save.db", "UPDATE meta SET value = 5 WHERE name = 'schema_version'"),
              "");
    game::GameHost host(options);
    EXPECT_TRUE(host.saveRefused());
    EXPECT_EQ(host.saveState(), platform::SaveState::TooNew);
    // A refused save does not count as unsaved progress: that flag was true for the read-only
    // save, while here saveRefused() carries the news.
    EXPECT_FALSE(host.progressNotSaved());
    EXPECT_NE(host.saveProblem().find("newer version"), std::string::npos) << host.saveProblem();
}

// Commits that fail mid-play (a full disk: RLIMIT_FSIZE on this process) make the host say that
// progress is not being saved, once, while every frame tries again; when the disk has room
// again the changes kept in memory reach the file and the host says so.
TEST_F(StoreProcessTest, HostSaysWhileCommitsFailAndRetries) {
    game::HostOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    game::GameHost host(options);
    ASSERT_TRUE(host.RunUntilStarted());
    host.Frame();
    // Discards a notice that may be waiting from start-up, so that those read below come from the
    // failing commits.
    host.TakeNotice();
    ASSERT_FALSE(host.progressNotSaved());
    {
        FileSizeLimit full(1);
        for (int i = 0; i < 5; ++i) {
            // A different value each time gives every frame something new to commit. The last one
            // starts with 1004, which is what must reach the file in the end.
            game::LocalSave::SetString("Gold", std::to_string(1000 + i) + std::string(5000, '0'));
            host.Frame();
        }
        EXPECT_TRUE(host.commitFailing());
        EXPECT_TRUE(host.progressNotSaved());
        EXPECT_EQ(host.saveProblem().rfind("Progress is not being saved: cannot write ", 0), 0u)
            << host.saveProblem();
        EXPECT_EQ(host.TakeNotice(), host.saveProblem());
        // Commits still fail in this frame, but the notice was taken above and must not be given
        // again.
        host.Frame();
        EXPECT_EQ(host.TakeNotice(), "");  // said once
    }
    // Nothing is set before this frame. It has to write the value left over from the failed
    // commits.
    host.Frame();
    EXPECT_FALSE(host.commitFailing());
    EXPECT_FALSE(host.progressNotSaved());
    EXPECT_EQ(host.TakeNotice(), "Progress is being saved again.");
    bool saved = false;
    // The started game has rows of its own, so the expected one is searched for instead of
    // comparing the whole list.
    for (const std::string& row : FileRows(dir / "save.db"))
        saved = saved || row == "Gold=1004" + std::string(5000, '0');
    EXPECT_TRUE(saved);
}
