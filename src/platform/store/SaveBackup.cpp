/*
 * Makes numbered copies of the save database, checks them, picks among them and thins them out.
 * Make runs the whole chain: it prunes, copies the save page by page into a temporary file, reads
 * that file back with Read, syncs it, renames it and prunes again. List turns the folder's file
 * names into entries sorted newest first, and NewestGood, Prune and the choice of the next number
 * rely on that order. Nothing is remembered between calls: the folder's contents are the only
 * state.
 */
#include "platform/store/SaveBackup.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/store/SqliteStore.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// Pages copied per step of the online backup; the save stays readable between steps.
constexpr int kStepPages = 64;
// Counted over the whole copy and not reset by a step that succeeds: at 5 ms of sleep each, 200
// retries add up to about a second, besides what the connection's own busy timeout waits.
constexpr int kBusyRetries = 200;
constexpr const char* kPrefix = "save-";
constexpr const char* kSuffix = ".db";
// The leading dot keeps a temporary file out of List: NumberOf wants a name that begins with
// "save-", so an unfinished copy is not taken for a backup.
constexpr const char* kPartialPrefix = ".save-";
constexpr const char* kPartialSuffix = ".partial";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

// A statement that fails to prepare leaves `st` null, and Step then reports SQLITE_ERROR, so
// callers need no separate check. Declare it after the DbPtr it uses, so that it is finalised
// before the connection closes.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int Step() { return st ? sqlite3_step(st) : SQLITE_ERROR; }
};

std::string Text(sqlite3_stmt* st, int col) {
    // The text is fetched before its byte count, because sqlite3_column_bytes then gives the
    // length of that UTF-8 form. Using the count keeps NUL bytes inside a value; an SQL NULL
    // becomes "".
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

// A name or value as an error may show it.
std::string Cut(std::string_view text) {
    return CutForLog(text, 60);
}

// A file URI that opens the file exactly as it is: no journal is read or created beside it.
std::string ImmutableUri(const std::string& path) {
    // Immutable also turns off locking and change detection, so the file must not be written while
    // it is open. Make meets this by reading the partial file after Copy has closed it.
    return SqliteFileUri(path) + "?immutable=1";
}

// The number of a backup's file name ("save-000012-20261224-101500.db") as digits without
// leading zeros, or none.
std::optional<std::string> NumberOf(std::string_view name) {
    const std::string_view prefix = kPrefix, suffix = kSuffix;
    // The name must be longer than prefix and suffix together (5 + 3 characters), so "save-.db" is
    // refused here and the two cannot overlap in the checks that follow.
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // The digits must end at '-' or '.': "save-7.db" counts as number 7, while "save-12x.db" is no
    // backup.
    if (digits == 0 || digits == rest.size() || (rest[digits] != '-' && rest[digits] != '.'))
        return std::nullopt;
    std::string_view number = rest.substr(0, digits);
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    return std::string(number);
}

// The decimal number one above `number`.
std::string NextNumber(std::string number) {
    // Adds one by hand with a carry from the last digit, so no integer type limits the length:
    // "129" becomes "130". When the carry runs off the front, as in "999", the digits are "000"
    // and the 1 put before them gives "1000".
    for (size_t i = number.size(); i-- > 0;) {
        if (number[i] != '9') {
            ++number[i];
            return number;
        }
        number[i] = '0';
    }
    return "1" + number;
}

// The row count: with no measure of the game's own, more keys is more progress.
double RowCount(const SaveBackup::Rows& rows) {
    return static_cast<double>(rows.size());
}

// Every temporary file of a copy in the folder (with SQLite's side files), interrupted or failed.
void RemovePartials(const std::string& folder) {
    std::error_code ec;
    // Paths are gathered first and removed after the walk, since deleting entries during a
    // directory iteration leaves open what the iterator still sees.
    std::vector<fs::path> partials;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The suffix is searched for anywhere in the name, so ".save-000013.partial-journal" is
        // matched as well as ".save-000013.partial".
        if (name.rfind(kPartialPrefix, 0) == 0 && name.find(kPartialSuffix) != std::string::npos)
            partials.push_back(entry.path());
    }
    for (const fs::path& p : partials) fs::remove(p, ec);
}

