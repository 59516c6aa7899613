#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameTest.h"
#include "TempDir.h"
#include "platform/store/SqliteStore.h"

using platform::LogLevel;
using platform::SqliteStore;
using platform::ValueKind;

namespace {
namespace fs = std::filesystem;

// A second, raw connection to the save file, as a tool would open it.
class Raw {
public:
    explicit Raw(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Raw() { sqlite3_close_v2(db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool Exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rows as "a|b|c" texts.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return {"error: " + Error()};
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += "|";
                const auto* t = sqlite3_column_text(st, c);
                row += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        return rows;
    }
    std::string Error() const { return sqlite3_errmsg(db); }

    sqlite3* db = nullptr;
};

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// The save format's tables at version 1, as a tool would create them.
constexpr const char* kSaveTables =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "INSERT INTO meta VALUES ('schema_version', 1);";

std::vector<std::string> DamagedFiles(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("save.db.damaged-", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

class SqliteStoreTest : public GameTest {
protected:
    // A captured line of that level containing the text.
    static size_t LoggedCount(LogLevel level, std::string_view part) {
        size_t n = 0;
        for (const auto& line : platform::Log::Captured())
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string SavePath() const { return dir / "save.db"; }
    TempDir dir;
};

TEST_F(SqliteStoreTest, ThreeKindsSurviveReopen) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float floats[] = {0.f,
                            -0.f,
                            1.1f,
                            -3.4e38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            nan};
    const int32_t ints[] = {0, -1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    const std::string strings[] = {"", "1235", "有一些中文", std::string("nul\0inside", 10),
                                   std::string(5000, 'x')};
    {
        SqliteStore store(dir.path());
        ASSERT_TRUE(store.isOpen()) << store.problem();
        for (size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            store.SetString("s" + std::to_string(i), strings[i]);
        ASSERT_TRUE(store.Commit());
        EXPECT_FALSE(store.HasPending());
    }
    SqliteStore store(dir.path());
    ASSERT_TRUE(store.isOpen()) << store.problem();
    EXPECT_EQ(store.size(), std::size(floats) + std::size(ints) + std::size(strings));
    for (size_t i = 0; i < std::size(floats); ++i) {
        auto v = store.GetFloat("f" + std::to_string(i));
        ASSERT_TRUE(v) << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(*v) == std::bit_cast<uint32_t>(floats[i]) ||
                      (std::isnan(*v) && std::isnan(floats[i])),
                  true)
            << i << " " << *v;
    }
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store.GetInt("i" + std::to_string(i)), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.GetString("s" + std::to_string(i)), strings[i]);
    EXPECT_EQ(store.KindOf("i0"), ValueKind::Int);
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(LoggedCount(LogLevel::Error, "save"), 0u);
}

TEST_F(SqliteStoreTest, FileHasTheDocumentedSchema) {
    {
        SqliteStore store(dir.path());
        store.SetInt("Grade", 3);
        store.SetFloat("QvBundle_HighScore", 2.5f);
        store.SetString("Gold", "1235");
        ASSERT_TRUE(store.Commit());
        Raw raw(SavePath());
        // Readable while the game has it open.
        EXPECT_EQ(raw.Rows("SELECT key, kind, typeof(value), value FROM kv ORDER BY key"),
                  (std::vector<std::string>{"Gold|2|text|1235", "Grade|0|integer|3",
                                            "QvBundle_HighScore|1|real|2.5"}));
    }
    Raw raw(SavePath());
    EXPECT_EQ(raw.Rows("PRAGMA table_info(kv)"),
              (std::vector<std::string>{"0|key|TEXT|1|NULL|1", "1|kind|INTEGER|1|NULL|0",
                                        "2|value||0|NULL|0"}));
    EXPECT_EQ(raw.Rows("PRAGMA table_info(meta)"),
              (std::vector<std::string>{"0|name|TEXT|1|NULL|1", "1|value||0|NULL|0"}));
    for (const char* table : {"kv", "meta"}) {
        auto sql =
            raw.Rows(std::string("SELECT sql FROM sqlite_master WHERE name = '") + table + "'");
        ASSERT_EQ(sql.size(), 1u);
        EXPECT_NE(sql[0].find("WITHOUT ROWID"), std::string::npos) << sql[0];
    }
    EXPECT_EQ(raw.Rows("SELECT name, typeof(value), value FROM meta"),
              (std::vector<std::string>{"schema_version|integer|1"}));
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
}

TEST_F(SqliteStoreTest, OnlyCommittedValuesAreInTheFile) {
    SqliteStore store(dir.path());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Commit());
    store.SetInt("b", 2);
    store.SetInt("a", 5);
    Raw raw(SavePath());
    EXPECT_EQ(raw.Rows("SELECT key, value FROM kv ORDER BY key"),
              (std::vector<std::string>{"a|1"}));
    EXPECT_EQ(store.PendingCount(), 2u);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(raw.Rows("SELECT key, value FROM kv ORDER BY key"),
              (std::vector<std::string>{"a|5", "b|2"}));
}

TEST_F(SqliteStoreTest, PendingChangesEndInTheRightState) {
    // Each step: operations, then a commit; the file must then hold `expect`.
    struct Step {
        std::function<void(SqliteStore&)> ops;
        std::vector<std::string> expect;
    };
    const Step steps[] = {
        {[](SqliteStore& s) {
             s.SetInt("a", 1);
             s.SetInt("gone", 1);
             s.DeleteKey("gone");
         },
         {"a|0|1"}},
        {[](SqliteStore& s) {
             s.DeleteKey("a");
             s.SetString("a", "x");  // kind change after a delete
             s.SetFloat("b", 0.5f);
         },
         {"a|2|x", "b|1|0.5"}},
        {[](SqliteStore& s) {
             s.DeleteAll();
             s.SetInt("c", 3);
         },
         {"c|0|3"}},
        {[](SqliteStore& s) { s.DeleteKey("c"); }, {}},
    };
    SqliteStore store(dir.path());
    Raw raw(SavePath());
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].ops(store);
        ASSERT_TRUE(store.Commit());
        EXPECT_EQ(raw.Rows("SELECT key, kind, value FROM kv ORDER BY key"), steps[i].expect)
            << "step " << i;
        EXPECT_EQ(store.Keys().size(), steps[i].expect.size());
    }
    store.SetInt("same", 7);
    ASSERT_TRUE(store.Commit());
    store.SetInt("same", 7);
    store.SetString("gone", "x");
    store.DeleteKey("gone");
    store.DeleteKey("never");
    EXPECT_EQ(store.PendingCount(), 1u);  // only "gone", which ends deleted
    ASSERT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPending());
}

TEST_F(SqliteStoreTest, DeleteAllSurvivesReopen) {
    {
        SqliteStore store(dir.path());
        store.SetInt("a", 1);
        store.SetString("b", "x");
        ASSERT_TRUE(store.Commit());
    }
    {
        SqliteStore store(dir.path());
        ASSERT_EQ(store.size(), 2u);
        store.DeleteAll();
        store.SetInt("after", 2);
        ASSERT_TRUE(store.Commit());
    }
    SqliteStore store(dir.path());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"after"}));
}

