/*
 * Sends each line to up to three places, stderr, a log file and a capture buffer, whose settings
 * sit in one shared state. Write does the sending under a lock; the other Log methods switch the
 * outputs, open or close the file and search what was captured. CutForLog stands apart and only
 * prepares text.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace platform {
namespace {
struct LogState {
    bool toStderr = true;
    LogLevel minStderr = LogLevel::Info;
    std::FILE* file = nullptr;
    std::string filePath;
    std::string fileError;  // the first failed write of the log file
    bool capturing = false;
    std::vector<LogLine> captured;
};
// Built on first use, so a line logged during the static initialisation of another source file
// finds it ready.
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    // Lines may come from the save's background work too.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    auto& s = State();
    if (s.toStderr && level >= s.minStderr) {
        fmt::print(stderr, "[{}] {}\n", LogLevelName(level), text);
    }
    if (s.file) {
        const std::string line = fmt::format("[{}] {}\n", LogLevelName(level), text);
        // Cleared so that a failure that sets no errno is not blamed on an older error.
        errno = 0;
        const bool written = std::fwrite(line.data(), 1, line.size(), s.file) == line.size();
        // The flush stands first in the condition, so it runs after a short write too. Only the
        // first failure is kept.
        if ((std::fflush(s.file) != 0 || !written) && s.fileError.empty()) {
            s.fileError = "cannot write the log file " + s.filePath + ": " +
                          (errno ? std::strerror(errno) : "the write failed");
            // Printed directly: calling Write here would lock the same non-recursive mutex again.
            if (s.toStderr) fmt::print(stderr, "[error] {}\n", s.fileError);
        }
    }
    if (s.capturing) s.captured.push_back({level, std::string(text)});
}

void Log::SetStderr(bool on) {
    State().toStderr = on;
}
void Log::SetMinStderrLevel(LogLevel level) {
    State().minStderr = level;
}

bool Log::OpenFile(const std::string& path) {
    CloseFile();
    State().file = std::fopen(path.c_str(), "ae");
    State().filePath = path;
    // Comes after CloseFile, which may just have recorded an error for the previous file.
    State().fileError.clear();
    return State().file != nullptr;
}

void Log::CloseFile() {
    auto& s = State();
    if (s.file && std::fclose(s.file) != 0 && s.fileError.empty())
        s.fileError = "cannot write the log file " + s.filePath + ": " + std::strerror(errno);
    // fclose ends the stream even when it reports a failure, so the pointer must not be used
    // again.
    s.file = nullptr;
}

const std::string& Log::FileError() {
    return State().fileError;
}

void Log::StartCapture() {
    State().capturing = true;
    State().captured.clear();
}
void Log::StopCapture() {
    State().capturing = false;
}
const std::vector<LogLine>& Log::Captured() {
    return State().captured;
}
void Log::ClearCaptured() {
    State().captured.clear();
}

bool Log::Contains(LogLevel level, std::string_view text) {
    const auto& c = State().captured;
    return std::any_of(c.begin(), c.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool Log::ContainsText(std::string_view text) {
    const auto& c = State().captured;
    return std::any_of(c.begin(), c.end(), [&](const LogLine& l) { return l.text == text; });
}

// The limit counts bytes of the input, while an escaped byte takes four in the result. With max
// 80, a 100-byte text gives its first 80 bytes and then "... (100 bytes)", the full length.
std::string CutForLog(std::string_view text, size_t max) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const bool cut = text.size() > max;
    const std::string_view shown = cut ? text.substr(0, max) : text;
    std::string out;
    out.reserve(shown.size() + 24);
    for (const char ch : shown) {
        // As a signed char, a byte from 0x80 up would be negative and count as a control
        // character; unsigned, UTF-8 text goes through unescaped.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    if (cut) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace platform
