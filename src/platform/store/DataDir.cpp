#include "platform/store/DataDir.h"

#include <cstdlib>

namespace platform {

std::string DataDir::Default() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/idle-factory";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/idle-factory";
    return "idle-factory-data";
}

}  // namespace platform