TEST_F(SqliteStoreTest, DamagedFileIsKeptAsideAndANewSaveStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"garbage",
         [](const std::string& p) { WriteFile(p, std::string(4096, '\x5a') + "not a database"); }},
        {"wrong schema",
         [](const std::string& p) {
             Raw raw(p);
             raw.Exec(
                 "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO players "
                 "VALUES (1, 'x');");
         }},
        // More than the save's two tables: each would act inside the game's own writes or
        // change what a key means.
        {"trigger",
         [](const std::string& p) {
             Raw raw(p);
             raw.Exec(std::string(kSaveTables) +
                      "INSERT INTO kv VALUES ('Gold', 2, '4992220');"
                      "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END;");
         }},
        {"view",
         [](const std::string& p) {
             Raw raw(p);
             raw.Exec(std::string(kSaveTables) + "CREATE VIEW gold AS SELECT * FROM kv;");
         }},
        {"index",
         [](const std::string& p) {
             Raw raw(p);
             raw.Exec(std::string(kSaveTables) + "CREATE INDEX kinds ON kv (kind);");
         }},
        {"extra table",
         [](const std::string& p) {
             Raw raw(p);
             raw.Exec(std::string(kSaveTables) + "CREATE TABLE notes (text);");
         }},
        {"key without case",
         [](const std::string& p) {
             Raw raw(p);
             raw.Exec(
                 "CREATE TABLE kv (key TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, kind INTEGER NOT "
                 "NULL, value) WITHOUT ROWID;"
                 "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO meta VALUES ('schema_version', 1);");
         }},
        {"no version",
         [](const std::string& p) {
             Raw raw(p);
             raw.Exec(std::string(kSaveTables) + "DELETE FROM meta;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string path = d / "save.db";
        // Raw opens need the file to exist first.
        WriteFile(path, "");
        c.make(path);
        WriteFile(path + "-wal", "stray journal");
        const std::string before = ReadFile(path);
        platform::Log::ClearCaptured();
        {
            SqliteStore store(d.path());
            ASSERT_TRUE(store.isOpen()) << store.problem();
            EXPECT_TRUE(store.Keys().empty());
            ASSERT_FALSE(store.damagedPath().empty());
            EXPECT_NE(store.problem().find(store.damagedPath()), std::string::npos)
                << store.problem();
            EXPECT_EQ(LoggedCount(LogLevel::Error, "is damaged"), 1u);
            EXPECT_EQ(ReadFile(store.damagedPath()), before);
            EXPECT_EQ(ReadFile(store.damagedPath() + "-wal"), "stray journal");
            // The file and its side files (-wal, and -shm when SQLite made one) moved together.
            const std::string base = fs::path(store.damagedPath()).filename().string();
            for (const std::string& name : DamagedFiles(d.path()))
                EXPECT_TRUE(name == base || name == base + "-wal" || name == base + "-shm") << name;
            store.SetString("Gold", "5");
            ASSERT_TRUE(store.Commit());
        }
        SqliteStore again(d.path());
        EXPECT_TRUE(again.damagedPath().empty());
        EXPECT_EQ(again.GetString("Gold"), "5");
    }
}

TEST_F(SqliteStoreTest, SecondDamagedFileGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        WriteFile(SavePath(), "garbage " + std::to_string(i) + std::string(600, '!'));
        SqliteStore store(dir.path());
        ASSERT_TRUE(store.isOpen());
    }
    auto names = DamagedFiles(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(ReadFile(dir / names[0]), ReadFile(dir / names[1]));
}

TEST_F(SqliteStoreTest, FailedCommitKeepsValuesPendingAndSucceedsLater) {
    SqliteStore store(dir.path());
    store.SetInt("kept", 1);
    ASSERT_TRUE(store.Commit());

    Raw locker(SavePath());
    ASSERT_TRUE(locker.Exec("BEGIN IMMEDIATE")) << locker.Error();  // another writer holds the file
    store.SetInt("a", 2);
    store.DeleteKey("kept");
    EXPECT_FALSE(store.Commit());
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(store.HasPending());
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_EQ(LoggedCount(LogLevel::Error, "cannot write"), 1u);  // not once per frame
    ASSERT_TRUE(locker.Exec("ROLLBACK"));

    ASSERT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(LoggedCount(LogLevel::Info, "written again"), 1u);
    EXPECT_EQ(locker.Rows("SELECT key, value FROM kv"), (std::vector<std::string>{"a|2"}));
}

// A real save of someone's game, written by a store of its own.
void WriteGame(const std::string& folder, const std::string& gold = "4992220") {
    SqliteStore store(folder);
    store.SetString("Gold", gold);
    store.SetInt("FLOOR_LEVEL_1_1", 30);
    ASSERT_TRUE(store.Commit());
}

TEST_F(SqliteStoreTest, SaveThatWasNotLoadedIsNeverWritten) {
    struct Case {
        const char* name;
        std::function<void(const std::string&folder)> block, unblock;
        platform::SaveState state;
        const char* gold;  // read at start-up; nullptr when nothing was read
    };
    const Case cases[] = {
        {"a file where the folder should be",
         [](const std::string& f) {
             fs::rename(f, f + ".away");
             WriteFile(f, "not a folder");
         },
         [](const std::string& f) {
             fs::remove(f);
             fs::rename(f + ".away", f);
         },
         platform::SaveState::NotLoaded, nullptr},
        {"the lock path blocked by a folder",
         [](const std::string& f) {
             fs::remove(f + "/save.db.lock");
             fs::create_directory(f + "/save.db.lock");
         },
         [](const std::string& f) { fs::remove(f + "/save.db.lock"); },
         platform::SaveState::ReadOnly, "4992220"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string folder = d / "data";
        WriteGame(folder);
        const std::string before = ReadFile(folder + "/save.db");
        platform::Log::ClearCaptured();

        c.block(folder);
        SqliteStore store(folder);
        EXPECT_EQ(store.state(), c.state);
        EXPECT_FALSE(store.refused());
        EXPECT_FALSE(store.savesProgress());
        EXPECT_EQ(store.problem().rfind("Progress is not being saved: ", 0), 0u) << store.problem();
        if (c.gold)
            EXPECT_EQ(store.GetString("Gold"), c.gold);
        else
            EXPECT_EQ(store.size(), 0u);
        // The game plays on: a blank or loaded game, changed, committed every frame.
        store.SetString("Gold", "100");
        store.DeleteKey("FLOOR_LEVEL_1_1");
        EXPECT_FALSE(store.Commit());
        c.unblock(folder);
        EXPECT_FALSE(store.Commit());
        EXPECT_FALSE(store.RetryLoad());  // the game has written: it cannot take the save now
        EXPECT_EQ(store.GetString("Gold"), "100");
        EXPECT_EQ(LoggedCount(LogLevel::Error, "Progress is not being saved"), 1u);
        EXPECT_EQ(ReadFile(folder + "/save.db"), before);
        EXPECT_TRUE(DamagedFiles(folder).empty());
    }
}

TEST_F(SqliteStoreTest, RetryLoadsTheSaveWhileNothingWasWritten) {
    const std::string folder = dir / "data";
    WriteGame(folder);
    fs::rename(folder, folder + ".away");
    WriteFile(folder, "not a folder");
    SqliteStore store(folder);
    ASSERT_EQ(store.state(), platform::SaveState::NotLoaded);
    EXPECT_FALSE(store.RetryLoad());  // still blocked
    EXPECT_EQ(LoggedCount(LogLevel::Error, "Progress is not being saved"), 1u);

    fs::remove(folder);
    fs::rename(folder + ".away", folder);
    ASSERT_TRUE(store.RetryLoad());
    EXPECT_EQ(store.state(), platform::SaveState::Saving);
    EXPECT_EQ(store.problem(), "");
    EXPECT_EQ(store.GetString("Gold"), "4992220");
    store.SetInt("Grade", 2);
    ASSERT_TRUE(store.Commit());
    Raw raw(folder + "/save.db");
    EXPECT_EQ(raw.Rows("SELECT key, value FROM kv ORDER BY key"),
              (std::vector<std::string>{"FLOOR_LEVEL_1_1|30", "Gold|4992220", "Grade|2"}));
}

TEST_F(SqliteStoreTest, SecondStoreOnTheSameFolderIsRefused) {
    auto first = std::make_unique<SqliteStore>(dir.path());
    first->SetInt("a", 1);
    ASSERT_TRUE(first->Commit());

    SqliteStore second(dir.path());
    EXPECT_TRUE(second.refused());
    EXPECT_FALSE(second.isOpen());
    EXPECT_NE(second.problem().find("in use by another idle-factory process"), std::string::npos);
    EXPECT_EQ(LoggedCount(LogLevel::Error, "in use by another idle-factory process"), 1u);
    second.SetInt("a", 99);
    EXPECT_FALSE(second.Commit());

    first.reset();
    SqliteStore third(dir.path());
    EXPECT_FALSE(third.refused());
    EXPECT_EQ(third.GetInt("a"), 1);  // the refused store wrote nothing
}
