/*
 * Holds the game's keys and values in memory and keeps them in an SQLite file, where Commit writes
 * the pending changes in one transaction. Open goes from cautious to committed: it refuses links,
 * takes a lock, inspects the file through a separate reader, then moves a damaged file aside,
 * upgrades an old one or falls back to read-only, and only at the end loads the rows. `m_state`
 * carries the result, and Commit writes in the Saving state alone. A background thread copies the
 * WAL back into the save file; it shares with the game's thread a few fields under a mutex and one
 * atomic counter.
 */
#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/Log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// The longest wait for another connection's lock in one attempt. A commit that runs out of it
// fails, keeps its changes pending and can be tried again.
constexpr int kBusyTimeoutMs = 50;
// ReadChecked compares this text with the SQL stored in the file, so a change here that Normalised
// does not even out makes existing saves count as damaged. `value` has no declared type, so SQLite
// keeps the type that was bound and the reader can check it against `kind`.
constexpr const char* kKvTable =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kMetaTable =
    "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
// Files SQLite keeps beside the database; they move with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};
// Rows that do not fit their kind are named one by one up to this many, then counted.
constexpr int kMaxRowWarnings = 10;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

// Only what says the file itself is not a database makes it damaged; everything else (locks,
// permissions, a full disk, a journal that cannot be created) leaves the file alone.
bool IsDamage(int rc) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

std::string Text(sqlite3_stmt* st, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

bool Exists(const std::string& path) {
    // Looks at the entry itself without following it, so a dangling link counts as existing and
    // its name is not taken for a free one.
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

uintmax_t SizeOf(const std::string& path) {
    // A missing or unreadable file gives 0, the same as an empty one; Inspect uses this to ask
    // whether a journal holds anything.
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

// A key or value as a log line may show it.
std::string Shown(std::string_view text) {
    return CutForLog(text, 60);
}

// Table SQL compared case-blind, without quotes and with whitespace only between words.
std::string Normalised(std::string_view sql) {
    // For example, CREATE TABLE "kv" ( key  TEXT, value ) becomes create table kv(key text,value).
    // Dropping quotes matters because SQLite quotes a table's name in the stored SQL when the
    // table is renamed.
    std::string out;
    bool space = false;
    for (char c : sql) {
        if (c == '"' || c == '`') continue;
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        const bool punct = c == '(' || c == ')' || c == ',';
        if (space && !out.empty() && !punct && out.back() != '(' && out.back() != ',') out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A statement finalised when it goes out of scope (open-time queries only).
struct Query {
    sqlite3_stmt* st = nullptr;
    int rc = SQLITE_OK;
    // The result of preparing is kept in `rc`, so a query that did not compile reports its error
    // from Next and is not stepped.
    Query(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Query() { sqlite3_finalize(st); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Next() {
        // Once the rows have ended or an error came, the same code is returned again. Stepping
        // further could start the statement over from its first row.
        if (rc != SQLITE_OK && rc != SQLITE_ROW) return rc;
        rc = sqlite3_step(st);
        return rc;
    }
};

// `sql` may hold several statements, and SQLite stops at the first that fails. A BEGIN that
// already ran then stays open, so callers that start a transaction have to roll it back.
bool Exec(sqlite3* db, const std::string& sql, std::string& why) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc == SQLITE_OK) return true;
    why = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return false;
}

const char* KindName(sqlite3_int64 kind) {
    switch (kind) {
        case 0:
            return "int";
        case 1:
            return "float";
        case 2:
            return "string";
        default:
            return "unknown";
    }
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "integer";
        case SQLITE_FLOAT:
            return "real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        default:
            return "null";
    }
}
}  // namespace

std::string SqliteFileUri(const std::string& path) {
    std::string out = "file:";
    // Bytes such as '?', '#' and '%' have a meaning in a URI and would cut or change the path: "my
    // save?.db" becomes "file:my%20save%3F.db". Reading the path as unsigned char gives bytes
    // above 127 two hex digits and keeps isalnum within its valid range.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

// The checkpoint thread: woken by the game's commits once the WAL is long, it copies the WAL
// into the save file with a passive checkpoint on a connection of its own (the disk syncs happen
// here, not in a frame). The game's next commit after a complete copy starts the WAL afresh.
// Problems are kept for the game's thread to log (the log is not shared between threads).
class SqliteStore::Checkpointer {
public:
    // The thread starts in the body and not in the initialiser list: `m_thread` is declared before
    // the mutex, the condition variable and the flags, so an earlier start could use them before
    // they exist.
    explicit Checkpointer(std::string path) : m_path(std::move(path)) {
        m_thread = std::thread([this] { Run(); });
    }
    ~Checkpointer() {
        {
            // The flag is set under the mutex so that the thread cannot test it, find it false and
            // go to sleep just after the notification. The join then waits for a checkpoint that
            // is still running.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Several calls before the thread gets round to it merge into one checkpoint, since they set
    // the same flag.
    void Wake() {
        {
            std::lock_guard lock(m_mutex);
            m_wanted = true;
        }
        m_wake.notify_one();
    }
    int done() const { return m_done.load(); }
    // The last problem since asked, "" when none.
    std::string TakeProblem() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_problem, std::string());
    }

private:
    void Run() {
        sqlite3* db = nullptr;
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_wanted || m_stop; });
                // Stop is looked at before the request is taken, so a shutdown does not begin
                // another copy.
                if (m_stop) break;
                m_wanted = false;
            }
            // The connection is opened at the first wake, on this thread, and kept. A failed open
            // is reported, its handle closed, and the next wake tries again.
            if (!db && sqlite3_open_v2(m_path.c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                                       nullptr) != SQLITE_OK) {
                Problem(db ? sqlite3_errmsg(db) : "cannot open the save");
                sqlite3_close_v2(db);
                db = nullptr;
                continue;
            }
            // This setting belongs to a connection, not to the file, so the one made in
            // OpenWritable does not reach this connection.
            sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
            int log = 0, copied = 0;
            // A passive checkpoint copies what it can without waiting for readers or writers, so
            // the game's commits are not held up. SQLITE_BUSY is no problem to report: the pages
            // stay in the WAL for a later wake.
            const int rc =
                sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copied);
            if (rc == SQLITE_OK)
                ++m_done;
            else if (rc != SQLITE_BUSY)
                Problem(sqlite3_errmsg(db));
            // A WAL still long after a copy (the game wrote meanwhile) waits a little: the next
            // copy takes up what came since, with fewer syncs.
            std::unique_lock lock(m_mutex);
            // Only a stop ends this wait early. A Wake during it sets `m_wanted`, which the next
            // round finds at once, so there are at most about four copies a second (1000 / 250).
            m_wake.wait_for(lock, std::chrono::milliseconds(kSpacingMs), [this] { return m_stop; });
        }
        if (db) sqlite3_close_v2(db);
    }
    void Problem(const std::string& why) {
        // A newer problem replaces one that has not been fetched yet, so the game's thread sees
        // the latest.
        std::lock_guard lock(m_mutex);
        m_problem = why;
    }

    static constexpr int kSpacingMs = 250;
    std::string m_path;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_wanted = false;
    bool m_stop = false;
    std::atomic<int> m_done{0};
    std::string m_problem;
};

