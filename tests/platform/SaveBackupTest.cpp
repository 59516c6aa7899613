#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "platform/store/SaveBackup.h"
#include "platform/store/SqliteStore.h"

using platform::SaveBackup;
using platform::SqliteStore;

namespace {
namespace fs = std::filesystem;

bool Sql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return ok;
}

std::vector<std::string> Names(const std::string& dataDir) {
    std::vector<std::string> names;
    for (const auto& f : SaveBackup::List(dataDir)) names.push_back(f.name);
    return names;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Overwrite(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class SaveBackupTest : public GameTest {
protected:
    // A save holding Grade = grade, committed.
    void SaveGrade(int grade) {
        SqliteStore store(dir.path());
        store.SetInt("Grade", grade);
        store.SetString("Gold", "1235");
        store.SetFloat("QvBundle_HighScore", 2.5f);
        ASSERT_TRUE(store.Commit());
    }
    std::string MakeBackup() {
        std::string why;
        std::string path = SaveBackup::Make(dir.path(), 1'700'000'000.0 + made++ * 3600, why);
        EXPECT_FALSE(path.empty()) << why;
        return path;
    }
    int GradeOf(const std::string& backup) {
        SaveBackup::Rows rows;
        std::string why;
        if (!SaveBackup::Read(backup, rows, why)) return -1;
        for (const auto& [key, value] : rows)
            if (key == "Grade") return std::get<int32_t>(value);
        return -2;
    }

    TempDir dir;
    int made = 0;
};
}  // namespace

TEST_F(SaveBackupTest, CopyHoldsTheCommittedSaveUnderItsNumberAndTime) {
    SaveGrade(4);
    // The store stays open while the copy is made, as in a running game.
    SqliteStore store(dir.path());
    store.SetInt("Grade", 5);  // pending only: not in the copy
    const std::string path = MakeBackup();
    EXPECT_EQ(fs::path(path).filename().string(), "save-000001-20231114-221320.db");
    SaveBackup::Rows rows;
    std::string why;
    ASSERT_TRUE(SaveBackup::Read(path, rows, why)) << why;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, "Gold");
    EXPECT_EQ(std::get<std::string>(rows[0].second), "1235");
    EXPECT_EQ(std::get<int32_t>(rows[1].second), 4);
    EXPECT_EQ(std::get<float>(rows[2].second), 2.5f);
    // A plain file: no journal was left beside it, none is needed to read it.
    EXPECT_EQ(FolderEntries(SaveBackup::Folder(dir.path())),
              std::vector<std::string>{"save-000001-20231114-221320.db"});
}

TEST_F(SaveBackupTest, KeepsTheNewestFiveAndRemovesWhatAnInterruptedCopyLeft) {
    SaveGrade(1);
    const std::string folder = SaveBackup::Folder(dir.path());
    for (int i = 0; i < 7; ++i) {
        if (i == 3) {
            // A process killed mid-copy left its temporary file.
            Overwrite(folder + "/.save-000004.partial", "half a database");
            Overwrite(folder + "/.save-000004.partial-journal", "");
        }
        MakeBackup();
    }
    const auto names = Names(dir.path());
    ASSERT_EQ(names.size(), SaveBackup::Keep);
    EXPECT_EQ(names.front().substr(0, 11), "save-000007");
    EXPECT_EQ(names.back().substr(0, 11), "save-000003");
    for (const std::string& name : FolderEntries(folder))
        EXPECT_EQ(name.find("partial"), std::string::npos) << name;
}

TEST_F(SaveBackupTest, PruningNeverDeletesTheNewestGoodBackup) {
    SaveGrade(1);
    std::vector<std::string> paths;
    for (int i = 0; i < 7; ++i) paths.push_back(MakeBackup());
    // Make pruned to five: numbers 3..7. Damage 4..7; 3 is the newest good one.
    for (int i = 3; i < 7; ++i) Overwrite(paths[static_cast<size_t>(i)], "not a database");
    std::vector<std::string> skipped;
    auto good = SaveBackup::NewestGood(dir.path(), &skipped);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->number, "3");
    EXPECT_EQ(skipped.size(), 4u);
    // Two more files push number 3 beyond the five newest; it stays all the same.
    Overwrite(SaveBackup::Folder(dir.path()) + "/save-000008-20231115-000000.db", "junk");
    Overwrite(SaveBackup::Folder(dir.path()) + "/save-000009-20231115-000000.db", "junk");
    SaveBackup::Prune(dir.path());
    const auto names = Names(dir.path());
    ASSERT_EQ(names.size(), SaveBackup::Keep + 1);
    EXPECT_EQ(names.back().substr(0, 11), "save-000003");
    EXPECT_EQ(GradeOf(paths[2]), 1);
}

