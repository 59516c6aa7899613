#include "platform/core/Log.h"

#include <algorithm>
#include <mutex>

namespace platform {
namespace {
struct LogState {
    bool toStderr = true;
    LogLevel minStderr = LogLevel::Info;
    std::FILE* file = nullptr;
    bool capturing = false;
    std::vector<LogLine> captured;
};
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
        fmt::print(s.file, "[{}] {}\n", LogLevelName(level), text);
        std::fflush(s.file);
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
    State().file = std::fopen(path.c_str(), "a");
    return State().file != nullptr;
}

void Log::CloseFile() {
    if (State().file) std::fclose(State().file);
    State().file = nullptr;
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

}  // namespace platform
