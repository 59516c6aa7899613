#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An interface picture of an atlas: an SVG file with its natural size in pixels.
class Sprite {
public:
    // Reads <resource path>.svg; nullptr when missing or refused (silently: the caller reports)
    // or when the file has no usable size (logged).
    static std::unique_ptr<Sprite> Load(std::string_view resourcePath, std::string atlas,
                                        std::string name);
    // The natural size from the root <svg> element: width/height in pixels (unitless or "px"),
    // else the viewBox (one side from width/height and the other from the viewBox's aspect).
    // nullopt with `error` set when neither gives a positive size.
    static std::optional<glm::vec2> ParseSvgSize(std::string_view text, std::string& error);

    const std::string& name() const { return m_name; }
    const std::string& atlas() const { return m_atlas; }
    // File name of the picture under the content root.
    const std::string& path() const { return m_path; }
    glm::vec2 size() const { return m_size; }
    float width() const { return m_size.x; }
    float height() const { return m_size.y; }

private:
    Sprite() = default;
    std::string m_name;
    std::string m_atlas;
    std::string m_path;
    glm::vec2 m_size{0.f};
};

}  // namespace platform