// Called by SQLite on the game's thread just after a commit, with the length of the WAL in pages.
// It only sets a flag and signals, so the commit does not wait for the copying; a return value
// other than SQLITE_OK would show up as an error of the commit.
int SqliteStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SqliteStore*>(self);
    if (pages >= CheckpointPages && store->m_checkpointer) store->m_checkpointer->Wake();
    return SQLITE_OK;
}

int SqliteStore::checkpointsDone() const {
    return m_checkpointer ? m_checkpointer->done() : 0;
}

const SaveFormat& SaveFormat::Game() {
    // Version 1 is the first format; upgrades from older files will be listed here.
    static const SaveFormat format{SqliteStore::SchemaVersion, {}};
    return format;
}

SqliteStore::SqliteStore(std::string dir, Mode mode, const SaveFormat& format)
    : m_dir(dir.empty() ? std::string(".") : std::move(dir)),
      m_path(m_dir + "/" + FileName),
      m_mode(mode),
      m_format(format) {
    // A save that cannot be used is not an exception: the outcome is left in `m_state` and
    // `m_problem`, and the store starts blank.
    Open();
}

SqliteStore::~SqliteStore() {
    if (m_db && HasPending()) Commit();
    m_checkpointer.reset();  // the last connection's close copies the rest of the WAL
    CloseDb();
    // The lock goes last, after the connection is closed, so another process cannot get in while
    // this one is still finishing the file.
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
    }
}

void SqliteStore::NotSaving(SaveState state, const std::string& why) {
    m_state = state;
    std::string text = "Progress is not being saved: " + why;
    text += state == SaveState::ReadOnly ? ". The game plays on from the save as it was read."
                                         : ". The save was not loaded and is left as it is.";
    // The state is set above in any case. `m_problem` survives until an Open succeeds, so repeated
    // RetryLoad calls with the same cause log one line.
    if (text == m_problem) return;  // said once
    m_problem = std::move(text);
    Log::Error("save: " + m_problem);
}

