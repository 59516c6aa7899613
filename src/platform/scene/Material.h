#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/Color.h"

namespace platform {

// How a mesh is coloured: a base colour, an optional texture (resource path of a sprite under
// the content root) and named float properties the shader reads:
//   "scrollX", "scrollY"  texture offset (a belt's moving surface)
//   "emission"            0..1, adds the base colour unlit (a soft glow)
// A material is transparent when marked so or when its base colour's alpha is below 1; those
// draw after the opaque ones, farthest first.
struct Material {
    Color baseColor{1.f, 1.f, 1.f, 1.f};
    std::string texture;
    bool transparent = false;
    std::map<std::string, float, std::less<>> floats;

    float GetFloat(std::string_view name, float fallback = 0.f) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(std::string_view name, float value) {
        auto it = floats.find(name);
        if (it == floats.end())
            floats.emplace(std::string(name), value);
        else
            it->second = value;
    }
    bool isTransparent() const { return transparent || baseColor.a < 1.f; }
};

}  // namespace platform
