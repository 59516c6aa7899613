/*
 * Reads balance targets from markdown tables and judges the measurements of one simulated run
 * against them. Loading a file passes its text to the table parser, which turns each row into a
 * target with a metric name and a numeric range; durations in a bound are converted to seconds.
 * The check then looks for the target's metric among the run's measures first and its milestones
 * last, and answers met, missed or not reached, with a short text of the figure. Nothing is shared
 * between calls; parse errors come back through the error string.
 */
#include "app/BalanceTargets.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace game {
namespace {
// Backticks and asterisks go along with the blanks, so a cell written as code or in bold yields
// its bare text. The npos test keeps substr from throwing when nothing else is left.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t`*");
    const auto e = s.find_last_not_of(" \t`*");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Expects a line that starts with '|', hence the loop from 1. A cell is stored only when its
// closing '|' arrives, so "| a | b |" gives "a" and "b", and text after the last bar is dropped.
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

// `from` must not be empty, as find would then match at every position. Stepping over the inserted
// text keeps it from being searched again.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

// "150", "2 min", "1.5 h" -> seconds.
bool ParseDuration(const std::string& text, double& seconds) {
    std::istringstream in(text);
    double v = 0;
    std::string unit, extra;
    if (!(in >> v)) return false;
    in >> unit;
    // A third word rejects the text. Without a unit the stream has already failed, so this read
    // fails too and "150" passes as seconds.
    if (in >> extra) return false;
    if (unit.empty() || unit == "s")
        seconds = v;
    else if (unit == "min")
        seconds = v * 60;
    else if (unit == "h")
        seconds = v * 3600;
    else
        return false;
    return true;
}

// Every range sign becomes '~' first, so one search finds the separator. "10-20 h" splits into
// "10" and "20 h", the left side borrows " h", and the range is 36000 to 72000 seconds.
bool ParseBound(std::string text, double& low, double& high) {
    ReplaceAll(text, "≤", "<=");
    ReplaceAll(text, "≥", ">=");
    ReplaceAll(text, "…", " ~ ");
    ReplaceAll(text, "...", " ~ ");
    ReplaceAll(text, "–", " ~ ");
    text = Trim(text);
    if (text.rfind("<=", 0) == 0) {
        low = 0;
        return ParseDuration(text.substr(2), high);
    }
    if (text.rfind(">=", 0) == 0) {
        // CheckTarget recognises a bound without an upper limit by this infinity.
        high = std::numeric_limits<double>::infinity();
        return ParseDuration(text.substr(2), low);
    }
    size_t sep = text.find('~');
    // The search starts at 1 so that a leading minus is read as the sign of the first number, not
    // as the separator.
    if (sep == std::string::npos) sep = text.find('-', 1);
    if (sep == std::string::npos) return false;
    std::string left = Trim(text.substr(0, sep)), right = Trim(text.substr(sep + 1));
    // A unit written once at the end applies to both ends ("10-20 h").
    const auto space = right.find_last_of(' ');
    if (space != std::string::npos && left.find(' ') == std::string::npos)
        left += right.substr(space);
    return ParseDuration(left, low) && ParseDuration(right, high);
}

// Metrics measured in seconds (shown as durations).
bool IsDuration(const std::string& metric) {
    // This decides only how a figure is printed; verdicts compare the raw numbers.
    return metric.rfind("t_", 0) == 0 || metric.rfind("world_time_", 0) == 0 ||
           metric.find("longest") != std::string::npos || metric.find("pay") != std::string::npos ||
           metric.find("first") != std::string::npos;
}

// The unit changes at 10 minutes and at 2 hours: 599 prints as "599 s", 5400 as "90.0 min", 7200
// as "2.00 h".
std::string Duration(double s) {
    if (s < 600) return fmt::format("{:.0f} s", s);
    if (s < 7200) return fmt::format("{:.1f} min", s / 60.0);
    return fmt::format("{:.2f} h", s / 3600.0);
}

// A figure to three significant digits, with more where three would print one of the target's
// bounds that the figure is not ("1" for 1.004 against "≤ 1").
std::string Figure(const BalanceTarget& target, double v) {
    std::string text = fmt::format("{:.3g}", v);
    // Stops at six digits, so 1.0000001 against a bound of 1 still prints "1".
    for (int digits = 4; digits <= 6; ++digits) {
        const double shown = std::strtod(text.c_str(), nullptr);
        if (v == shown || (shown != target.low && shown != target.high)) break;
        text = fmt::format("{:.{}g}", v, digits);
    }
    return text;
}

}  // namespace

