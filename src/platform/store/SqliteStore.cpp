#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
constexpr int kBusyTimeoutMs = 50;
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "INSERT INTO meta (name, value) VALUES ('schema_version', 1);"
    "COMMIT;";
// Files SQLite keeps beside the database; they move with it.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Errors that say nothing about the file itself: try again later, leave the file alone.
bool IsTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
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
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A statement finalised when it goes out of scope (open-time queries only).
struct Query {
    sqlite3_stmt* st = nullptr;
    int rc = SQLITE_OK;
    Query(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Query() { sqlite3_finalize(st); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Next() {
        if (rc != SQLITE_OK && rc != SQLITE_ROW) return rc;
        rc = sqlite3_step(st);
        return rc;
    }
};

struct Column {
    std::string name;
    int pk = 0;
};
}  // namespace

SqliteStore::SqliteStore(std::string dir)
    : m_dir(dir.empty() ? std::string(".") : std::move(dir)), m_path(m_dir + "/" + FileName) {
    TryOpen();
}

SqliteStore::~SqliteStore() {
    if (m_db && HasPending()) Commit();
    CloseDb();
    if (m_lockFd >= 0) {
        ::flock(m_lockFd, LOCK_UN);
        ::close(m_lockFd);
    }
}

void SqliteStore::SetProblem(std::string text) {
    m_problem = std::move(text);
}

bool SqliteStore::TryOpen() {
    if (m_refused) return false;
    if (m_db) return true;
    std::error_code ec;
    fs::create_directories(m_dir, ec);
    if (ec && !fs::is_directory(m_dir)) {
        ReportFailure("cannot create the data folder " + m_dir + ": " + ec.message());
        return false;
    }
    if (!AcquireLock()) return false;

    std::string why;
    OpenOutcome outcome = OpenFile(why);
    std::string damagedWhy;
    if (outcome == OpenOutcome::Damaged) {
        CloseDb();
        damagedWhy = why;
        if (!MoveAside(why)) return false;
        outcome = OpenFile(why);
        if (outcome == OpenOutcome::Damaged) outcome = OpenOutcome::Unavailable;
    }
    if (outcome != OpenOutcome::Ok) {
        CloseDb();
        ReportFailure("cannot open " + m_path + ": " + why);
        return false;
    }
    if (m_cannotSave) {
        m_cannotSave = false;
        m_problem.clear();
    }
    if (!damagedWhy.empty())
        SetProblem("The save file was damaged (" + damagedWhy + "). It was kept as " +
                   m_damagedPath + " and a new save was started.");
    if (!m_lastFailure.empty()) {
        Log::Info("save: " + m_path + " is open again");
        m_lastFailure.clear();
    }
    return true;
}

bool SqliteStore::AcquireLock() {
    if (m_lockFd >= 0) return true;
    const std::string lockPath = m_path + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportFailure("cannot create the lock file " + lockPath + ": " + std::strerror(errno));
        return false;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            m_refused = true;
            SetProblem("The save in " + m_dir + " is in use by another idle-factory process (" +
                       lockPath + " is locked). Close that game first.");
            Log::Error("save: " + m_problem);
        } else {
            ReportFailure("cannot lock " + lockPath + ": " + std::strerror(err));
        }
        return false;
    }
    m_lockFd = fd;
    return true;
}

SqliteStore::OpenOutcome SqliteStore::OpenFile(std::string& why) {
    int rc =
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return IsTransient(rc) ? OpenOutcome::Unavailable : OpenOutcome::Damaged;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Until the checks pass, closing must not checkpoint or remove a -wal: a damaged save moves
    // aside exactly as it was found.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(m_db, "main") == 1) {
        why = "the file cannot be written";
        return OpenOutcome::Damaged;
    }
    return CheckAndLoad(why);
}

