#pragma once

#include <string_view>

namespace platform::gl {

// The shader sources of src/platform/gl/shaders/, built into the program by CMake.
// Returns "" for an unknown name ("mesh.vert", ...).
std::string_view ShaderSource(std::string_view fileName);

}  // namespace platform::gl
