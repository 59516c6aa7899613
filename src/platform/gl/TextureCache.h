#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/scene/Color.h"

typedef struct _TTF_Font TTF_Font;

namespace platform::gl {

// A texture of the interface: a sprite rasterised at a size, or a rendered text.
struct CachedTexture {
    unsigned id = 0;  // 0: could not be made (logged once)
    int width = 0;
    int height = 0;
};

// Textures by key, least recently used dropped first once over the byte budget. Uploads are
// counted for the frame statistics.
class TextureLru {
public:
    explicit TextureLru(size_t budgetBytes) : m_budget(budgetBytes) {}
    ~TextureLru();
    TextureLru(const TextureLru&) = delete;
    TextureLru& operator=(const TextureLru&) = delete;

    // nullptr when absent; a hit becomes the most recently used.
    const CachedTexture* Find(const std::string& key);
    // Takes ownership of the texture (id 0 is kept too, so a failure is not retried).
    const CachedTexture* Insert(const std::string& key, CachedTexture texture);
    size_t size() const { return m_entries.size(); }
    size_t bytes() const { return m_bytes; }

private:
    struct Entry {
        std::string key;
        CachedTexture texture;
    };
    void Evict();
    size_t m_budget;
    size_t m_bytes = 0;
    std::list<Entry> m_entries;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

// SVG sprites rasterised by SDL2_image at the size they are drawn, cached by sprite and size.
class SpriteCache {
public:
    explicit SpriteCache(size_t budgetBytes = 64u << 20) : m_lru(budgetBytes) {}
    // The sprite file (a resource path without ".svg") at width x height pixels.
    const CachedTexture& Get(std::string_view resourcePath, int width, int height);
    int uploads() const { return m_uploads; }
    void ResetUploads() { m_uploads = 0; }
    size_t size() const { return m_lru.size(); }

private:
    TextureLru m_lru;
    std::string m_key;
    int m_uploads = 0;
};

// Texts rendered with SDL2_ttf in DejaVu Sans (regular or bold), cached per string, pixel size,
// colour and wrap width: a text is rendered again only when one of them changes.
class TextCache {
public:
    explicit TextCache(size_t budgetBytes = 32u << 20) : m_lru(budgetBytes) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // wrapWidth 0: one line.
    const CachedTexture& Get(std::string_view text, int pixelSize, bool bold, const Color& color,
                             int wrapWidth);
    // Size the text would take, without rendering it.
    bool Measure(std::string_view text, int pixelSize, bool bold, int& w, int& h);
    int uploads() const { return m_uploads; }
    void ResetUploads() { m_uploads = 0; }
    size_t size() const { return m_lru.size(); }
    // "" when the fonts were found.
    const std::string& problem() const { return m_problem; }

private:
    TTF_Font* Font(int pixelSize, bool bold);
    TextureLru m_lru;
    std::unordered_map<int, TTF_Font*> m_fonts;  // by size x 2 + bold
    std::string m_key;
    std::string m_problem;
    bool m_ttfStarted = false;
    int m_uploads = 0;
};

}  // namespace platform::gl
