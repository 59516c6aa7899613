/*
 * Turns JSON values into colours and vectors for components that read their fields from a
 * template. An absent key yields the caller's fallback, while a present value of the wrong shape
 * throws std::invalid_argument, so a typing mistake isn't taken for a default.
 */
#include "platform/scene/JsonFields.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace platform {
namespace {
// Returns -1 for anything but a hex digit, which makes ParseColor reject the whole string.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color ParseColor(const nlohmann::json& value) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 255 so that the form without alpha digits is opaque.
            int bytes[4] = {0, 0, 0, 255};
            bool ok = true;
            // Two digits make one byte: "#FF8000" gives 15 * 16 + 15 = 255, then 128 and 0. The
            // length check above keeps s[i + 1] in range.
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                const int hi = Hex(s[i]);
                const int lo = Hex(s[i + 1]);
                ok = ok && hi >= 0 && lo >= 0;
                bytes[k] = hi * 16 + lo;
            }
            if (ok) return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        }
        throw std::invalid_argument("colour must be #RRGGBB or #RRGGBBAA, not \"" + s + "\"");
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Three numbers leave alpha at 1. Values outside 0..1 pass through unclamped.
        float c[4] = {0.f, 0.f, 0.f, 1.f};
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) throw std::invalid_argument("colour parts must be numbers");
            c[i] = value[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    throw std::invalid_argument("colour must be \"#RRGGBB\" or an array of 3 or 4 numbers");
}

Color ReadColor(const nlohmann::json& fields, std::string_view key, Color fallback) {
    auto it = fields.find(key);
    return it == fields.end() ? fallback : ParseColor(*it);
}

glm::vec3 ReadVec3(const nlohmann::json& fields, std::string_view key, glm::vec3 fallback) {
    auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        throw std::invalid_argument(std::string(key) + " must be an array of three numbers");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

}  // namespace platform
