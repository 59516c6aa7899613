#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace platform {

// Copies of the save in <data folder>/backups/, named save-<number>-<UTC time>.db; the highest
// number is the newest. Numbers are whole decimal text of any length, compared as numbers without
// overflow; a name whose number does not parse is not a backup. A copy is made with SQLite's online backup API into a temporary file
// (.save-<number>.partial), checked, synced and only then renamed to its real name, so a process
// killed mid-copy leaves at most a temporary file, which the next copy removes.
class SaveBackup {
public:
    struct File {
        std::string path;
        std::string name;
        std::string number;  // decimal digits without leading zeros ("0" for zero)
    };
    using Rows = std::vector<std::pair<std::string, KeyValueStore::Value>>;
    // How far the game of a backup has come; higher is more progress.
    using Progress = std::function<double(const Rows&)>;

    static constexpr const char* FolderName = "backups";
    // Backups kept; older ones are deleted after each new one, never the newest good one.
    static constexpr size_t Keep = 5;
    // Seconds of play between two backups of a running game.
    static constexpr double PlaySecondsBetween = 3600.0;

    static std::string Folder(const std::string& dataDir);
    // Backups in the folder, newest first.
    static std::vector<File> List(const std::string& dataDir);

    // Copies <dataDir>/save.db (its committed state) into a new backup and prunes the folder.
    // `unixSeconds` names the copy. Returns the backup's path, or "" with `why`; a failed copy
    // leaves no temporary file behind.
    static std::string Make(const std::string& dataDir, double unixSeconds, std::string& why,
                            const Progress& progress = {});

    // Reads a backup after checking it: a sound SQLite file with exactly the save's two tables,
    // the game's schema version, and every value fitting its kind. False with `why` otherwise.
    static bool Read(const std::string& path, Rows& rows, std::string& why);

    // The newest backup that reads well. Newer ones that do not are named in `skipped` with why.
    static std::optional<File> NewestGood(const std::string& dataDir,
                                          std::vector<std::string>* skipped = nullptr);

    // Replaces every value of the store with `rows` and commits them in one transaction.
    static bool ReplaceAll(KeyValueStore& store, const Rows& rows, std::string& why);

    // Deletes all but the newest Keep backups and the temporary files of interrupted copies.
    // The newest good one stays in any case, and so does the newest of the best game: when an
    // older backup holds more progress than every one kept, the newest such is kept beside them
    // (a new game backed up again and again never pushes the real game out).
    static void Prune(const std::string& dataDir, const Progress& progress = {});

    // Compares two backup numbers (decimal digits): <0, 0, >0.
    static int CompareNumbers(std::string_view a, std::string_view b);
};

}  // namespace platform
