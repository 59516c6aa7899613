/*
 * Filters the bundle's log lines by a switch and a level held in one shared state, and hands the
 * rest to platform::Log with a common prefix. A line passes when the switch is on and the set
 * level is at least the line's own. Until Initialize is called the switch is on and the level is
 * DEBUG, so nothing is held back.
 */
#include "services/QvLog.h"

#include "platform/core/Log.h"
#include "shell/Singleton.h"

namespace game {
namespace {
struct QvLogState : Singleton<QvLogState> {
    QvLogLevel level = QvLogLevel::DEBUG;
    bool enabled = true;
};
QvLogState& State() {
    return QvLogState::Instance();
}
}  // namespace

// This also undoes an earlier DisableLogs.
void QvLog::Initialize(QvLogLevel level) {
    State().level = level;
    EnableLogs();
}

QvLogLevel QvLog::Level() {
    return State().level;
}

std::string QvLog::Format(std::string_view tag, std::string_view message) {
    std::string text = " ";
    text += TAG;
    text += '/';
    text += tag;
    text += ": ";
    text += message;
    return text;
}

void QvLog::Log(std::string_view tag, std::string_view message) {
    if (State().enabled && State().level >= QvLogLevel::DEBUG)
        platform::Log::Info(Format(tag, message));
}

void QvLog::LogW(std::string_view tag, std::string_view message) {
    if (State().enabled && State().level >= QvLogLevel::WARNING)
        platform::Log::Warning(Format(tag, message));
}

void QvLog::LogE(std::string_view tag, std::string_view message) {
    // ERROR is the lowest level, so only the switch can hold this line back.
    if (State().enabled && State().level >= QvLogLevel::ERROR)
        platform::Log::Error(Format(tag, message));
}

void QvLog::EnableLogs() {
    State().enabled = true;
}
void QvLog::DisableLogs() {
    State().enabled = false;
}
bool QvLog::IsLogsEnabled() {
    return State().enabled;
}

}  // namespace game
