#include "platform/gl/TextureCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/gl/LeakScope.h"

namespace platform::gl {
namespace {

// Uploads an SDL surface as a straight-alpha RGBA texture; frees the surface.
CachedTexture Upload(SDL_Surface* surface) {
    const LeakScope driverAllocations;
    CachedTexture t;
    if (!surface) return t;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return t;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.width = rgba->w;
    t.height = rgba->h;
    SDL_FreeSurface(rgba);
    return t;
}

const std::string& FontFolder() {
    static const std::string folder = [] {
        for (const char* f : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                              "/usr/local/share/fonts/dejavu"})
            if (std::filesystem::exists(std::string(f) + "/DejaVuSans.ttf")) return std::string(f);
        return std::string();
    }();
    return folder;
}

}  // namespace

TextureLru::~TextureLru() {
    const LeakScope driverAllocations;
    for (Entry& e : m_entries)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
}

const CachedTexture* TextureLru::Find(const std::string& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    if (it->second != m_entries.begin()) m_entries.splice(m_entries.begin(), m_entries, it->second);
    return &it->second->texture;
}

const CachedTexture* TextureLru::Insert(const std::string& key, CachedTexture texture) {
    m_entries.push_front({key, texture});
    m_index[key] = m_entries.begin();
    m_bytes += static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    Evict();
    return &m_entries.front().texture;
}

void TextureLru::Evict() {
    // The newest entry always stays, even when it alone is over the budget.
    while (m_bytes > m_budget && m_entries.size() > 1) {
        Entry& last = m_entries.back();
        m_bytes -=
            static_cast<size_t>(last.texture.width) * static_cast<size_t>(last.texture.height) * 4;
        if (last.texture.id) glDeleteTextures(1, &last.texture.id);
        m_index.erase(last.key);
        m_entries.pop_back();
    }
}

const CachedTexture& SpriteCache::Get(std::string_view resourcePath, int width, int height) {
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    m_key.clear();
    fmt::format_to(std::back_inserter(m_key), "{}@{}x{}", resourcePath, width, height);
    if (const CachedTexture* hit = m_lru.Find(m_key)) return *hit;
    CachedTexture t;
    const auto file = Resources::Resolve(resourcePath, ".svg");
    SDL_RWops* rw = file ? SDL_RWFromFile(file->c_str(), "rb") : nullptr;
    if (!rw) {
        Log::Error(fmt::format("sprite {} cannot be read", resourcePath));
    } else {
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        if (!s)
            Log::Error(fmt::format("sprite {} cannot be drawn: {}", resourcePath, IMG_GetError()));
        t = Upload(s);
        if (t.id) ++m_uploads;
    }
    return *m_lru.Insert(m_key, t);
}

TextCache::~TextCache() {
    const LeakScope driverAllocations;
    for (auto& [k, f] : m_fonts)
        if (f) TTF_CloseFont(f);
    if (m_ttfStarted) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    const LeakScope driverAllocations;
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (!m_ttfStarted) {
        if (TTF_Init() != 0) {
            m_problem = std::string("SDL2_ttf does not start: ") + TTF_GetError();
            Log::Error("text: " + m_problem);
        }
        m_ttfStarted = true;
    }
    if (m_problem.empty()) {
        if (FontFolder().empty()) {
            m_problem = "DejaVu Sans is not installed (fonts-dejavu-core)";
            Log::Error("text: " + m_problem);
        } else {
            const std::string path =
                FontFolder() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
            font = TTF_OpenFont(path.c_str(), pixelSize);
            if (!font) Log::Error("text: cannot open " + path + ": " + TTF_GetError());
        }
    }
    m_fonts.emplace(key, font);
    return font;
}

bool TextCache::Measure(std::string_view text, int pixelSize, bool bold, int& w, int& h) {
    TTF_Font* font = Font(std::clamp(pixelSize, 1, 1024), bold);
    w = h = 0;
    if (!font) return false;
    const std::string s(text);
    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0;
}

const CachedTexture& TextCache::Get(std::string_view text, int pixelSize, bool bold,
                                    const Color& color, int wrapWidth) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    const auto byte = [](float c) {
        return static_cast<int>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f));
    };
    m_key.clear();
    fmt::format_to(std::back_inserter(m_key), "{}|{}|{}|{:02x}{:02x}{:02x}{:02x}|{}", pixelSize,
                   bold ? 1 : 0, wrapWidth, byte(color.r), byte(color.g), byte(color.b),
                   byte(color.a), text);
    if (const CachedTexture* hit = m_lru.Find(m_key)) return *hit;
    CachedTexture t;
    if (TTF_Font* font = Font(pixelSize, bold); font && !text.empty()) {
        const SDL_Color c{static_cast<Uint8>(byte(color.r)), static_cast<Uint8>(byte(color.g)),
                          static_cast<Uint8>(byte(color.b)), static_cast<Uint8>(byte(color.a))};
        const std::string s(text);
        SDL_Surface* surface =
            wrapWidth > 0
                ? TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), c, static_cast<Uint32>(wrapWidth))
                : TTF_RenderUTF8_Blended(font, s.c_str(), c);
        t = Upload(surface);
        if (t.id) ++m_uploads;
    }
    return *m_lru.Insert(m_key, t);
}

}  // namespace platform::gl