void SqliteStore::Open() {
    // Open can run again through RetryLoad, so it first drops what an earlier try left. With the
    // state set to NotLoaded here, each early return below leaves a store whose Commit refuses to
    // write.
    CloseDb();
    m_state = SaveState::NotLoaded;
    m_fileVersion = 0;
    const bool writing = m_mode == Mode::ReadWrite;
    // A read-only store reports its problems to its caller and logs nothing of its own.
    auto fail = [&](const std::string& why) {
        if (writing)
            NotSaving(SaveState::NotLoaded, why);
        else
            m_problem = why;
    };
    std::error_code ec;
    if (writing) fs::create_directories(m_dir, ec);
    if (!fs::is_directory(m_dir, ec)) {
        fail(writing ? "cannot create the data folder " + m_dir +
                           (ec ? ": " + ec.message() : std::string())
                     : "there is no folder " + m_dir);
        return;
    }
    // Links above the data folder are the player's business; inside it nothing is followed.
    const fs::path real = fs::canonical(m_dir, ec);
    // SQLITE_OPEN_NOFOLLOW refuses a name that contains a symbolic link, so links leading to the
    // data folder are resolved once here. The result is also absolute and stays right if the
    // working directory changes. If resolving fails, the path stays as given.
    if (!ec) m_path = (real / FileName).string();

    std::string why;
    if (!CheckLinks(why)) return fail(why);
    // Without the lock (its file cannot be made) the save can still be read, never written.
    std::string noLock;
    // AcquireLock fails in two ways. InUse means another process has the save, its message is
    // already set, and opening ends; otherwise `noLock` holds the reason and opening goes on
    // towards read-only.
    if (writing && !AcquireLock(noLock) && m_state == SaveState::InUse) return;

    Rows rows;
    bool fresh = false;
    sqlite3* rawReader = nullptr;
    Outcome found = Inspect(rawReader, rows, fresh, why);
    // Owned from here on whatever the outcome, because Inspect may leave an open handle behind on
    // failure.
    DbPtr reader(rawReader);
    if (found == Outcome::TooNew) {
        m_state = SaveState::TooNew;
        m_problem = "The save " + m_path +
                    " was written by a newer version of idle-factory (save format " +
                    std::to_string(m_fileVersion) + "; this version reads up to " +
                    std::to_string(m_format.version) +
                    "). It was left as it is: update the game to play on.";
        Log::Error("save: " + m_problem);
        return;
    }
    if (found == Outcome::Unavailable) return fail("cannot read " + m_path + " (" + why + ")");
    std::string damagedWhy;
    if (found == Outcome::Damaged) {
        // The reader is closed before its files are renamed. Moving the file needs the lock as
        // well as write mode, so a store that may not write leaves even a damaged save where it
        // is.
        reader.reset();
        if (!writing) return fail("the save " + m_path + " is damaged (" + why + ")");
        if (!noLock.empty())
            return fail("the save " + m_path + " is damaged (" + why + ") and " + noLock);
        if (!MoveAside(why))
            return fail("the save " + m_path + " is damaged (" + why +
                        ") and cannot be moved aside");
        damagedWhy = why;
        // From here the damaged save is treated as one that never existed: with the rows and the
        // version cleared, the code below creates a new file. `damagedWhy` remembers the cause for
        // the message at the end.
        fresh = true;
        rows.clear();
        m_fileVersion = 0;
        found = Outcome::Ok;
    }

    // Loads what was read, upgraded in memory when it is older, without writing the file.
    auto loadReadOnly = [&](const std::string& cannotWrite) {
        // A file of the current format already has its rows from Inspect. For an older one Inspect
        // gives none, so they come from a copy upgraded in memory, which needs the reader to be
        // still open.
        if (found == Outcome::Old && !UpgradeInMemory(reader.get(), rows, why))
            return fail(cannotWrite + "; it cannot be upgraded from format " +
                        std::to_string(m_fileVersion) + " (" + why + ")");
        LoadRows(rows);
        if (writing)
            NotSaving(SaveState::ReadOnly, cannotWrite);
        else
            m_state = SaveState::ReadOnly;
    };
    if (!writing) {
        if (fresh) return fail("there is no save in " + m_dir);
        return loadReadOnly("");
    }
    if (!noLock.empty()) {
        if (fresh) return fail(noLock);
        return loadReadOnly(noLock);
    }
    // On failure the half-open connection is left in `m_db`, hence the CloseDb. The reader has
    // stayed open up to this point so that the save can still be loaded read-only.
    if (OpenWritable(fresh, why) != Outcome::Ok) {
        CloseDb();
        if (fresh) return fail("cannot create " + m_path + " (" + why + ")");
        return loadReadOnly("the save " + m_path + " cannot be written (" + why + ")");
    }
    reader.reset();
    if (found == Outcome::Old) {
        if (!Upgrade(m_db, why)) {
            CloseDb();
            return fail("cannot upgrade the save from format " + std::to_string(m_fileVersion) +
                        " (" + why + ")");
        }
        // Inspect returned no rows for the old format, so they are read from the upgraded file
        // through the writable connection.
        rows.clear();
        if (ReadChecked(m_db, rows, why) != Outcome::Ok) {
            CloseDb();
            return fail("cannot read the upgraded save (" + why + ")");
        }
    }
    if (!Prepare(why)) {
        CloseDb();
        return fail("cannot use " + m_path + " (" + why + ")");
    }
    // Loading waits until nothing can fail any more in the steps above. A failed Open thus adds no
    // values, which RetryLoad relies on when it takes an empty store as untouched.
    LoadRows(rows);
    m_state = SaveState::Saving;
    // Commits never checkpoint; the store's thread does (replacing SQLite's own checkpoints).
    m_checkpointer = std::make_unique<Checkpointer>(m_path);
    sqlite3_wal_hook(m_db, &SqliteStore::OnWalCommit, this);
    m_problem.clear();
    // The one case in which the state is Saving and there is still a problem text: the game saves
    // normally, but the player should learn where the damaged file went.
    if (!damagedWhy.empty())
        m_problem = "The save file was damaged (" + damagedWhy + "). It was kept as " +
                    m_damagedPath + " and a new save was started.";
}

