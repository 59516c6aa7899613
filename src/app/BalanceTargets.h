#pragma once

#include <string>
#include <vector>

namespace game {

// A moment the simulator records ("floor 12 built").
struct Milestone {
    double time;
    std::string label;
    std::string kind;  // floor, factory, prestige, world
    int id;
};

// A balance target, read from a table in BALANCE.md:
//   | target | metric | bound |
//   | Second floor | floor_built:2 | <= 2 min |
// Metrics: floor_built:ID, factory_unlocked:ID, world_complete:ID, first_prestige, income_flat
// (the longest stretch without income growth). Bounds: "<= X", ">= X", "X-Y" with a unit
// s, min or h.
struct BalanceTarget {
    std::string name;
    std::string metric;
    double low = 0.0;    // seconds
    double high = 0.0;   // seconds; infinity for ">="
};

enum class TargetVerdict { Met, Missed, NotReached };

struct TargetResult {
    TargetVerdict verdict;
    std::string detail;
};

// Reads every row of the targets table; false (with the reason) when there is none or a row is bad.
bool LoadBalanceTargets(const std::string& file, std::vector<BalanceTarget>& targets, std::string& error);
bool ParseBalanceTargets(const std::string& text, std::vector<BalanceTarget>& targets, std::string& error);
// `simulated`: seconds played; `longestFlat`: longest stretch without income growth.
TargetResult CheckTarget(const BalanceTarget& target, const std::vector<Milestone>& milestones, double simulated,
                         double longestFlat);
const char* ResultName(TargetVerdict verdict);

}  // namespace game
