/*
 * Turns sprites and texts into OpenGL textures and remembers them by a string key. Get builds the
 * key and asks its PictureCache; on a miss it draws an SDL surface and hands it to Insert, which
 * copies it into the shared atlas or into a texture of its own. Failures are stored too, with id
 * 0, and not retried until Clear. After the atlas is Reset the caches must be cleared as well, or
 * their old uv rectangles would show other pictures.
 */
#include "platform/gl/TextureCache.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/gl/LeakScope.h"

namespace platform::gl {
namespace {

constexpr int kPadding = 2;  // empty pixels between pictures, so filtering does not bleed

// Acts on the texture bound now. The default minifying filter expects mipmaps; with level 0 alone
// such a texture would be incomplete and not show its picture.
void Parameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Row length counts pixels, so the pitch in bytes is divided by 4. It goes back to 0 because it is
// context state and would skew later uploads of tightly packed data.
void Upload(const SDL_Surface& rgba, int x, int y) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.pitch / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rgba.w, rgba.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Looked up on the first call and then kept; empty when no folder holds the regular face. The bold
// face is not checked here.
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

TextureAtlas::TextureAtlas(int pageSize, int maxPages)
    : m_pageSize(std::max(64, pageSize)), m_maxPages(std::max(1, maxPages)) {}

TextureAtlas::~TextureAtlas() {
    const LeakScope driverAllocations;
    for (Page& p : m_pages)
        if (p.id) glDeleteTextures(1, &p.id);
}

void TextureAtlas::Reset() {
    for (Page& p : m_pages) p.shelfY = p.shelfH = p.cursorX = 0;
    m_full = false;
}

// Pictures go left to right, and the tallest sets the shelf's height. On a 2048 pixel page with
// the cursor at 2000, w = 100 opens the next shelf at shelfY + shelfH. That shelf stays open even
// if h does not fit, so a lower picture may still find room there.
bool TextureAtlas::PlaceOn(Page& page, int w, int h, int& x, int& y) {
    if (page.cursorX + w > m_pageSize) {  // the shelf is used up: open the next one below
        page.shelfY += page.shelfH;
        page.shelfH = 0;
        page.cursorX = 0;
    }
    if (page.shelfY + h > m_pageSize) return false;
    x = page.cursorX;
    y = page.shelfY;
    page.cursorX += w;
    page.shelfH = std::max(page.shelfH, h);
    return true;
}

bool TextureAtlas::Place(const SDL_Surface& rgba, CachedTexture& out) {
    const int w = rgba.w + kPadding, h = rgba.h + kPadding;
    // Not marked as full, since a fresh atlas would not help a picture this large. With a 2048
    // page the longest side that passes is 1022, plus 2 of padding. An empty page has room for
    // whatever passes.
    if (w > m_pageSize / 2 || h > m_pageSize / 2) return false;
    const LeakScope driverAllocations;
    int x = 0, y = 0;
    Page* page = nullptr;
    for (Page& p : m_pages)
        if (PlaceOn(p, w, h, x, y)) {
            page = &p;
            break;
        }
    if (!page && static_cast<int>(m_pages.size()) < m_maxPages) {
        Page p;
        glGenTextures(1, &p.id);
        glBindTexture(GL_TEXTURE_2D, p.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_pageSize, m_pageSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        Parameters();
        m_pages.push_back(p);
        ++m_uploads;
        if (PlaceOn(m_pages.back(), w, h, x, y)) page = &m_pages.back();
    }
    if (!page) {
        m_full = true;
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, page->id);
    Upload(rgba, x, y);
    ++m_uploads;
    // The rectangle leaves the padding out: a picture 512 wide at x = 1024 on a 2048 page gets u
    // from 0.5 to 0.75.
    const float s = static_cast<float>(m_pageSize);
    out.id = page->id;
    out.width = rgba.w;
    out.height = rgba.h;
    out.uv0 = {static_cast<float>(x) / s, static_cast<float>(y) / s};
    out.uv1 = {static_cast<float>(x + rgba.w) / s, static_cast<float>(y + rgba.h) / s};
    return true;
}

PictureCache::~PictureCache() {
    Clear();
}

// Pictures on a page share its texture, which the atlas deletes, so just the entries with a
// texture of their own delete theirs here.
void PictureCache::Clear() {
    const LeakScope driverAllocations;
    for (auto& [key, e] : m_entries)
        if (e.own && e.texture.id) glDeleteTextures(1, &e.texture.id);
    m_entries.clear();
}

const CachedTexture* PictureCache::Find(const std::string& key) const {
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second.texture;
}

// The returned reference stays valid until Clear, as an unordered_map does not move its elements
// when it grows.
const CachedTexture& PictureCache::Insert(const std::string& key, SDL_Surface* surface) {
    const LeakScope driverAllocations;
    Entry e;
    SDL_Surface* rgba =
        surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (rgba) {
        if (m_atlas.Place(*rgba, e.texture)) {
            ++m_uploads;
        } else {  // too large for the atlas, or the atlas is full: a texture of its own
            // A failed Place leaves e.texture untouched, so uv0..uv1 still span the whole texture.
            e.own = true;
            glGenTextures(1, &e.texture.id);
            glBindTexture(GL_TEXTURE_2D, e.texture.id);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            Upload(*rgba, 0, 0);
            Parameters();
            e.texture.width = rgba->w;
            e.texture.height = rgba->h;
            ++m_uploads;
        }
        SDL_FreeSurface(rgba);
    }
    return m_entries.insert_or_assign(key, e).first->second.texture;
}

const CachedTexture& SpriteCache::Get(std::string_view sprite, int width, int height) {
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    m_key.clear();
    fmt::format_to(std::back_inserter(m_key), "{}@{}x{}", sprite, width, height);
    if (const CachedTexture* hit = m_pictures.Find(m_key)) return *hit;
    // A file name as sprites keep it, or a resource path.
    const bool isFile = sprite.size() > 4 && sprite.substr(sprite.size() - 4) == ".svg";
    const auto file = isFile ? std::optional<std::string>(std::string(sprite))
                             : Resources::Resolve(sprite, ".svg");
    SDL_Surface* s = nullptr;
    if (SDL_RWops* rw = file ? SDL_RWFromFile(file->c_str(), "rb") : nullptr) {
        s = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
        if (!s) Log::Error(fmt::format("sprite {} cannot be drawn: {}", sprite, IMG_GetError()));
    } else {
        Log::Error(fmt::format("sprite {} cannot be read", sprite));
    }
    return m_pictures.Insert(m_key, s);
}

TextCache::~TextCache() {
    const LeakScope driverAllocations;
    m_pictures.Clear();
    // Fonts have to be closed while SDL2_ttf is still running, so TTF_Quit comes last.
    for (auto& [k, f] : m_fonts)
        if (f) TTF_CloseFont(f);
    if (m_ttfStarted) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    // Size 16 gives 32 for regular and 33 for bold, so the two do not collide. A font that fails
    // is stored as null and not opened again.
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    const LeakScope driverAllocations;
    TTF_Font* font = nullptr;
    if (!m_ttfStarted) {
        if (TTF_Init() != 0) {
            m_problem = std::string("SDL2_ttf does not start: ") + TTF_GetError();
            Log::Error("text: " + m_problem);
        }
        // Set after a failure too, so the start is tried once; m_problem then keeps later calls
        // from opening fonts.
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

const CachedTexture& TextCache::Get(std::string_view text, int pixelSize, bool bold,
                                    const Color& color, int wrapWidth) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // Colours are compared as bytes: 0.5 becomes 128, and colours that round to the same bytes
    // share a picture.
    const auto byte = [](float c) {
        return static_cast<int>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f));
    };
    m_key.clear();
    // The text comes last, so a '|' inside it cannot be taken for a separator.
    fmt::format_to(std::back_inserter(m_key), "{}|{}|{}|{:02x}{:02x}{:02x}{:02x}|{}", pixelSize,
                   bold ? 1 : 0, wrapWidth, byte(color.r), byte(color.g), byte(color.b),
                   byte(color.a), text);
    if (const CachedTexture* hit = m_pictures.Find(m_key)) return *hit;
    SDL_Surface* surface = nullptr;
    if (TTF_Font* font = Font(pixelSize, bold); font && !text.empty()) {
        const SDL_Color c{static_cast<Uint8>(byte(color.r)), static_cast<Uint8>(byte(color.g)),
                          static_cast<Uint8>(byte(color.b)), static_cast<Uint8>(byte(color.a))};
        m_text.assign(text);
        const LeakScope driverAllocations;
        surface = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, m_text.c_str(), c,
                                                                 static_cast<Uint32>(wrapWidth))
                                : TTF_RenderUTF8_Blended(font, m_text.c_str(), c);
    }
    return m_pictures.Insert(m_key, surface);
}

}  // namespace platform::gl
