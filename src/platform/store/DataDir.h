#pragma once

#include <string>

namespace platform {

// The player's data folder (save file, analytics log). Set by the host at start-up.
class DataDir {
public:
    static void Set(std::string dir) { Slot() = std::move(dir); }
    static const std::string& Get() { return Slot(); }
    // $XDG_DATA_HOME/idle-factory, else $HOME/.local/share/idle-factory, each only when it is an
    // absolute path (a relative XDG_DATA_HOME is ignored); "" when there is no usable home. The
    // host's --data-dir goes before it.
    static std::string Default();

private:
    static std::string& Slot() {
        static std::string dir;
        return dir;
    }
};

}  // namespace platform
