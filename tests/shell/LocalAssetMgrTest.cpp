/*
 * Checks the loaders for templates, sprites, sounds and reference tables, first on shipped content
 * and then on temporary content roots filled with chosen files. A failed load is expected to
 * return null and to log the loader's own line, often after a more exact line from the path check
 * or the parser. Captured log lines are cleared between table cases, so each case sees only its
 * own output. The WAV and SVG parsers are also called directly with text built in memory, which
 * reaches header errors without a file for each.
 */
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameTest.h"
#include "TempContent.h"
#include "platform/scene/Template.h"
#include "shell/LocalAssetMgr.h"

using game::LocalAssetMgr;
using platform::LogLevel;

namespace {
// A PCM WAV file: header fields as given, `frames` frames of silence.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames,
                int blockAlignDelta = 0) {
    // WAV fields are little-endian, so the low byte goes first: 22050 is 0x5622 and is written as
    // 22 56.
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(char(v & 0xFF)), s.push_back(char(v >> 8));
    };
    // The low half goes first for the same reason, each half being written by u16.
    auto u32 = [&](std::string& s, uint32_t v) {
        u16(s, uint16_t(v & 0xFFFF)), u16(s, uint16_t(v >> 16));
    };
    // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes per frame. A nonzero delta makes only the
    // header disagree with the other fields.
    const uint16_t block = uint16_t(channels * bits / 8 + blockAlignDelta);
    // Leaves the delta out, so a wrong block size does not also change the length of the data.
    const uint32_t dataSize = frames * uint32_t(channels * bits / 8);
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    u32(s, 36 + dataSize);
    s += "WAVEfmt ";
    // Length of the fmt body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(s, 16);
    u16(s, format);
    u16(s, channels);
    u32(s, rate);
    u32(s, rate * block);
    u16(s, block);
    u16(s, bits);
    s += "data";
    u32(s, dataSize);
    s.append(dataSize, '\0');
    return s;
}

// Matches part of a line, which suits parser errors that carry further detail after the known
// text, and returns a count so a test can demand exactly one.
int ErrorsMentioning(std::string_view text) {
    int n = 0;
    for (const auto& l : platform::Log::Captured())
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) ++n;
    return n;
}
}  // namespace

using LocalAssetMgrTest = GameTest;

