#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Color.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace platform::gl {

// A picture of the interface in a texture: a sprite rasterised at a size, or a rendered text.
// It covers uv0..uv1 of the texture (a part of an atlas page, or a texture of its own).
struct CachedTexture {
    unsigned id = 0;  // 0: could not be made (logged once)
    int width = 0;
    int height = 0;
    glm::vec2 uv0{0.f};
    glm::vec2 uv1{1.f};
};

// Square atlas pages the interface's pictures are packed into on shelves, so that neighbouring
// quads share a texture and draw in one call. When every page is full the atlas is marked full;
// the painter then starts it afresh at the next frame and the caches render again what is used.
class TextureAtlas {
public:
    explicit TextureAtlas(int pageSize = 2048, int maxPages = 4);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies the RGBA surface into a page; false (and marked full) when there is no room.
    // Pictures larger than half a page are never placed.
    bool Place(const SDL_Surface& rgba, CachedTexture& out);
    bool full() const { return m_full; }
    // Forgets every placement; the pages are kept and drawn over.
    void Reset();
    int pageSize() const { return m_pageSize; }
    int pages() const { return static_cast<int>(m_pages.size()); }
    int uploads() const { return m_uploads; }
    void ResetUploads() { m_uploads = 0; }

private:
    struct Page {
        unsigned id = 0;
        int shelfY = 0;   // top of the open shelf
        int shelfH = 0;   // its height
        int cursorX = 0;  // next free x on it
    };
    bool PlaceOn(Page& page, int w, int h, int& x, int& y);
    int m_pageSize;
    int m_maxPages;
    std::vector<Page> m_pages;
    bool m_full = false;
    int m_uploads = 0;
};

// Pictures by key: in the atlas when they fit, else in a texture of their own. Clear drops
// them all (the painter does when the atlas starts afresh).
class PictureCache {
public:
    explicit PictureCache(TextureAtlas& atlas) : m_atlas(atlas) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    const CachedTexture* Find(const std::string& key) const;
    // Takes the surface (freed here); null surfaces are kept as failures, not retried.
    const CachedTexture& Insert(const std::string& key, SDL_Surface* surface);
    void Clear();
    size_t size() const { return m_entries.size(); }
    int uploads() const { return m_uploads; }
    void ResetUploads() { m_uploads = 0; }

private:
    struct Entry {
        CachedTexture texture;
        bool own = false;  // a texture of its own, deleted with the entry
    };
    TextureAtlas& m_atlas;
    std::unordered_map<std::string, Entry> m_entries;
    int m_uploads = 0;
};

// SVG sprites rasterised by SDL2_image at the size they are drawn, cached by sprite and size.
class SpriteCache {
public:
    explicit SpriteCache(TextureAtlas& atlas) : m_pictures(atlas) {}
    // The sprite (a resource path without ".svg", or a file name) at width x height pixels.
    const CachedTexture& Get(std::string_view sprite, int width, int height);
    int uploads() const { return m_pictures.uploads(); }
    void ResetUploads() { m_pictures.ResetUploads(); }
    size_t size() const { return m_pictures.size(); }
    void Clear() { m_pictures.Clear(); }

private:
    PictureCache m_pictures;
    std::string m_key;
};

// Texts rendered with SDL2_ttf in DejaVu Sans (regular or bold), cached per string, pixel size,
// colour and wrap width: a text is rendered again only when one of them changes.
class TextCache {
public:
    explicit TextCache(TextureAtlas& atlas) : m_pictures(atlas) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // wrapWidth 0: one line.
    const CachedTexture& Get(std::string_view text, int pixelSize, bool bold, const Color& color,
                             int wrapWidth);
    int uploads() const { return m_pictures.uploads(); }
    void ResetUploads() { m_pictures.ResetUploads(); }
    size_t size() const { return m_pictures.size(); }
    void Clear() { m_pictures.Clear(); }
    // "" when the fonts were found.
    const std::string& problem() const { return m_problem; }

private:
    TTF_Font* Font(int pixelSize, bool bold);
    PictureCache m_pictures;
    std::unordered_map<int, TTF_Font*> m_fonts;  // by size x 2 + bold
    std::string m_key;
    std::string m_text;
    std::string m_problem;
    bool m_ttfStarted = false;
};

}  // namespace platform::gl