// `player` is a comma-separated list matched by exact name; an empty one applies to every player.
bool BalanceTarget::WrittenFor(const std::string& name) const {
    if (player.empty()) return true;
    std::istringstream names(player);
    std::string one;
    while (std::getline(names, one, ','))
        if (Trim(one) == name) return true;
    return false;
}

// Rows are appended to `targets` as they are read, so those before a faulty row remain there when
// this returns false.
bool ParseBalanceTargets(const std::string& text, std::vector<BalanceTarget>& targets,
                         std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0, colTarget = -1, colPlayer = -1, colRuns = -1, colMetric = -1, colBound = -1;
    bool inTable = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // The bar must be the first character. Any other line ends the table, and the next line
        // with a bar is read as a header.
        if (line.empty() || line[0] != '|') {
            inTable = false;
            continue;
        }
        const auto cells = Cells(line);
        if (!inTable) {
            colTarget = colPlayer = colRuns = colMetric = colBound = -1;
            for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
                if (cells[i] == "target") colTarget = i;
                if (cells[i] == "player") colPlayer = i;
                if (cells[i] == "runs") colRuns = i;
                if (cells[i] == "metric") colMetric = i;
                if (cells[i] == "bound") colBound = i;
            }
            // Player and runs are optional columns. A header lacking one of these three leaves
            // inTable false, so tables about other things are passed over row by row.
            inTable = colTarget >= 0 && colMetric >= 0 && colBound >= 0;
            continue;
        }
        // Skips the "|---|:--:|" rule under the header, and also any row whose first cell is
        // empty.
        if (cells.empty() || cells[0].find_first_not_of("-: ") == std::string::npos) continue;
        // Absent optional columns are -1 and do not affect the maximum. With 4 as the highest
        // index, a row needs five cells.
        const int need = std::max({colTarget, colPlayer, colRuns, colMetric, colBound});
        if (static_cast<int>(cells.size()) <= need) {
            error = fmt::format("line {}: a target row needs every column of its table", lineNo);
            return false;
        }
        BalanceTarget t;
        t.name = cells[colTarget];
        if (colPlayer >= 0) t.player = cells[colPlayer];
        if (colRuns >= 0) t.runs = cells[colRuns];
        if (t.runs != "" && t.runs != "all" && t.runs != "ads" && t.runs != "no-ads" &&
            t.runs != "away") {
            error =
                fmt::format("line {}: runs '{}' is not all, ads, no-ads or away", lineNo, t.runs);
            return false;
        }
        const std::string& metric = cells[colMetric];
        // Only the part before the first colon or space is the metric, so "t_floor_5: fifth floor"
        // gives "t_floor_5".
        t.metric = Trim(metric.substr(0, metric.find_first_of(": ")));
        if (!ParseBound(cells[colBound], t.low, t.high)) {
            error = fmt::format("line {}: bound '{}' is not '≤ X', '≥ X' or 'X … Y'", lineNo,
                                cells[colBound]);
            return false;
        }
        targets.push_back(t);
    }
    if (targets.empty()) {
        error = "no table with target, metric and bound columns";
        return false;
    }
    return true;
}

bool LoadBalanceTargets(const std::string& file, std::vector<BalanceTarget>& targets,
                        std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseBalanceTargets(ss.str(), targets, error);
}

