/*
 * Finds the pixel size of an SVG and builds a Sprite from it, without parsing the rest of the
 * drawing. Load reads the text through Resources and passes it to ParseSvgSize, which isolates the
 * root start tag, splits it into attributes and works out the size from width, height and viewBox.
 * The parsing helpers report unusable input as nullopt, ParseSvgSize turns a missing size into an
 * error text, and Load logs it and returns null.
 */
#include "platform/assets/Sprite.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Finds the first element's start tag, skipping the XML declaration, comments, processing
// instructions and the doctype. Returns the text between '<' and '>' or nullopt.
std::optional<std::string_view> FirstStartTag(std::string_view text) {
    size_t i = 0;
    while (true) {
        i = text.find('<', i);
        if (i == std::string_view::npos) return std::nullopt;
        std::string_view rest = text.substr(i);
        size_t end = std::string_view::npos;
        // Comments are tested before the doctype case, since they start the same way and may hold
        // a '>' inside.
        if (rest.starts_with("<!--")) {
            end = text.find("-->", i + 4);
            if (end == std::string_view::npos) return std::nullopt;
            i = end + 3;
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            end = text.find('>', i);
            if (end == std::string_view::npos) return std::nullopt;
            i = end + 1;
        } else {
            // Quoted attribute values may contain '>'.
            char quote = 0;
            for (size_t j = i + 1; j < text.size(); ++j) {
                char c = text[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    return text.substr(i + 1, j - i - 1);
                }
            }
            return std::nullopt;
        }
    }
}

// Splits a start tag in one forward scan: svg width="10" height='20' gives the element svg and two
// entries. Entities are not decoded, and a repeated name keeps its first value because emplace
// does not overwrite.
std::map<std::string, std::string, std::less<>> Attributes(std::string_view tag,
                                                           std::string& element) {
    std::map<std::string, std::string, std::less<>> attrs;
    size_t i = 0;
    while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '/') ++i;
    element = std::string(tag.substr(0, i));
    while (i < tag.size()) {
        while (i < tag.size() && (IsSpace(tag[i]) || tag[i] == '/')) ++i;
        size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && !IsSpace(tag[i])) ++i;
        std::string name(tag.substr(nameStart, i - nameStart));
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        // A name without a value is dropped, and the scan goes on at the next name.
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) ++i;
        // An unquoted value ends the scan, keeping the attributes found so far.
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) break;
        char quote = tag[i++];
        size_t valueStart = i;
        while (i < tag.size() && tag[i] != quote) ++i;
        attrs.emplace(std::move(name), std::string(tag.substr(valueStart, i - valueStart)));
        // Steps over the closing quote; if that was missing, i passes the end and the loop stops.
        ++i;
    }
    return attrs;
}

std::optional<double> Number(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    // Only a px suffix is accepted: 24px gives 24, while 50% or 2em leaves characters unread and
    // is refused below.
    if (s.ends_with("px")) s.remove_suffix(2);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v <= 0)
        return std::nullopt;
    return v;
}

// A name from a file as a message may show it: control bytes written \xHH, cut to 40 bytes.
std::string Printable(std::string_view text) {
    constexpr size_t kMax = 40;
    std::string out;
    // Unsigned, so bytes of 0x80 and above are not taken for control codes and pass through
    // unchanged.
    for (unsigned char c : text.substr(0, kMax)) {
        if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02X}", c);
        else
            out += static_cast<char>(c);
    }
    if (text.size() > kMax) out += "...";
    return out;
}

// "min-x min-y width height", separated by blanks and/or commas.
std::optional<glm::vec2> ViewBoxSize(std::string_view s) {
    double v[4];
    int n = 0;
    size_t i = 0;
    while (i < s.size() && n < 4) {
        while (i < s.size() && (IsSpace(s[i]) || s[i] == ',')) ++i;
        size_t start = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != ',') ++i;
        // Trailing separators leave an empty part, which ends the list.
        if (i == start) break;
        auto [p, ec] = std::from_chars(s.data() + start, s.data() + i, v[n]);
        if (ec != std::errc() || p != s.data() + i || !std::isfinite(v[n])) return std::nullopt;
        ++n;
    }
    // Only the size must be positive; the origin may be negative, so "-8 -8 64 32" gives 64 by 32.
    // Text after the fourth number is ignored.
    if (n != 4 || v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return glm::vec2(static_cast<float>(v[2]), static_cast<float>(v[3]));
}
}  // namespace

std::optional<glm::vec2> Sprite::ParseSvgSize(std::string_view text, std::string& error) {
    auto tag = FirstStartTag(text);
    std::string element;
    if (!tag) {
        error = "no <svg> element";
        return std::nullopt;
    }
    auto attrs = Attributes(*tag, element);
    // Accepts a namespace prefix, as in svg:svg.
    if (element != "svg" && !element.ends_with(":svg")) {
        error = "the root element is <" + Printable(element) + ">, not <svg>";
        return std::nullopt;
    }
    // An unusable value counts as absent, so a width of 100% falls back on the viewBox.
    auto attr = [&](std::string_view key) -> std::optional<double> {
        auto it = attrs.find(key);
        return it == attrs.end() ? std::nullopt : Number(it->second);
    };
    std::optional<double> w = attr("width"), h = attr("height");
    std::optional<glm::vec2> box;
    if (auto it = attrs.find("viewBox"); it != attrs.end()) box = ViewBoxSize(it->second);
    if (w && h) return glm::vec2(static_cast<float>(*w), static_cast<float>(*h));
    if (box) {
        // The missing side follows the viewBox ratio: width 32 with a 64 by 48 box gives height
        // 24.
        if (w) return glm::vec2(static_cast<float>(*w), static_cast<float>(*w * box->y / box->x));
        if (h) return glm::vec2(static_cast<float>(*h * box->x / box->y), static_cast<float>(*h));
        return *box;
    }
    error = "no size: width and height in pixels or a viewBox are needed";
    return std::nullopt;
}

std::unique_ptr<Sprite> Sprite::Load(std::string_view resourcePath, std::string atlas,
                                     std::string name) {
    auto text = Resources::ReadText(resourcePath, ".svg");
    // A missing file returns null with no message from here; for a refused path, Resolve has
    // already logged one.
    if (!text) return nullptr;
    const std::string source = std::string(resourcePath) + ".svg";
    std::string error;
    auto size = ParseSvgSize(*text, error);
    if (!size) {
        Log::Error("sprite " + source + ": " + error);
        return nullptr;
    }
    std::unique_ptr<Sprite> s(new Sprite());
    s->m_name = std::move(name);
    s->m_atlas = std::move(atlas);
    s->m_path = *Resources::Resolve(resourcePath, ".svg");
    s->m_size = *size;
    return s;
}

}  // namespace platform
