#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/BalanceTargets.h"

namespace game {

struct ChartPoint {
    double time;   // seconds
    double value;  // plotted on a log scale; values <= 0 are left out
};

// An SVG chart of income per second and cash over time, log scale, milestones marked by dashed
// lines labelled along them (labels never overlap: a floor label that finds no room is shortened
// to its number, then left out), time away shaded.
std::string RenderChart(const std::vector<ChartPoint>& income, const std::vector<ChartPoint>& cash,
                        const std::vector<Milestone>& milestones, double duration,
                        const std::vector<std::pair<double, double>>& away = {});

}  // namespace game
