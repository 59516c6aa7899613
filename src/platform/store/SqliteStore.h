#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A SQLite file URI of the path (every byte but [A-Za-z0-9/._~-] percent-encoded), to which
// query parameters such as "?immutable=1" are added.
std::string SqliteFileUri(const std::string& path);

// One step of the save format's history: turns a file of version `from` into version `from + 1`.
// It runs inside the upgrade's transaction; on failure it sets `why` and returns false.
struct SaveMigration {
    int from = 0;
    std::function<bool(sqlite3* db, std::string& why)> apply;
};

// The save format a store reads and writes: its version and the steps that bring older files up
// to it, each from one version to the next.
struct SaveFormat {
    int version = 1;
    std::vector<SaveMigration> migrations;

    // The format of this build of the game.
    static const SaveFormat& Game();
};

// What a store made of its save file.
enum class SaveState {
    Saving,     // loaded; commits write it
    ReadOnly,   // loaded, but the file cannot be written: progress is not being saved
    NotLoaded,  // could not be read (folder unusable, link, unreadable): never written this run
    InUse,      // another process holds the save: refused, nothing read or written
    TooNew,     // written by a newer version of the game: refused, the file left as it is
};

// The save file: <dir>/save.db, a SQLite database with every value cached in memory.
//
//   kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID
//       kind 0 = int (INTEGER), 1 = float (REAL), 2 = string (TEXT)
//   meta(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID, schema_version = the format's
//
// WAL journal, synchronous=NORMAL: a committed transaction survives a killed process. A commit
// only appends to the WAL; copying the WAL back into the file (the checkpoint, which syncs the
// disk) runs on a thread of the store's own, on its own connection, once the WAL holds
// CheckpointPages pages, so no commit waits for it.
// One process at a time: <dir>/save.db.lock is held (flock) while the store lives; a second store
// on the same folder is refused and never writes. save.db and its side files must be plain files
// of the folder (no symbolic or hard links), so that no other folder's game shares them.
//
// Opening reads the file on a read-only connection first. A file that fails to open as SQLite,
// fails its integrity check or holds anything beyond the format's two tables (a trigger, a view,
// another table) is damaged: it is renamed to save.db.damaged-<unix time> with its -wal and -shm,
// never deleted, and a new save starts. A newer schema_version is refused without touching the
// file. An older one is copied to save.db.version-<N> and upgraded step by step in one
// transaction. A row whose value does not fit its kind reads as absent, with a warning.
// A file that reads well but cannot be written is loaded read-only. A save that was not loaded
// is never written: the game plays on in memory and problem() says progress is not being saved.
class SqliteStore final : public KeyValueStore {
public:
    // ReadOnly reads the save and never writes or locks it (an older file is upgraded in
    // memory); a damaged file is only reported. It creates nothing in the folder, except SQLite's
    // -shm index when a -wal lies there without one.
    enum class Mode { ReadWrite, ReadOnly };

    explicit SqliteStore(std::string dir, Mode mode = Mode::ReadWrite,
                         const SaveFormat& format = SaveFormat::Game());
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Writes every pending change (deletions and a DeleteAll included) in one transaction.
    // On failure it logs (once per run of failures), rolls back and keeps everything pending.
    // A save that is not in the Saving state is never written: returns false.
    bool Commit() override;

    // A save that could not be loaded is opened again, to load it; only while nothing has been
    // written to this store (the game has not started on the blank values). True when it loaded.
    bool RetryLoad();

    SaveState state() const { return m_state; }
    // The save file is open and writable.
    bool isOpen() const { return m_db != nullptr; }
    // Another process holds the save, or a newer game wrote it: the game must not run on it.
    bool refused() const { return m_state == SaveState::InUse || m_state == SaveState::TooNew; }
    // Progress goes to the file.
    bool savesProgress() const { return m_state == SaveState::Saving; }
    // The last problem worth showing the player (refusal, damaged file kept aside, progress not
    // being saved and why); empty when there was none.
    const std::string& problem() const { return m_problem; }
    // Why the last commit failed ("cannot write <path>: <reason>"); empty after one succeeded.
    const std::string& commitFailure() const { return m_lastFailure; }
    // Where a damaged file was moved; empty when none was.
    const std::string& damagedPath() const { return m_damagedPath; }
    // Where the file was copied before an upgrade; empty when none was.
    const std::string& upgradeCopyPath() const { return m_upgradeCopy; }
    // The schema_version the file had when opened (0 for a new file or an unread one).
    int fileVersion() const { return m_fileVersion; }
    const std::string& path() const { return m_path; }
    const std::string& dir() const { return m_dir; }

    static constexpr const char* FileName = "save.db";
    static constexpr int SchemaVersion = 1;
    // WAL pages that wake the checkpoint thread (SQLite's own default for its checkpoints).
    static constexpr int CheckpointPages = 1000;

    // Checkpoints the thread has finished (each one passive: it never blocks a commit).
    int checkpointsDone() const;

private:
    enum class Outcome { Ok, Damaged, Unavailable, TooNew, Old };
    class Checkpointer;
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    using Rows = std::vector<std::pair<std::string, Value>>;

    void Open();
    bool CheckLinks(std::string& why) const;
    bool AcquireLock(std::string& why);
    Outcome Inspect(sqlite3*& reader, Rows& rows, bool& fresh, std::string& why);
    Outcome ReadChecked(sqlite3* db, Rows& rows, std::string& why);
    bool Upgrade(sqlite3* db, std::string& why);
    bool UpgradeInMemory(sqlite3* reader, Rows& rows, std::string& why);
    void LoadRows(Rows& rows);
    Outcome OpenWritable(bool fresh, std::string& why);
    bool Prepare(std::string& why);
    bool MoveAside(const std::string& why);
    void CloseDb();
    // Marks the save as not loaded (or loaded read-only) and says once that progress is not
    // being saved.
    void NotSaving(SaveState state, const std::string& why);
    // Logs a failed commit, once per run of identical failures.
    void ReportFailure(const std::string& why);

    std::string m_dir;
    std::string m_path;
    Mode m_mode;
    SaveFormat m_format;
    SaveState m_state = SaveState::NotLoaded;
    int m_lockFd = -1;
    int m_fileVersion = 0;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_put = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_clear = nullptr;
    std::string m_problem;
    std::string m_damagedPath;
    std::string m_upgradeCopy;
    std::string m_lastFailure;  // of the current run of failed commits
    std::unique_ptr<Checkpointer> m_checkpointer;
};

}  // namespace platform
