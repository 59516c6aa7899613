#include "app/BalanceTargets.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace game {
namespace {
std::string Trim(std::string s) {
    const auto b = s.find_first_not_of(" \t`");
    const auto e = s.find_last_not_of(" \t`");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cur;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            cells.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += line[i];
        }
    }
    return cells;
}

bool ParseNumber(const std::string& text, double& v) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size();
}

// "2 min", "1.5 h", "90 s" -> seconds.
bool ParseDuration(std::string text, double& seconds) {
    text = Trim(text);
    const auto space = text.find_last_of(' ');
    if (space == std::string::npos) return false;
    double v = 0;
    if (!ParseNumber(Trim(text.substr(0, space)), v)) return false;
    const std::string unit = Trim(text.substr(space + 1));
    if (unit == "s") seconds = v;
    else if (unit == "min") seconds = v * 60;
    else if (unit == "h") seconds = v * 3600;
    else return false;
    return true;
}

bool ParseBound(std::string text, double& low, double& high) {
    text = Trim(text);
    if (text.rfind("<=", 0) == 0) {
        low = 0;
        return ParseDuration(text.substr(2), high);
    }
    if (text.rfind(">=", 0) == 0) {
        high = std::numeric_limits<double>::infinity();
        return ParseDuration(text.substr(2), low);
    }
    const auto dash = text.find('-');
    if (dash == std::string::npos) return false;
    std::string unitPart = text.substr(dash + 1);
    const auto space = Trim(unitPart).find_last_of(' ');
    if (space == std::string::npos) return false;
    const std::string unit = Trim(unitPart).substr(space);
    return ParseDuration(Trim(text.substr(0, dash)) + unit, low) && ParseDuration(unitPart, high);
}

std::string Hours(double s) { return fmt::format("{:.2f} h", s / 3600.0); }
}  // namespace

bool ParseBalanceTargets(const std::string& text, std::vector<BalanceTarget>& targets, std::string& error) {
    std::istringstream in(text);
    std::string line;
    bool inTable = false;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] != '|') {
            inTable = false;
            continue;
        }
        auto cells = Cells(line);
        if (!inTable) {
            inTable = cells.size() >= 3 && cells[0] == "target" && cells[1] == "metric" && cells[2] == "bound";
            continue;
        }
        if (cells.empty() || cells[0].find_first_not_of("-: ") == std::string::npos) continue;
        if (cells.size() < 3) {
            error = fmt::format("line {}: a target row needs target, metric and bound", lineNo);
            return false;
        }
        BalanceTarget t{cells[0], cells[1]};
        if (!ParseBound(cells[2], t.low, t.high)) {
            error = fmt::format("line {}: bound '{}' is not '<= X unit', '>= X unit' or 'X-Y unit'", lineNo, cells[2]);
            return false;
        }
        targets.push_back(t);
    }
    if (targets.empty()) {
        error = "no '| target | metric | bound |' table";
        return false;
    }
    return true;
}

bool LoadBalanceTargets(const std::string& file, std::vector<BalanceTarget>& targets, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseBalanceTargets(ss.str(), targets, error);
}

TargetResult CheckTarget(const BalanceTarget& target, const std::vector<Milestone>& milestones, double simulated,
                         double longestFlat) {
    auto judge = [&](double value, const std::string& what) -> TargetResult {
        const bool ok = value >= target.low && value <= target.high;
        return {ok ? TargetVerdict::Met : TargetVerdict::Missed, what};
    };
    if (target.metric == "income_flat") return judge(longestFlat, "longest stretch without growth " + Hours(longestFlat));
    std::string kind = target.metric;
    int id = 0;
    if (const auto colon = kind.find(':'); colon != std::string::npos) {
        double v = 0;
        if (!ParseNumber(kind.substr(colon + 1), v)) return {TargetVerdict::Missed, "bad metric " + target.metric};
        id = static_cast<int>(v);
        kind = kind.substr(0, colon);
    }
    static const std::pair<const char*, const char*> kinds[] = {
        {"floor_built", "floor"}, {"factory_unlocked", "factory"}, {"world_complete", "world"}, {"first_prestige", "prestige"}};
    const char* milestoneKind = nullptr;
    for (const auto& [metric, mk] : kinds)
        if (kind == metric) milestoneKind = mk;
    if (!milestoneKind) return {TargetVerdict::Missed, "unknown metric " + target.metric};
    for (const Milestone& m : milestones) {
        if (m.kind == milestoneKind && (id == 0 || m.id == id))
            return judge(m.time, "reached at " + Hours(m.time));
    }
    if (simulated < target.high) return {TargetVerdict::NotReached, "not reached in " + Hours(simulated)};
    return {TargetVerdict::Missed, "not reached in " + Hours(simulated)};
}

const char* ResultName(TargetVerdict verdict) {
    switch (verdict) {
        case TargetVerdict::Met: return "met";
        case TargetVerdict::Missed: return "MISSED";
        case TargetVerdict::NotReached: return "pending";
    }
    return "";
}

}  // namespace game