TEST_F(SaveBackupTest, ReadRefusesFilesThatAreNotAGoodSave) {
    struct Case {
        const char* name;
        std::string sql;     // run on a copy of a good backup; empty: the bytes below
        std::string bytes;   // written over the file
        std::string reason;  // part of the refusal
    };
    const std::vector<Case> cases = {
        {"not a database", "", "this is not SQLite at all, just some text of a fair length....",
         "cannot"},
        {"empty file", "", "", "not an idle-factory save"},
        {"trigger", "CREATE TRIGGER t AFTER INSERT ON kv BEGIN SELECT 1; END;", "", "trigger"},
        {"other table", "CREATE TABLE extra (x);", "", "table 'extra'"},
        {"newer version", "UPDATE meta SET value = 2 WHERE name = 'schema_version';", "",
         "schema version is 2"},
        {"no version", "DELETE FROM meta;", "", "schema version is missing"},
        {"misfit kind", "INSERT INTO kv VALUES ('Grade2', 0, 'text');", "",
         "'Grade2' holds a value that does not fit its kind"},
        {"unknown kind", "INSERT INTO kv VALUES ('Odd', 7, 1);", "", "'Odd'"},
    };
    SaveGrade(2);
    const std::string good = MakeBackup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (std::string("case-") + c.name + ".db");
        fs::copy_file(good, path, fs::copy_options::overwrite_existing);
        if (c.sql.empty())
            Overwrite(path, c.bytes);
        else
            ASSERT_TRUE(Sql(path, c.sql));
        SaveBackup::Rows rows;
        std::string why;
        EXPECT_FALSE(SaveBackup::Read(path, rows, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(rows.empty());
    }
    SaveBackup::Rows rows;
    std::string why;
    EXPECT_TRUE(SaveBackup::Read(good, rows, why)) << why;
}

TEST_F(SaveBackupTest, NoSaveNoBackup) {
    std::string why;
    EXPECT_EQ(SaveBackup::Make(dir.path(), 1'700'000'000.0, why), "");
    EXPECT_NE(why.find("there is no save"), std::string::npos) << why;
    EXPECT_TRUE(SaveBackup::List(dir.path()).empty());
}

TEST_F(SaveBackupTest, ReplaceAllSwapsEveryValueInOneCommit) {
    SaveGrade(3);
    const std::string backup = MakeBackup();
    SqliteStore store(dir.path());
    store.SetInt("Grade", 9);
    store.SetString("Extra", "gone after the restore");
    ASSERT_TRUE(store.Commit());
    SaveBackup::Rows rows;
    std::string why;
    ASSERT_TRUE(SaveBackup::Read(backup, rows, why)) << why;
    ASSERT_TRUE(SaveBackup::ReplaceAll(store, rows, why)) << why;
    EXPECT_EQ(store.GetInt("Grade"), 3);
    EXPECT_FALSE(store.HasKey("Extra"));
    EXPECT_FALSE(store.HasPending());
}

// Numbers are compared as numbers of any length: one at 2^64 - 1 is followed by 2^64, not 0, and
// a name whose number does not parse is no backup.
TEST_F(SaveBackupTest, NumbersNeverWrap) {
    SaveGrade(2);
    const std::string folder = SaveBackup::Folder(dir.path());
    fs::create_directories(folder);
    struct Case {
        const char* existing;
        const char* next;  // the new backup's number
    } cases[] = {
        {"save-18446744073709551615-20231114-221320.db", "18446744073709551616"},
        {"save-99999999999999999999999999-20231114-221320.db", "100000000000000000000000000"},
        {"save-000999999-20231114-221320.db", "1000000"},
        {"save--5-20231114-221320.db", "000001"},
        {"save-12x-20231114-221320.db", "000001"},
        {"save-.db", "000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.existing);
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(MakeBackup(), folder + "/" + c.existing);
        for (const auto& f : SaveBackup::List(dir.path()))
            if (f.name != c.existing) fs::remove(f.path);
        const std::string made = MakeBackup();
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(fs::path(made).filename().string().substr(0, 5 + std::string(c.next).size() + 1),
                  std::string("save-") + c.next + "-");
        const auto files = SaveBackup::List(dir.path());
        ASSERT_FALSE(files.empty());
        EXPECT_EQ(files.front().path, made);
        // Five more never prune the newest.
        for (int i = 0; i < 5; ++i) MakeBackup();
        EXPECT_TRUE(fs::exists(SaveBackup::List(dir.path()).front().path));
    }
    EXPECT_LT(SaveBackup::CompareNumbers("18446744073709551615", "18446744073709551616"), 0);
    EXPECT_EQ(SaveBackup::CompareNumbers("0007", "7"), 0);
    EXPECT_GT(SaveBackup::CompareNumbers("10", "9"), 0);
}

// A new game backed up at every start pushes older backups out, but never the last one of the
// game that had come further.
TEST_F(SaveBackupTest, PruningKeepsTheLastBackupOfTheBestGame) {
    const SaveBackup::Progress grade = [this](const SaveBackup::Rows& rows) {
        for (const auto& [key, value] : rows)
            if (key == "Grade") return static_cast<double>(std::get<int32_t>(value));
        return 0.0;
    };
    auto backUp = [&](int g) {
        SaveGrade(g);
        std::string why;
        const std::string path =
            SaveBackup::Make(dir.path(), 1'700'000'000.0 + made++ * 3600, why, grade);
        EXPECT_FALSE(path.empty()) << why;
        return path;
    };
    backUp(8);
    const std::string best = backUp(9);
    for (int i = 0; i < 8; ++i) backUp(1);
    auto files = SaveBackup::List(dir.path());
    ASSERT_EQ(files.size(), SaveBackup::Keep + 1);
    EXPECT_EQ(files.back().path, best);
    EXPECT_EQ(GradeOf(best), 9);
    // A game that comes further still takes its place.
    const std::string better = backUp(10);
    for (int i = 0; i < 6; ++i) backUp(1);
    files = SaveBackup::List(dir.path());
    ASSERT_EQ(files.size(), SaveBackup::Keep + 1);
    EXPECT_EQ(files.back().path, better);
    EXPECT_FALSE(fs::exists(best));
    // Without a measure, more keys is more progress: the same keys are no more progress.
    SaveBackup::Prune(dir.path());
    EXPECT_EQ(SaveBackup::List(dir.path()).size(), SaveBackup::Keep);
}

// A disk that fills while a backup is copied: the backup fails with its reason and leaves no
// temporary file behind, neither its own nor those an interrupted copy left (which would only
// take more of the disk). The full disk is RLIMIT_FSIZE.
TEST_F(SaveBackupTest, FailedCopyLeavesNoTemporaryFile) {
    {
        SqliteStore store(dir.path());
        for (int i = 0; i < 400; ++i)
            store.SetString("Key" + std::to_string(i), std::string(200, 'x'));
        ASSERT_TRUE(store.Commit());
    }
    const std::string folder = SaveBackup::Folder(dir.path());
    fs::create_directories(folder);
    for (rlim_t limit : {rlim_t{4096}, rlim_t{65536}, rlim_t{110000}}) {
        SCOPED_TRACE(limit);
        Overwrite(folder + "/.save-000003.partial", "half a database");
        Overwrite(folder + "/.save-000003.partial-wal", "");
        Overwrite(folder + "/.save-000001.partial-journal", "");
        std::string path, why;
        {
            FileSizeLimit full(limit);
            path = SaveBackup::Make(dir.path(), 1'700'000'000.0, why);
        }
        EXPECT_EQ(path, "");
        EXPECT_NE(why.find("the copy failed"), std::string::npos) << why;
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{});
    }
}
