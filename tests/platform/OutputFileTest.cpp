/*
 * Checks how output files are written, how the data folder is chosen and how the log reports a
 * failed write. The output tests share a fixture with a small tree in a temporary folder; they ask
 * OutputRefusal about a path or write through OutputFile, then look at the disk for what changed.
 * The data folder test swaps environment variables and restores them after each case. Failed
 * writes are provoked by a file size limit held in a scope of its own.
 */
#include "platform/store/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/DataDir.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so an empty result does not prove that
// the file exists.
std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Lists one level only, by bare name. The iterator's order is unspecified, so the names are sorted
// to compare with a fixed list.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test its own tree: a data folder with a save and a backup, an ordinary file, an empty
// folder, a FIFO, and links to the data folder and to the ordinary file.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates data as well as backups. This comes first because ofstream does not create
        // missing folders.
        fs::create_directories(dir / "data/backups");
        std::ofstream(dir / "data/save.db") << "the save";
        std::ofstream(dir / "data/backups/save-000001-20231114-221320.db") << "a backup";
        std::ofstream(dir / "old.txt") << "old";
        // A second route to the save, which a plain comparison of path text would miss.
        fs::create_directory_symlink(dir / "data", dir / "linked-data");
        fs::create_symlink(dir / "old.txt", dir / "link.txt");
        fs::create_directory(dir / "folder");
        ::mkfifo((dir / "fifo").c_str(), 0644);
    }
    std::string data() const { return dir / "data"; }
    TempDir dir;
};
}  // namespace

// Every target the game must not write is refused before anything is created, saying why.
TEST_F(OutputFileTest, RefusesWhatIsNotARegularFileOrANewNameAndTheSavesFiles) {
    struct Case {
        // A std::string, not a C string, so the entry with a NUL inside keeps all 8 of its bytes.
        std::string path;
        const char* why;  // nullptr: allowed
    } cases[] = {
        {"", "no file name"},
        {std::string("a\0b.json", 8), "NUL byte"},
        {dir / "link.txt", "a symbolic link"},
        {dir / "fifo", "a FIFO"},
        {dir / "folder", "a folder"},
        {"/dev/null", "a device"},
        {dir / "data/save.db", "one of the save's files"},
        {dir / "data/save.db-wal", "one of the save's files"},
        {dir / "data/save.db-shm", "one of the save's files"},
        {dir / "data/save.db.lock", "one of the save's files"},
        {dir / "data/save.db.damaged-1700000000", "one of the save's files"},
        {dir / "data/./folder/../save.db", "one of the save's files"},
        {dir / "linked-data/save.db", "one of the save's files"},
        {dir / "data/backups/save-000001-20231114-221320.db", "one of the save's files"},
        {dir / "data/backups/new.db", "one of the save's files"},
        {dir / "data/screenshot-1.png", nullptr},
        {dir / "data/analytics.json", nullptr},
        {dir / "old.txt", nullptr},
        {dir / "new.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string refusal = platform::OutputRefusal(c.path, data());
        // Allowed paths are only asked about, not written, which is why old.txt still holds its
        // text and data gains no entry in the checks after the loop.
        if (!c.why) {
            EXPECT_EQ(refusal, "");
            continue;
        }
        EXPECT_NE(refusal.find(c.why), std::string::npos) << refusal;
        std::string why;
        // Write has to refuse by itself, without the caller asking OutputRefusal first.
        EXPECT_FALSE(platform::OutputFile::Write(c.path, "{}", data(), why));
        // rfind with position 0 matches only at the start, so this is a "begins with" check.
        EXPECT_EQ(why.rfind("cannot write ", 0), 0u) << why;
    }
    // Nothing refused was touched.
    EXPECT_EQ(Read(dir / "data/save.db"), "the save");
    EXPECT_EQ(Read(dir / "old.txt"), "old");
    // is_symlink looks at the link itself, so a link replaced by a regular file would fail here.
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    // A leftover temporary file or a newly made save.db-wal would show up as an extra name.
    EXPECT_EQ(Entries(dir / "data"), (std::vector<std::string>{"backups", "save.db"}));
}

// Console outputs may go to a stream (a FIFO a tool reads, /dev/null): written in place, never
// replaced. Links, folders and the save's files stay refused.
TEST_F(OutputFileTest, StreamsAreWrittenInPlaceWhenAllowed) {
    // The last argument lets streams through; without it the same two paths are refused in the
    // test above.
    EXPECT_EQ(platform::OutputRefusal("/dev/null", data(), true), "");
    EXPECT_EQ(platform::OutputRefusal(dir / "fifo", data(), true), "");
    EXPECT_NE(platform::OutputRefusal(dir / "link.txt", data(), true), "");
    EXPECT_NE(platform::OutputRefusal(dir / "folder", data(), true), "");
    EXPECT_NE(platform::OutputRefusal(dir / "data/save.db", data(), true), "");
    std::string why;
    ASSERT_TRUE(platform::OutputFile::Write("/dev/null", "text", data(), why, true)) << why;
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    // Had the text been put in place by renaming a file over the target, this would now be a
    // regular file and not a character device.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(OutputFileTest, ReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
    std::string why;
    ASSERT_TRUE(platform::OutputFile::Write(dir / "old.txt", "new text", data(), why)) << why;
    EXPECT_EQ(Read(dir / "old.txt"), "new text");
    ASSERT_TRUE(platform::OutputFile::Write(dir / "folder/made.txt", "", data(), why)) << why;
    // Empty text still makes a file, and the listing shows it under its final name only.
    EXPECT_EQ(Entries(dir / "folder"), std::vector<std::string>{"made.txt"});
    // A folder that does not exist.
    EXPECT_FALSE(platform::OutputFile::Write(dir / "none/x.txt", "x", data(), why));
    EXPECT_NE(why.find("none/x.txt"), std::string::npos) << why;
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
}

// A full disk (RLIMIT_FSIZE): the write fails with the path and the reason, the old file stays as
// it was and no temporary file is left.
TEST_F(OutputFileTest, FullDiskIsAnErrorAndKeepsTheOldFile) {
    // 64 KiB against a limit of 4096 bytes, so the write cannot fit.
    const std::string big(64 * 1024, 'x');
    std::string why;
    {
        FileSizeLimit full(4096);
        EXPECT_FALSE(platform::OutputFile::Write(dir / "old.txt", big, data(), why));
    }
    EXPECT_EQ(why.rfind("cannot write " + (dir / "old.txt") + ": ", 0), 0u) << why;
    // This is the system's text for EFBIG, the error for passing RLIMIT_FSIZE; a disk that is
    // really full reports ENOSPC, with other words.
    EXPECT_NE(why.find("File too large"), std::string::npos) << why;
    EXPECT_EQ(Read(dir / "old.txt"), "old");
    for (const std::string& name : Entries(dir.path()))
        EXPECT_EQ(name.find("partial"), std::string::npos) << name;
    // Streamed: a later append fails, Finish reports it and puts nothing in place.
    {
        platform::OutputFile file(dir / "stream.txt", data());
        ASSERT_TRUE(file.Append("line 1\n"));
        // Set after the first append, so the stream has begun well before it fails.
        FileSizeLimit full(4096);
        EXPECT_FALSE(file.Append(big));
        // The failure sticks: Finish returns false although the failing call was an earlier
        // Append.
        EXPECT_FALSE(file.Finish());
        EXPECT_NE(file.error().find("stream.txt"), std::string::npos) << file.error();
    }
    // Checked once the OutputFile is destroyed, so its clean-up is covered too.
    EXPECT_FALSE(fs::exists(dir / "stream.txt"));
    for (const std::string& name : Entries(dir.path()))
        EXPECT_EQ(name.find("partial"), std::string::npos) << name;
}

TEST_F(OutputFileTest, PngCheckWantsTheSignatureAndTheEndChunk) {
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // The length is given because the bytes start with NULs, where a plain C string would end at
    // once.
    const std::string end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    struct Case {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"whole", signature + "chunks" + end, true},
        {"empty", "", false},
        {"cut", signature + "chunks", false},
        {"no signature", "chunks" + end, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before CheckPng reads it.
        std::ofstream(dir / "p.png", std::ios::binary | std::ios::trunc) << c.bytes;
        // An empty result means the file passed. The middle is just the word "chunks", so the two
        // ends alone decide.
        EXPECT_EQ(platform::CheckPng(dir / "p.png").empty(), c.whole);
    }
}


namespace {
// Sets (or with nullptr unsets) an environment variable for the test's length.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        // Copied before the variable changes, since setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Puts back the old value, or unsets the variable if it was not set before.
    ~EnvVar() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_name;
    // Empty means the variable was not set, which differs from set to an empty string.
    std::optional<std::string> m_old;
};
}  // namespace

