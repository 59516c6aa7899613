/*
 * Writes a file so that its name shows either the old content or the complete new content. The
 * constructor refuses unsuitable targets and opens a hidden temporary file in the same folder;
 * Append fills it, and Finish syncs, checks and renames it over the target. Unless Finish
 * succeeds, the temporary file is removed, at the latest by the destructor. FIFOs and character
 * devices, when allowed, are written directly instead. The first failure is kept in m_error and
 * stops the later steps.
 */
#include "platform/store/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/store/SaveBackup.h"
#include "platform/store/SqliteStore.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// Where a path leads: its folder resolved through every link that exists, and its own name.
fs::path Resolved(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return fs::path(path).lexically_normal();
    fs::path folder = fs::weakly_canonical(absolute.parent_path(), ec);
    if (ec) folder = absolute.parent_path().lexically_normal();
    // The last name is added back unresolved, so a link in that place is judged by where it
    // stands, not by what it points at.
    return folder / absolute.filename();
}

// Compares whole path components: against /a/b, the path /a/b/c gives "c" and is inside, while
// /a/bc gives "../bc" and is not. An empty result means the two cannot be related.
bool Within(const fs::path& path, const fs::path& folder) {
    const fs::path rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

bool IsSaveFile(const std::string& path, const std::string& dataDir) {
    if (dataDir.empty() || path.empty()) return false;
    std::error_code ec;
    fs::path data = fs::weakly_canonical(fs::absolute(dataDir, ec), ec);
    if (ec) data = fs::path(dataDir).lexically_normal();
    const fs::path target = Resolved(path);
    // A prefix match, so the -journal, -wal and -shm files that SQLite keeps beside a database
    // count as the save too.
    if (target.parent_path() == data &&
        target.filename().string().rfind(SqliteStore::FileName, 0) == 0)
        return true;
    const fs::path backups = data / SaveBackup::FolderName;
    return target == backups || Within(target, backups);
}

bool IsStream(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

std::string OutputRefusal(const std::string& path, const std::string& dataDir, bool streams) {
    if (path.empty()) return "no file name was given";
    // System calls stop at the first NUL, so the file opened would have a different name from the
    // one checked.
    if (path.find('\0') != std::string::npos)
        return "the file name holds a NUL byte: " + std::string(path.c_str());
    struct stat st {};
    // lstat looks at the name itself, so even a link to a regular file is refused. A name that
    // does not exist passes, as a new file.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !(streams && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))) {
        const char* what = S_ISLNK(st.st_mode)    ? "a symbolic link"
                           : S_ISDIR(st.st_mode)  ? "a folder"
                           : S_ISFIFO(st.st_mode) ? "a FIFO"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                         : "not a regular file";
        return path + " is " + what + "; the game writes only regular files or new names";
    }
    if (IsSaveFile(path, dataDir))
        return path + " is one of the save's files; only the game's store writes them";
    return {};
}

OutputFile::OutputFile(std::string path, const std::string& dataDir, bool streams)
    : m_path(std::move(path)) {
    if (std::string refusal = OutputRefusal(m_path, dataDir, streams); !refusal.empty()) {
        m_error = "cannot write " + (m_path.find('\0') != std::string::npos
                                         ? std::string(m_path.c_str()) + "..."
                                         : m_path) +
                  ": " + refusal;
        return;
    }
    if (streams && IsStream(m_path)) {
        m_stream = true;
        m_temp = m_path;
        // O_NOFOLLOW refuses a link put in place since the check. Opening a FIFO this way blocks
        // until a reader opens it.
        m_fd = ::open(m_path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) Fail("cannot open it", errno);
        return;
    }
    const fs::path target(m_path);
    const std::string folder =
        target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::random_device random;
    // The temporary file shares the target's folder because rename cannot cross file systems. For
    // out/a.png it is named like out/.a.png.123.partial. O_EXCL never opens an existing file; a
    // taken name gets another try, up to 16, and other errors end the loop.
    for (int attempt = 0; attempt < 16; ++attempt) {
        m_temp = folder + "/." + target.filename().string() + "." +
                 std::to_string(random() % 1'000'000'000u) + ".partial";
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_fd >= 0 || errno != EEXIST) break;
    }
    if (m_fd < 0) {
        // errno is saved before other calls can change it. Clearing m_temp keeps Abandon from
        // unlinking a file that this object did not create.
        const int err = errno;
        m_temp.clear();
        Fail("cannot create a file in " + folder, err);
    }
}

OutputFile::~OutputFile() {
    if (!m_finished) Abandon();
}

void OutputFile::Fail(const std::string& what, int err) {
    // Keeps the first cause; errors that follow from it do not replace it.
    if (!m_error.empty()) return;
    m_error = "cannot write " + m_path + ": " + what + (err ? std::string(": ") + std::strerror(err) : "");
}

void OutputFile::Abandon() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    // For a stream m_temp is the target itself, which must not be deleted.
    if (!m_temp.empty() && !m_stream) ::unlink(m_temp.c_str());
    m_finished = true;
}

