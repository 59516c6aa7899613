#pragma once

#include <string>

namespace platform {

// The player's data folder (save file, analytics log). Set by the host at start-up.
class DataDir {
public:
    static void Set(std::string dir) { Slot() = std::move(dir); }
    static const std::string& Get() { return Slot(); }
    // --data-dir, else $XDG_DATA_HOME/idle-factory, else ~/.local/share/idle-factory.
    static std::string Default();

private:
    static std::string& Slot() {
        static std::string dir;
        return dir;
    }
};

}  // namespace platform
