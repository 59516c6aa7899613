/*
 * Feeds small tab-separated tables through D2TableMgr and checks how typed records read their
 * cells: numbers, bools, enums and absent columns. Load builds a map of records from text, and
 * ErrorCount shows whether a bad cell was reported or passed silently. That difference is the main
 * subject: malformed numbers and empty cells are silent, while wrong bools, unknown enum names and
 * missing columns log an error. The last tests cover lookup by key and the names derived from
 * classes.
 */
#include "GameTest.h"
#include "config/D2TableMgr.h"
#include "config/RefCEO.h"
#include "config/RefFloor.h"
#include "config/RefMap.h"
#include "config/RefProduct.h"

using game::D2TableMgr;
using game::FactoryType;
using platform::LogLevel;

namespace {
template <class T>
game::CacheMap<T> Load(std::string_view text) {
    game::CacheMap<T> map;
    D2TableMgr::LoadByTable(map, D2TableMgr::LoadTableByText("t", text, 2, 3));
    return map;
}

// Counts what has been captured since the last clear, so a test can show that the errors it
// expects are the only ones.
size_t ErrorCount() {
    size_t n = 0;
    for (const auto& l : platform::Log::Captured())
        if (l.level == LogLevel::Error) ++n;
    return n;
}
}  // namespace

class RefBaseTest : public GameTest {};

TEST_F(RefBaseTest, NumberCells) {
    // One cell text with the results of reading it as an int and as a float, which can differ:
    // "1,000" gives 0 as an int and 1000 as a float.
    struct Case {
        const char* cell;
        int asInt;
        float asFloat;
    };
    const Case cases[] = {
        {"42", 42, 42.f},   {" -7 ", -7, -7.f},
        {"+3", 3, 3.f},     {"2.5", 0, 2.5f},
        {"", 0, 0.f},       {"abc", 0, 0.f},
        {"1e3", 0, 1000.f}, {"1,000", 0, 1000.f},
        {".5", 0, 0.5f},    {"99999999999", 0, 99999999999.f},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the error count at the end of the loop belongs to this cell.
        platform::Log::ClearCaptured();
        auto map = Load<game::RefProduct>(std::string("h\nLv\tSpeed\tX\n1\t") + c.cell + "\t" +
                                          c.cell + "\n");
        ASSERT_EQ(map.size(), 1u) << c.cell;
        EXPECT_FLOAT_EQ(map.Find(1)->Speed, c.asFloat) << c.cell;
        // A row with the single column X, used to call the integer reader directly.
        game::TableRow row;
        row.Set("X", c.cell);
        game::RefProduct probe;
        // The qualified name runs the base version even if RefProduct has its own, so the other
        // product columns play no part.
        probe.RefBase::LoadByLine(row, 3);
        EXPECT_EQ(probe.GetInt("X"), c.asInt) << c.cell;
        probe.ClearData();
        EXPECT_EQ(ErrorCount(), 0u) << "bad numbers read 0 without a log: " << c.cell;
    }
}

TEST_F(RefBaseTest, UnlockTimeIsReadAsAnInteger) {
    auto floors = Load<game::RefFloor>(
        "h\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType\tTipModel"
        "\n"
        "1\t1\t1\t30\tHamster\t1\tBattery\t1\n2\t1\t1\t30.5\tHamster\t1\tBattery\t1\n");
    EXPECT_FLOAT_EQ(floors.Find(1)->UnlockTime, 30.f);
    // "30.5" is not a whole number, so it reads as 0 and is neither cut to 30 nor kept as 30.5.
    EXPECT_FLOAT_EQ(floors.Find(2)->UnlockTime, 0.f);
}

