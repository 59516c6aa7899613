/*
 * Saves a window's position and size to a folder and loads them again, then feeds the loader files
 * it must turn down. A rejected or absent file gives an empty optional, and a failed save gives
 * false.
 */
#include "app/WindowPlace.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"

using game::WindowPlace;

TEST(WindowPlaceTest, KeptPlaceReadsBack) {
    TempDir dir;
    EXPECT_FALSE(WindowPlace::Load(dir.path()).has_value());  // a first run
    // A negative x must survive the round trip.
    const WindowPlace kept{-40, 75, 720, 1280};
    ASSERT_TRUE(kept.Save(dir.path()));
    const auto read = WindowPlace::Load(dir.path());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->x, -40);
    EXPECT_EQ(read->y, 75);
    EXPECT_EQ(read->width, 720);
    EXPECT_EQ(read->height, 1280);
    // Nothing is kept without a data folder (a memory store), nor in one that does not exist.
    EXPECT_FALSE(kept.Save(""));
    EXPECT_FALSE(WindowPlace::Load("").has_value());
    EXPECT_FALSE(kept.Save(dir / "missing"));
}

TEST(WindowPlaceTest, AFileThatIsNotAPlaceIsIgnored) {
    TempDir dir;
    // Covers text that is not an object, a missing height, sizes and a position out of range, a
    // fraction and a quoted number.
    for (const char* text :
         {"", "not json", "[1, 2, 3, 4]", R"({"x": 0, "y": 0, "width": 540})",
          R"({"x": 0, "y": 0, "width": 100, "height": 960})",
          R"({"x": 0, "y": 0, "width": 540, "height": 99999})",
          R"({"x": 1e9, "y": 0, "width": 540, "height": 960})",
          R"({"x": 0.5, "y": 0, "width": 540, "height": 960})",
          R"({"x": "0", "y": 0, "width": 540, "height": 960})"}) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        std::ofstream(dir / WindowPlace::FILE_NAME, std::ios::trunc) << text;
        EXPECT_FALSE(WindowPlace::Load(dir.path()).has_value());
    }
    // Width 160 loads where 100 did not, and height 16384 where 99999 did not.
    std::ofstream(dir / WindowPlace::FILE_NAME, std::ios::trunc)
        << R"({"x": 10, "y": 20, "width": 160, "height": 16384})";
    EXPECT_TRUE(WindowPlace::Load(dir.path()).has_value());
}
