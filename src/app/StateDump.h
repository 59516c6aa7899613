#pragma once

#include <nlohmann/json.hpp>

namespace game {

class GameHost;

// The model state as JSON, for QA scripts and tests.
nlohmann::json BuildStateDump(GameHost& host);
// The advertisement layer's section of the dump ("ads").
nlohmann::json BuildAdsDump();
// The analytics section of the dump ("analytics").
nlohmann::json BuildAnalyticsDump();

// Sections of the dump, one per feature.
void AddEconomyDump(nlohmann::json& j);
void AddProgressionDump(nlohmann::json& j);
// The world view's state (the `scene` command).
nlohmann::json BuildSceneDump();

}  // namespace game