bool SyncPath(const std::string& path, bool directory) {
    const int fd = ::open(path.c_str(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string UtcText(double unixSeconds) {
    // Clamped before the cast, because converting a double outside the range of time_t is
    // undefined. Rounding down drops the fraction of a second.
    const auto t = static_cast<std::time_t>(std::floor(WallClock::ClampToSaneRange(unixSeconds)));
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// Copies `from` into the new file `to` with the online backup API, page steps at a time.
bool Copy(const std::string& from, const std::string& to, std::string& why) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(from.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite may hand out a handle even when the open fails. The owner takes it before the result
    // is checked, so both paths close it and the error text can still be read from it.
    DbPtr src(raw);
    if (rc != SQLITE_OK) {
        why = "cannot open " + from + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    }
    sqlite3_busy_timeout(src.get(), 50);
    raw = nullptr;
    rc =
        sqlite3_open_v2(to.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    DbPtr dst(raw);
    if (rc != SQLITE_OK) {
        why = "cannot create " + to + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    }
    // A temporary file: it is synced once, whole, before it gets its name.
    sqlite3_exec(dst.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                 nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    if (!backup) {
        why = std::string("cannot start the copy: ") + sqlite3_errmsg(dst.get());
        return false;
    }
    // The loop ends with SQLITE_DONE, a real error, or the 201st busy answer. In the last case
    // `rc` still holds the busy code, so the check after the loop reports a failure and not a
    // short copy.
    int busy = 0;
    do {
        rc = sqlite3_backup_step(backup, kStepPages);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (++busy > kBusyRetries) break;
            sqlite3_sleep(5);
            rc = SQLITE_OK;
        }
    } while (rc == SQLITE_OK);
    // Finish runs after a failed copy too: it releases the backup object, which must happen before
    // the two connections close.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finished != SQLITE_OK) {
        why = std::string("the copy failed: ") + sqlite3_errstr(rc != SQLITE_DONE ? rc : finished);
        return false;
    }
    // The copy carries the save's WAL mark; a backup is a plain file that reads on its own.
    char* err = nullptr;
    if (sqlite3_exec(dst.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, &err) !=
        SQLITE_OK) {
        why = std::string("cannot finish the copy: ") + (err ? err : "unknown error");
        sqlite3_free(err);
        return false;
    }
    return true;
}
}  // namespace

std::string SaveBackup::Folder(const std::string& dataDir) {
    return (dataDir.empty() ? std::string(".") : dataDir) + "/" + FolderName;
}

std::vector<SaveBackup::File> SaveBackup::List(const std::string& dataDir) {
    std::vector<File> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(dataDir), ec)) {
        std::error_code typeEc;
        // is_regular_file follows links, so a link to a regular file would pass it; the second
        // test drops such entries.
        if (!entry.is_regular_file(typeEc) || entry.is_symlink(typeEc)) continue;
        const std::string name = entry.path().filename().string();
        if (auto number = NumberOf(name)) files.push_back({entry.path().string(), name, *number});
    }
    // Names with the same number fall back to reverse name order, which puts the later UTC time
    // first when the numbers are padded alike.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        const int c = CompareNumbers(a.number, b.number);
        return c != 0 ? c > 0 : a.name > b.name;
    });
    return files;
}

