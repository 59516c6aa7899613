#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/scene/Color.h"

namespace platform {

// "#RRGGBB", "#RRGGBBAA" or an array of 3 or 4 numbers 0..1; throws on anything else (the
// template loader logs the error with the file and the object's path).
Color ParseColor(const nlohmann::json& value);
// The field as a colour, or `fallback` when absent.
Color ReadColor(const nlohmann::json& fields, std::string_view key, Color fallback);
// An array of three numbers, or `fallback` when absent; throws on a wrong shape.
glm::vec3 ReadVec3(const nlohmann::json& fields, std::string_view key, glm::vec3 fallback);

}  // namespace platform