TEST_F(LocalAssetMgrTest, ShippedAssetsLoadOnceAndAreCached) {
    auto& assets = LocalAssetMgr::Instance();
    const platform::Template* battery = assets.Load_Template("Product/Battery_1");
    ASSERT_NE(battery, nullptr);
    EXPECT_EQ(battery->name(), "Battery_1");
    // Comparing pointers, not contents, is what proves that the second call came from the cache.
    EXPECT_EQ(assets.Load_Template("Product/Battery_1"), battery);

    const platform::Template* mask = assets.Load_UITemplate("WindowMask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->source(), "ui/Prefab/WindowMask.json");

    const platform::Sprite* coin = assets.Load_UISprite("UI", "coin_02");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "coin_02");
    EXPECT_EQ(coin->atlas(), "UI");
    EXPECT_EQ(coin->size(), glm::vec2(128.f, 128.f));  // icons are drawn on a 128 px grid
    EXPECT_EQ(coin->path(), std::string(IF_SOURCE_CONTENT) + "/Atlas/UI/coin_02.svg");
    EXPECT_EQ(assets.Load_UISprite("UI", "coin_02"), coin);

    const platform::AudioClip* click = assets.Load_Music("click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "click");
    EXPECT_EQ(click->path(), "Sound/click.wav");
    EXPECT_EQ(click->channels(), 1);
    EXPECT_EQ(click->frequency(), 22050);
    EXPECT_FLOAT_EQ(click->length(), 0.1f);
    EXPECT_EQ(assets.Load_Music("click"), click);

    // Successful loads, first or cached, must log nothing at any level.
    EXPECT_TRUE(platform::Log::Captured().empty());
}

TEST_F(LocalAssetMgrTest, MissingAssetsLogTheirLoadersErrorLine) {
    auto& assets = LocalAssetMgr::Instance();
    // Returning const void* lets loaders of different asset types share one table; only null or
    // not null matters here.
    struct Case {
        std::function<const void*()> load;
        const char* line;
    };
    // Each expected line shows the folder and prefix its loader adds: Load_UI("Nope") looks for
    // ui/Win_Nope, while Load_Template puts Prefab/ in front. Two loaders share the Load_UIPrefab
    // wording, so the path is what tells them apart.
    const Case cases[] = {
        {[&] { return assets.Load_UI("Nope"); }, "Failed UIPrb_Local from ui/Win_Nope"},
        {[&] { return assets.Load_UITemplate("Nope"); },
         "Failed Load_UIPrefab from ui/Prefab/Nope"},
        {[&] { return assets.Load_Template("Product/Nope"); },
         "Failed Load_UIPrefab from Prefab/Product/Nope"},
        {[&] { return assets.Load_UISprite("UI", "nope"); },
         "Load_UISprite: sprite = Atlas/UI/nope, failed!"},
        {[&] { return assets.Load_AvatarSprite("nope"); },
         "Load_UISprite: sprite = Atlas/Avatar/nope, failed!"},
        {[&] { return assets.Load_AnimSprite("nope"); },
         "Load_UISprite: sprite = Atlas/Anim/nope, failed!"},
        {[&] { return assets.Load_Music("nope"); }, "Failed Load_Music from Sound/nope"},
    };
    for (const Case& c : cases) {
        // The counts of 1 and 2 below are per case and hold only if the capture starts empty.
        platform::Log::ClearCaptured();
        EXPECT_EQ(c.load(), nullptr) << c.line;
        ASSERT_EQ(platform::Log::Captured().size(), 1u) << c.line;
        EXPECT_TRUE(Logged(LogLevel::Error, c.line)) << c.line;
        // Not cached: asking again reports again.
        EXPECT_EQ(c.load(), nullptr);
        EXPECT_EQ(platform::Log::Captured().size(), 2u) << c.line;
    }
}

TEST_F(LocalAssetMgrTest, PathsFromDataCannotLeaveTheContentRoot) {
    // The files written outside must really exist. Otherwise an escaping path would fail as merely
    // missing, and the null result would prove nothing.
    TempContent content;
    // Real files just outside the content root, where an escaping path would land.
    content.WriteOutside("x.json", R"({"name": "x"})");
    content.WriteOutside("x.wav", Wav(1, 1, 8000, 8, 8));
    auto& assets = LocalAssetMgr::Instance();
    // Here path is the joined text before any normalising, as the refusal line is expected to
    // print it.
    struct Case {
        std::function<const void*()> load;
        const char* path;
        const char* line;
    };
    // Prefab/../../x goes up once to the content root and once more out of it. The cases also
    // cover a name starting with a slash, a climb split between atlas and sprite name, and
    // backslashes, which must be refused even where the platform does not treat them as
    // separators.
    const Case cases[] = {
        {[&] { return assets.Load_Template("../../x"); }, "Prefab/../../x",
         "Failed Load_UIPrefab from Prefab/../../x"},
        {[&] { return assets.Load_Template("/etc/passwd"); }, "Prefab//etc/passwd",
         "Failed Load_UIPrefab from Prefab//etc/passwd"},
        {[&] { return assets.Load_UI("/../../x"); }, "ui/Win_/../../x",
         "Failed UIPrb_Local from ui/Win_/../../x"},
        {[&] { return assets.Load_Music("../../x"); }, "Sound/../../x",
         "Failed Load_Music from Sound/../../x"},
        {[&] { return assets.Load_UISprite("..", "../x"); }, "Atlas/../../x",
         "Load_UISprite: sprite = Atlas/../../x, failed!"},
        {[&] { return assets.Load_UITemplate("..\\..\\x"); }, "ui/Prefab/..\\..\\x",
         "Failed Load_UIPrefab from ui/Prefab/..\\..\\x"},
    };
    for (const Case& c : cases) {
        platform::Log::ClearCaptured();
        EXPECT_EQ(c.load(), nullptr) << c.path;
        // Two lines are expected for each case: the refusal giving the reason, then the loader's
        // usual failure line.
        EXPECT_TRUE(
            Logged(LogLevel::Error,
                   std::string("resource path refused (leaves the content root): ") + c.path))
            << c.path;
        EXPECT_TRUE(Logged(LogLevel::Error, c.line)) << c.path;
    }
}

TEST_F(LocalAssetMgrTest, LinksThatResolveOutsideTheContentRootAreRefused) {
    namespace fs = std::filesystem;
    TempContent content;
    // The same valid table is used inside and outside the root, so a refusal can only come from
    // where the link leads, not from the contents.
    const std::string table = "t\nUnitsID\tPart\n0\tK\n";
    content.WriteOutside("secret.tsv", table);
    content.WriteOutside("content2/refdata/units.tsv", table);  // a sibling sharing the prefix
    content.WriteOutside("elsewhere/Cup.json", R"({"name": "Cup"})");
    // The one real table inside the root, and the target of the permitted map link below.
    content.Table("inside", table);
    fs::create_symlink(content.dir / "secret.tsv", content.root / "refdata" / "floor.tsv");
    fs::create_symlink(content.dir / "content2" / "refdata" / "units.tsv",
                       content.root / "refdata" / "units.tsv");
    // A relative target is resolved from the folder holding the link: from refdata, two steps up
    // pass the content root and reach the file beside it.
    fs::create_symlink("../../secret.tsv", content.root / "refdata" / "world.tsv");
    // Here the folder is the link and Cup.json itself is a plain file, so checking only the last
    // part of the path would miss it.
    fs::create_symlink(content.dir / "elsewhere", content.root / "Prefab");
    fs::create_symlink("inside.tsv", content.root / "refdata" / "map.tsv");
    auto& assets = LocalAssetMgr::Instance();
    // The flag is a local captured by reference and read straight after the call, so this relies
    // on Load_RefData running its callback before it returns.
    auto refData = [&](const char* name) {
        bool loaded = false;
        assets.Load_RefData(name, [&](const game::TextAsset* asset) { loaded = asset != nullptr; });
        return loaded;
    };

    struct Case {
        std::function<bool()> load;
        const char* path;
    };
    // The units case guards against comparing paths as plain text: a path in content2 begins with
    // the same characters as one in content, but is not inside it.
    const Case refused[] = {
        {[&] { return refData("floor"); }, "refdata/floor"},  // absolute link out
        {[&] { return refData("units"); }, "refdata/units"},  // into content2/
        {[&] { return refData("world"); }, "refdata/world"},  // relative link climbing out
        {[&] { return assets.Load_Template("Cup") != nullptr; }, "Prefab/Cup"},  // linked folder
    };
    for (const Case& c : refused) {
        platform::Log::ClearCaptured();
        EXPECT_FALSE(c.load()) << c.path;
        EXPECT_TRUE(Logged(LogLevel::Error,
                           std::string("resource path refused (resolves outside the content "
                                       "root): ") +
                               c.path))
            << c.path;
        // Exists has to agree with the loaders. It takes the extension separately, and the first
        // letter picks it: the Prefab path is a JSON template, the refdata paths are tables.
        EXPECT_FALSE(platform::Resources::Exists(c.path, c.path[0] == 'P' ? ".json" : ".tsv"))
            << c.path;
    }

    // A link that stays inside the root is read; so is a root reached through a link.
    platform::Log::ClearCaptured();
    // This link and its target share a folder, so the resolved path stays inside the root.
    EXPECT_TRUE(refData("map"));
    // The root has to be resolved as well as the file. Compared with the unresolved linked-root
    // path, every resolved file would seem to lie outside.
    fs::create_directory_symlink(content.root, content.dir / "linked-root");
    platform::Resources::SetRoot((content.dir / "linked-root").string());
    EXPECT_TRUE(refData("map"));
    EXPECT_TRUE(refData("inside"));
    // Reaching the root through a link must not loosen the check for links that lead out of it.
    EXPECT_FALSE(refData("floor"));
    // Goes back to the direct path while the temporary content still exists.
    platform::Resources::SetRoot(content.root.string());
}

TEST_F(LocalAssetMgrTest, BrokenFilesAreLoggedNamingTheFileAndTreatedAsMissing) {
    TempContent content;
    // The JSON stops inside an open array, so it fails in parsing; the next file is valid JSON
    // whose layer has the wrong type and fails later, on its value.
    content.Write("Prefab/Bad.json", R"({"name": "Bad", "children": [)");
    content.Write("ui/Win_Odd.json", R"({"layer": "five"})");
    // Well-formed markup, but with no width, height or viewBox there is nothing to take a size
    // from.
    content.Write("Atlas/UI/blank.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)");
    // The full clip is 44 header bytes plus 100 frames of 4 bytes, 444 in all. Cutting it to 100
    // leaves a header that promises 400 data bytes and only 56 of them.
    content.Write("Sound/cut.wav", Wav(1, 2, 44100, 16, 100).substr(0, 100));
    auto& assets = LocalAssetMgr::Instance();

    EXPECT_EQ(assets.Load_Template("Bad"), nullptr);
    // Counts the parser's line, which names the file with its extension; the loader's line after
    // it gives the path without one.
    EXPECT_EQ(ErrorsMentioning("template Prefab/Bad.json: malformed JSON"), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed Load_UIPrefab from Prefab/Bad"));

    EXPECT_EQ(assets.Load_UI("Odd"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "template ui/Win_Odd.json: /layer: must be a whole number from 0 to 31"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed UIPrb_Local from ui/Win_Odd"));

    EXPECT_EQ(assets.Load_UISprite("UI", "blank"), nullptr);
    EXPECT_EQ(ErrorsMentioning("sprite Atlas/UI/blank.svg: no size"), 1);
    EXPECT_TRUE(Logged(LogLevel::Error, "Load_UISprite: sprite = Atlas/UI/blank, failed!"));

    EXPECT_EQ(assets.Load_Music("cut"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "sound clip Sound/cut.wav: chunk 'data' runs past the end of the file"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed Load_Music from Sound/cut"));
}

TEST_F(LocalAssetMgrTest, WavHeadersAreValidated) {
    struct Case {
        std::string bytes;
        // Also selects the branch in the loop below: null means the clip must load, anything else
        // is the text expected after the file name.
        const char* error;  // nullptr: valid
        float length;
    };
    // The chunk goes in at offset 36, just before "data": 12 bytes of RIFF header plus 24 of fmt.
    // Its size field says 3, and the pad byte is not counted. The literal is split so that "abc"
    // is not read as more hex digits, and the length 12 is given because of the zero bytes. The
    // RIFF size keeps its old value, so the reader must not stop there.
    std::string oddChunk = Wav(1, 1, 8000, 8, 4);
    // A padded odd-sized chunk before "data" must be skipped with its pad byte.
    oddChunk.insert(36, std::string("LIST\x03\x00\x00\x00"
                                    "abc\x00",
                                    12));
    // Length is frames divided by rate: 2205 / 22050 is 0.1 s, and 4 / 8000 is 0.0005 s. In the
    // block size case the header says 5 where 2 channels of 16 bits need 4. Cutting at 36 bytes
    // removes the data chunk entirely, while cutting at 50 keeps its 8-byte header and 6 of its 16
    // bytes, which gives a different error.
    const Case cases[] = {
        {Wav(1, 1, 22050, 16, 2205), nullptr, 0.1f},
        {Wav(1, 2, 44100, 24, 44100), nullptr, 1.f},
        {Wav(3, 1, 48000, 32, 24000), nullptr, 0.5f},
        {oddChunk, nullptr, 0.0005f},
        {"RIFX" + Wav(1, 1, 8000, 8, 8).substr(4), "not a RIFF/WAVE file", 0},
        {"RIFF", "not a RIFF/WAVE file", 0},
        {Wav(2, 1, 8000, 4, 8), "not PCM (format 2)", 0},
        {Wav(1, 0, 8000, 16, 0), "bad channel count 0", 0},
        {Wav(1, 1, 0, 16, 8), "bad sample rate 0", 0},
        {Wav(1, 1, 8000, 12, 8), "bad sample size 12 bits", 0},
        {Wav(1, 2, 8000, 16, 8, 1), "block size does not match channels and sample size", 0},
        {Wav(1, 1, 8000, 16, 8).substr(0, 36), "no data chunk", 0},
        {Wav(1, 1, 8000, 16, 8).substr(0, 50), "chunk 'data' runs past the end of the file", 0},
    };
    for (const Case& c : cases) {
        platform::Log::ClearCaptured();
        // Only the bytes are parsed; the path is passed in so that errors can name the file, and
        // nothing is read from disk.
        auto clip = platform::AudioClip::FromWav(c.bytes, "t", "Sound/t.wav");
        if (!c.error) {
            // Must stop the test on null, since the next line reads through the pointer.
            ASSERT_NE(clip, nullptr);
            EXPECT_FLOAT_EQ(clip->length(), c.length);
            EXPECT_TRUE(platform::Log::Captured().empty());
        } else {
            EXPECT_EQ(clip, nullptr) << c.error;
            EXPECT_TRUE(Logged(LogLevel::Error, std::string("sound clip Sound/t.wav: ") + c.error))
                << c.error;
        }
    }
}

TEST_F(LocalAssetMgrTest, SvgNaturalSize) {
    struct Case {
        const char* text;
        glm::vec2 size;  // 0,0: no size
    };
    // Explicit lengths win over the viewBox, and percentages fall back to it. With only a width,
    // the height follows the viewBox ratio: 96 * 24 / 48 = 48. The "a > b" comment checks that a
    // bracket inside a comment does not end it. Millimetres, negative lengths, an empty viewBox
    // side and a root other than svg give no size.
    const Case cases[] = {
        {R"(<svg width="64" height="32"/>)", {64, 32}},
        {R"(<?xml version="1.0"?><!-- a > b --><!DOCTYPE svg><svg height='20px' width='10px'></svg>)",
         {10, 20}},
        {R"(<svg viewBox="0 0 48 24"/>)", {48, 24}},
        {R"(<svg viewBox="0,0,48,24" width="100%" height="100%"/>)", {48, 24}},
        {R"(<svg viewBox="0 0 48 24" width="96"/>)", {96, 48}},
        {R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="5" height="6"/>)", {5, 6}},
        {R"(<svg width="10mm" height="5mm"/>)", {0, 0}},
        {R"(<svg width="-3" height="4"/>)", {0, 0}},
        {R"(<svg viewBox="0 0 0 10"/>)", {0, 0}},
        {R"(<html width="4" height="4"/>)", {0, 0}},
        {"no markup at all", {0, 0}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto size = platform::Sprite::ParseSvgSize(c.text, error);
        // A zero width in the table stands for failure, which is safe to use because no valid case
        // has one.
        if (c.size.x > 0) {
            ASSERT_TRUE(size.has_value()) << c.text << ": " << error;
            EXPECT_EQ(*size, c.size) << c.text;
        } else {
            // Failure needs both an empty result and a message, since the loader puts that message
            // in the log.
            EXPECT_FALSE(size.has_value()) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // A root element name is echoed with its control bytes escaped (no terminal escapes in logs).
    std::string error;
    // The name runs up to the first space, so both escape bytes are part of it and have to appear
    // as the visible text \x1B.
    EXPECT_FALSE(platform::Sprite::ParseSvgSize("<\x1b[31mred\x1b[0m width=\"4\"/>", error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    EXPECT_NE(error.find("\\x1B[31mred\\x1B[0m"), std::string::npos) << error;
}

TEST_F(LocalAssetMgrTest, LoadSceneOnlyWarns) {
    LocalAssetMgr::Instance().Load_Scene("Main");
    EXPECT_TRUE(Logged(LogLevel::Warning, "Load_Scene : Main"));
}
