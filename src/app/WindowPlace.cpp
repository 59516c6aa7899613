/*
 * Keeps the desktop window's position and size in a small JSON file. Load accepts a record only
 * when all four numbers are present and in range, so a caller never gets a half-filled one. Save
 * writes a temporary file in the same folder and renames it over the real one, so a failed write
 * leaves the earlier record in place.
 */
#include "app/WindowPlace.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace game {

std::optional<WindowPlace> WindowPlace::Load(const std::string& dataDir) {
    if (dataDir.empty()) return std::nullopt;
    std::ifstream in(std::filesystem::path(dataDir) / FILE_NAME);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken text gives a discarded value, which the object test below turns
    // away.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto number = [&](const char* key, int min, int max, int& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return false;
        // The range is tested on the wide value before narrowing; 4294967396 cast straight to a
        // 32-bit int would pass as 100.
        const auto v = it->get<long long>();
        if (v < min || v > max) return false;
        out = static_cast<int>(v);
        return true;
    };
    WindowPlace p;
    if (!number("x", -kMaxSide, kMaxSide, p.x) || !number("y", -kMaxSide, kMaxSide, p.y) ||
        !number("width", kMinSide, kMaxSide, p.width) ||
        !number("height", kMinSide, kMaxSide, p.height))
        return std::nullopt;
    return p;
}

bool WindowPlace::Save(const std::string& dataDir) const {
    if (dataDir.empty()) return false;
    const std::filesystem::path dir(dataDir);
    const std::filesystem::path tmp = dir / (std::string(FILE_NAME) + ".partial");
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return false;
        out << nlohmann::json{{"x", x}, {"y", y}, {"width", width}, {"height", height}}.dump()
            << "\n";
        // Buffered output can fail as late as the flush, so the rename waits for its result.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, dir / FILE_NAME, ec);
    return !ec;
}

}  // namespace game
