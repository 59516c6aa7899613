#pragma once

#include <string>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The save file: <dir>/save.db, a SQLite database with every value cached in memory.
//
//   kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID
//       kind 0 = int (INTEGER), 1 = float (REAL), 2 = string (TEXT)
//   meta(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID, schema_version = 1
//
// WAL journal, synchronous=NORMAL: a committed transaction survives a killed process.
// One process at a time: <dir>/save.db.lock is held (flock) while the store lives; a second store
// on the same folder is refused and never writes.
// A damaged file (not a database, failed integrity check, wrong schema, unknown kinds) is renamed
// to save.db.damaged-<unix time> with its -wal and -shm, never deleted, and a new save starts.
// When the folder cannot be used at all, values stay in memory and every commit retries.
class SqliteStore final : public KeyValueStore {
public:
    explicit SqliteStore(std::string dir);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Writes every pending change (deletions and a DeleteAll included) in one transaction.
    // On failure it logs (once per run of failures), rolls back and keeps everything pending.
    bool Commit() override;

    // The save file is open and writable.
    bool isOpen() const { return m_db != nullptr; }
    // Another process holds the save; this store never writes.
    bool refused() const { return m_refused; }
    // The last problem worth showing the player (refusal, damaged file kept aside, unusable
    // folder); empty when there was none.
    const std::string& problem() const { return m_problem; }
    // Where a damaged file was moved; empty when none was.
    const std::string& damagedPath() const { return m_damagedPath; }
    const std::string& path() const { return m_path; }
    const std::string& dir() const { return m_dir; }

    static constexpr const char* FileName = "save.db";
    static constexpr int SchemaVersion = 1;

private:
    enum class OpenOutcome { Ok, Damaged, Unavailable };

    bool TryOpen();
    bool AcquireLock();
    OpenOutcome OpenFile(std::string& why);
    OpenOutcome CheckAndLoad(std::string& why);
    bool Prepare(std::string& why);
    bool MoveAside(const std::string& why);
    void CloseDb();
    bool Exec(const char* sql, std::string& why);
    // Logs a failed open or commit, once per run of identical failures.
    void ReportFailure(const std::string& why);
    void SetProblem(std::string text);

    std::string m_dir;
    std::string m_path;
    int m_lockFd = -1;
    bool m_refused = false;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_clear = nullptr;
    std::string m_problem;
    std::string m_damagedPath;
    std::string m_lastFailure;  // of the current run of failed commits or opens
    bool m_cannotSave = false;  // m_problem tells that the folder cannot be used (yet)
};

}  // namespace platform
