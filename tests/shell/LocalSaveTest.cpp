/*
 * Checks how typed values are kept in the key-value store and read back. Big numbers and time
 * stamps are stored as decimal text, booleans as the integers 1 and 0. Reading a key under another
 * stored kind gives the caller's default instead of a conversion. Most tests write and then read
 * through LocalSave; the raw text is also inspected where its exact form matters.
 */
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "GameTest.h"
#include "shell/GameStateMgr.h"
#include "shell/LocalSave.h"

using game::LocalSave;

namespace {
// Accepts one optional leading minus and then at least one digit, so it rejects exponents such as
// 1e+30, words such as inf, an empty string and a lone minus.
bool AllDigits(const std::string& s) {
    size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}
}  // namespace

class LocalSaveTest : public GameTest {};

TEST_F(LocalSaveTest, BigNumberIsWholeNumberText) {
    struct Case {
        double value;
        std::string text;
    };
    // Halves round away from zero, so 0.5 gives 1 and -2.5 gives -3. NaN has no whole-number form
    // and is written as 0.
    const Case cases[] = {
        {1234.6, "1235"},   {1.0E+20, "1" + std::string(20, '0')},
        {0.0, "0"},         {-0.4, "0"},  // never "-0"
        {0.5, "1"},         {-2.5, "-3"},
        {-1234.4, "-1234"}, {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) {
        LocalSave::SetBigNumber("Gold", c.value);
        EXPECT_EQ(platform::KeyValueStore::Current().GetString("Gold"), c.text) << c.value;
    }
    LocalSave::SetBigNumber("Gold", 1234.6);
    // The fraction is lost on writing, so 1234.6 comes back as 1235.
    EXPECT_EQ(LocalSave::GetBigNumber("Gold"), 1235.0);
}

// Doubles of this size have no fraction, so rounding changes nothing and the text must give back
// the identical value, even for the largest double with its 309 digits.
TEST_F(LocalSaveTest, BigNumbersAboveTwoToThe53ParseBackExactly) {
    const double values[] = {9007199254740993.0 /* rounds to 2^53 */,
                             18014398509481990.0,
                             1.2345678901234567e30,
                             7.0e99,
                             1.0e300,
                             std::numeric_limits<double>::max()};
    for (double v : values) {
        LocalSave::SetBigNumber("Diamond", v);
        const std::string text = LocalSave::GetString("Diamond", "");
        EXPECT_TRUE(AllDigits(text)) << text;
        EXPECT_EQ(LocalSave::GetBigNumber("Diamond"), v) << text;
    }
}

TEST_F(LocalSaveTest, BigNumberTextThatDoesNotParseReadsZero) {
    // The whole text has to parse: "12x" reads as 0, not as 12.
    for (const char* text : {"abc", "12x", "", "1.5.2"}) {
        LocalSave::SetString("Gold", text);
        EXPECT_EQ(LocalSave::GetBigNumber("Gold"), 0.0) << text;
    }
    // The default is text too and goes through the same parsing.
    EXPECT_EQ(LocalSave::GetBigNumber("Absent", "42"), 42.0);
}

TEST_F(LocalSaveTest, BoolIsTrueOnlyForOne) {
    LocalSave::SetInt("OpenMusic", 2);
    // The default is true, yet the answer is false: a stored 2 counts as present, and only 1 means
    // true.
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    LocalSave::SetBool("OpenMusic", true);
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 1);
    EXPECT_TRUE(LocalSave::GetBool("OpenMusic", false));
    LocalSave::SetBool("OpenMusic", false);
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 0);
    EXPECT_TRUE(LocalSave::GetBool("OpenVirate", true));  // absent: the default
    EXPECT_FALSE(LocalSave::GetBool("OpenVirate", false));
}

TEST_F(LocalSaveTest, AnotherKindReadsAsTheDefault) {
    LocalSave::SetString("S", "5");
    LocalSave::SetInt("I", 5);
    LocalSave::SetFloat("F", 5.f);
    // The text "5" would parse as a number, but the stored kind decides, so the default 7 is
    // returned.
    EXPECT_EQ(LocalSave::GetInt("S", 7), 7);
    EXPECT_EQ(LocalSave::GetFloat("S", 7.f), 7.f);
    EXPECT_EQ(LocalSave::GetString("I", "d"), "d");
    EXPECT_EQ(LocalSave::GetFloat("I", 7.f), 7.f);
    EXPECT_EQ(LocalSave::GetInt("F", 7), 7);
    // Big numbers and stamps live under the string kind, so an integer stored at the key does not
    // count for them.
    EXPECT_EQ(LocalSave::GetBigNumber("I", "9"), 9.0);
    EXPECT_EQ(LocalSave::GetTimeStamp("I", 11), 11);
    EXPECT_TRUE(LocalSave::GetBool("F", true));
}

TEST_F(LocalSaveTest, TimeStampRoundTrip) {
    LocalSave::SetTimeStamp("OfflineDate", 1'700'000'123);
    EXPECT_EQ(LocalSave::GetString("OfflineDate", ""), "1700000123");
    EXPECT_EQ(LocalSave::GetTimeStamp("OfflineDate"), 1'700'000'123);
    // This value needs all 63 bits; passing it through a double on the way would change it.
    LocalSave::SetTimeStamp("Far", std::numeric_limits<int64_t>::max());
    EXPECT_EQ(LocalSave::GetTimeStamp("Far"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(LocalSave::GetTimeStamp("Absent", 5), 5);
}

TEST_F(LocalSaveTest, HasKeyAndDeleteAll) {
    EXPECT_FALSE(LocalSave::HasKey("Gold"));
    LocalSave::SetBigNumber("Gold", 10);
    LocalSave::SetInt("Grade", 3);
    EXPECT_TRUE(LocalSave::HasKey("Gold"));
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("Gold"));
    EXPECT_FALSE(LocalSave::HasKey("Grade"));
    EXPECT_EQ(LocalSave::GetInt("Grade", 1), 1);
    // The store has to stay usable after being emptied.
    LocalSave::SetInt("Grade", 4);
    EXPECT_EQ(LocalSave::GetInt("Grade", 1), 4);
}

TEST_F(LocalSaveTest, EnumKeysUseTheMemberName) {
    // The key is the text "Loading", so renaming the enumerator would orphan values already saved,
    // while changing its number would not.
    LocalSave::SetInt(game::GameState::Loading, 9);
    EXPECT_TRUE(LocalSave::HasKey("Loading"));
    EXPECT_EQ(LocalSave::GetInt("Loading", 0), 9);
    EXPECT_EQ(LocalSave::GetInt(game::GameState::Loading, 0), 9);
    EXPECT_EQ(LocalSave::GetInt(game::GameState::Main, -1), -1);
}
