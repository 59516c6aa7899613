#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/EnumNames.h"

namespace game {

#define QV_LOG_LEVEL_LIST(X) X(ERROR, 0) X(WARNING, 1) X(DEBUG, 2)
GAME_ENUM(QvLogLevel, int32_t, QV_LOG_LEVEL_LIST)

// Levelled log lines of the publisher bundle: " SDKBundle/<tag>: <message>".
class QvLog {
public:
    static constexpr std::string_view TAG = "SDKBundle";

    // Sets the level and switches the bundle's log output on.
    static void Initialize(QvLogLevel level);
    static QvLogLevel Level();

    // Information line, written at level DEBUG.
    static void Log(std::string_view tag, std::string_view message);
    // Warning, written at level WARNING and above.
    static void LogW(std::string_view tag, std::string_view message);
    // Error, always written.
    static void LogE(std::string_view tag, std::string_view message);
    static std::string Format(std::string_view tag, std::string_view message);

    // Switch the bundle's lines on and off (the game's own log is not affected).
    static void EnableLogs();
    static void DisableLogs();
    static bool IsLogsEnabled();
};

}  // namespace game
