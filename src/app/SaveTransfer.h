#pragma once

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/GameHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SaveBackup.h"
#include "platform/store/SqliteStore.h"
#include "shell/SaveKey.h"

namespace game {

// Every model's keys, as the models declare them (the groups the schema is built from).
std::vector<const SaveKeyGroup*> SaveKeyGroups();

// The keys the game reads, each with its kind and the values the game accepts there: levels and
// counts in their table ranges, members of their enums, money as whole-number text, stamps inside
// the clock's range. Every key and rule comes from a model's declaration (SaveKey), filled from
// the loaded tables (floors, worlds, research, CEOs, boosts, shop, missions, achievements, tasks).
class SaveSchema {
public:
    using Form = SaveRule::Form;
    using Rule = SaveRule;

    static SaveSchema FromTables();
    // From the declarations of `groups`; a name two declarations make is logged as an error and
    // kept with the first.
    static SaveSchema FromGroups(const std::vector<const SaveKeyGroup*>& groups);

    // "" when the game reads the value as it stands; otherwise what is wrong with it.
    std::string Check(std::string_view key, const platform::KeyValueStore::Value& value) const;
    bool Knows(std::string_view key) const { return m_rules.find(key) != m_rules.end(); }
    // The kind the key is stored as; Int for an unknown key.
    platform::ValueKind KindOf(std::string_view key) const;
    size_t size() const { return m_rules.size(); }
    // Each key with its rule and the declaration that made it, sorted by key.
    struct Entry {
        Rule rule;
        const SaveKeyFamily* family = nullptr;
    };
    const std::map<std::string, Entry, std::less<>>& entries() const { return m_rules; }
    // Names that more than one declaration made.
    const std::vector<std::string>& clashes() const { return m_clashes; }

private:
    std::map<std::string, Entry, std::less<>> m_rules;
    std::vector<std::string> m_clashes;
};

// Loads the tables SaveSchema::FromTables reads (those not loaded yet) from the content root.
void LoadSaveTables();

// The export file: {"format": "idle-factory save", "schema_version": N,
// "keys": [{"key": K, "kind": "int"|"float"|"string", "value": V}, ...]} sorted by key.
std::string ExportSaveText(const platform::KeyValueStore& store, int schemaVersion);

// Parses and checks an export file. Only when every part is right are `rows` filled; otherwise
// `why` says what is wrong (every problem found, up to a limit).
bool ParseSaveText(std::string_view text, const SaveSchema& schema,
                   platform::SaveBackup::Rows& rows, std::string& why);

// Largest export file read.
constexpr size_t kMaxSaveFileBytes = 4 * 1024 * 1024;

// The command-line actions on the save of options.dataDir (default data folder when empty).
// Each prints what it did to `out`, problems to `err`, and returns the exit code: 0 done,
// 1 refused (nothing changed), 3 the save is in use, 4 the save is newer than this game.
int RunExportSave(const HostOptions& options, const std::string& file, std::ostream& out,
                  std::ostream& err);
int RunImportSave(const HostOptions& options, const std::string& file, std::ostream& out,
                  std::ostream& err);
// Brings back the n-th newest backup (1 = the newest).
int RunRestoreBackup(const HostOptions& options, int n, std::ostream& out, std::ostream& err);

// How far the game of a save has come (floor levels, prestige counted as whole levels, minutes
// played breaking ties): backup pruning keeps the best game.
double SaveProgress(const platform::SaveBackup::Rows& rows);

// A host's backups: one when the save opens, one after each hour of play; over a damaged save
// (kept aside by the store), a missing or an empty one, the newest good backup that holds a game
// is restored instead of a new game. The hourly copy (its syncs take milliseconds) runs on a
// thread beside the frames and is logged when done.
class HostBackups {
public:
    HostBackups() = default;
    ~HostBackups() { Wait(); }
    HostBackups(const HostBackups&) = delete;
    HostBackups& operator=(const HostBackups&) = delete;
    // Right after the store opened (and before the game reads it).
    void Start(platform::SqliteStore& store);
    // After each frame of `seconds` of play.
    void Advance(platform::SqliteStore& store, double seconds);
    // Until the copy under way (if any) is done; logs it.
    void Wait();
    // What to tell the player about the start (a restored backup); "" when nothing.
    const std::string& note() const { return m_note; }
    // The backup restored at start; "" when none was.
    const std::string& restored() const { return m_restored; }

private:
    void Make(platform::SqliteStore& store);
    // Logs a copy's outcome: its path, or why there is none.
    static void Report(const std::string& path, const std::string& why);

    std::thread m_copy;
    std::atomic<bool> m_copyDone{false};
    std::string m_copyPath, m_copyWhy;  // written by the copy's thread before m_copyDone
    double m_playSinceBackup = 0.0;
    bool m_started = false;  // the start's backup (or restore) was done
    std::string m_note;
    std::string m_restored;
};

}  // namespace game
