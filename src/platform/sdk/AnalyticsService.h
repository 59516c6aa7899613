#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnalyticsAdAction {
    Undefined = 0,
    Clicked,
    Show,
    FailedShow,
    RewardReceived,
    Request,
    Loaded
};
enum class AnalyticsAdType {
    Undefined = 0,
    Video,
    RewardedVideo,
    Playable,
    Interstitial,
    OfferWall,
    Banner
};
enum class ProgressionStatus { Undefined = 0, Start, Complete, Fail };

const char* AnalyticsAdActionName(AnalyticsAdAction action);
const char* AnalyticsAdTypeName(AnalyticsAdType type);
const char* ProgressionStatusName(ProgressionStatus status);

// The game's stand-in for an analytics SDK. Accepts design, progression and ad events once
// initialised and appends each one as a JSON line {"time", "kind", ...fields} to
// analytics.jsonl in the data folder. Lines are buffered in memory and written in one append at
// most once a second (see AnalyticsServiceComponent), on focus loss, on quit and when the
// service's object goes away, so the frame never waits for the disk and nothing queued is lost.
// A file that would grow past kMaxFileBytes is first renamed to analytics.jsonl.1 (replacing
// the one before), so the two files together stay near twice that.
class AnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kObjectName = "AnalyticsService";
    static constexpr double kFlushInterval = 1.0;    // seconds of real time between writes
    static constexpr size_t kFlushLines = 256;       // a buffer this long is written at once
    static constexpr size_t kMaxBuffered = 100'000;  // kept while the file cannot be written
    static constexpr uintmax_t kMaxFileBytes = 1 << 20;
    static constexpr std::string_view kOlderSuffix = ".1";

    static AnalyticsService& Get();
    ~AnalyticsService();

    // Starts the service; the log file is <DataDir>/analytics.jsonl (none when no data folder is
    // set). The keys identify the game to the service and are never written anywhere.
    void Initialize(std::string_view gameKey, std::string_view secretKey);
    bool isInitialized() const { return m_initialized; }

    // Each returns false (and records nothing) before Initialize.
    // `fields`: an object of named values or an array of values; null for none.
    bool NewDesignEvent(std::string_view eventId);
    bool NewDesignEvent(std::string_view eventId, const nlohmann::json& fields);
    bool NewProgressionEvent(ProgressionStatus status, std::string_view progress,
                             std::optional<int> score = {});
    bool NewAdEvent(AnalyticsAdAction action, AnalyticsAdType type, std::string_view network,
                    std::string_view placement);

    // Appends the buffered lines to the file in one write. False when that failed (lines kept).
    bool Flush();
    // Once a frame: writes when the interval has passed or the buffer is long.
    void OnFrame(double unscaledDelta);

    size_t bufferedCount() const { return m_buffer.size(); }
    size_t writtenCount() const { return m_written; }
    const std::string& filePath() const { return m_path; }

    // Tests: every accepted event, in order.
    void StartCapture();
    const std::vector<nlohmann::json>& Captured() const { return m_captured; }
    // Back to a new process, dropping anything unwritten (tests).
    void Reset();

private:
    AnalyticsService() = default;
    bool Accept(nlohmann::json event);

    bool m_initialized = false;
    std::string m_path;
    std::vector<std::string> m_buffer;
    size_t m_written = 0;
    double m_sinceFlush = 0.0;
    bool m_failing = false;
    bool m_capturing = false;
    std::vector<nlohmann::json> m_captured;
};

}  // namespace platform
