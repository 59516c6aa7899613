/*
 * Exercises the SQLite-backed save store end to end: most tests write through a store, close or
 * obstruct it, open another on the same folder, and compare values, state, problem text and log
 * lines. A second plain SQLite connection and byte-level folder snapshots check what really
 * reached the disk, independently of the store's own answers. The order of lifetimes matters
 * throughout: a writing store holds a lock on its folder, so scopes and resets close one before
 * the next opens. File builders make older, newer, damaged and partly misfitting saves, and a
 * forked child without root rights covers permission failures.
 */
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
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
    // The flags leave out SQLITE_OPEN_CREATE, so the file has to exist first. Builders write an
    // empty file before opening, which SQLite takes as a database with no tables yet.
    explicit Raw(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    // Rows finalizes its statement before returning, so nothing is outstanding here. As the last
    // connection on a WAL database, closing normally copies the -wal into the file and removes it.
    ~Raw() { sqlite3_close_v2(db); }
    // Two copies would close the same handle twice.
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    // Runs several statements separated by semicolons and stops at the first that fails; those
    // before it stay in effect. A BEGIN stays open on this connection across calls, which the
    // failed-commit test uses to hold the write lock.
    bool Exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Rows as "a|b|c" texts.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* st = nullptr;
        // An SQL error comes back as a single row with SQLite's message, so a comparison against
        // expected rows fails and prints the reason instead of looking like an empty table.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            return {"error: " + Error()};
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += "|";
                const auto* t = sqlite3_column_text(st, c);
                // SQLite converts each value to text here, so integer 3 gives "3" and real 2.5
                // gives "2.5". SQL NULL gives a null pointer and is spelled out; queries add
                // typeof() or quote() where the stored type matters.
                row += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            rows.push_back(row);
        }
        // Finalizing also ends the implicit read transaction. The same Raw can therefore be
        // queried before and after a store's commit and see the new state the second time.
        sqlite3_finalize(st);
        return rows;
    }
    std::string Error() const { return sqlite3_errmsg(db); }

    sqlite3* db = nullptr;
};

// Reads the raw bytes of this one file, without what may still sit in a -wal beside it. A file
// that cannot be opened gives an empty string, the same as an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Creates the file or replaces its whole content. The stream closes on return, so the bytes can be
// read by whoever opens the file next.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// The save format's tables at version 1, as a tool would create them.
constexpr const char* kSaveTables =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "INSERT INTO meta VALUES ('schema_version', 1);";

// Returns bare names, not paths, and includes side files such as a moved -wal, since they share
// the prefix. Sorting is needed because directory iteration has no fixed order.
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