// The XDG rule: XDG_DATA_HOME when absolute, else HOME's .local/share when absolute, else none
// (the host then says so and exits 2) - never a folder relative to where the game started.
TEST(DataDirTest, DefaultFollowsTheXdgRule) {
    // A nullptr input means unset, and an empty expected value means no folder was found. For
    // example, "relative/data" is passed over and HOME's "/home/p" gives
    // "/home/p/.local/share/idle-factory".
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/idle-factory"},
        {"relative/data", "/home/p", "/home/p/.local/share/idle-factory"},
        {"", "/home/p", "/home/p/.local/share/idle-factory"},
        {nullptr, "/home/p", "/home/p/.local/share/idle-factory"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"data", "home", ""},
        {nullptr, "~", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        // Both objects end with each pass, so every row starts from the real environment.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(platform::DataDir::Default(), c.expected);
    }
}


// The log file on a full disk (RLIMIT_FSIZE): the first failed line is said once with the path and
// the reason, and the host's exit code reads it from FileError().
TEST(LogFileTest, AFailedWriteIsSaidWithThePathAndTheReason) {
    TempDir dir;
    ASSERT_TRUE(platform::Log::OpenFile(dir / "game.log"));
    // The log's settings are shared by the whole process, so stderr is switched back on after the
    // loop.
    platform::Log::SetStderr(false);
    platform::Log::Info("before the disk filled");
    EXPECT_EQ(platform::Log::FileError(), "");
    {
        // The first line takes 30 bytes and fits within 64. The next adds over 100, so it crosses
        // the limit and the later ones find the file full.
        FileSizeLimit full(64);
        for (int i = 0; i < 50; ++i) platform::Log::Info(std::string(100, 'x'));
    }
    platform::Log::SetStderr(true);
    EXPECT_EQ(platform::Log::FileError().rfind("cannot write the log file " + (dir / "game.log") + ": ", 0), 0u)
        << platform::Log::FileError();
    EXPECT_NE(platform::Log::FileError().find("File too large"), std::string::npos)
        << platform::Log::FileError();
    platform::Log::CloseFile();
    // Only the start is compared, because part of the line that crossed the limit may follow it.
    EXPECT_EQ(Read(dir / "game.log").rfind("[info] before the disk filled\n", 0), 0u);
}
