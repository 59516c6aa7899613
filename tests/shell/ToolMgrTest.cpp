/*
 * Checks the shell helpers that turn numbers, times, colours and saved text into what the game
 * shows, along with the small scene helpers. The fixtures put a short units table into
 * RefUnits::cacheMap before the test body runs, so the expected suffixes depend on those rows and
 * not on shipped data. ToolMgrTest works with three rows and no carry between units, while
 * UnitBoundaryTest turns the carry on and has rows up to the letter pairs. Failures that are
 * reported and not returned are checked through the captured log.
 */
#include <cmath>
#include <limits>

#include "GameTest.h"
#include "config/D2TableMgr.h"
#include "config/RefUnits.h"
#include "platform/scene/SceneObject.h"
#include "shell/LocalSave.h"
#include "shell/NumberText.h"
#include "shell/SettingsMgr.h"
#include "shell/ToolMgr.h"
#include "shell/Util.h"

using game::ToolMgr;
using game::Util;
using platform::LogLevel;

class ToolMgrTest : public GameTest {
protected:
    // The table goes in after the base set-up, so nothing loaded there can replace these rows. A
    // row with key n serves unit level n + 1: K is key 0 and stands for thousands, level 1.
    void SetUp() override {
        GameTest::SetUp();
        game::D2TableMgr::LoadByTable(game::RefUnits::cacheMap,
                                      game::D2TableMgr::LoadTableByText(
                                          "units", "h\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n", 2, 3));
    }
    // The getFloat flag matters for bare numbers: with it 0.5 stays 0.5, without it 2.5 is written
    // as 3.
    std::string Num(double v, bool getFloat = false) {
        return ToolMgr::Instance().ACNum(v, getFloat, 3);
    }
};

