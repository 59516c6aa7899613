#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace platform {

// Copies of the save in <data folder>/backups/, named save-<number>-<UTC time>.db; the highest
// number is the newest. A copy is made with SQLite's online backup API into a temporary file
// (.save-<number>.partial), checked, synced and only then renamed to its real name, so a process
// killed mid-copy leaves at most a temporary file, which the next copy removes.
class SaveBackup {
public:
    struct File {
        std::string path;
        std::string name;
        uint64_t number = 0;
    };
    using Rows = std::vector<std::pair<std::string, KeyValueStore::Value>>;

    static constexpr const char* FolderName = "backups";
    // Backups kept; older ones are deleted after each new one, never the newest good one.
    static constexpr size_t Keep = 5;
    // Seconds of play between two backups of a running game.
    static constexpr double PlaySecondsBetween = 3600.0;

    static std::string Folder(const std::string& dataDir);
    // Backups in the folder, newest first.
    static std::vector<File> List(const std::string& dataDir);

    // Copies <dataDir>/save.db (its committed state) into a new backup and prunes the folder.
    // `unixSeconds` names the copy. Returns the backup's path, or "" with `why`.
    static std::string Make(const std::string& dataDir, double unixSeconds, std::string& why);

    // Reads a backup after checking it: a sound SQLite file with exactly the save's two tables,
    // the game's schema version, and every value fitting its kind. False with `why` otherwise.
    static bool Read(const std::string& path, Rows& rows, std::string& why);

    // The newest backup that reads well. Newer ones that do not are named in `skipped` with why.
    static std::optional<File> NewestGood(const std::string& dataDir,
                                          std::vector<std::string>* skipped = nullptr);

    // Replaces every value of the store with `rows` and commits them in one transaction.
    static bool ReplaceAll(KeyValueStore& store, const Rows& rows, std::string& why);

    // Deletes all but the newest Keep backups (the newest good one stays in any case) and the
    // temporary files of interrupted copies.
    static void Prune(const std::string& dataDir);
};

}  // namespace platform
