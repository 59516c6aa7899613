/*
 * Reads typed values from a component's JSON object into fields that already hold their defaults.
 * The field readers share one contract: a missing key returns false and leaves the target as it
 * was, a good value is stored and returns true, and a wrong shape throws an error that names the
 * key. ParseHex() stands apart by returning false instead, so that ColorField() can turn it into
 * such an error while the rich text parser treats a bad tag as plain text.
 */
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/scene/Color.h"

namespace platform::ui_json {

// Readers for interface component fields; a present field of the wrong shape throws, which the
// template loader reports with the file and the component.
inline bool Vec2(const nlohmann::json& j, const char* key, glm::vec2& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        throw std::runtime_error(std::string(key) + " must be an array of two numbers");
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}
inline bool Vec3(const nlohmann::json& j, const char* key, glm::vec3& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_array() || it->size() != 3)
        throw std::runtime_error(std::string(key) + " must be an array of three numbers");
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number())
            throw std::runtime_error(std::string(key) + " must be an array of three numbers");
        out[i] = (*it)[i].get<float>();
    }
    return true;
}
inline bool Vec4(const nlohmann::json& j, const char* key, glm::vec4& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    // A single number fills the four parts, so a padding of 8 means 8 on each side.
    if (it->is_number()) {
        out = glm::vec4(it->get<float>());
        return true;
    }
    if (!it->is_array() || it->size() != 4)
        throw std::runtime_error(std::string(key) + " must be a number or four numbers");
    for (int i = 0; i < 4; ++i) {
        if (!(*it)[i].is_number())
            throw std::runtime_error(std::string(key) + " must be a number or four numbers");
        out[i] = (*it)[i].get<float>();
    }
    return true;
}
// T picks the check at compile time: bool, other arithmetic types, or a string for the rest. The
// bool branch must come first because bool is arithmetic as well. Numbers may be whole or
// fractional in the JSON, so an int target given 12.9 gets 12.
template <class T>
bool Get(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            throw std::runtime_error(std::string(key) + " must be true or false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!it->is_number()) throw std::runtime_error(std::string(key) + " must be a number");
    } else {
        if (!it->is_string()) throw std::runtime_error(std::string(key) + " must be a string");
    }
    out = it->get<T>();
    return true;
}
// "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
inline bool ParseHex(std::string_view s, Color& out) {
    // The # is optional, so "FF8000" is read as well.
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
    // 255.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        unsigned b = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[i * 2 + static_cast<size_t>(k)];
            b <<= 4;
            if (c >= '0' && c <= '9')
                b |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                b |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                b |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        v[i] = b;
    }
    // Reached once the digits have proved valid, so out stays unchanged on failure.
    out = Color::FromBytes(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                           static_cast<int>(v[3]));
    return true;
}
inline bool ColorField(const nlohmann::json& j, const char* key, Color& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (it->is_string()) {
        if (!ParseHex(it->get_ref<const std::string&>(), out))
            throw std::runtime_error(std::string(key) + " must be #RRGGBB or #RRGGBBAA");
        return true;
    }
    if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
        // Three numbers leave alpha unwritten below, so it is set to opaque first.
        out.a = 1.f;
        float* ch[4] = {&out.r, &out.g, &out.b, &out.a};
        for (size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_number())
                throw std::runtime_error(std::string(key) + " must hold numbers 0..1");
            *ch[i] = (*it)[i].get<float>();
        }
        return true;
    }
    throw std::runtime_error(std::string(key) + " must be #RRGGBB, #RRGGBBAA or [r, g, b, a]");
}
// Matches the name exactly, including case, and stores the paired value. An unknown name and a
// value that is not a string end in the same error, which lists the accepted names.
template <class E>
bool EnumField(const nlohmann::json& j, const char* key, E& out,
               std::initializer_list<std::pair<const char*, E>> names) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (it->is_string()) {
        for (auto& [n, v] : names)
            if (it->get_ref<const std::string&>() == n) {
                out = v;
                return true;
            }
    }
    std::string all;
    for (auto& [n, v] : names) all += std::string(all.empty() ? "" : ", ") + n;
    throw std::runtime_error(std::string(key) + " must be one of " + all);
}

}  // namespace platform::ui_json
