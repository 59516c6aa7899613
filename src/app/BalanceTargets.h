#pragma once

#include <map>
#include <string>
#include <vector>

namespace game {

// A moment the simulator records ("floor 12 built").
struct Milestone {
    double time;
    std::string label;
    std::string kind;  // floor, factory, prestige, payback, world, portal, round, round_complete
    int id;
    double foreground = 0.0;  // seconds of play (time away left out)
};

// A balance target, read from a table in BALANCE.md whose header has the columns target, metric
// and bound, and optionally player (the players the row is written for, "eager, reference";
// empty: every player) and runs (which runs it is checked in: all, ads, no-ads, away):
//   | target | player | metric | bound |
//   | second_floor | eager | t_floor_2: time floor 2 is built | ≤ 150 |
// The metric is the cell's first word: t_floor_ID (floor built), t_factory_ID (factory unlocked),
// t_world_ID (world complete), t_prestige (first prestige), longest_wait (longest time the
// player could afford nothing that raises income), longest_stall (longest stretch without an
// income increase); the last two are measured until the last world is complete. Other metrics
// are measured values the simulator names (RunMeasures::values). Bounds:
// "≤ X", "≥ X", "X … Y" (also <=, >=, X-Y), in seconds unless a unit s, min or h follows.
struct BalanceTarget {
    std::string name;
    std::string player;  // "" when the table has no player column
    // The row is checked for this player (eager, reference, casual).
    bool WrittenFor(const std::string& name) const;
    std::string metric;
    double low = 0.0;   // seconds
    double high = 0.0;  // seconds; infinity for "≥"
    std::string runs;   // "" or "all" when the table has no runs column
};

// What a run measured besides its milestones.
struct RunMeasures {
    double simulated = 0.0;  // seconds played
    double longestWait = 0.0;
    double longestStall = 0.0;
    // Further measured values by metric name (seconds, counts or ratios).
    std::map<std::string, double> values;
    // Values known so far only as a lower bound (a world still running).
    std::map<std::string, double> atLeast;
    // Metrics this run could not measure, with the reason (a world not reached, no away).
    std::map<std::string, std::string> pending;
};

enum class TargetVerdict { Met, Missed, NotReached };

struct TargetResult {
    TargetVerdict verdict;
    std::string detail;
};

// Reads every row of the targets table; false (with the reason) when there is none or a row is bad.
bool LoadBalanceTargets(const std::string& file, std::vector<BalanceTarget>& targets,
                        std::string& error);
bool ParseBalanceTargets(const std::string& text, std::vector<BalanceTarget>& targets,
                         std::string& error);
TargetResult CheckTarget(const BalanceTarget& target, const std::vector<Milestone>& milestones,
                         const RunMeasures& measures);
const char* ResultName(TargetVerdict verdict);

}  // namespace game
