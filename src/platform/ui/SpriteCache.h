#pragma once

#include <string_view>

namespace platform {

class Sprite;

// Interface sprites by atlas and name ("Atlas/<atlas>/<name>.svg"), loaded once for the run.
// nullptr when missing (remembered: the file is not read again).
class SpriteCache {
public:
    static const Sprite* Get(std::string_view atlas, std::string_view name);
    static void Clear();
};

}  // namespace platform