int SaveBackup::CompareNumbers(std::string_view a, std::string_view b) {
    while (a.size() > 1 && a.front() == '0') a.remove_prefix(1);
    while (b.size() > 1 && b.front() == '0') b.remove_prefix(1);
    // With leading zeros gone, more digits means a larger number: "10" is above "9" although it
    // sorts lower as text. Equal lengths compare correctly as text.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

std::string SaveBackup::Make(const std::string& dataDir, double unixSeconds, std::string& why,
                             const Progress& progress) {
    const std::string folder = Folder(dataDir);
    const std::string save =
        (dataDir.empty() ? std::string(".") : dataDir) + "/" + SqliteStore::FileName;
    std::error_code ec;
    // symlink_status looks at the entry itself, so even a dangling link passes as present here;
    // Copy then refuses it through SQLITE_OPEN_NOFOLLOW.
    if (!fs::exists(fs::symlink_status(save, ec))) {
        why = "there is no save " + save;
        return {};
    }
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        why = "cannot create the folder " + folder + (ec ? ": " + ec.message() : std::string());
        return {};
    }
    // Pruned first too: a copy interrupted before its own pruning leaves one file more, not one
    // more for every interrupted start.
    Prune(dataDir, progress);
    const std::vector<File> existing = List(dataDir);
    // Prune keeps the newest files, so the highest number is still in the list and the new one
    // lies above it. Padding turns "13" into "000013"; numbers of six digits or more stay as they
    // are.
    std::string number = existing.empty() ? "1" : NextNumber(existing.front().number);
    if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
    const std::string partial = folder + "/" + kPartialPrefix + number + kPartialSuffix;
    const std::string target =
        folder + "/" + kPrefix + number + "-" + UtcText(unixSeconds) + kSuffix;
    // What earlier copies left takes room this one may need.
    RemovePartials(folder);

    auto fail = [&](std::string text) {
        RemovePartials(folder);
        why = std::move(text);
        return std::string();
    };
    std::string copyWhy;
    if (!Copy(save, partial, copyWhy)) return fail(copyWhy);
    Rows rows;
    std::string readWhy;
    // The copy must pass the same checks as a restore before it gets a backup name. The sync comes
    // before the rename, or a power cut could leave the final name on a file whose contents never
    // reached the disk.
    if (!Read(partial, rows, readWhy)) return fail("the copy does not read back: " + readWhy);
    if (!SyncPath(partial, false)) return fail("cannot sync " + partial);
    if (std::rename(partial.c_str(), target.c_str()) != 0)
        return fail("cannot rename " + partial + " to " + target);
    // The rename is an entry in the folder, so the folder is synced to make the new name last. The
    // backup is already in place by now, so the result does not change the outcome.
    SyncPath(folder, true);
    Prune(dataDir, progress);
    return target;
}

