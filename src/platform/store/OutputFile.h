#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Why the game must not write a file at `path` (an output: a screenshot, a dump, a recording, an
// export); "" when it may. Refused: an empty path, a NUL byte in it, an existing target that is
// not a regular file (a symbolic link, a FIFO, a device, a folder), and the save's own files in
// `dataDir` however the path names them: save.db and every save.db* beside it, and backups/
// with what it holds. Only the store writes those.
// With `streams`, a FIFO or a character device (/dev/null, a pipe a tool reads) is no refusal:
// it is written in place, as a stream.
std::string OutputRefusal(const std::string& path, const std::string& dataDir,
                          bool streams = false);

// True when `path` names one of the save's files in `dataDir` (see OutputRefusal).
bool IsSaveFile(const std::string& path, const std::string& dataDir);

// A file that is written whole or not at all: the bytes go to a new temporary file in the
// target's folder, which is synced, checked and only then renamed over the target. A failure is
// an error naming the path and the reason; the temporary file is removed. With `streams`, a FIFO
// or character device target is written in place instead (there is no file to replace).
class OutputFile {
public:
    OutputFile(std::string path, const std::string& dataDir, bool streams = false);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks the writes so far; false once anything failed.
    bool ok() const { return m_error.empty(); }
    // "cannot write <path>: <reason>" (or the refusal); "" while all is well.
    const std::string& error() const { return m_error; }
    const std::string& path() const { return m_path; }
    // The temporary file, for writers that need a file name (a PNG encoder); written by name, its
    // bytes are checked at Finish. A stream's own path.
    const std::string& tempPath() const { return m_temp; }

    // Appends bytes (a write to the kernel: a killed process keeps them in the temporary file).
    bool Append(std::string_view bytes);
    // Syncs the file, checks it (its size, then `check` on the temporary path: "" or what is
    // wrong) and renames it over the target. False with error().
    bool Finish(const std::function<std::string(const std::string& temp)>& check = {});
    // Gives up: the temporary file goes, the target is left as it was.
    void Abandon();

    // One whole file. False with `why`.
    static bool Write(const std::string& path, std::string_view bytes, const std::string& dataDir,
                      std::string& why, bool streams = false);

private:
    void Fail(const std::string& what, int err);

    std::string m_path;
    std::string m_temp;
    std::string m_error;
    int m_fd = -1;
    size_t m_written = 0;
    bool m_finished = false;
    bool m_stream = false;  // written in place: no temporary file, no rename
};

// "" when the file at `path` is a whole PNG (signature first, IEND chunk last), else what is not.
std::string CheckPng(const std::string& path);

}  // namespace platform
