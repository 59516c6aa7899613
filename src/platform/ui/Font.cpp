/*
 * Measures text through SDL2_ttf, starting the library and finding the font files on first use.
 * The measuring calls go through Face(), which runs Init() and keeps one open font per size and
 * weight in a single static state. When no face can be had they return estimates proportional to
 * the size, so callers need no special case. Nothing is locked, so use from several threads needs
 * a lock outside.
 */
#include "platform/ui/Font.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/Log.h"

namespace platform {
namespace {
struct FontState {
    bool initTried = false;
    bool ok = false;
    std::string path[2];
    std::map<int, TTF_Font*> faces[2];
    std::string scratch;

    ~FontState() { Close(); }
    void Close() {
        // Faces go before TTF_Quit(), since a font must not be closed once the library has shut
        // down.
        for (auto& m : faces) {
            for (auto& [size, f] : m)
                if (f) TTF_CloseFont(f);
            m.clear();
        }
        if (ok) TTF_Quit();
        ok = false;
        initTried = false;
    }
};

FontState& State() {
    static FontState s;
    return s;
}

std::string FindFile(const char* file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* dir = std::getenv("IF_FONT_DIR")) {
        fs::path p = fs::path(dir) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                            "/usr/share/fonts/dejavu", "/usr/local/share/fonts"}) {
        fs::path p = fs::path(dir) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

bool Init() {
    FontState& s = State();
    if (s.initTried) return s.ok;
    // Set before the search, so a failure is remembered and logged once, until Close() clears the
    // flag.
    s.initTried = true;
    s.path[0] = FindFile("DejaVuSans.ttf");
    s.path[1] = FindFile("DejaVuSans-Bold.ttf");
    if (s.path[1].empty()) s.path[1] = s.path[0];
    if (s.path[0].empty()) {
        Log::Error(
            "font DejaVuSans.ttf not found (install fonts-dejavu-core); text is measured "
            "with a fixed advance");
        return false;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("SDL2_ttf could not start: ") + TTF_GetError());
        return false;
    }
    s.ok = true;
    return true;
}

TTF_Font* Face(int size, bool bold) {
    if (!Init()) return nullptr;
    FontState& s = State();
    if (size < 1) size = 1;
    auto& m = s.faces[bold ? 1 : 0];
    auto it = m.find(size);
    if (it != m.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(s.path[bold ? 1 : 0].c_str(), size);
    if (!f) Log::Error("cannot open font " + s.path[bold ? 1 : 0] + ": " + TTF_GetError());
    // A failed open is stored as null too, so that size is not retried and logged on each measure.
    m.emplace(size, f);
    return f;
}

size_t CodePoints(std::string_view text) {
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character: "é" has two bytes and counts once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

float Font::Measure(std::string_view text, int size, bool bold) {
    if (text.empty()) return 0.f;
    TTF_Font* f = Face(size, bold);
    // Five characters at size 20 give 0.6 * 20 * 5 = 60 pixels.
    if (!f) return 0.6f * static_cast<float>(size) * static_cast<float>(CodePoints(text));
    // TTF_SizeUTF8 wants a terminated string, which a view need not be; the shared buffer keeps
    // its capacity between calls.
    std::string& buf = State().scratch;
    buf.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, buf.c_str(), &w, &h) != 0) return 0.f;
    return static_cast<float>(w);
}

float Font::LineHeight(int size, bool bold) {
    TTF_Font* f = Face(size, bold);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 1.17f * static_cast<float>(size);
}

float Font::Ascent(int size, bool bold) {
    TTF_Font* f = Face(size, bold);
    return f ? static_cast<float>(TTF_FontAscent(f)) : 0.93f * static_cast<float>(size);
}

const std::string& Font::Path(bool bold) {
    Init();
    return State().path[bold ? 1 : 0];
}

bool Font::Available() {
    return Init();
}

void Font::Shutdown() {
    State().Close();
}

}  // namespace platform
