#include "app/SoakChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace game {
namespace {

std::string Find(const nlohmann::json& j, const std::string& at) {
    if (j.is_number_float() && !std::isfinite(j.get<double>())) return at.empty() ? "/" : at;
    if (j.is_object()) {
        for (const auto& [key, value] : j.items())
            if (std::string found = Find(value, at + "/" + key); !found.empty()) return found;
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            if (std::string found = Find(j[i], at + "/" + std::to_string(i)); !found.empty())
                return found;
    }
    return "";
}

bool Negative(const nlohmann::json& j) {
    return j.is_number() && j.get<double>() < 0.0;
}

}  // namespace

std::string FindBadNumber(const nlohmann::json& dump) {
    const std::string at = Find(dump, "");
    return at.empty() ? "" : "not a finite number at " + at;
}

std::string CheckBalances(const nlohmann::json& dump) {
    for (const char* key : {"cash", "diamonds"})
        if (dump.contains(key) && Negative(dump[key]))
            return fmt::format("negative {}: {}", key, dump[key].dump());
    if (dump.contains("factories"))
        for (const auto& f : dump["factories"])
            if (f.contains("coin") && Negative(f["coin"]))
                return fmt::format("negative pool in factory {}: {}", f.value("id", 0),
                                   f["coin"].dump());
    return "";
}

std::string CheckOpenWindows(const std::vector<std::string>& open, size_t limit) {
    std::set<std::string> seen;
    for (const std::string& name : open)
        if (!seen.insert(name).second) return "window " + name + " is on the open list twice";
    if (open.size() > limit)
        return fmt::format("{} windows open (at most {} expected)", open.size(), limit);
    return "";
}

size_t ObjectTrend::max() const {
    return m_samples.empty() ? 0 : *std::max_element(m_samples.begin(), m_samples.end());
}

std::string ObjectTrend::Fault() const {
    // Too few samples to tell a trend from the game being built.
    if (m_samples.size() < 8) return "";
    size_t peak[4] = {};
    for (size_t i = 0; i < m_samples.size(); ++i) {
        size_t& p = peak[i * 4 / m_samples.size()];
        p = std::max(p, m_samples[i]);
    }
    // Still growing through the whole second half: new highs in each of the last three quarters.
    if (peak[2] <= peak[1] + m_slack || peak[3] <= peak[2] + m_slack) return "";
    return fmt::format(
        "the object count keeps growing: at most {}, {}, {} and {} in the four quarters of the "
        "run",
        peak[0], peak[1], peak[2], peak[3]);
}

bool SpeedBoostRunning(const nlohmann::json& dump) {
    return dump.contains("speedBoost") && dump["speedBoost"].value("running", false);
}

nlohmann::json SavedPart(const nlohmann::json& dump, bool boosted) {
    nlohmann::json j = dump;
    // The flying bonus's speed boost and auto-collector start off at every launch; the tips'
    // timers and the tips out start again too.
    for (const char* key : {"frame", "gameTime", "wallClock", "openWindows", "windows", "ads",
                            "analytics", "fpsText", "speedBoost", "autoCollector", "tips"})
        j.erase(key);
    if (boosted) j.erase("totalIncomePerSecond");
    // Missions collected since start-up are not stored.
    if (j.contains("missions")) j["missions"].erase("collectedThisRun");
    if (j.contains("factories"))
        for (auto& f : j["factories"]) {
            if (boosted) f.erase("incomePerSecond");
            for (auto& floor : f["floors"]) {
                floor.erase("productsInFlight");
                // A finished build timer is not stored: a start loads the floor as waiting, and
                // its first timer check (within a second) finishes it again.
                if (floor.value("state", std::string()) == "CompleteCutDown")
                    floor["state"] = "WaitCutDown";
            }
        }
    return j;
}

std::string FirstDifference(const nlohmann::json& a, const nlohmann::json& b) {
    const nlohmann::json patch = nlohmann::json::diff(a, b);
    if (patch.empty()) return "";
    const auto& op = patch.front();
    const std::string path = op.value("path", std::string());
    const nlohmann::json::json_pointer at(path);
    const std::string before = a.contains(at) ? a.at(at).dump() : "(absent)";
    const std::string after = b.contains(at) ? b.at(at).dump() : "(absent)";
    return fmt::format("{}: {} vs {}{}", path, before, after,
                       patch.size() > 1 ? fmt::format(" (and {} more)", patch.size() - 1) : "");
}

}  // namespace game