bool SqliteStore::RetryLoad() {
    // InUse and TooNew are not tried again, only NotLoaded.
    if (m_state != SaveState::NotLoaded || m_mode != Mode::ReadWrite) return false;
    // Once the game has written to the blank store, loading would mix two games.
    if (HasPending() || size() != 0) return false;
    Open();
    return m_state == SaveState::Saving || m_state == SaveState::ReadOnly;
}

bool SqliteStore::CheckLinks(std::string& why) const {
    // A link (symbolic or hard) would let a game in another folder share the file beside this
    // one, each behind its own lock, and SQLite would put the journal beside the link's target.
    std::vector<std::string> names = {m_path, m_path + ".lock"};
    for (const char* side : kSideFiles) names.push_back(m_path + side);
    for (const std::string& name : names) {
        struct stat st {};
        // A name that does not exist yet is fine: the lock file and the database are created
        // later, and the side files come and go with SQLite.
        if (::lstat(name.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            why = name + " is a symbolic link; the game uses only plain files in its data folder";
            return false;
        }
        // st_nlink counts the names a file has, so 2 means that another hard link to the save
        // exists somewhere on the same file system.
        if (name == m_path && S_ISREG(st.st_mode) && st.st_nlink > 1) {
            why = name + " has other hard links; the game uses only plain files in its data folder";
            return false;
        }
        if (name == m_path && !S_ISREG(st.st_mode)) {
            why = name + " is not a file";
            return false;
        }
    }
    return true;
}

bool SqliteStore::AcquireLock(std::string& why) {
    // RetryLoad comes here with the lock possibly held. A flock lock belongs to the open file, so
    // opening the lock file a second time and locking it would collide with this store's own lock
    // and look like another process.
    if (m_lockFd >= 0) return true;
    const std::string lockPath = m_path + ".lock";
    // O_CLOEXEC keeps a started program from inheriting the descriptor and holding the lock after
    // the game has ended.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = "cannot create the lock file " + lockPath + ": " + std::strerror(errno);
        return false;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close may overwrite errno before it is compared.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            // `why` stays empty on this path; Open tells the two kinds of failure apart by the
            // state set here.
            m_state = SaveState::InUse;
            m_problem = "The save in " + m_dir + " is in use by another idle-factory process (" +
                        lockPath + " is locked). Close that game first.";
            Log::Error("save: " + m_problem);
        } else {
            why = "cannot lock " + lockPath + ": " + std::strerror(err);
        }
        return false;
    }
    // The descriptor stays open for the life of the store, as closing it would give up the lock.
    // The lock file stays on disk: if it were deleted, two processes could each lock a different
    // file of that name.
    m_lockFd = fd;
    return true;
}

