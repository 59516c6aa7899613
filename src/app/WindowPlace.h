#pragma once

#include <optional>
#include <string>

namespace game {

// Where the desktop window stood and how big it was when it last closed: window.json in the
// data folder ({"x": .., "y": .., "width": .., "height": ..}, in screen points), beside the
// save but not in it.
struct WindowPlace {
    static constexpr const char* FILE_NAME = "window.json";
    static constexpr int kMinSide = 160;
    static constexpr int kMaxSide = 16384;

    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;

    // nullopt when the file is missing or is not such a record (sides outside kMinSide to
    // kMaxSide, positions outside ±kMaxSide, other kinds of values).
    static std::optional<WindowPlace> Load(const std::string& dataDir);
    // Writes the file (through a temporary one, renamed); false when it cannot be written.
    bool Save(const std::string& dataDir) const;
};

}  // namespace game