TEST_F(ToolMgrTest, BigNumberText) {
    // In these rows a figure below 100 of its unit keeps up to two decimals and one from 100 up
    // keeps one, with trailing zeros dropped. So 12340 is 12.34K, 123456 is 123.456 and becomes
    // 123.5K, and 100040 is 100.04 and becomes 100K. The unit is fixed before rounding, which is
    // why 999960 reads 1000K and not 1M. Negative values take no suffix, and -0.4 rounds to 0
    // without a minus sign.
    const std::pair<double, const char*> cases[] = {
        {999, "999"},      {999.6, "1000"},    {1000, "1K"},       {1500, "1.5K"},
        {12340, "12.34K"}, {123456, "123.5K"}, {100040, "100K"},   {1234567, "1.23M"},
        {0, "0"},          {0.4, "0"},         {999960, "1000K"},  {100000, "100K"},
        {10000, "10K"},    {10010, "10.01K"},  {10005, "10.01K"},  {999999, "1000K"},
        {-5000, "-5000"},  {-0.4, "0"},        {120500, "120.5K"}, {2.5e6, "2.5M"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Num(value), text) << value;
    EXPECT_EQ(Num(0.5, true), "0.5");
    // One decimal is kept, and the tie goes up: 0.25 becomes 0.3.
    EXPECT_EQ(Num(0.25, true), "0.3");
    EXPECT_EQ(Num(2.5), "3");
}

TEST_F(ToolMgrTest, ExponentNotationsAreAPlayerSetting) {
    using game::NumberNotation;
    using game::SettingsMgr;
    struct Case {
        NumberNotation notation;
        double value;
        const char* text;
    };
    // Both exponent forms keep three significant digits and must renormalise after rounding:
    // 9.999e20 rounds to 10.0e20 and is written 1e21. Engineering keeps the exponent a multiple of
    // three, so 1.234e16 is 12.34e15 and reads 12.3e15, and 999.9e15 rounds to 1000e15 and reads
    // 1e18. Values under a thousand stay bare.
    const Case cases[] = {
        {NumberNotation::Scientific, 1.234e15, "1.23e15"},
        {NumberNotation::Scientific, 1000, "1e3"},
        {NumberNotation::Scientific, 9.999e20, "1e21"},
        {NumberNotation::Scientific, 999, "999"},
        {NumberNotation::Engineering, 1.234e15, "1.23e15"},
        {NumberNotation::Engineering, 1.234e16, "12.3e15"},
        {NumberNotation::Engineering, 1.234e17, "123e15"},
        {NumberNotation::Engineering, 999.9e15, "1e18"},
        {NumberNotation::Engineering, 12340, "12.3e3"},
        {NumberNotation::Suffix, 12340, "12.34K"},
    };
    for (const auto& c : cases) {
        // The setting takes effect on the next ACNum call; nothing has to be rebuilt in between.
        SettingsMgr::Instance().SetNotation(c.notation);
        EXPECT_EQ(Num(c.value), c.text) << c.value;
    }
    // Stored, and read back at start-up; a stored value that is no notation falls back.
    SettingsMgr::Instance().SetNotation(NumberNotation::Engineering);
    // Dropping the singletons clears the notation held in memory, so the value seen after Init has
    // to come from the store.
    game::ResetAllSingletons();
    SettingsMgr::Instance().Init();
    EXPECT_EQ(SettingsMgr::Instance().Notation(), NumberNotation::Engineering);
    // Written straight to the store under the setting's own key, because SetNotation takes a
    // NumberNotation. Init runs again without a reset, so it must replace the Engineering already
    // held and not just leave it there.
    game::LocalSave::SetInt(SettingsMgr::NOTATION_KEY.Name(), 7);
    SettingsMgr::Instance().Init();
    EXPECT_EQ(SettingsMgr::Instance().Notation(), NumberNotation::Suffix);
    EXPECT_TRUE(Logged(LogLevel::Warning,
                       "NumberNotation 7 is not a notation; the unit suffixes are used"));
}

TEST_F(ToolMgrTest, LevelsBeyondTheUnitsTableShowTheBareNumber) {
    // Three rows: levels 1 and 2 have suffixes; level 3 (row key 2) and beyond do not.
    EXPECT_EQ(Num(1.5e9), "1.5");
    // 2.5e15 has been divided by 1000 five times, level 5, so the figure alone is left and its
    // size can't be told from the text.
    EXPECT_EQ(Num(2.5e15), "2.5");
    // Level 0 is a number below a thousand, which has no unit. Level 3 finds the last row of the
    // table, and that row's suffix is not given out.
    EXPECT_EQ(ToolMgr::Instance().GetUnit(0), "");
    EXPECT_EQ(ToolMgr::Instance().GetUnit(2), "M");
    EXPECT_EQ(ToolMgr::Instance().GetUnit(3), "");
    // Values far beyond the 64-bit integer range still terminate.
    EXPECT_EQ(Num(1.5e300), "1.5");
    // Dividing infinity by 1000 leaves infinity, so a loop that reduces the value must stop for
    // it; non-finite values come out as words.
    EXPECT_EQ(Num(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(Num(std::nan("")), "NaN");
}

TEST_F(ToolMgrTest, RoundedBigNumberText) {
    // Here the figure is rounded to a whole number after the unit is chosen. 999.5 becomes 1000
    // with no K, 1500 is 1.5 and becomes 2K, and 999999 is 999.999 and becomes 1000K.
    EXPECT_EQ(ToolMgr::Instance().ACNumToRound(999.5, 3), "1000");
    EXPECT_EQ(ToolMgr::Instance().ACNumToRound(999.4, 3), "999");
    EXPECT_EQ(ToolMgr::Instance().ACNumToRound(1500, 3), "2K");
    EXPECT_EQ(ToolMgr::Instance().ACNumToRound(1234567, 3), "1M");
    EXPECT_EQ(ToolMgr::Instance().ACNumToRound(999999, 3), "1000K");
    EXPECT_EQ(ToolMgr::Instance().ACNumToRound(999499, 3), "999K");
}

// Every unit's upper edge with the suffixes units.tsv starts with, when the notation carries
// (the shipped settings): a figure that would be written 1000 of one unit is 1 of the next,
// from the bare numbers to the first letter pairs.
class UnitBoundaryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Without this flag 999999 reads 1000K, as ToolMgrTest expects; with it the figure becomes
        // 1M.
        ToolMgr::Instance().carryToNextUnit = true;
        // The last row again gives no suffix, so ac, level 7 or 1e21, is the highest one shown,
        // and 1e24 falls to a bare 1.
        game::D2TableMgr::LoadByTable(
            game::RefUnits::cacheMap,
            game::D2TableMgr::LoadTableByText(
                "units", "h\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n4\taa\n5\tab\n6\tac\n7\tad\n",
                2, 3));
    }
};

TEST_F(UnitBoundaryTest, AFigureRoundingUpToAThousandMovesToTheNextUnit) {
    // The carry is decided on the rounded figure. 999.94e3 rounds to 999.9 and stays in K, while
    // 999.95e3 rounds to 1000.0 and becomes 1M. The largest double is about 1.798e308, which is
    // 179.8 at level 102, far past the table. Negative values stay bare even when they round to
    // -1000.
    const std::pair<double, const char*> cases[] = {
        // below and at each edge
        {999.49, "999"},
        {999.5, "1K"},
        {999.94e3, "999.9K"},  // first decimal 9: one decimal
        {999.95e3, "1M"},
        {999.995e3, "1M"},
        {999.949e6, "999.9M"},
        {999.999e6, "1B"},
        {999.999e9, "1T"},
        {999.999e12, "1aa"},
        {999999999999999.9, "1aa"},  // 1e15 a bit short, as sums of incomes give it
        {1e15, "1aa"},
        {1e18, "1ab"},
        {999.96e15, "1ab"},
        {1e21, "1ac"},
        {999.96e18, "1ac"},
        // inside a unit, for contrast
        {99.994e3, "99.99K"},
        {99.996e3, "100K"},
        {1.5e15, "1.5aa"},
        {123.45e18, "123.5ab"},
        // zero and negatives are bare numbers
        {0, "0"},
        {-0.0, "0"},
        {-999.6, "-1000"},
        {-2e15, "-2000000000000000"},
        // past the table: the last unit carries to a level with no suffix, shown bare
        {999.96e21, "1"},
        {1e24, "1"},
        {1.5e300, "1.5"},
        {std::numeric_limits<double>::max(), "179.8"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ToolMgr::Instance().ACNum(value, false, 3), text) << value;
    // The rounded form used by the earn labels has the same edges.
    const std::pair<double, const char*> rounded[] = {
        {999.4e12, "999T"}, {999.5e12, "1aa"}, {1e15, "1aa"},      {999999999999999.9, "1aa"},
        {999.5e15, "1ab"},  {0, "0"},          {-5e6, "-5000000"},
    };
    // Whole figures move the edge down: 999.5e12 already rounds to 1000T and reads 1aa, while
    // ACNum carries from 999.95 of a unit.
    for (const auto& [value, text] : rounded)
        EXPECT_EQ(ToolMgr::Instance().ACNumToRound(value, 3), text) << value;
}

TEST_F(ToolMgrTest, FixedFormatRoundsTheFifteenDigitValueHalfAwayFromZero) {
    using game::NumberText;
    // At fifteen significant digits 1.005 is an exact tie again and rounds up; rounding the binary
    // value directly would give 1.00.
    EXPECT_EQ(NumberText::FormatFixed(1.005, 2), "1.01");  // 1.00499999999999989... in binary
    // This tie is exact in binary too, so it tells half away from zero (0.13) from half to even
    // (0.12).
    EXPECT_EQ(NumberText::FormatFixed(0.125, 2), "0.13");
    EXPECT_EQ(NumberText::FormatFixed(-2.5, 0), "-3");
    // The requested decimals are padded with zeros, unlike the abbreviated numbers, which drop
    // them.
    EXPECT_EQ(NumberText::FormatFixed(9.995, 2), "10.00");
    EXPECT_EQ(NumberText::FormatFixed(0.004, 2), "0.00");
    EXPECT_EQ(NumberText::FormatFixed(1e20, 0), "100000000000000000000");
}

TEST_F(ToolMgrTest, TimeText) {
    auto& t = ToolMgr::Instance();
    EXPECT_EQ(t.GetTimeDesc(599, false), "09:59");
    EXPECT_EQ(t.GetTimeDesc(600, false), "10:00");
    // Minutes do not roll over into hours: 6000 s is 100 minutes, and the field grows to three
    // digits.
    EXPECT_EQ(t.GetTimeDesc(6000, false), "100:00");
    // The fraction of a second is dropped, not rounded: 75.9 s counts as 75 s.
    EXPECT_EQ(t.GetTimeDesc(75.9f, false), "01:15");
    EXPECT_EQ(t.GetTimeDesc(3600, false), "60:00");
    // The flag decides only how exactly zero looks in these calls; a negative time reads 00:00
    // even when the flag is false.
    EXPECT_EQ(t.GetTimeDesc(0, false), "--:--");
    EXPECT_EQ(t.GetTimeDesc(0, true), "00:00");
    EXPECT_EQ(t.GetTimeDesc(-5, false), "00:00");
}

TEST_F(ToolMgrTest, LerpAndRandom) {
    // The factor is held to 0..1, so values outside it return an end point and never overshoot.
    EXPECT_EQ(ToolMgr::Lerp(10, 20, -1.f), 10);
    EXPECT_EQ(ToolMgr::Lerp(10, 20, 1.5f), 20);
    EXPECT_EQ(ToolMgr::Lerp(10, 20, 0.55f), 15);
    // The step is truncated, not the result: the step is -5.5, cut to -5, and 20 - 5 is 15.
    // Truncating 14.5 would give 14.
    EXPECT_EQ(ToolMgr::Lerp(20, 10, 0.55f), 15);  // truncated toward zero
    // The span is 4,000,000,000, more than a 32-bit int holds, so the difference must be taken in
    // a wider type.
    EXPECT_EQ(ToolMgr::Lerp(-2000000000, 2000000000, 0.5f), 0);
    EXPECT_EQ(ToolMgr::Lerp(int64_t{0}, int64_t{10'000'000'000}, 0.5f), int64_t{5'000'000'000});
    // A NaN factor passes no range comparison; the start value is returned for it.
    EXPECT_EQ(ToolMgr::Lerp(int64_t{5}, int64_t{9}, std::nanf("")), 5);
    bool seen[3] = {false, false, false};
    // Both ends are included. With even odds, the chance that 200 draws miss one of the three
    // values is far below one in a billion.
    for (int i = 0; i < 200; ++i) {
        int v = ToolMgr::Instance().RangeWithMax(4, 6);
        // These asserts stop the test before a value out of range could index outside seen.
        ASSERT_GE(v, 4);
        ASSERT_LE(v, 6);
        seen[v - 4] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(ToolMgrTest, HexToColor) {
    EXPECT_EQ(ToolMgr::HexToColor("#FFF358FF"), platform::Color::FromBytes(255, 243, 88, 255));
    // Each digit of the short form is doubled, so f00 means FF0000.
    EXPECT_EQ(ToolMgr::HexToColor("#f00"), platform::Color::FromBytes(255, 0, 0));
    EXPECT_EQ(ToolMgr::HexToColor("#00FF0080"), platform::Color::FromBytes(0, 255, 0, 128));
    EXPECT_EQ(ToolMgr::HexToColor("Red"), platform::Color::FromBytes(255, 0, 0));
    // Checked before the call below, so the error found afterwards must come from that call.
    EXPECT_FALSE(Logged(LogLevel::Error, "Hex FFF358 is not an HTML colour"));
    EXPECT_EQ(ToolMgr::HexToColor("FFF358"), platform::Color{});
    EXPECT_TRUE(Logged(LogLevel::Error, "Hex FFF358 is not an HTML colour"));
}

TEST_F(ToolMgrTest, RotPos) {
    const glm::vec3 c(1.f, 0.f, 1.f);
    // The offset from the centre is (1, 5, 0). A quarter turn about y sends +x to -z, giving (0,
    // 5, -1), and adding the centre gives (1, 5, 0).
    glm::vec3 y = ToolMgr::GetRotPos(glm::vec3(2.f, 5.f, 1.f), c, 90.f, true);
    EXPECT_NEAR(y.x, 1.f, 1e-5f);
    EXPECT_NEAR(y.y, 5.f, 1e-5f);
    EXPECT_NEAR(y.z, 0.f, 1e-5f);
    // About z the offset (1, 0, 2) becomes (0, 1, 2), and so (1, 1, 3); the z coordinate is left
    // alone.
    glm::vec3 z = ToolMgr::GetRotPos(glm::vec3(2.f, 0.f, 3.f), c, 90.f, false);
    EXPECT_NEAR(z.x, 1.f, 1e-5f);
    EXPECT_NEAR(z.y, 1.f, 1e-5f);
    EXPECT_NEAR(z.z, 3.f, 1e-5f);
}

TEST_F(ToolMgrTest, TryDoubleParse) {
    // Starts non-zero to show that a failed parse writes 0 and does not leave the old value.
    double v = 7;
    EXPECT_FALSE(Util::TryDoubleParse("abc", v));
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(Logged(LogLevel::Error, "abc Error:Input string was not in a correct format."));
    size_t errors = 0;
    // One bad input must log one error, not one per layer it passes through.
    for (const auto& l : platform::Log::Captured()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    const std::pair<const char*, double> good[] = {
        {"123", 123}, {" -4.5 ", -4.5}, {"1,000", 1000}, {"1e3", 1000}, {"+.5", 0.5}, {"5.", 5},
    };
    for (const auto& [text, value] : good) {
        EXPECT_TRUE(Util::TryDoubleParse(text, v)) << text;
        EXPECT_EQ(v, value) << text;
    }
    // Stricter than strtod, which accepts inf, NaN and hexadecimal. A comma needs a digit before
    // it, and a blank may surround the number but not split it.
    for (const char* bad : {"", ",1", "1e", "inf", "NaN", "0x10", "1 2"})
        EXPECT_FALSE(Util::TryDoubleParse(bad, v)) << bad;
    // Well formed but beyond the range of a double, so it fails with its own message.
    EXPECT_FALSE(Util::TryDoubleParse("1e999", v));
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "1e999 Error:Value was either too large or too small for a Double."));
    EXPECT_FALSE(Util::TryDoubleParse(std::nullopt, v));
}

TEST_F(ToolMgrTest, SavedBigNumbersReadThroughTheTolerantParse) {
    // Twenty digits, above the signed 64-bit maximum of about 9.22e18, so reading this through an
    // int64 would fail; the result is the nearest double.
    game::LocalSave::SetString("Gold", "12345678901234567890");
    EXPECT_EQ(game::LocalSave::GetBigNumber("Gold"), 12345678901234567890.0);
    game::LocalSave::SetString("Gold", "lots");
    EXPECT_EQ(game::LocalSave::GetBigNumber("Gold"), 0.0);
    EXPECT_TRUE(Logged(LogLevel::Error, "lots Error:Input string was not in a correct format."));
    EXPECT_EQ(game::LocalSave::GetBigNumber("Missing"), 0.0);
}

namespace {
// An empty component that only this test adds, so a lookup that finds one can only have found the
// expected object.
struct Marker : platform::Component {};
}  // namespace

TEST_F(ToolMgrTest, SceneHelpers) {
    platform::SceneObject* root = scene->CreateObject("Root");
    platform::SceneObject* bg = scene->CreateObject("BG");
    bg->transform()->SetParent(root->transform(), false);
    platform::SceneObject* txt = scene->CreateObject("txtCount");
    txt->transform()->SetParent(bg->transform(), false);
    Marker* marker = txt->AddComponent<Marker>();

    EXPECT_EQ(Util::GetChildControl<Marker>(root, "BG/txtCount"), marker);
    // BG exists but carries no Marker; the lookup stops at the named object and does not go on to
    // the child that has one.
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "BG"), nullptr);
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "BG/none"), nullptr);
    EXPECT_EQ(Util::GetChildControl<platform::Transform>(root, "BG"), bg->transform());
    EXPECT_EQ(Util::GetChildControl<Marker>(static_cast<platform::SceneObject*>(nullptr), "BG"),
              nullptr);

    EXPECT_EQ(Util::AddMissingComponent<Marker>(txt), marker);
    // The cast selects the Component form, which works on the object that owns the component and
    // so finds the same marker.
    Marker* added = Util::AddMissingComponent<Marker>(static_cast<platform::Component*>(marker));
    EXPECT_EQ(added, marker);
    EXPECT_NE(Util::AddMissingComponent<Marker>(bg), nullptr);
    EXPECT_EQ(Util::AddMissingComponent<Marker>(static_cast<platform::Component*>(nullptr)),
              nullptr);

    Util::SetExpandActive(bg, false);
    EXPECT_FALSE(bg->activeSelf());
    // The child is hidden through its parent, hence the check on activeInHierarchy.
    EXPECT_FALSE(txt->activeInHierarchy());
    Util::SetExpandActive(bg, true);
    EXPECT_TRUE(txt->activeInHierarchy());

    txt->transform()->SetLocalPosition({1.f, 2.f, 3.f});
    Util::SetPosX(txt->transform(), 9.f);
    EXPECT_EQ(txt->transform()->localPosition(), glm::vec3(9.f, 2.f, 3.f));
}
