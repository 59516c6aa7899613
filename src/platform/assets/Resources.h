#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Everything the game loads is read from one content root by resource path ("refdata/floor").
// A path that would leave the root (absolute, "..", drive letters, backslashes, empty parts)
// is refused, and so is one that resolves outside the root once links are followed (a table
// that is a symlink to a file elsewhere, a folder linked from outside).
class Resources {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();

    // True when the resource path stays inside the root as written.
    static bool IsSafePath(std::string_view path);
    // Why the file of a resource path under `root` is refused, or "" when it is not: "leaves
    // the content root" (as written) or "resolves outside the content root" (through a link).
    static std::string Refusal(const std::string& root, std::string_view path,
                               std::string_view extension);
    // Full file name for a resource path plus extension; nullopt when the path is refused.
    static std::optional<std::string> Resolve(std::string_view path, std::string_view extension);
    // Whole file as text; nullopt when refused or unreadable. Refusals are logged as errors.
    static std::optional<std::string> ReadText(std::string_view path, std::string_view extension);
    static bool Exists(std::string_view path, std::string_view extension);
};

}  // namespace platform