TargetResult CheckTarget(const BalanceTarget& target, const std::vector<Milestone>& milestones,
                         const RunMeasures& measures) {
    // Both ends of the range count as met.
    auto judge = [&](double value, const std::string& what) -> TargetResult {
        const bool ok = value >= target.low && value <= target.high;
        return {ok ? TargetVerdict::Met : TargetVerdict::Missed, what};
    };
    if (auto it = measures.values.find(target.metric); it != measures.values.end()) {
        const double v = it->second;
        return judge(v, IsDuration(target.metric) ? Duration(v) : Figure(target, v));
    }
    if (auto it = measures.atLeast.find(target.metric); it != measures.atLeast.end()) {
        const std::string so =
            (IsDuration(target.metric) ? Duration(it->second) : Figure(target, it->second)) +
            " so far";
        // The figure is a minimum that may still grow. Above the upper limit it has missed for
        // good; with no upper limit, reaching the lower one settles it. For a range of 2 to 5, a 3
        // so far stays open because it could still pass 5.
        if (it->second > target.high) return {TargetVerdict::Missed, so};
        if (std::isinf(target.high) && it->second >= target.low) return {TargetVerdict::Met, so};
        return {TargetVerdict::NotReached, so};
    }
    if (auto it = measures.pending.find(target.metric); it != measures.pending.end()) {
        // "At least X" holds once the run is longer than X without the moment arriving.
        // and "by X" fails once the run is longer than X.
        if (target.metric.rfind("t_", 0) == 0) {
            if (std::isinf(target.high) && measures.simulated >= target.low)
                return {TargetVerdict::Met, it->second + " in " + Duration(measures.simulated)};
            if (measures.simulated > target.high)
                return {TargetVerdict::Missed, it->second + " in " + Duration(measures.simulated)};
        }
        return {TargetVerdict::NotReached, it->second};
    }
    if (target.metric == "longest_wait")
        return judge(measures.longestWait, Duration(measures.longestWait));
    if (target.metric == "longest_stall")
        return judge(measures.longestStall, Duration(measures.longestStall));
    // What follows the prefix is the id, so "t_floor_12" looks for floor 12, while plain
    // "t_prestige" leaves id at 0, which accepts any prestige milestone.
    static const std::pair<const char*, const char*> kinds[] = {{"t_floor_", "floor"},
                                                                {"t_factory_", "factory"},
                                                                {"t_world_", "world"},
                                                                {"t_prestige", "prestige"}};
    for (const auto& [prefix, kind] : kinds) {
        const std::string p = prefix;
        if (target.metric.rfind(p, 0) != 0) continue;
        int id = 0;
        const std::string rest = target.metric.substr(p.size());
        if (!rest.empty()) {
            auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
            // The whole remainder must be a number that fits an int; "t_floor_5x" is reported as a
            // bad metric.
            if (ec != std::errc() || end != rest.data() + rest.size())
                return {TargetVerdict::Missed, "bad metric " + target.metric};
        }
        // Takes the first match in list order, so without an id the result is the earliest
        // milestone only if the list is sorted by time.
        for (const Milestone& m : milestones)
            if (m.kind == kind && (id == 0 || m.id == id))
                return judge(m.time, "at " + Duration(m.time));
        // While the run is shorter than the upper bound, the milestone could still come in time:
        // with "≤ 1 h", 30 simulated minutes are pending and 2 hours are a miss.
        if (measures.simulated < target.high)
            return {TargetVerdict::NotReached, "not reached in " + Duration(measures.simulated)};
        return {TargetVerdict::Missed, "not reached in " + Duration(measures.simulated)};
    }
    return {TargetVerdict::Missed, "unknown metric " + target.metric};
}

const char* ResultName(TargetVerdict verdict) {
    switch (verdict) {
        case TargetVerdict::Met:
            return "met";
        case TargetVerdict::Missed:
            return "MISSED";
        case TargetVerdict::NotReached:
            return "pending";
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return "";
}

}  // namespace game