SqliteStore::Outcome SqliteStore::Inspect(sqlite3*& reader, Rows& rows, bool& fresh,
                                          std::string& why) {
    if (!Exists(m_path)) {
        fresh = true;
        return Outcome::Ok;
    }
    const bool walData = SizeOf(m_path + "-wal") > 0;
    const bool hotJournal = SizeOf(m_path + "-journal") > 0;
    // An empty main file alone is not proof of a new save: with a filled WAL, committed tables may
    // be there and not yet copied back.
    if (SizeOf(m_path) == 0 && !walData && !hotJournal) {
        fresh = true;
        return Outcome::Ok;
    }
    // Read-only and, when no journal holds changes, immutable: the file is only read, and no
    // side file is created. A rollback journal left by a crash needs a writer to roll it back.
    int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW;
    std::string name = SqliteFileUri(m_path);
    // Only the holder of the lock may open for writing here, since rolling a journal back changes
    // the save file.
    if (hotJournal && m_lockFd >= 0) {
        flags |= SQLITE_OPEN_READWRITE;
    } else {
        flags |= SQLITE_OPEN_READONLY;
        // Immutable makes SQLite ignore the WAL, so with a filled one the latest commits would be
        // missing from what is read. In that case plain read-only mode is used.
        name += walData || hotJournal ? "?mode=ro" : "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &reader, flags, nullptr);
    auto failed = [&](int code) {
        why = reader ? sqlite3_errmsg(reader) : sqlite3_errstr(code);
        return IsDamage(code) ? Outcome::Damaged : Outcome::Unavailable;
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(reader, kBusyTimeoutMs);

    {
        Query q(reader, "PRAGMA integrity_check");
        rc = q.Next();
        // A failed step is sorted by its code: a busy or unreadable file is Unavailable and is
        // left alone, and only the codes in IsDamage lead to it being moved aside.
        if (rc != SQLITE_ROW) return failed(rc);
        const std::string result = Text(q.st, 0);
        if (result != "ok") {
            why = "integrity check failed: " + Shown(result);
            return Outcome::Damaged;
        }
    }
    // Tables (and their automatic indexes) only: a trigger or a view would run inside the
    // game's own writes. Told after the version: a newer format may hold more.
    bool any = false;
    std::string extra;
    {
        Query q(reader, "SELECT type, name, sql IS NULL FROM sqlite_master");
        while ((rc = q.Next()) == SQLITE_ROW) {
            any = true;
            const std::string type = Text(q.st, 0);
            // An index that SQLite makes by itself has no SQL text, so a NULL there tells it from
            // one created by a statement.
            if (type == "table" || (type == "index" && sqlite3_column_int(q.st, 2) == 1)) continue;
            if (extra.empty())
                extra = "it holds a " + Shown(type) + " '" + Shown(Text(q.st, 1)) +
                        "' besides the save's tables";
        }
        if (rc != SQLITE_DONE) return failed(rc);
    }
    // A valid database without tables or other entries counts as new, and OpenWritable creates the
    // tables in it.
    if (!any) {
        fresh = true;
        return Outcome::Ok;
    }
    {
        Query q(reader, "SELECT value, typeof(value) FROM meta WHERE name = 'schema_version'");
        // Preparing fails when there is no `meta` table with these columns, which shows the file
        // is some other database.
        if (q.rc != SQLITE_OK) {
            why = "not an idle-factory save (no meta table)";
            return Outcome::Damaged;
        }
        rc = q.Next();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc);
        if (rc == SQLITE_DONE || Text(q.st, 1) != "integer") {
            why = "no schema version";
            return Outcome::Damaged;
        }
        const sqlite3_int64 version = sqlite3_column_int64(q.st, 0);
        // Compared as 64-bit values before narrowing. The stored number is capped, so a version of
        // 5000000000 is reported as 2147483647 and not as a wrapped value.
        if (version > m_format.version) {
            m_fileVersion =
                static_cast<int>(std::min<sqlite3_int64>(version, std::numeric_limits<int>::max()));
            return Outcome::TooNew;
        }
        // The oldest version there is a step from; older files cannot be read.
        sqlite3_int64 oldest = m_format.version;
        for (const SaveMigration& m : m_format.migrations)
            oldest = std::min<sqlite3_int64>(oldest, m.from);
        // The limit is the lowest `from` in the list. With no migrations it equals the current
        // version, so anything lower is refused.
        if (version < oldest) {
            why = "schema version " + std::to_string(version) +
                  " is older than any this game can read";
            return Outcome::Damaged;
        }
        m_fileVersion = static_cast<int>(version);
    }
    if (!extra.empty()) {
        why = extra;
        return Outcome::Damaged;
    }
    if (m_fileVersion < m_format.version) {
        // The whole chain must exist before anything is touched: a file of version 2 and a format
        // of version 5 need steps from 2, 3 and 4. `rows` stays empty for Old, and the caller
        // upgrades first.
        for (int v = m_fileVersion; v < m_format.version; ++v) {
            bool found = false;
            for (const SaveMigration& m : m_format.migrations) found = found || m.from == v;
            if (!found) {
                why = "there is no step from schema version " + std::to_string(v);
                return Outcome::Damaged;
            }
        }
        return Outcome::Old;
    }
    return ReadChecked(reader, rows, why);
}

SqliteStore::Outcome SqliteStore::ReadChecked(sqlite3* db, Rows& rows, std::string& why) {
    int rc = SQLITE_OK;
    {
        // Exactly the two tables, as the format creates them.
        Query q(db, "SELECT type, name, sql FROM sqlite_master");
        int tables = 0;
        while ((rc = q.Next()) == SQLITE_ROW) {
            const std::string type = Text(q.st, 0);
            const std::string name = Text(q.st, 1);
            // Anything that is not a table gets no expected text, whatever its name, and so is
            // refused below.
            const char* expected = type != "table"  ? nullptr
                                   : name == "kv"   ? kKvTable
                                   : name == "meta" ? kMetaTable
                                                    : nullptr;
            if (!expected) {
                why = "it holds a " + Shown(type) + " '" + Shown(name) +
                      "' besides the save's tables";
                return Outcome::Damaged;
            }
            // The columns and options are compared, not just the name, because Commit's prepared
            // statements rely on `key` being the primary key and on the kind and value columns.
            if (Normalised(Text(q.st, 2)) != Normalised(expected)) {
                why = "table " + name + " is not the save format's (" + Shown(Text(q.st, 2)) + ")";
                return Outcome::Damaged;
            }
            ++tables;
        }
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
            return IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable;
        }
        if (tables != 2) {
            why = "not an idle-factory save (tables kv and meta missing)";
            return Outcome::Damaged;
        }
    }

    // A row that does not fit its kind reads as absent; the rest of the save is kept.
    Query q(db, "SELECT key, kind, value FROM kv");
    int misfits = 0;
    while ((rc = q.Next()) == SQLITE_ROW) {
        std::string key = Text(q.st, 0);
        const int type = sqlite3_column_type(q.st, 2);
        // A kind that is not stored as an integer becomes -1 and falls through to the misfit
        // handling; it is not converted from text to a number that might fit.
        const sqlite3_int64 kind =
            sqlite3_column_type(q.st, 1) == SQLITE_INTEGER ? sqlite3_column_int64(q.st, 1) : -1;
        if (kind == static_cast<int>(ValueKind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(q.st, 2);
            if (v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max()) {
                rows.emplace_back(std::move(key), Value{static_cast<int32_t>(v)});
                continue;
            }
        } else if (kind == static_cast<int>(ValueKind::Float) &&
                   (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
            // SQLite stores a NaN as NULL.
            const float v = type == SQLITE_NULL
                                ? std::numeric_limits<float>::quiet_NaN()
                                : static_cast<float>(sqlite3_column_double(q.st, 2));
            // The alternative is chosen by type with emplace, so the value is held as a float even
            // when SQLite stored it as an integer.
            rows.emplace_back(std::move(key), Value{}).second.emplace<float>(v);
            continue;
        } else if (kind == static_cast<int>(ValueKind::String) && type == SQLITE_TEXT) {
            rows.emplace_back(std::move(key), Value{}).second.emplace<std::string>(Text(q.st, 2));
            continue;
        }
        // With 13 misfits, ten are named and the line after the loop counts the other 3. Such a
        // row is left in the file; it goes when its key is written or deleted or the table is
        // cleared.
        if (++misfits <= kMaxRowWarnings)
            Log::Warning("save: key '" + Shown(key) + "' holds " + TypeName(type) + " " +
                         Shown(Text(q.st, 2)) + ", which is not a value of its kind " +
                         Shown(Text(q.st, 1)) + " (" + KindName(kind) + "); it reads as absent");
    }
    if (misfits > kMaxRowWarnings)
        Log::Warning("save: " + std::to_string(misfits - kMaxRowWarnings) +
                     " more keys hold values that do not fit their kind; they read as absent");
    // The loop also ends on an error, with `rows` partly filled. Callers must not load them unless
    // the outcome is Ok.
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable;
    }
    return Outcome::Ok;
}

bool SqliteStore::Upgrade(sqlite3* db, std::string& why) {
    // Any connection other than the store's own is the in-memory copy. It needs no backup file and
    // no log line.
    const bool inMemory = db != m_db;
    if (!inMemory) {
        // The file as it was, for whoever needs to go back to it.
        const std::string base = m_path + ".version-" + std::to_string(m_fileVersion);
        std::string target = base;
        // Picks a name not yet in use, trying the base name, then "-2", "-3" and so on, so an
        // earlier copy is not overwritten.
        for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
        // VACUUM cannot run inside a transaction, so the copy is made before BEGIN. If it fails,
        // the upgrade stops with the save unchanged.
        Query copy(db, "VACUUM INTO ?1");
        sqlite3_bind_text(copy.st, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        if (copy.Next() != SQLITE_DONE) {
            why = "cannot copy it to " + target + ": " + sqlite3_errmsg(db);
            return false;
        }
        m_upgradeCopy = target;
    }
    // The steps, the new version number and the check share one transaction, so a crash midway
    // leaves the old format whole. IMMEDIATE takes the write lock now and not in the middle of the
    // work.
    if (!Exec(db, "BEGIN IMMEDIATE", why)) return false;
    bool ok = true;
    for (int v = m_fileVersion; ok && v < m_format.version; ++v) {
        for (const SaveMigration& m : m_format.migrations) {
            if (m.from != v) continue;
            // A step runs inside this transaction and must not begin, commit or roll back one
            // itself, or a later failure could no longer be undone.
            ok = m.apply(db, why);
            if (!ok && why.empty()) why = "the step from format " + std::to_string(v) + " failed";
            break;
        }
    }
    if (ok)
        ok = Exec(db,
                  "UPDATE meta SET value = " + std::to_string(m_format.version) +
                      " WHERE name = 'schema_version'",
                  why);
    if (ok) {
        // The result is checked before the commit, while it can still be rolled back. These rows
        // are thrown away; the callers read them again.
        Rows check;
        ok = ReadChecked(db, check, why) == Outcome::Ok;
        if (!ok) why = "the upgraded file is not the save format: " + why;
    }
    if (ok) ok = Exec(db, "COMMIT", why);
    if (!ok) {
        std::string ignored;
        // After some errors SQLite has already rolled back by itself, and autocommit is on again.
        // `ignored` keeps a second error from replacing the reason in `why`.
        if (!sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK", ignored);
        return false;
    }
    if (!inMemory)
        Log::Info("save: " + m_path + " upgraded from format " + std::to_string(m_fileVersion) +
                  " to " + std::to_string(m_format.version) + "; the old file is kept as " +
                  m_upgradeCopy);
    return true;
}

bool SqliteStore::UpgradeInMemory(sqlite3* reader, Rows& rows, std::string& why) {
    sqlite3* raw = nullptr;
    if (!reader || sqlite3_open(":memory:", &raw) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        why = "out of memory";
        return false;
    }
    DbPtr copy(raw);
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", reader, "main");
    // -1 copies all pages in one step, so anything but SQLITE_DONE is a failure.
    // sqlite3_backup_finish accepts null, which covers a backup that did not start.
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE) {
        why = sqlite3_errmsg(raw);
        sqlite3_backup_finish(backup);
        return false;
    }
    sqlite3_backup_finish(backup);
    if (!Upgrade(raw, why)) return false;
    rows.clear();
    return ReadChecked(raw, rows, why) == Outcome::Ok;
}

void SqliteStore::LoadRows(Rows& rows) {
    for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
    rows.clear();
}

SqliteStore::Outcome SqliteStore::OpenWritable(bool fresh, std::string& why) {
    // A failure at any point below leaves `m_db` as it is, for the caller to close with CloseDb.
    int rc =
        sqlite3_open_v2(m_path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return Outcome::Unavailable;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // SQLite may open a file it has no permission to write as read-only and still report success,
    // so this has to be asked separately.
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        why = "the file is read-only";
        return Outcome::Unavailable;
    }
    {
        Query q(m_db, "PRAGMA journal_mode = WAL");
        rc = q.Next();
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(m_db);
            return Outcome::Unavailable;
        }
        if (Text(q.st, 0) != "wal") {
            Log::Warning("save: " + m_path + " runs without a WAL journal");
            // Its rollback journal must be creatable, or no commit would ever succeed.
            if (!fresh && !Exec(m_db,
                                "BEGIN IMMEDIATE; UPDATE meta SET value = value WHERE name = "
                                "'schema_version'; ROLLBACK",
                                why)) {
                std::string ignored;
                if (!sqlite3_get_autocommit(m_db)) Exec(m_db, "ROLLBACK", ignored);
                return Outcome::Unavailable;
            }
        }
    }
    // In WAL mode commits then do not wait for a disk sync. A power cut may lose the latest
    // commits, but the database stays consistent.
    if (!Exec(m_db, "PRAGMA synchronous = NORMAL", why)) return Outcome::Unavailable;
    if (fresh) {
        // Tables and version row are created in one transaction, so a crash cannot leave a file
        // with tables and no version, which Inspect would call damaged.
        const std::string create = std::string("BEGIN;") + kKvTable + ";" + kMetaTable +
                                   ";INSERT INTO meta (name, value) VALUES ('schema_version', " +
                                   std::to_string(m_format.version) + ");COMMIT;";
        if (!Exec(m_db, create, why)) {
            why = "cannot create the tables: " + why;
            std::string ignored;
            if (!sqlite3_get_autocommit(m_db)) Exec(m_db, "ROLLBACK", ignored);
            return Outcome::Unavailable;
        }
    }
    return Outcome::Ok;
}

bool SqliteStore::Prepare(std::string& why) {
    struct Item {
        sqlite3_stmt** st;
        const char* sql;
    };
    const Item items[] = {
        {&m_begin, "BEGIN IMMEDIATE"},
        {&m_commit, "COMMIT"},
        {&m_rollback, "ROLLBACK"},
        {&m_put, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&m_delete, "DELETE FROM kv WHERE key = ?1"},
        {&m_clear, "DELETE FROM kv"},
    };
    // If one statement fails, those prepared before it stay in their members, and the CloseDb that
    // Open then calls finalises them.
    for (const Item& item : items) {
        if (sqlite3_prepare_v3(m_db, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.st, nullptr) !=
            SQLITE_OK) {
            why = sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

bool SqliteStore::MoveAside(const std::string& why) {
    const std::string base =
        m_path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);

    if (std::rename(m_path.c_str(), target.c_str()) != 0) {
        Log::Error("save: the save " + m_path + " is damaged (" + why +
                   ") and cannot be moved aside: " + std::strerror(errno));
        return false;
    }
    // The side files take the new base name plus their own ending, so SQLite still finds the WAL
    // that belongs to the damaged file.
    for (const char* side : kSideFiles) {
        const std::string from = m_path + side;
        if (!Exists(from)) continue;
        if (std::rename(from.c_str(), (target + side).c_str()) != 0) {
            // A journal left beside a new save would be applied to it: put everything back.
            const std::string err = std::strerror(errno);
            // Undoes the renames up to the one that failed. Comparing pointers is enough, as both
            // loops walk the same array; a side file that did not exist has nothing to rename
            // back.
            for (const char* moved : kSideFiles) {
                if (moved == side) break;
                std::rename((target + moved).c_str(), (m_path + moved).c_str());
            }
            std::rename(target.c_str(), m_path.c_str());
            Log::Error("save: the save " + m_path + " is damaged (" + why +
                       ") and cannot be moved aside (" + from + ": " + err + ")");
            return false;
        }
    }
    m_damagedPath = target;
    Log::Error("save: " + m_path + " is damaged (" + why + "); it is kept as " + target);
    return true;
}

void SqliteStore::CloseDb() {
    // The order matters: the thread stops first, then the statements are finalised, because
    // sqlite3_close_v2 keeps a connection alive while statements remain. The lock is not released
    // here, so Open can run again without letting another process in.
    m_checkpointer.reset();
    for (sqlite3_stmt** st : {&m_begin, &m_commit, &m_rollback, &m_put, &m_delete, &m_clear}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteStore::ReportFailure(const std::string& why) {
    // One line per run of identical failures: a broken disk must not flood the log every frame.
    if (why == m_lastFailure) return;
    // Commit clears this text after a success, so the same failure is logged again if it returns
    // later.
    m_lastFailure = why;
    Log::Error("save: " + why + " (" + std::to_string(PendingCount()) +
               " changes kept in memory; retrying at the next frame)");
}

bool SqliteStore::Commit() {
    if (!HasPending()) return true;
    // A save that was not loaded (or cannot be written) is never written over.
    if (m_state != SaveState::Saving || !m_db) return false;

    std::string why;
    // The message is read before the reset, and the reset follows on both paths: a statement must
    // be reset before it can be bound again for the next key.
    auto step = [&](sqlite3_stmt* st) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
            sqlite3_reset(st);
            return true;
        }
        why = sqlite3_errmsg(m_db);
        sqlite3_reset(st);
        return false;
    };

    bool ok = step(m_begin);
    // The clearing goes first, so that values set after a DeleteAll are written into the emptied
    // table and not wiped with the old ones.
    if (ok && ClearAllPending()) ok = step(m_clear);
    if (ok) {
        ForEachPending([&](const std::string& key, const Value* value) {
            // The walk cannot be stopped from inside the callback, so after a failure the
            // remaining entries are passed over.
            if (!ok) return;
            if (!value) {
                // SQLITE_STATIC makes SQLite use the string without copying it, so it must stay
                // unchanged until the step, which follows within the same callback. A later use
                // binds a new pointer before stepping.
                sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                ok = step(m_delete);
                return;
            }
            sqlite3_bind_text(m_put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            // The kind written to the file is the position of the type in the Value variant, so
            // reordering its alternatives would change the meaning of existing saves.
            sqlite3_bind_int(m_put, 2, static_cast<int>(value->index()));
            if (auto* i = std::get_if<int32_t>(value)) {
                sqlite3_bind_int(m_put, 3, *i);
            } else if (auto* f = std::get_if<float>(value)) {
                // Any finite float fits a double exactly and comes back unchanged. A NaN is stored
                // as NULL, which ReadChecked turns back into a NaN.
                sqlite3_bind_double(m_put, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text(m_put, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            ok = step(m_put);
        });
    }
    if (ok) ok = step(m_commit);
    if (!ok) {
        // A COMMIT that fails as busy leaves the transaction open; without the rollback the next
        // BEGIN would fail too.
        if (!sqlite3_get_autocommit(m_db)) {
            sqlite3_step(m_rollback);
            sqlite3_reset(m_rollback);
        }
        ReportFailure("cannot write " + m_path + ": " + why);
        return false;
    }
    // Pending changes are dropped only once COMMIT has succeeded. After any failure they are still
    // there, and the next Commit writes them all again.
    ClearPending();
    if (m_checkpointer)
        if (const std::string why = m_checkpointer->TakeProblem(); !why.empty())
            Log::Warning("save: the WAL of " + m_path + " cannot be copied back yet: " + why);
    if (!m_lastFailure.empty()) {
        Log::Info("save: " + m_path + " written again");
        m_lastFailure.clear();
    }
    return true;
}

}  // namespace platform