SqliteStore::OpenOutcome SqliteStore::CheckAndLoad(std::string& why) {
    auto failed = [&](int rc) {
        why = sqlite3_errmsg(m_db);
        return IsTransient(rc) ? OpenOutcome::Unavailable : OpenOutcome::Damaged;
    };

    // Read-only checks first: a file that turns out damaged is kept exactly as it was.
    {
        Query q(m_db, "PRAGMA integrity_check");
        std::string result;
        int rc = q.Next();
        if (rc != SQLITE_ROW) return failed(rc);
        result = Text(q.st, 0);
        if (result != "ok") {
            why = "integrity check failed: " + result;
            return OpenOutcome::Damaged;
        }
    }

    std::vector<std::string> tables;
    {
        Query q(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        int rc;
        while ((rc = q.Next()) == SQLITE_ROW) tables.push_back(Text(q.st, 0));
        if (rc != SQLITE_DONE) return failed(rc);
    }
    const bool fresh = tables.empty();
    if (!fresh) {
        auto columns = [&](const char* sql, std::vector<Column>& out) {
            Query q(m_db, sql);
            int rc;
            while ((rc = q.Next()) == SQLITE_ROW)
                out.push_back({Text(q.st, 1), sqlite3_column_int(q.st, 5)});
            return rc;
        };
        std::vector<Column> kv, meta;
        int rc = columns("PRAGMA table_info(kv)", kv);
        if (rc != SQLITE_DONE) return failed(rc);
        rc = columns("PRAGMA table_info(meta)", meta);
        if (rc != SQLITE_DONE) return failed(rc);
        const bool kvOk = kv.size() == 3 && kv[0].name == "key" && kv[0].pk == 1 &&
                          kv[1].name == "kind" && kv[1].pk == 0 && kv[2].name == "value" &&
                          kv[2].pk == 0;
        const bool metaOk = meta.size() == 2 && meta[0].name == "name" && meta[0].pk == 1 &&
                            meta[1].name == "value";
        if (!kvOk || !metaOk) {
            why = "not an idle-factory save (tables kv and meta missing or different)";
            return OpenOutcome::Damaged;
        }
        Query v(m_db, "SELECT value FROM meta WHERE name = 'schema_version'");
        rc = v.Next();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc);
        const std::string version = rc == SQLITE_ROW ? Text(v.st, 0) : std::string("none");
        if (version != std::to_string(SchemaVersion)) {
            why = "schema version " + version + ", expected " + std::to_string(SchemaVersion);
            return OpenOutcome::Damaged;
        }
    }

    // Every row is checked before any is used.
    std::vector<std::pair<std::string, Value>> rows;
    if (!fresh) {
        Query q(m_db, "SELECT key, kind, value FROM kv");
        int rc;
        while ((rc = q.Next()) == SQLITE_ROW) {
            std::string key = Text(q.st, 0);
            const int type = sqlite3_column_type(q.st, 2);
            const sqlite3_int64 kind =
                sqlite3_column_type(q.st, 1) == SQLITE_INTEGER ? sqlite3_column_int64(q.st, 1) : -1;
            if (kind == static_cast<int>(ValueKind::Int) && type == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(q.st, 2);
                if (v >= std::numeric_limits<int32_t>::min() &&
                    v <= std::numeric_limits<int32_t>::max()) {
                    rows.emplace_back(std::move(key), Value(static_cast<int32_t>(v)));
                    continue;
                }
            } else if (kind == static_cast<int>(ValueKind::Float) &&
                       (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
                // SQLite stores a NaN as NULL.
                const float v = type == SQLITE_NULL
                                    ? std::numeric_limits<float>::quiet_NaN()
                                    : static_cast<float>(sqlite3_column_double(q.st, 2));
                rows.emplace_back(std::move(key), Value(v));
                continue;
            } else if (kind == static_cast<int>(ValueKind::String) && type == SQLITE_TEXT) {
                rows.emplace_back(std::move(key), Value(Text(q.st, 2)));
                continue;
            }
            why = kind < 0 || kind > 2
                      ? "key '" + key + "' has an unknown kind " + Text(q.st, 1)
                      : "key '" + key + "' holds a value that does not fit its kind " +
                            std::to_string(kind);
            return OpenOutcome::Damaged;
        }
        if (rc != SQLITE_DONE) return failed(rc);
    }

    {
        Query q(m_db, "PRAGMA journal_mode = WAL");
        int rc = q.Next();
        if (rc != SQLITE_ROW) return failed(rc);
        if (Text(q.st, 0) != "wal") Log::Warning("save: " + m_path + " runs without a WAL journal");
    }
    if (!Exec("PRAGMA synchronous = NORMAL", why)) return OpenOutcome::Unavailable;
    if (fresh) {
        char* err = nullptr;
        int rc = sqlite3_exec(m_db, kCreateSchema, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            why = std::string("cannot create the tables: ") + (err ? err : sqlite3_errstr(rc));
            sqlite3_free(err);
            if (!sqlite3_get_autocommit(m_db))
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return OpenOutcome::Unavailable;
        }
    }
    if (!Prepare(why)) return OpenOutcome::Unavailable;
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
    return OpenOutcome::Ok;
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
    for (const Item& item : items) {
        if (sqlite3_prepare_v3(m_db, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.st, nullptr) !=
            SQLITE_OK) {
            why = sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

bool SqliteStore::Exec(const char* sql, std::string& why) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(m_db);
    return false;
}

bool SqliteStore::MoveAside(const std::string& why) {
    if (!Exists(m_path)) {
        // Nothing there to keep: the file could not be created.
        ReportFailure("cannot create " + m_path + ": " + why);
        return false;
    }
    const std::string base =
        m_path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);

    if (std::rename(m_path.c_str(), target.c_str()) != 0) {
        ReportFailure("the save " + m_path + " is damaged (" + why +
                      ") and cannot be moved aside: " + std::strerror(errno));
        return false;
    }
    for (const char* side : kSideFiles) {
        const std::string from = m_path + side;
        if (!Exists(from)) continue;
        if (std::rename(from.c_str(), (target + side).c_str()) != 0) {
            // A journal left beside a new save would be applied to it: put everything back.
            const std::string err = std::strerror(errno);
            for (const char* moved : kSideFiles) {
                if (moved == side) break;
                std::rename((target + moved).c_str(), (m_path + moved).c_str());
            }
            std::rename(target.c_str(), m_path.c_str());
            ReportFailure("the save " + m_path + " is damaged (" + why +
                          ") and cannot be moved aside (" + from + ": " + err + ")");
            return false;
        }
    }
    m_damagedPath = target;
    Log::Error("save: " + m_path + " is damaged (" + why + "); it is kept as " + target);
    return true;
}

void SqliteStore::CloseDb() {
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
    m_lastFailure = why;
    Log::Error("save: " + why + " (" + std::to_string(PendingCount()) +
               " changes kept in memory; retrying at the next frame)");
    if (!m_db && !m_refused) {
        SetProblem("The game cannot save: " + why);
        m_cannotSave = true;
    }
}

bool SqliteStore::Commit() {
    if (!HasPending()) return true;
    if (m_refused) return false;
    if (!m_db && !TryOpen()) return false;

    std::string why;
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
    if (ok && ClearAllPending()) ok = step(m_clear);
    if (ok) {
        ForEachPending([&](const std::string& key, const Value* value) {
            if (!ok) return;
            if (!value) {
                sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
                ok = step(m_delete);
                return;
            }
            sqlite3_bind_text(m_put, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(m_put, 2, static_cast<int>(value->index()));
            if (auto* i = std::get_if<int32_t>(value)) {
                sqlite3_bind_int(m_put, 3, *i);
            } else if (auto* f = std::get_if<float>(value)) {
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
        if (!sqlite3_get_autocommit(m_db)) {
            sqlite3_step(m_rollback);
            sqlite3_reset(m_rollback);
        }
        ReportFailure("cannot write " + m_path + ": " + why);
        return false;
    }
    ClearPending();
    if (!m_lastFailure.empty()) {
        Log::Info("save: " + m_path + " written again");
        m_lastFailure.clear();
    }
    return true;
}

}  // namespace platform
