/*
 * Turns resource paths into files below one content root and reads them. A request is checked
 * twice, first as text by IsSafePath and then with links followed by Inside, and Refusal gives the
 * reason. Resolve logs a refusal and ReadText builds on it, while Exists asks Refusal directly.
 * The root is shared static state, so SetRoot affects later lookups at once.
 */
#include "platform/assets/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::string& RootSlot() {
    static std::string root = "content";
    return root;
}
}  // namespace

void Resources::SetRoot(std::string root) {
    RootSlot() = std::move(root);
}
const std::string& Resources::Root() {
    return RootSlot();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= matters for a trailing slash: with "a/" start becomes 2, equal to the size, and the
    // empty last part is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // ".." climbs out; an empty part ("a//b", "Prefab//etc") hides an absolute path.
        if (part == ".." || part.empty()) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

namespace {
// The file with every link followed; the part that does not exist yet stays as written.
std::filesystem::path RealPath(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    return ec ? std::filesystem::absolute(file, ec).lexically_normal() : real;
}

// Compares component by component, so /data/content2 does not count as inside /data/content, as it
// would in a plain prefix test.
bool Inside(const std::filesystem::path& root, const std::filesystem::path& file) {
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // the trailing "" of "dir/"
        if (f == file.end() || *r != *f) return false;
    }
    return true;
}

std::string FileOf(const std::string& root, std::string_view path, std::string_view extension) {
    return root + "/" + std::string(path) + std::string(extension);
}
}  // namespace

std::string Resources::Refusal(const std::string& root, std::string_view path,
                               std::string_view extension) {
    // The text check comes first because the second one touches the file system.
    if (!IsSafePath(path)) return "leaves the content root";
    if (!Inside(RealPath(root), RealPath(FileOf(root, path, extension))))
        return "resolves outside the content root";
    return "";
}

std::optional<std::string> Resources::Resolve(std::string_view path, std::string_view extension) {
    const std::string refusal = Refusal(Root(), path, extension);
    if (!refusal.empty()) {
        Log::Error("resource path refused (" + refusal + "): " + std::string(path));
        return std::nullopt;
    }
    return FileOf(Root(), path, extension);
}

std::optional<std::string> Resources::ReadText(std::string_view path, std::string_view extension) {
    auto file = Resolve(path, extension);
    if (!file) return std::nullopt;
    // Read the file the check resolved, not the links again.
    const std::filesystem::path real = RealPath(*file);
    // The error_code overload reports failure as false instead of throwing; folders are turned
    // away too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(real, ec)) return std::nullopt;
    // Binary mode keeps line endings as stored.
    std::ifstream in(real, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string, not nullopt.
    return ss.str();
}

bool Resources::Exists(std::string_view path, std::string_view extension) {
    // Asks Refusal rather than Resolve, so probing a refused path logs nothing.
    if (!Refusal(Root(), path, extension).empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(Root(), path, extension), ec);
}

}  // namespace platform