// Googletest builds a new fixture object for each test, so tests do not share `dir`. Loops over
// cases make a further TempDir per case, to keep one case's files and lock out of the next.
class SqliteStoreTest : public GameTest {
protected:
    // A captured line of that level containing the text.
    static size_t LoggedCount(LogLevel level, std::string_view part) {
        size_t n = 0;
        // Counts lines, not occurrences, over all that has been captured since the last clear.
        // Loops that expect an exact count per case call ClearCaptured first.
        for (const auto& line : platform::Log::Captured())
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    std::string SavePath() const { return dir / "save.db"; }
    TempDir dir;
};

// Covers the edge values of each kind. A SQLite REAL has eight bytes, so a float widened to double
// and narrowed again must come back bit for bit.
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
    // The explicit length 10 counts "nul", the zero byte and "inside"; without it the string would
    // end at the zero. The 5000 characters exceed SQLite's default page of 4096 bytes, so that
    // value spans pages.
    const std::string strings[] = {"", "1235", "有一些中文", std::string("nul\0inside", 10),
                                   std::string(5000, 'x')};
    {
        // The inner scope destroys this store before the next one opens the folder; while it
        // lived, the second would be refused.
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
    // 7 floats, 4 ints and 5 strings: 16 keys, so nothing was dropped or added on the way.
    EXPECT_EQ(store.size(), std::size(floats) + std::size(ints) + std::size(strings));
    for (size_t i = 0; i < std::size(floats); ++i) {
        auto v = store.GetFloat("f" + std::to_string(i));
        ASSERT_TRUE(v) << i;
        // Compares bits because 0.f == -0.f would hide a lost sign. NaN is unequal even to itself
        // and may return with other bits, so two NaNs count as a match. SQLite turns a bound NaN
        // into NULL, which makes this value the easiest to lose.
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

// Pins the on-disk format that other tools rely on: table layout, kind numbers, storage types,
// version and journal mode. Changing any of these means a new format version and a migration step.
TEST_F(SqliteStoreTest, FileHasTheDocumentedSchema) {
    {
        SqliteStore store(dir.path());
        store.SetInt("Grade", 3);
        store.SetFloat("QvBundle_HighScore", 2.5f);
        // A string of digits must stay text. The value column has no declared type and so no
        // affinity, which is why typeof() below gives text for "1235" rather than integer.
        store.SetString("Gold", "1235");
        ASSERT_TRUE(store.Commit());
        Raw raw(SavePath());
        // Readable while the game has it open.
        EXPECT_EQ(raw.Rows("SELECT key, kind, typeof(value), value FROM kv ORDER BY key"),
                  (std::vector<std::string>{"Gold|2|text|1235", "Grade|0|integer|3",
                                            "QvBundle_HighScore|1|real|2.5"}));
    }
    Raw raw(SavePath());
    // Each row reads position, name, declared type, NOT NULL flag, default and place in the
    // primary key. "2|value||0|NULL|0" is thus the third column, untyped, nullable, without
    // default and outside the key.
    EXPECT_EQ(raw.Rows("PRAGMA table_info(kv)"),
              (std::vector<std::string>{"0|key|TEXT|1|NULL|1", "1|kind|INTEGER|1|NULL|0",
                                        "2|value||0|NULL|0"}));
    EXPECT_EQ(raw.Rows("PRAGMA table_info(meta)"),
              (std::vector<std::string>{"0|name|TEXT|1|NULL|1", "1|value||0|NULL|0"}));
    // table_info does not tell whether a table is WITHOUT ROWID, so the stored CREATE statement is
    // searched for it.
    for (const char* table : {"kv", "meta"}) {
        auto sql =
            raw.Rows(std::string("SELECT sql FROM sqlite_master WHERE name = '") + table + "'");
        ASSERT_EQ(sql.size(), 1u);
        EXPECT_NE(sql[0].find("WITHOUT ROWID"), std::string::npos) << sql[0];
    }
    EXPECT_EQ(raw.Rows("SELECT name, typeof(value), value FROM meta"),
              (std::vector<std::string>{"schema_version|integer|1"}));
    // WAL mode is recorded in the file itself, so a fresh connection reports it even after the
    // store has closed.
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
}

// Changes wait in memory until Commit; a reader of the file sees the last committed state and
// nothing in between.
TEST_F(SqliteStoreTest, OnlyCommittedValuesAreInTheFile) {
    SqliteStore store(dir.path());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Commit());
    store.SetInt("b", 2);
    store.SetInt("a", 5);
    Raw raw(SavePath());
    EXPECT_EQ(raw.Rows("SELECT key, value FROM kv ORDER BY key"),
              (std::vector<std::string>{"a|1"}));
    // Two keys differ from the file: "b" is new and "a" went from 1 to 5. The file still holds a|1
    // until the next commit.
    EXPECT_EQ(store.PendingCount(), 2u);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(raw.Rows("SELECT key, value FROM kv ORDER BY key"),
              (std::vector<std::string>{"a|5", "b|2"}));
}

// Commits only append to the WAL; once it is long the store's own thread copies it into the
// file.
TEST_F(SqliteStoreTest, TheStoresThreadCopiesALongWalIntoTheFile) {
    SqliteStore store(dir.path());
    const std::string marker = "marker-" + std::string(40, 'm');
    store.SetString("first", marker);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(ReadFile(SavePath()).find(marker), std::string::npos);  // in the WAL only
    // Each changed value of about 3000 bytes puts at least one page into the WAL, so
    // CheckpointPages commits are enough to make it long.
    const std::string filler(3000, 'f');
    for (int i = 0; i < SqliteStore::CheckpointPages; ++i) {
        // Reusing 50 keys keeps the table small while the WAL grows. Appending i makes each value
        // differ from the key's previous one; setting an unchanged value would leave nothing to
        // commit.
        store.SetString("k" + std::to_string(i % 50), filler + std::to_string(i));
        ASSERT_TRUE(store.Commit());
    }
    // The thread's checkpoints run beside the game; wait for them as the game never does. A
    // copy that began while the commits went on may leave the last of them to the next one.
    for (int i = 0; i < 2000 && (store.checkpointsDone() == 0 ||
                                 ReadFile(SavePath()).find(marker) == std::string::npos);
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait ends after 2000 rounds of 5 ms, about ten seconds, so a checkpoint that does not
    // come fails here rather than hanging the run.
    ASSERT_GE(store.checkpointsDone(), 1);
    EXPECT_NE(ReadFile(SavePath()).find(marker), std::string::npos);
    Raw raw(SavePath());
    EXPECT_EQ(raw.Rows("SELECT value FROM kv WHERE key = 'first'"),
              (std::vector<std::string>{marker}));
}

// Several operations on one key inside one commit must collapse to their final result, in the
// order they were made. The steps share one store, so each starts from the rows the previous one
// left.
TEST_F(SqliteStoreTest, PendingChangesEndInTheRightState) {
    // Each step: operations, then a commit; the file must then hold `expect`.
    struct Step {
        std::function<void(SqliteStore&)> ops;
        std::vector<std::string> expect;
    };
    const Step steps[] = {
        {[](SqliteStore& s) {
             // "gone" is created and deleted before any commit, so it must not reach the file at
             // all.
             s.SetInt("a", 1);
             s.SetInt("gone", 1);
             s.DeleteKey("gone");
         },
         {"a|0|1"}},
        {[](SqliteStore& s) {
             // The row exists as kind 0 from the first step and must end as kind 2 with text;
             // updating only the value would leave the two out of step.
             s.DeleteKey("a");
             s.SetString("a", "x");  // kind change after a delete
             s.SetFloat("b", 0.5f);
         },
         {"a|2|x", "b|1|0.5"}},
        {[](SqliteStore& s) {
             // The clear applies to what came before it: "a" and "b" go, while "c", set
             // afterwards, stays. Carrying out the clear last would lose "c" too.
             s.DeleteAll();
             s.SetInt("c", 3);
         },
         {"c|0|3"}},
        {[](SqliteStore& s) { s.DeleteKey("c"); }, {}},
    };
    SqliteStore store(dir.path());
    // Opened after the store, because the store creates the file and Raw cannot.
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
    // Setting the value already held is not a change, so "same" does not count as pending below.
    // Deleting "never", which does not exist, adds nothing either.
    store.SetInt("same", 7);
    store.SetString("gone", "x");
    store.DeleteKey("gone");
    store.DeleteKey("never");
    EXPECT_EQ(store.PendingCount(), 1u);  // only "gone", which ends deleted
    ASSERT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPending());
}

// The clear is made by a store that loaded its keys from disk, so it must remove rows that the
// same store did not write. The size check of 2 proves they were loaded first.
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

// A file that cannot be used as a save is renamed, not deleted, and play goes on with an empty
// one. The cases range from bytes that are no database to valid databases whose objects differ
// from the two expected tables.
TEST_F(SqliteStoreTest, DamagedFileIsKeptAsideAndANewSaveStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    // Each entry builds its file at the given path. "key without case" has the right tables and
    // columns, but its NOCASE collation would make 'Gold' and 'gold' one key. "no version" has
    // both tables but an empty meta, so its format cannot be told.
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
        // Added after the builder has closed its connection, so SQLite does not touch it there. A
        // journal left behind would sit beside the new save under the name SQLite looks for, so it
        // must move with the old file.
        WriteFile(path + "-wal", "stray journal");
        const std::string before = ReadFile(path);
        // The exact count of "is damaged" lines below must cover this case alone.
        platform::Log::ClearCaptured();
        {
            SqliteStore store(d.path());
            ASSERT_TRUE(store.isOpen()) << store.problem();
            EXPECT_TRUE(store.Keys().empty());
            ASSERT_FALSE(store.damagedPath().empty());
            // The message has to name the kept file, so that the player can find it.
            EXPECT_NE(store.problem().find(store.damagedPath()), std::string::npos)
                << store.problem();
            EXPECT_EQ(LoggedCount(LogLevel::Error, "is damaged"), 1u);
            // The old save is moved with its content intact, byte for byte, and so is its journal.
            EXPECT_EQ(ReadFile(store.damagedPath()), before);
            EXPECT_EQ(ReadFile(store.damagedPath() + "-wal"), "stray journal");
            // The file and its side files (-wal, and -shm when SQLite made one) moved together.
            const std::string base = fs::path(store.damagedPath()).filename().string();
            for (const std::string& name : DamagedFiles(d.path()))
                EXPECT_TRUE(name == base || name == base + "-wal" || name == base + "-shm") << name;
            store.SetString("Gold", "5");
            ASSERT_TRUE(store.Commit());
        }
        // The replacement must itself pass as a good save; otherwise each start would put another
        // file aside and lose the progress made since.
        SqliteStore again(d.path());
        EXPECT_TRUE(again.damagedPath().empty());
        EXPECT_EQ(again.GetString("Gold"), "5");
    }
}

// Two damaged saves in one folder, one after the other. Under a fixed name the second would
// replace the first; the index in the content makes the two files differ, so the last check can
// tell them apart.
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

// A commit that fails must lose nothing: values stay readable and pending, and a later commit
// writes them all.
TEST_F(SqliteStoreTest, FailedCommitKeepsValuesPendingAndSucceedsLater) {
    SqliteStore store(dir.path());
    store.SetInt("kept", 1);
    ASSERT_TRUE(store.Commit());

    Raw locker(SavePath());
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write. The store can
    // still read but cannot commit until the ROLLBACK.
    ASSERT_TRUE(locker.Exec("BEGIN IMMEDIATE")) << locker.Error();  // another writer holds the file
    store.SetInt("a", 2);
    store.DeleteKey("kept");
    EXPECT_FALSE(store.Commit());
    // The game commits every frame, so a second failure in a row must stay silent. One error line
    // covers the whole outage, and one "written again" line marks its end.
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(store.HasPending());
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_EQ(LoggedCount(LogLevel::Error, "cannot write"), 1u);  // not once per frame
    ASSERT_TRUE(locker.Exec("ROLLBACK"));

    ASSERT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(LoggedCount(LogLevel::Info, "written again"), 1u);
    // Both pending changes arrived together: "a" was set and "kept" was deleted.
    EXPECT_EQ(locker.Rows("SELECT key, value FROM kv"), (std::vector<std::string>{"a|2"}));
}

// A real save of someone's game, written by a store of its own.
void WriteGame(const std::string& folder, const std::string& gold = "4992220") {
    SqliteStore store(folder);
    store.SetString("Gold", gold);
    store.SetInt("FLOOR_LEVEL_1_1", 30);
    ASSERT_TRUE(store.Commit());
}

// A store that could not load its save, or could not lock it, must not write later in the session
// either, even when the obstacle goes away. Otherwise a blank game with Gold 100 would replace the
// real save with Gold 4992220.
TEST_F(SqliteStoreTest, SaveThatWasNotLoadedIsNeverWritten) {
    struct Case {
        const char* name;
        // `block` puts the obstacle in place after a real save was written; `unblock` takes it
        // away while the store is still alive.
        std::function<void(const std::string&folder)> block, unblock;
        platform::SaveState state;
        const char* gold;  // read at start-up; nullptr when nothing was read
    };
    const Case cases[] = {
        {"a file where the folder should be",
         [](const std::string& f) {
             // The real folder is moved aside and a plain file takes its name, so there is nothing
             // to load: NotLoaded, with no keys.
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
             // A directory cannot be opened as the lock file. The save beside it is still
             // readable, so it is loaded, but without the lock it may not be written: ReadOnly.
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
        // Refusal is a separate outcome, used for a folder in use by another process or a save
        // that is too new. Here the game may play on with its progress unsaved.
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
        // The obstacle is gone, yet the commit still fails: permission to write was settled when
        // the store opened.
        EXPECT_FALSE(store.Commit());
        EXPECT_FALSE(store.RetryLoad());  // the game has written: it cannot take the save now
        EXPECT_EQ(store.GetString("Gold"), "100");
        // Opening, two failed commits and a failed retry together give one error line.
        EXPECT_EQ(LoggedCount(LogLevel::Error, "Progress is not being saved"), 1u);
        EXPECT_EQ(ReadFile(folder + "/save.db"), before);
        EXPECT_TRUE(DamagedFiles(folder).empty());
    }
}

// The counterpart of the previous test: as long as the game has changed nothing, no progress can
// clash with the save, so a retry may take it over.
TEST_F(SqliteStoreTest, RetryLoadsTheSaveWhileNothingWasWritten) {
    const std::string folder = dir / "data";
    WriteGame(folder);
    fs::rename(folder, folder + ".away");
    WriteFile(folder, "not a folder");
    SqliteStore store(folder);
    ASSERT_EQ(store.state(), platform::SaveState::NotLoaded);
    EXPECT_FALSE(store.RetryLoad());  // still blocked
    // One line covers both the failed opening and the failed retry.
    EXPECT_EQ(LoggedCount(LogLevel::Error, "Progress is not being saved"), 1u);

    fs::remove(folder);
    fs::rename(folder + ".away", folder);
    ASSERT_TRUE(store.RetryLoad());
    EXPECT_EQ(store.state(), platform::SaveState::Saving);
    EXPECT_EQ(store.problem(), "");
    EXPECT_EQ(store.GetString("Gold"), "4992220");
    // After the retry the store must behave like one that opened normally. The new key is added to
    // the two loaded ones instead of replacing them, which the three rows below show.
    store.SetInt("Grade", 2);
    ASSERT_TRUE(store.Commit());
    Raw raw(folder + "/save.db");
    EXPECT_EQ(raw.Rows("SELECT key, value FROM kv ORDER BY key"),
              (std::vector<std::string>{"FLOOR_LEVEL_1_1|30", "Gold|4992220", "Grade|2"}));
}

TEST_F(SqliteStoreTest, SecondStoreOnTheSameFolderIsRefused) {
    // Held by pointer so that the lock can be released halfway through with reset(), before the
    // third store opens.
    auto first = std::make_unique<SqliteStore>(dir.path());
    first->SetInt("a", 1);
    ASSERT_TRUE(first->Commit());

    SqliteStore second(dir.path());
    EXPECT_TRUE(second.refused());
    EXPECT_FALSE(second.isOpen());
    EXPECT_NE(second.problem().find("in use by another idle-factory process"), std::string::npos);
    EXPECT_EQ(LoggedCount(LogLevel::Error, "in use by another idle-factory process"), 1u);
    // The refused store keeps the value to itself. Had 99 reached the file, the third store would
    // read it instead of 1.
    second.SetInt("a", 99);
    EXPECT_FALSE(second.Commit());

    first.reset();
    SqliteStore third(dir.path());
    EXPECT_FALSE(third.refused());
    EXPECT_EQ(third.GetInt("a"), 1);  // the refused store wrote nothing
}

namespace {
// Every file of the folder with its size and a hash of its bytes. A -shm is SQLite's index of
// the -wal, which readers update in place; it holds no data and is left out.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    // Keyed by name, so two snapshots are equal only if no file was added, removed, renamed or
    // changed. std::hash is stable only within one run of the program, which is enough for before
    // and after.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "-shm") == 0) continue;
        const std::string bytes = ReadFile(e.path().string());
        files[name] =
            std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// A save of the given version, left as a killed game leaves it (its last commit in the -wal).
void WriteVersionedSave(const std::string& path, int64_t version, const std::string& more = "") {
    WriteFile(path, "");
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // WAL mode is switched on first, so that the tables and rows after it go to the -wal. The
    // version starts at 1 with the standard tables and is then overwritten; `more` runs last and
    // can add objects or rows.
    sqlite3_exec(db,
                 ("PRAGMA journal_mode = WAL;" + std::string(kSaveTables) +
                  "UPDATE meta SET value = " + std::to_string(version) +
                  " WHERE name = 'schema_version';"
                  "INSERT INTO kv VALUES ('Gold', 2, '4992220');" +
                  more)
                     .c_str(),
                 nullptr, nullptr, nullptr);
    // Closing would checkpoint and remove the -wal: keep it as a killed process would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}
}  // namespace

// A save from a newer game is neither loaded nor treated as damaged: moving it aside would take it
// away from the version that can read it.
TEST_F(SqliteStoreTest, NewerSaveIsRefusedAndLeftByteForByte) {
    struct Case {
        const char* name;
        int64_t version;
        const char* more;  // what a newer format might add
        // The version as the store reports it, in an int. 9,000,000,000,000,000,000 fits the
        // file's 64-bit integer but not an int, so it shows as the largest int instead of wrapping
        // round.
        int shown;
    };
    const Case cases[] = {
        {"version 2", 2, "", 2},
        {"version 2 with more objects", 2,
         "CREATE TABLE stats (k, v); CREATE INDEX kinds ON kv (kind);"
         "CREATE TRIGGER t AFTER INSERT ON kv BEGIN SELECT 1; END;",
         2},
        {"a huge version", 9'000'000'000'000'000'000, "", std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        WriteVersionedSave(d / "save.db", c.version, c.more);
        // Makes sure there is a journal to preserve. Merely opening and closing a database in the
        // ordinary way could fold it into the file and change both.
        ASSERT_GT(ReadFile(d / "save.db-wal").size(), 0u);
        const auto before = FolderBytes(d.path());
        // Both modes run on the same folder in turn; the snapshot after the loop covers the two
        // together.
        for (auto mode : {SqliteStore::Mode::ReadWrite, SqliteStore::Mode::ReadOnly}) {
            SqliteStore store(d.path(), mode);
            EXPECT_EQ(store.state(), platform::SaveState::TooNew);
            EXPECT_TRUE(store.refused());
            EXPECT_EQ(store.fileVersion(), c.shown);
            EXPECT_NE(
                store.problem().find("written by a newer version of idle-factory (save "
                                     "format " +
                                     std::to_string(c.shown) + "; this version reads up to 1)"),
                std::string::npos)
                << store.problem();
            EXPECT_EQ(store.size(), 0u);
            store.SetString("Gold", "100");
            EXPECT_FALSE(store.Commit());
        }
        auto after = FolderBytes(d.path());
        after.erase("save.db.lock");  // the read-write store's lock, beside the save
        EXPECT_EQ(after, before);
        // The second case has a table, an index and a trigger that would make a version 1 save
        // damaged. The version must therefore be judged before the objects.
        EXPECT_TRUE(DamagedFiles(d.path()).empty());
    }
}

// A row whose value does not match its kind is skipped and reported, without condemning the whole
// save. The row itself stays in the file.
TEST_F(SqliteStoreTest, RowsThatDoNotFitTheirKindReadAsAbsent) {
    const char* kAllRows = "SELECT key, kind, typeof(value), quote(value) FROM kv ORDER BY key";
    {
        // The comma operator creates the empty file first and then yields the path, so that the
        // file exists when Raw opens it.
        Raw raw((WriteFile(SavePath(), ""), SavePath()));
        // Twelve rows, of which three fit: text for Diamond, an integer for Grade, and Speed, a
        // float stored as integer 2. The other nine fail on the value (Gold 5000 is no text, Big
        // is 2^32 and beyond an int32, Half has a fraction, Name is text, Raw is a blob, Nothing
        // is NULL, Esc is a number) or on the kind (7, or the word 'zero').
        ASSERT_TRUE(raw.Exec(std::string(kSaveTables) +
                             "INSERT INTO kv VALUES ('Diamond', 2, '35'), ('Grade', 0, 3),"
                             "('Speed', 1, 2), ('Gold', 2, 5000), ('Big', 0, 4294967296),"
                             "('Half', 0, 1.5), ('Name', 0, 'x'), ('Raw', 2, x'00ff'),"
                             "('Nothing', 2, NULL), ('Odd', 7, 1), ('Texty', 'zero', 1),"
                             "('Esc' || char(27) || '[2J', 2, 7)"))
            << raw.Error();
    }
    // quote() and typeof() show the exact stored form, so even a change from integer 5000 to text
    // '5000' would be seen. The temporary connection closes at the end of the statement.
    const auto before = Raw(SavePath()).Rows(kAllRows);
    ASSERT_EQ(before.size(), 12u);
    SqliteStore store(dir.path());
    ASSERT_EQ(store.state(), platform::SaveState::Saving) << store.problem();
    EXPECT_TRUE(store.damagedPath().empty());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Diamond", "Grade", "Speed"}));
    EXPECT_EQ(store.GetString("Diamond"), "35");
    EXPECT_EQ(store.GetFloat("Speed"), 2.f);
    EXPECT_FALSE(store.HasKey("Gold"));
    // The last name contains a real escape character in the file; the log must show it as the text
    // \x1B, so that a key cannot send control codes to a terminal.
    const char* named[] = {"'Gold' holds integer 5000",
                           "'Big'",
                           "'Half'",
                           "'Name'",
                           "'Raw'",
                           "'Nothing'",
                           "'Odd'",
                           "'Texty'",
                           "'Esc\\x1B[2J'"};
    for (const char* part : named) EXPECT_EQ(LoggedCount(LogLevel::Warning, part), 1u) << part;
    // One warning for each of the nine, and none for the three rows that fit.
    EXPECT_EQ(LoggedCount(LogLevel::Warning, "reads as absent"), std::size(named));
    EXPECT_EQ(LoggedCount(LogLevel::Error, "save"), 0u);
    // Nothing is rewritten until the game writes the key itself.
    EXPECT_EQ(Raw(SavePath()).Rows(kAllRows), before);
    store.SetString("Gold", "100");
    ASSERT_TRUE(store.Commit());
    Raw raw(SavePath());
    EXPECT_EQ(raw.Rows("SELECT kind, value FROM kv WHERE key = 'Gold'"),
              std::vector<std::string>{"2|100"});
    // Still 12: Gold's row was replaced in place, and the eight other misfits were left alone.
    EXPECT_EQ(raw.Rows("SELECT count(*) FROM kv"), std::vector<std::string>{"12"});
}

// The log stays short for a badly filled save: of 50 rows with kind 9, the first 10 are named and
// one line counts the remaining 40.
TEST_F(SqliteStoreTest, ManyMisfitRowsAreCountedNotListed) {
    {
        Raw raw((WriteFile(SavePath(), ""), SavePath()));
        std::string sql = kSaveTables;
        for (int i = 0; i < 50; ++i)
            sql += "INSERT INTO kv VALUES ('k" + std::to_string(i) + "', 9, 0);";
        ASSERT_TRUE(raw.Exec(sql)) << raw.Error();
    }
    SqliteStore store(dir.path());
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(LoggedCount(LogLevel::Warning, "it reads as absent"), 10u);
    EXPECT_EQ(LoggedCount(LogLevel::Warning, "40 more keys"), 1u);
}

namespace {
// A made-up format history: version 0 named its kinds in words ('int', 'float', 'string') in a
// column `type`; steps 1 and 2 only leave a trace. Each step appends its number to meta 'trail'.
bool Trail(sqlite3* db, int step, std::string& why) {
    // The insert creates an empty trail only on the first call; later calls append to it. Steps 0,
    // 1 and 2 in order leave "0;1;2;", so a skipped, repeated or misplaced step shows in the text.
    const std::string sql =
        "INSERT INTO meta VALUES ('trail', '') ON CONFLICT (name) DO NOTHING;"
        "UPDATE meta SET value = value || '" +
        std::to_string(step) + ";' WHERE name = 'trail'";
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return true;
    // The message is copied before sqlite3_free releases it, since SQLite allocated it. The caller
    // reads `why` only as the reason for a false result.
    why = err ? err : "?";
    sqlite3_free(err);
    return false;
}

// Turns version 0 into version 1: the old table is renamed, a new one takes its name, the rows are
// copied with 'int' as 0, 'float' as 1 and anything else as 2, and the old table is dropped. The
// drop matters, because a leftover kv0 would be an extra table in the finished save.
const platform::SaveMigration kFrom0{
    0, [](sqlite3* db, std::string& why) {
        const char* sql =
            "ALTER TABLE kv RENAME TO kv0;"
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind "
            "INTEGER NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO kv SELECT key, CASE type WHEN 'int' THEN "
            "0 WHEN 'float' THEN 1 ELSE 2 END, value FROM kv0;"
            "DROP TABLE kv0;";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return false;
        }
        return Trail(db, 0, why);
    }};
// This step and the next leave kv untouched, so a save that passes through them still has the
// layout the store reads.
const platform::SaveMigration kFrom1{
    1, [](sqlite3* db, std::string& why) { return Trail(db, 1, why); }};
const platform::SaveMigration kFrom2{
    2, [](sqlite3* db, std::string& why) { return Trail(db, 2, why); }};

// The same three values as a version 1 save would hold, with the kinds as words. Raw closes on
// return, so everything is in the file itself and no journal is left.
void WriteVersion0(const std::string& path) {
    WriteFile(path, "");
    Raw raw(path);
    raw.Exec(
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
        "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO meta VALUES ('schema_version', 0);"
        "INSERT INTO kv VALUES ('Gold', 'string', '4992220'), ('Grade', 'int', 3),"
        "('QvBundle_HighScore', 'float', 2.5);");
}
}  // namespace

// Starting from versions 0, 1 and 2 with a target of 3, each save must go through exactly the
// steps from its own version upwards.
TEST_F(SqliteStoreTest, OlderSaveGoesThroughEveryStepInOrder) {
    // Listed out of order: the steps run by version.
    const platform::SaveFormat format{3, {kFrom2, kFrom0, kFrom1}};
    struct Case {
        int version;
        const char* trail;
    };
    for (const Case& c : {Case{0, "0;1;2;"}, Case{1, "1;2;"}, Case{2, "2;"}}) {
        SCOPED_TRACE(c.version);
        platform::Log::ClearCaptured();
        TempDir d;
        const std::string path = d / "save.db";
        if (c.version == 0) {
            WriteVersion0(path);
        } else {
            // The builder has already stored Gold. The two rows added here give all three starting
            // versions the same keys, so one set of checks serves them all.
            WriteVersionedSave(path, c.version);
            Raw raw(path);
            raw.Exec("INSERT INTO kv VALUES ('Grade', 0, 3), ('QvBundle_HighScore', 1, 2.5)");
        }
        const std::string before = ReadFile(path);
        {
            SqliteStore store(d.path(), SqliteStore::Mode::ReadWrite, format);
            ASSERT_EQ(store.state(), platform::SaveState::Saving) << store.problem();
            // Reports the version found in the file on opening, not the 3 it was upgraded to.
            EXPECT_EQ(store.fileVersion(), c.version);
            EXPECT_EQ(LoggedCount(LogLevel::Info, "upgraded from format"), 1u);
            EXPECT_EQ(store.GetString("Gold"), "4992220");
            EXPECT_EQ(store.GetInt("Grade"), 3);
            EXPECT_EQ(store.GetFloat("QvBundle_HighScore"), 2.5f);
            EXPECT_EQ(store.upgradeCopyPath(), path + ".version-" + std::to_string(c.version));
            // Changing Grade from 3 to 4 after the upgrade separates the save from its copy: the
            // copy below must still say 3.
            store.SetInt("Grade", 4);
            ASSERT_TRUE(store.Commit());
        }
        Raw raw(path);
        EXPECT_EQ(raw.Rows("SELECT name, value FROM meta ORDER BY name"),
                  (std::vector<std::string>{"schema_version|3", std::string("trail|") + c.trail}));
        // The file as it was before, kept beside it.
        Raw old(path + ".version-" + std::to_string(c.version));
        EXPECT_EQ(old.Rows("SELECT value FROM meta WHERE name = 'schema_version'"),
                  std::vector<std::string>{std::to_string(c.version)});
        EXPECT_EQ(old.Rows("SELECT value FROM kv WHERE key = 'Grade'"),
                  std::vector<std::string>{"3"});
        // Opened again: nothing more to upgrade.
        SqliteStore again(d.path(), SqliteStore::Mode::ReadWrite, format);
        EXPECT_EQ(again.GetInt("Grade"), 4);
        // With the version already at 3 no step runs, and so no new copy is made.
        EXPECT_EQ(again.upgradeCopyPath(), "");
    }
}

// An upgrade is all or nothing. When a step fails, the file keeps its old format and content and
// the store does not write to it.
TEST_F(SqliteStoreTest, UpgradeThatFailsLeavesTheFileAsItWas) {
    const platform::SaveMigration broken{1, [](sqlite3* db, std::string& why) {
                                             // Half done, then fails: nothing of it may stay.
                                             sqlite3_exec(db, "DELETE FROM kv", nullptr, nullptr,
                                                          nullptr);
                                             why = "cannot convert";
                                             return false;
                                         }};
    // This step reports success but leaves a trigger behind, which a save may not contain. The
    // result of the steps must therefore be checked too, not only their return values.
    const platform::SaveMigration addsTrigger{
        1, [](sqlite3* db, std::string&) {
            return sqlite3_exec(db, "CREATE TRIGGER t AFTER INSERT ON kv BEGIN SELECT 1; END",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        }};
    for (const auto& step : {broken, addsTrigger}) {
        TempDir d;
        WriteVersion0(d / "save.db");
        const std::string before = ReadFile(d / "save.db");
        // The target is 2, so kFrom0 succeeds before the second step fails. Its work has to be
        // undone as well: the query below still finds the `type` column and the meta table still
        // holds version 0.
        SqliteStore store(d.path(), SqliteStore::Mode::ReadWrite, {2, {kFrom0, step}});
        EXPECT_EQ(store.state(), platform::SaveState::NotLoaded);
        EXPECT_NE(store.problem().find("cannot upgrade the save from format 0"), std::string::npos)
            << store.problem();
        EXPECT_EQ(store.size(), 0u);
        store.SetInt("Grade", 1);
        EXPECT_FALSE(store.Commit());
        Raw raw(d / "save.db");
        EXPECT_EQ(raw.Rows("SELECT key, type, value FROM kv ORDER BY key"),
                  (std::vector<std::string>{"Gold|string|4992220", "Grade|int|3",
                                            "QvBundle_HighScore|float|2.5"}));
        EXPECT_EQ(raw.Rows("SELECT value FROM meta"), std::vector<std::string>{"0"});
        EXPECT_TRUE(DamagedFiles(d.path()).empty());
    }
}

// Without a step from its version a save cannot be converted, now or on a retry. It is put aside
// like a damaged one and a new save begins, hence the state Saving.
TEST_F(SqliteStoreTest, SaveOlderThanEveryStepIsDamaged) {
    WriteVersion0(SavePath());
    SqliteStore store(dir.path());  // the game's own format has no step from version 0
    EXPECT_EQ(store.state(), platform::SaveState::Saving);
    ASSERT_FALSE(store.damagedPath().empty());
    EXPECT_NE(store.problem().find("schema version 0 is older than any this game can read"),
              std::string::npos)
        << store.problem();
}

// Reading must not leave a trace: no lock file, no upgrade on disk, no copy and no file moved
// aside.
TEST_F(SqliteStoreTest, ReadOnlyStoreReadsAndLeavesTheFolderAsItWas) {
    WriteVersion0(SavePath());
    {
        // An older save is upgraded in memory only.
        const auto before = FolderBytes(dir.path());
        SqliteStore store(dir.path(), SqliteStore::Mode::ReadOnly, {1, {kFrom0}});
        ASSERT_EQ(store.state(), platform::SaveState::ReadOnly) << store.problem();
        EXPECT_EQ(store.GetString("Gold"), "4992220");
        EXPECT_EQ(store.GetInt("Grade"), 3);
        store.SetInt("Grade", 9);
        EXPECT_FALSE(store.Commit());
        // Compared while the store is still open, so files that existed only during its lifetime
        // would show as well.
        EXPECT_EQ(FolderBytes(dir.path()), before);
    }
    // Clears the version 0 save away, so that the next part starts with one in the current format.
    fs::remove(SavePath());
    WriteGame(dir.path());
    const auto before = FolderBytes(dir.path());
    // Beside a running game, which holds the lock.
    SqliteStore game(dir.path());
    game.SetString("Gold", "5000000");
    ASSERT_TRUE(game.Commit());
    // A second writing store would be refused here. The reader does without the lock, and it must
    // see 5000000 from the latest commit even if that is still in the game's -wal.
    SqliteStore reader(dir.path(), SqliteStore::Mode::ReadOnly);
    ASSERT_EQ(reader.state(), platform::SaveState::ReadOnly) << reader.problem();
    EXPECT_EQ(reader.GetString("Gold"), "5000000");
    EXPECT_EQ(LoggedCount(LogLevel::Error, "save"), 0u);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* problem;
    };
    // A writing store would create a new save in the first case and rename the file in the second.
    // A read-only one may do neither, so both end as NotLoaded with the folder unchanged.
    const Case cases[] = {
        {"no save", [](const std::string&) {}, "there is no save in"},
        {"damaged", [](const std::string& f) { WriteFile(f + "/save.db", std::string(900, 'x')); },
         "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        c.make(d.path());
        const auto files = FolderBytes(d.path());
        SqliteStore store(d.path(), SqliteStore::Mode::ReadOnly);
        EXPECT_EQ(store.state(), platform::SaveState::NotLoaded);
        EXPECT_NE(store.problem().find(c.problem), std::string::npos) << store.problem();
        EXPECT_EQ(FolderBytes(d.path()), files);
    }
}

namespace {
// Runs f in a child process with no more rights than a player has (as nobody when the tests run
// as root, who may write read-only files) and returns the text it gave back.
std::string AsPlayer(const std::function<std::string()>& f) {
    int p[2];
    if (::pipe(p) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. The child leaves by _exit, which skips the exit handlers and stream buffers
        // inherited from the parent.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        const std::string out = f();
        if (::write(p[1], out.data(), out.size()) < 0) ::_exit(4);
        ::_exit(0);
    }
    ::close(p[1]);
    // The pipe is read to its end before waiting: a child blocked on a full pipe would not exit.
    // The end comes only once the parent's own write side is closed as well.
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(p[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(p[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash or a non-zero exit adds a suffix, so the text cannot match what the caller expects.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (child failed)";
    return out;
}
}  // namespace

// Takes write permission away in turn from the file, from the folder with its lock, and from the
// folder alone. Each time the save must load, accept changes in memory and stay unchanged on disk.
TEST_F(SqliteStoreTest, SaveThatCannotBeWrittenIsLoadedReadOnly) {
    struct Case {
        const char* name;
        fs::perms folder, file, lock;
    };
    const auto ro = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const auto rx = ro | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const auto rw = ro | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const Case cases[] = {
        {"read-only file", fs::perms::all, ro, rw},
        {"read-only folder", rx, rw, ro},        // no lock either
        {"no -wal can be created", rx, rw, rw},  // the lock holds, the journal cannot be made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        // The child may run as another user and must be able to pass through this directory. The
        // owner's write bit lets the store create the data folder inside it.
        fs::permissions(d.path(), rx | fs::perms::owner_write);
        const std::string folder = d / "data";
        // The save is written with normal rights first; the restrictions follow once that store
        // has closed.
        WriteGame(folder);
        const std::string save = folder + "/save.db";
        fs::permissions(save, c.file);
        fs::permissions(save + ".lock", c.lock);
        fs::permissions(folder, c.folder);
        const auto before = FolderBytes(folder);

        // The store lives and dies inside the child. Gold is read after the change, so 100 means
        // the game can play on in memory, while committed 0 and damaged 0 mean the file was
        // neither written nor moved.
        const std::string seen = AsPlayer([&] {
            SqliteStore store(folder);
            const bool said = store.problem().rfind("Progress is not being saved: ", 0) == 0;
            store.SetString("Gold", "100");
            const bool committed = store.Commit();
            return "state " + std::to_string(static_cast<int>(store.state())) + ", Gold " +
                   store.GetString("Gold").value_or("-") + ", said " + std::to_string(said) +
                   ", committed " + std::to_string(committed) + ", damaged " +
                   std::to_string(!store.damagedPath().empty());
        });
        EXPECT_EQ(seen, "state 1, Gold 100, said 1, committed 0, damaged 0");
        // Opens the folder up again so that the parent can list it and remove it afterwards, also
        // when it is not root.
        fs::permissions(folder, fs::perms::all);
        EXPECT_EQ(FolderBytes(folder), before);
        SqliteStore again(folder);
        EXPECT_EQ(again.GetString("Gold"), "4992220");
    }
}

// The lock belongs to a path, so a link would let a store in another folder reach the same
// database under a different lock. Such files are turned down before anything is written through
// them.
TEST_F(SqliteStoreTest, LinkedSaveFilesAreNotOpened) {
    const std::string first = dir / "first";
    const std::string outside = dir / "outside";
    fs::create_directories(outside);
    WriteGame(first);
    SqliteStore running(first);  // the game of the first folder, running
    ASSERT_EQ(running.state(), platform::SaveState::Saving);

    struct Case {
        const char* name;
        std::function<void(const std::string& second)> make;
        const char* problem;
    };
    // The first two cases link to the running game's save, the third sends the journal elsewhere
    // and the last shares the lock. A hard link looks like an ordinary file, so it can be
    // recognised only by its link count.
    const Case cases[] = {
        {"save.db a symbolic link",
         [&](const std::string& s) { fs::create_symlink(first + "/save.db", s + "/save.db"); },
         "is a symbolic link"},
        {"save.db a hard link",
         [&](const std::string& s) { fs::create_hard_link(first + "/save.db", s + "/save.db"); },
         "has other hard links"},
        {"-wal a symbolic link",
         [&](const std::string& s) {
             WriteGame(s);
             // The target does not exist yet. A store that followed the link would create it, and
             // the check that `outside` is empty would catch that.
             fs::create_symlink(outside + "/journal", s + "/save.db-wal");
         },
         "is a symbolic link"},
        {"the lock a symbolic link",
         [&](const std::string& s) {
             WriteGame(s);
             fs::remove(s + "/save.db.lock");
             fs::create_symlink(first + "/save.db.lock", s + "/save.db.lock");
         },
         "is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string second = d / "second";
        fs::create_directories(second);
        c.make(second);
        // Reading follows links, so a write through one would change the bytes seen here too. A
        // link without a target counts as an empty file.
        const auto firstBefore = FolderBytes(first);
        const auto secondBefore = FolderBytes(second);
        {
            SqliteStore store(second);
            EXPECT_EQ(store.state(), platform::SaveState::NotLoaded);
            EXPECT_NE(store.problem().find(c.problem), std::string::npos) << store.problem();
            store.SetString("Gold", "100");
            EXPECT_FALSE(store.Commit());
        }
        EXPECT_EQ(FolderBytes(first), firstBefore);
        EXPECT_EQ(FolderBytes(second), secondBefore);
        EXPECT_TRUE(fs::is_empty(outside));
    }
    // The first game must have noticed nothing: its value is still there and it can still commit.
    EXPECT_EQ(running.GetString("Gold"), "4992220");
    running.SetInt("Grade", 5);
    EXPECT_TRUE(running.Commit());
}
