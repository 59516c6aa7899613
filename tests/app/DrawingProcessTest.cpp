#if IF_HAVE_GL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace {
struct Outcome {
    int code = -1;
    std::string err;
};

// Runs the headless game on a script; `env` prefixes the command (VAR=value ...).
Outcome Headless(const TempDir& dir, const std::string& script, const std::string& args,
                 const std::string& env = "") {
    { std::ofstream(dir / "s.txt") << script; }
    // Under the sanitizer build, LeakSanitizer's exit-time scan can crash inside Mesa's software
    // rasteriser threads; the driver's memory is not ours to check, so these child runs skip it.
    const std::string cmd =
        env + " ASAN_OPTIONS=detect_leaks=0 '" IF_GAME_EXE "' --headless --data-dir '" +
        dir.path() + "/data' --script '" + (dir / "s.txt") + "' " + args + " >'" + (dir / "out") +
        "' 2>'" + (dir / "err") + "'";
    Outcome r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(dir / "err").rdbuf();
    r.err = err.str();
    return r;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
}  // namespace

// After the loading window has gone: the main screen over the sky.
TEST(DrawingProcessTest, ScreenshotsHaveTheHostSizeAndShowTheSceneOverTheSky) {
    // Portrait pictures are filled by the factory scene; the wide one shows the sky beside it.
    for (const auto& [args, w, h, covered] :
         {std::tuple{"", 1080, 1920, true}, std::tuple{"--size 540x960", 540, 960, true},
          std::tuple{"--size 300x200", 300, 200, false}}) {
        SCOPED_TRACE(args);
        TempDir dir;
        const Outcome r = Headless(dir, "wait 2\nscreenshot " + (dir / "a.png") + "\n", args);
        ASSERT_EQ(r.code, 0) << r.err;
        SDL_Surface* loaded = IMG_Load((dir / "a.png").c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        const auto* px = static_cast<const uint8_t*>(s->pixels);
        // Top row: the gradient's sky blue; bottom row: its pale end; or the scene's ground and
        // road over them.
        const uint8_t* last = px + static_cast<size_t>(s->h - 1) * static_cast<size_t>(s->pitch);
        if (covered) {
            EXPECT_GT(std::abs(px[2] - 0xF4) + std::abs(px[0] - 0x8F), 30);
            EXPECT_GT(std::abs(last[2] - 0xFF) + std::abs(last[0] - 0xE6), 30);
        } else {
            EXPECT_NEAR(px[0], 0x8F, 3);
            EXPECT_NEAR(px[2], 0xF4, 3);
            EXPECT_NEAR(last[0], 0xE6, 3);
            EXPECT_NEAR(last[2], 0xFF, 3);
        }
        SDL_FreeSurface(s);
    }
}

TEST(DrawingProcessTest, WithoutAContextTheGameRunsOnAndScreenshotFailsWithExitCode2) {
    TempDir dir;
    // No EGL vendor library: no display, no context.
    const Outcome r = Headless(dir, "wait 0.5\ncash 5\nscreenshot " + (dir / "a.png") + "\n", "",
                               "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(Count(r.err, "drawing: no OpenGL ES context"), 1) << r.err;
    EXPECT_NE(r.err.find("cannot take a screenshot: no OpenGL ES context"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::ifstream(dir / "a.png").good());
    // The lines before the screenshot ran: start-up finished and the cash was set.
    EXPECT_EQ(r.err.find("s.txt:2"), std::string::npos);
}

TEST(DrawingProcessTest, ABadSizeOrAnUnwritableFileIsAClearError) {
    TempDir dir;
    const Outcome bad = Headless(dir, "", "--size 1080by1920");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--size takes WIDTHxHEIGHT"), std::string::npos) << bad.err;
    const Outcome unwritable =
        Headless(dir, "screenshot /nonexistent-folder/a.png\n", "--size 90x160");
    EXPECT_EQ(unwritable.code, 2) << unwritable.err;
    EXPECT_NE(unwritable.err.find("cannot write /nonexistent-folder/a.png"), std::string::npos)
        << unwritable.err;
}
#endif
