#include "platform/store/DataDir.h"

#include <cstdlib>

namespace platform {

std::string DataDir::Default() {
    // Only absolute paths count: a relative one would put the save wherever the game was started.
    auto absolute = [](const char* name) {
        const char* v = std::getenv(name);
        return v && v[0] == '/' ? std::string(v) : std::string();
    };
    if (std::string xdg = absolute("XDG_DATA_HOME"); !xdg.empty()) return xdg + "/idle-factory";
    if (std::string home = absolute("HOME"); !home.empty())
        return home + "/.local/share/idle-factory";
    return {};
}

}  // namespace platform
