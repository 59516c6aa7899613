#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Everything the game loads is read from one content root by resource path ("refdata/floor").
// A path that would leave the root (absolute, "..", drive letters, backslashes, empty parts)
// is refused.
class Resources {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();

    // True when the resource path stays inside the root.
    static bool IsSafePath(std::string_view path);
    // Full file name for a resource path plus extension; nullopt when the path is refused.
    static std::optional<std::string> Resolve(std::string_view path, std::string_view extension);
    // Whole file as text; nullopt when refused or unreadable. Refusals are logged as errors.
    static std::optional<std::string> ReadText(std::string_view path, std::string_view extension);
    static bool Exists(std::string_view path, std::string_view extension);
};

}  // namespace platform
