/*
 * Checks save keys that are declared as families, each with a name pattern, typed parts and a rule
 * for the stored value. Three sample families are built at namespace scope and register with one
 * shared group, which the first test lists and compares row by row. The other tests match given
 * names against a pattern and read stored values through the bounds that a family declares.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "GameTest.h"
#include "config/EconomyEnums.h"
#include "shell/LocalSave.h"
#include "shell/SaveBounds.h"
#include "shell/SaveKey.h"

using game::SaveKey;
using game::SaveKeyGroup;
using game::SaveKeyRow;
using game::SaveRule;

namespace {
// A function-local static is built on the first call, so the group already exists when the
// families below are initialised with it.
SaveKeyGroup& Group() {
    static SaveKeyGroup group;
    return group;
}
// A family as a model declares one: two parts, a rule that depends on the first.
const SaveKey<int, int> kLevel{Group(), "LEVEL_{}_{}",
                               [](const int& a, const int&) { return SaveRule::Range(0, a * 10); },
                               [] {
                                   // Only these two members get listed, with upper bounds 1 * 10 =
                                   // 10 and 2 * 10 = 20. Names for other parts, such as
                                   // LEVEL_12_3, can still be made and matched.
                                   return std::vector<std::tuple<int, int>>{{1, 7}, {2, 7}};
                               }};
const SaveKey<game::BoostType> kByName{Group(), "Time_{}", SaveRule::Stamp(),
                                       game::EachMember<game::BoostType>};
const SaveKey<> kSingle{Group(), "Single", SaveRule::Bool()};
}  // namespace

TEST(SaveKeyTest, NamesAreThePatternFilledWithTheParts) {
    EXPECT_EQ(kLevel.Name(12, 3), "LEVEL_12_3");
    EXPECT_EQ(kLevel.Rule(2, 3).hi, 20);
    EXPECT_EQ(kByName.Name(game::EnumEntriesOf(game::BoostType{})[0].value),
              "Time_" + std::string(game::EnumEntriesOf(game::BoostType{})[0].name));
    EXPECT_EQ(kSingle.Name(), "Single");
    // The group lists every name its declarations make, each with its own rule.
    std::vector<SaveKeyRow> rows;
    for (const auto* family : Group().families()) family->List(rows);
    ASSERT_EQ(rows.size(), 2 + game::EnumCount<game::BoostType>() + 1);
    EXPECT_EQ(rows[0].name, "LEVEL_1_7");
    EXPECT_EQ(rows[0].rule.hi, 10);
    EXPECT_EQ(rows[1].name, "LEVEL_2_7");
    EXPECT_EQ(rows[1].rule.hi, 20);
    EXPECT_EQ(rows.back().name, "Single");
    EXPECT_EQ(rows.back().rule.Kind(), platform::ValueKind::Int);
}

TEST(SaveKeyTest, MatchesOnlyNamesMadeFromItsPattern) {
    struct Case {
        std::string_view name;
        bool matches;
    };
    // Parts must not be empty but need not be numbers, so LEVEL_a_b_c fits although it has one
    // underscore more than the pattern.
    for (const Case& c :
         {Case{"LEVEL_1_1", true}, Case{"LEVEL_12_345", true}, Case{"LEVEL_a_b_c", true},
          Case{"LEVEL_1", false}, Case{"LEVEL__1", false}, Case{"LEVEL_1_", false},
          Case{"XLEVEL_1_1", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kLevel.Matches(c.name), c.matches);
    }
    EXPECT_TRUE(kSingle.Matches("Single"));
    EXPECT_FALSE(kSingle.Matches("Single2"));
}

class SaveKeyReadTest : public GameTest {};

// The read holds the stored value to the declaration's range, whatever the caller expects.
TEST_F(SaveKeyReadTest, ReadsAreHeldToTheDeclaredRange) {
    struct Case {
        int stored;
        int read;
    };
    // First part 2 gives the range 0 to 20, so -4 is lifted to 0 and 21 is cut to 20, while both
    // ends pass unchanged.
    for (const Case& c : {Case{-4, 0}, Case{0, 0}, Case{20, 20}, Case{21, 20}}) {
        game::LocalSave::SetInt(kLevel.Name(2, 9), c.stored);
        EXPECT_EQ(game::SaveBounds::Read(kLevel, 5, 2, 9), c.read) << c.stored;
    }
    // An absent key reads as the default.
    EXPECT_EQ(game::SaveBounds::Read(kLevel, 5, 1, 9), 5);
}
