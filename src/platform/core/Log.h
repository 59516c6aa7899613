#pragma once

#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Process-wide log: stderr (switchable), an optional file, and a capture buffer for tests.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void SetStderr(bool on);
    static void SetMinStderrLevel(LogLevel level);
    // Appends to the file; returns false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // The first write of the log file that failed ("cannot write the log file PATH: reason");
    // "" while every line went in. Said once on stderr when it happens.
    static const std::string& FileError();

    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogLine>& Captured();
    static bool Contains(LogLevel level, std::string_view text);
    static bool ContainsText(std::string_view text);
    static void ClearCaptured();
};

const char* LogLevelName(LogLevel level);

// A text put in a log line or an error: at most `max` bytes of it, control characters and DEL
// written as \xHH, and when cut the remaining length ("... (12345 bytes)").
std::string CutForLog(std::string_view text, size_t max = 80);

}  // namespace platform
