#pragma once

#include <string>
#include <vector>

#include "app/BalanceTargets.h"

namespace game {

struct ChartPoint {
    double time;   // seconds
    double value;  // plotted on a log scale; values <= 0 are left out
};

// An SVG chart of income per second and cash over time, log scale, milestones marked.
std::string RenderChart(const std::vector<ChartPoint>& income, const std::vector<ChartPoint>& cash,
                        const std::vector<Milestone>& milestones, double duration);

}  // namespace game
