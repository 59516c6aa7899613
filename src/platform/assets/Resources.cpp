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

std::optional<std::string> Resources::Resolve(std::string_view path, std::string_view extension) {
    if (!IsSafePath(path)) {
        Log::Error("resource path refused (leaves the content root): " + std::string(path));
        return std::nullopt;
    }
    return Root() + "/" + std::string(path) + std::string(extension);
}

std::optional<std::string> Resources::ReadText(std::string_view path, std::string_view extension) {
    auto file = Resolve(path, extension);
    if (!file) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Resources::Exists(std::string_view path, std::string_view extension) {
    if (!IsSafePath(path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(
        Root() + "/" + std::string(path) + std::string(extension), ec);
}

}  // namespace platform