TEST_F(RefBaseTest, BoolCells) {
    auto maps = Load<game::RefMap>(
        "h\nIndex\tMapName\tShowZoo\tFactoryType\n1\ta\tTRUE\t\n2\ta\tfalse\t\n3\ta\t1\t\n4\ta\t\t"
        "\n");
    EXPECT_TRUE(maps.Find(1)->ShowZoo);
    EXPECT_FALSE(maps.Find(2)->ShowZoo);
    EXPECT_FALSE(maps.Find(3)->ShowZoo);
    EXPECT_FALSE(maps.Find(4)->ShowZoo);
    EXPECT_TRUE(Logged(LogLevel::Error, "表\"RefMap\"：第5行第ShowZoo列数据填写错误: 1"));
    // The single error is the one for "1", so the empty cell in the fourth row reads as false
    // silently.
    EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(RefBaseTest, EnumCells) {
    auto maps = Load<game::RefMap>(
        "h\nIndex\tMapName\tShowZoo\tFactoryType\n1\ta\t\tsHEEP\n2\ta\t\t2\n3\ta\t\t9\n4\ta\t\tGoat"
        "\n5\ta\t\t\n");
    // Names match without regard to case, and the "2" in the next row is taken as the member's
    // number.
    EXPECT_EQ(maps.Find(1)->FactoryType, FactoryType::Sheep);
    EXPECT_EQ(maps.Find(2)->FactoryType, FactoryType::Cow);
    EXPECT_EQ(static_cast<int>(maps.Find(3)->FactoryType), 9);  // a number naming no member is kept
    EXPECT_EQ(static_cast<int>(maps.Find(4)->FactoryType), 0);
    EXPECT_EQ(static_cast<int>(maps.Find(5)->FactoryType), 0);
    EXPECT_TRUE(
        Logged(LogLevel::Error,
               "字段名FactoryType:填写错误 FactoryType枚举不存在Goat这个值, 将返回一个默认值"));
    // Just "Goat" is reported; the number 9 and the empty cell pass without a log.
    EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(RefBaseTest, MissingColumnsLogAndReadDefaults) {
    auto maps = Load<game::RefMap>("h\nIndex\tMapName\n4\tfarm\n");
    const game::RefMap* m = maps.Find(4);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MapName, "farm");
    EXPECT_FALSE(m->ShowZoo);
    EXPECT_EQ(static_cast<int>(m->FactoryType), 0);
    EXPECT_TRUE(Logged(LogLevel::Error, "表\"RefMap\"：第3行第ShowZoo列数据填写错误: "));
    EXPECT_TRUE(Logged(LogLevel::Error, "表\"RefMap\"：第3行第FactoryType列数据填写错误: "));
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "字段名FactoryType:填写错误 FactoryType枚举不存在这个值, 将返回一个默认值"));
    // One error for ShowZoo and two for FactoryType, whose missing text is reported again as an
    // unknown enum name. An empty cell in a column that exists logs nothing.
    EXPECT_EQ(ErrorCount(), 3u);

    // A missing key column stores the record under 0.
    auto noKey = Load<game::RefMap>("h\nMapName\tShowZoo\nfarm\ttrue\n");
    EXPECT_NE(noKey.Find(0), nullptr);
}

TEST_F(RefBaseTest, GetRefLogsTheClassPrefixForAbsentKeys) {
    // GetRef searches the cacheMap of the class, so the table is loaded there and not through
    // Load.
    D2TableMgr::LoadByTable(
        game::RefCEO::cacheMap,
        D2TableMgr::LoadTableByText("ceo", "h\nIndex\tName\tSkills\n1\tBoss\t1,2\n", 2, 3));
    ASSERT_NE(game::RefCEO::GetRef(1), nullptr);
    // The list stays as the text of the cell and is not split at the comma.
    EXPECT_EQ(game::RefCEO::GetRef(1)->Skills, "1,2");
    EXPECT_EQ(game::RefCEO::GetRef(0), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "error RefCEO key:0"));
    EXPECT_EQ(game::RefFloor::GetRef(-3), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "error RefFloor key:-3"));
}

TEST_F(RefBaseTest, TableNamesAndKeyColumns) {
    EXPECT_EQ(game::TableNameOf<game::RefFloor>(), "floor");
    // The "Ref" prefix is dropped and the rest put in lower case, so RefCEOSkill gives ceoskill.
    EXPECT_EQ(game::TableNameFromClass("RefCEOSkill"), "ceoskill");
    EXPECT_EQ(game::TableNameFromClass("RefTipNews"), "tipnews");
    // The base class answers with its own name in lower case, prefix included, while RefFloor
    // names its real key column.
    EXPECT_EQ(game::RefBase().GetFirstKeyName(), "refbase");
    EXPECT_EQ(game::RefFloor().GetFirstKeyName(), "FloorID");
}
