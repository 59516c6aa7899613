/*
 * Turns analytics events into JSON lines and appends them to a file in the data folder. The
 * New...Event methods build a time-stamped object and pass it to Accept, which captures it if
 * asked and buffers it as one line of text. OnFrame decides when Flush writes the buffer, and the
 * destructor flushes what is left. Initialize must come first, since events are refused until
 * then.
 */
#include "platform/sdk/AnalyticsService.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/WallClock.h"
#include "platform/store/DataDir.h"

namespace platform {

const char* AnalyticsAdActionName(AnalyticsAdAction action) {
    switch (action) {
        case AnalyticsAdAction::Undefined:
            return "Undefined";
        case AnalyticsAdAction::Clicked:
            return "Clicked";
        case AnalyticsAdAction::Show:
            return "Show";
        case AnalyticsAdAction::FailedShow:
            return "FailedShow";
        case AnalyticsAdAction::RewardReceived:
            return "RewardReceived";
        case AnalyticsAdAction::Request:
            return "Request";
        case AnalyticsAdAction::Loaded:
            return "Loaded";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "Undefined";
}

const char* AnalyticsAdTypeName(AnalyticsAdType type) {
    switch (type) {
        case AnalyticsAdType::Undefined:
            return "Undefined";
        case AnalyticsAdType::Video:
            return "Video";
        case AnalyticsAdType::RewardedVideo:
            return "RewardedVideo";
        case AnalyticsAdType::Playable:
            return "Playable";
        case AnalyticsAdType::Interstitial:
            return "Interstitial";
        case AnalyticsAdType::OfferWall:
            return "OfferWall";
        case AnalyticsAdType::Banner:
            return "Banner";
    }
    return "Undefined";
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined:
            return "Undefined";
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Undefined";
}

AnalyticsService& AnalyticsService::Get() {
    static AnalyticsService service;
    return service;
}

AnalyticsService::~AnalyticsService() {
    Flush();
}

void AnalyticsService::Initialize(std::string_view /*gameKey*/, std::string_view /*secretKey*/) {
    if (m_initialized) return;
    m_initialized = true;
    m_sinceFlush = 0.0;
    // The folder is read only here, so a later change of the data folder has no effect until Reset
    // and a new Initialize.
    const std::string& dir = DataDir::Get();
    if (dir.empty()) {
        m_path.clear();
        Log::Warning("analytics: no data folder is set; events are not written to disk");
    } else {
        m_path = (std::filesystem::path(dir) / kFileName).string();
        Log::Info("analytics: started, events go to " + m_path);
    }
}

bool AnalyticsService::Accept(nlohmann::json event) {
    if (!m_initialized) return false;
    // Capture comes before the path check, so events can be inspected even when no data folder is
    // set. In that case the event still counts as accepted.
    if (m_capturing) m_captured.push_back(event);
    if (m_path.empty()) return true;
    if (m_buffer.size() >= kMaxBuffered) {
        m_buffer.erase(m_buffer.begin());
        Log::Error("analytics: too many unwritten events; the oldest is dropped");
    }
    // The line leads with time and kind, then the event's own fields.
    nlohmann::ordered_json line;
    line["time"] = event["time"].get<double>();
    line["kind"] = event["kind"];
    for (const auto& [key, value] : event.items())
        if (key != "time" && key != "kind")
            line[key] = nlohmann::ordered_json::parse(
                value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    m_buffer.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return true;
}

namespace {
// Unix seconds, to the millisecond.
double Stamp() {
    // For example, 12.34567 becomes 12345.67, rounds to 12346 and returns as 12.346.
    return std::round(WallClock::Now() * 1000.0) / 1000.0;
}
}  // namespace

bool AnalyticsService::NewDesignEvent(std::string_view eventId) {
    return NewDesignEvent(eventId, nullptr);
}

bool AnalyticsService::NewDesignEvent(std::string_view eventId, const nlohmann::json& fields) {
    nlohmann::json e = {{"time", Stamp()}, {"kind", "design"}, {"eventId", eventId}};
    if (!fields.is_null() && !fields.empty()) e["fields"] = fields;
    return Accept(std::move(e));
}

bool AnalyticsService::NewProgressionEvent(ProgressionStatus status, std::string_view progress,
                                           std::optional<int> score) {
    nlohmann::json e = {{"time", Stamp()},
                        {"kind", "progression"},
                        {"status", ProgressionStatusName(status)},
                        {"progress", progress}};
    // A score of 0 is written; only an absent score leaves the field out.
    if (score) e["score"] = *score;
    return Accept(std::move(e));
}

bool AnalyticsService::NewAdEvent(AnalyticsAdAction action, AnalyticsAdType type,
                                  std::string_view network, std::string_view placement) {
    return Accept({{"time", Stamp()},
                   {"kind", "ad"},
                   {"action", AnalyticsAdActionName(action)},
                   {"adType", AnalyticsAdTypeName(type)},
                   {"network", network},
                   {"placement", placement}});
}

bool AnalyticsService::Flush() {
    // Restarted even if the write fails, so the timed retry waits a full interval.
    m_sinceFlush = 0.0;
    if (m_buffer.empty() || m_path.empty()) return true;
    std::string text;
    for (const std::string& line : m_buffer) {
        text += line;
        text += '\n';
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(m_path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // A long file becomes the older one and a new file starts.
    const uintmax_t size = std::filesystem::file_size(m_path, ec);
    // A missing file sets ec and skips the move. Renaming replaces an earlier older file, so one
    // older generation is kept. If the move fails, the lines are appended to the long file.
    if (!ec && size > 0 && size + text.size() > kMaxFileBytes) {
        std::filesystem::rename(m_path, m_path + std::string(kOlderSuffix), ec);
        if (ec) Log::Warning("analytics: cannot move " + m_path + " aside: " + ec.message());
    }
    std::ofstream out(m_path, std::ios::binary | std::ios::app);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) out.flush();
    if (!out) {
        // Logs only the first of a run of failures; a successful write clears the flag, so a later
        // failure is reported again.
        if (!m_failing)
            Log::Error("analytics: cannot write " + m_path + "; events are kept and retried");
        m_failing = true;
        return false;
    }
    m_failing = false;
    m_written += m_buffer.size();
    m_buffer.clear();
    return true;
}

void AnalyticsService::OnFrame(double unscaledDelta) {
    // Time adds up even with an empty buffer, so the first event after a long quiet spell is
    // written at the next frame call.
    m_sinceFlush += unscaledDelta;
    if (m_buffer.empty()) return;
    if (m_sinceFlush >= kFlushInterval || m_buffer.size() >= kFlushLines) Flush();
}

void AnalyticsService::StartCapture() {
    m_capturing = true;
    m_captured.clear();
}

void AnalyticsService::Reset() {
    m_initialized = false;
    m_path.clear();
    // Buffered lines are discarded here, not written; lines already in the file stay.
    m_buffer.clear();
    m_written = 0;
    m_sinceFlush = 0.0;
    m_failing = false;
    m_capturing = false;
    m_captured.clear();
}

}  // namespace platform
