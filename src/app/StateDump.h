#pragma once

#include <nlohmann/json.hpp>

namespace game {

class GameHost;

// The model state as JSON, for QA scripts and tests.
nlohmann::json BuildStateDump(GameHost& host);

}  // namespace game