bool OutputFile::Append(std::string_view bytes) {
    if (!ok() || m_fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        // A signal arrived before anything was written, so the same bytes are tried again. Short
        // writes are handled below by dropping the written part and looping.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("the write failed", n < 0 ? errno : ENOSPC);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        m_written += static_cast<size_t>(n);
    }
    return true;
}

// `check` gets the temporary file's path and returns an empty string to accept it, or the reason
// to reject it. Calling Finish again does no further work and returns the earlier outcome.
bool OutputFile::Finish(const std::function<std::string(const std::string& temp)>& check) {
    if (m_finished) return ok();
    if (m_stream) {
        const int fd = m_fd;
        m_fd = -1;
        if (fd >= 0 && ::close(fd) != 0) Fail("cannot close it", errno);
        m_finished = true;
        return ok();
    }
    // Synced before the rename, so that a crash cannot leave the final name on data that never
    // reached the disk.
    if (ok() && ::fsync(m_fd) != 0) Fail("cannot flush it to disk", errno);
    struct stat st {};
    if (ok() && ::fstat(m_fd, &st) != 0) Fail("cannot check it", errno);
    // Written by name (a PNG encoder) the size is the file's; appended, it is what was written.
    if (ok() && m_written > 0 && static_cast<size_t>(st.st_size) != m_written)
        Fail("it holds " + std::to_string(st.st_size) + " of " + std::to_string(m_written) +
                 " bytes",
             0);
    if (ok() && m_fd >= 0) {
        const int fd = m_fd;
        // Forgotten before closing, so that Abandon does not close the same number again after a
        // failed close.
        m_fd = -1;
        if (::close(fd) != 0) Fail("cannot close it", errno);
    }
    if (ok() && check) {
        if (std::string bad = check(m_temp); !bad.empty()) Fail(bad, 0);
    }
    if (ok()) {
        // The target may have turned into a link or a FIFO meanwhile: rename replaces the name
        // only, never what a link points at.
        if (::rename(m_temp.c_str(), m_path.c_str()) != 0) Fail("cannot rename " + m_temp, errno);
    }
    if (!ok()) {
        // The target is untouched at this point; only the temporary file goes.
        Abandon();
        return false;
    }
    m_finished = true;
    const fs::path target(m_path);
    const std::string folder =
        target.has_parent_path() ? target.parent_path().string() : std::string(".");
    // Syncing the folder makes the rename itself durable. The new file is already in place, so the
    // result stays true even if the folder cannot be opened.
    if (const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool OutputFile::Write(const std::string& path, std::string_view bytes, const std::string& dataDir,
                       std::string& why, bool streams) {
    OutputFile file(path, dataDir, streams);
    // If Append fails, Finish is skipped and the destructor removes the temporary file. Empty
    // `bytes` still produce an empty file.
    if (file.Append(bytes) && file.Finish()) return true;
    why = file.error();
    return false;
}

// Returns an empty string for a whole picture, as Finish expects from its check. Only the first 8
// and last 12 bytes are read: a picture cut short lacks the closing IEND chunk, and in a file
// under 12 bytes the seek fails, which the stream test below catches.
std::string CheckPng(const std::string& path) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    std::ifstream in(path, std::ios::binary);
    char head[8] = {}, tail[12] = {};
    in.read(head, 8);
    if (!in || std::memcmp(head, kSignature, 8) != 0) return "the picture was not written whole";
    in.seekg(-12, std::ios::end);
    in.read(tail, 12);
    if (!in || std::memcmp(tail, kEnd, 12) != 0) return "the picture was not written whole";
    return {};
}

}  // namespace platform