bool SaveBackup::Read(const std::string& path, Rows& out, std::string& why) {
    // `out` is emptied at once and filled at the very end, so a failed read leaves it empty and
    // not half filled.
    out.clear();
    Rows rows;
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (ec || !fs::is_regular_file(status)) {
        why = fs::exists(status) ? path + " is not a plain file" : "there is no file " + path;
        return false;
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(ImmutableUri(path).c_str(), &raw,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    DbPtr db(raw);
    auto failed = [&](const std::string& what) {
        why = what + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    };
    if (rc != SQLITE_OK) return failed("cannot open it");
    {
        // The block finalises the statement before the next check starts. A sound file gives the
        // single row "ok"; otherwise the first row describes a problem.
        Statement q(raw, "PRAGMA integrity_check");
        rc = q.Step();
        if (rc != SQLITE_ROW) return failed("cannot read it");
        if (Text(q.st, 0) != "ok") {
            why = "integrity check failed: " + Cut(Text(q.st, 0));
            return false;
        }
    }
    {
        Statement q(raw, "SELECT type, name FROM sqlite_master");
        // Two tables with these names mean one of each, since SQLite does not allow a name twice.
        // The store creates both WITHOUT ROWID, so their primary keys add no index entry that
        // would be refused here.
        int tables = 0;
        while ((rc = q.Step()) == SQLITE_ROW) {
            const std::string type = Text(q.st, 0), name = Text(q.st, 1);
            if (type == "table" && (name == "kv" || name == "meta")) {
                ++tables;
                continue;
            }
            why = "it holds a " + Cut(type) + " '" + Cut(name) + "' besides the save's tables";
            return false;
        }
        if (rc != SQLITE_DONE) return failed("cannot read it");
        if (tables != 2) {
            why = "it is not an idle-factory save (tables kv and meta missing)";
            return false;
        }
    }
    {
        Statement q(raw, "SELECT value, typeof(value) FROM meta WHERE name = 'schema_version'");
        rc = q.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed("cannot read it");
        const int expected = SaveFormat::Game().version;
        // The stored type is checked because sqlite3_column_int64 would also turn the text '1'
        // into the number 1.
        if (rc == SQLITE_DONE || Text(q.st, 1) != "integer" ||
            sqlite3_column_int64(q.st, 0) != expected) {
            why = "its schema version is " +
                  (rc == SQLITE_DONE ? std::string("missing") : Cut(Text(q.st, 0))) +
                  ", this game reads " + std::to_string(expected);
            return false;
        }
    }
    Statement q(raw, "SELECT key, kind, value FROM kv ORDER BY key");
    while ((rc = q.Step()) == SQLITE_ROW) {
        std::string key = Text(q.st, 0);
        const int type = sqlite3_column_type(q.st, 2);
        const sqlite3_int64 kind =
            sqlite3_column_type(q.st, 1) == SQLITE_INTEGER ? sqlite3_column_int64(q.st, 1) : -1;
        KeyValueStore::Value value;
        // The range is checked in 64 bits before the cast: 2147483648 is refused and does not wrap
        // to a negative number.
        if (kind == static_cast<int>(ValueKind::Int) && type == SQLITE_INTEGER &&
            sqlite3_column_int64(q.st, 2) >= std::numeric_limits<int32_t>::min() &&
            sqlite3_column_int64(q.st, 2) <= std::numeric_limits<int32_t>::max()) {
            value = static_cast<int32_t>(sqlite3_column_int64(q.st, 2));
        } else if (kind == static_cast<int>(ValueKind::Float) &&
                   (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value.emplace<float>(static_cast<float>(sqlite3_column_double(q.st, 2)));
        } else if (kind == static_cast<int>(ValueKind::String) && type == SQLITE_TEXT) {
            value.emplace<std::string>(Text(q.st, 2));
        } else {
            // One misfit row refuses the whole backup, unlike SqliteStore::ReadChecked, which
            // drops the row and keeps the rest.
            why = "key '" + Cut(key) + "' holds a value that does not fit its kind " +
                  Cut(Text(q.st, 1));
            return false;
        }
        rows.emplace_back(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) return failed("cannot read its values");
    out = std::move(rows);
    return true;
}

std::optional<SaveBackup::File> SaveBackup::NewestGood(const std::string& dataDir,
                                                       std::vector<std::string>* skipped) {
    // Each candidate is read in full, newest first, and the search stops at the first that passes.
    // The rows are dropped, so a caller that wants them calls Read again.
    for (const File& file : List(dataDir)) {
        Rows rows;
        std::string why;
        if (Read(file.path, rows, why)) return file;
        if (skipped) skipped->push_back(file.name + ": " + why);
    }
    return std::nullopt;
}

bool SaveBackup::ReplaceAll(KeyValueStore& store, const Rows& rows, std::string& why) {
    // The clearing must come before the writes, so that keys missing from `rows` do not survive.
    // If an SqliteStore fails to commit, its changes stay pending and a later Commit tries them
    // again.
    store.DeleteAll();
    for (const auto& [key, value] : rows) {
        if (auto* i = std::get_if<int32_t>(&value))
            store.SetInt(key, *i);
        else if (auto* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
        else
            store.SetString(key, std::get<std::string>(value));
    }
    if (store.Commit()) return true;
    why = "the save could not be written";
    return false;
}

void SaveBackup::Prune(const std::string& dataDir, const Progress& progress) {
    const std::vector<File> files = List(dataDir);
    std::vector<bool> keep(files.size(), false);
    // Reading backups is costly, so it is done only when there is something to delete. With five
    // files or fewer the flags stay false, but the deleting loop starts at Keep and does not look
    // at them.
    if (files.size() > Keep) {
        const Progress& measure = progress ? progress : Progress(RowCount);
        bool goodFound = false;
        std::optional<double> keptBest;
        std::optional<size_t> olderBest;
        std::optional<double> olderBestProgress;
        // With seven good files of progress 10, 12, 9, 11, 10, 40 and 40, newest first, the first
        // five are kept with 12 as their best. The sixth is kept too, since 40 is above 12, and
        // the seventh goes, since it only ties with the sixth.
        for (size_t i = 0; i < files.size(); ++i) {
            Rows rows;
            std::string why;
            const bool good = Read(files[i].path, rows, why);
            // If the five newest are all unreadable and the sixth is good, the sixth is kept as
            // well, so there is still one to restore.
            if (i < Keep || (good && !goodFound)) keep[i] = true;
            if (!good) continue;
            goodFound = true;
            const double p = measure(rows);
            if (keep[i]) {
                if (!keptBest || p > *keptBest) keptBest = p;
            } else if (!olderBestProgress || p > *olderBestProgress) {
                olderBest = i;  // the newest of the best: ties keep the newer one
                olderBestProgress = p;
            }
        }
        if (olderBest && (!keptBest || *olderBestProgress > *keptBest)) keep[*olderBest] = true;
    }
    for (size_t i = Keep; i < files.size(); ++i) {
        if (keep[i]) continue;
        std::error_code ec;
        // remove also returns false when the file is already gone; a warning is due only when
        // there is an error code.
        if (!fs::remove(files[i].path, ec) && ec)
            Log::Warning("save: cannot delete the old backup " + files[i].path + ": " +
                         ec.message());
    }
    // What an interrupted copy left behind.
    RemovePartials(Folder(dataDir));
}

}  // namespace platform
