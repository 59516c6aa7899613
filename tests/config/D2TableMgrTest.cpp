#include "GameTest.h"
#include "config/D2TableMgr.h"
#include "config/RefFloor.h"
#include "config/RefMap.h"
#include "config/RefUnits.h"

using game::D2TableMgr;
using game::ParsedTable;
using platform::LogLevel;

namespace {
ParsedTable Parse(std::string_view text) {
    return D2TableMgr::LoadTableByText("t", text, 2, 3);
}

std::vector<std::string> RowNames(const ParsedTable& t) {
    std::vector<std::string> names;
    for (const auto& e : t) names.push_back(e.name);
    return names;
}
}  // namespace

class D2TableMgrTest : public GameTest {};

TEST_F(D2TableMgrTest, FieldLineNamesTrimmedColumnsAndContentStartsAtLineThree) {
    auto t = Parse("ignored\tline\n Index \tName\r\n1\t a \r\n2\tb\n");
    EXPECT_EQ(t.columns, (std::vector<std::string>{"Index", "Name"}));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(*t.Find("1")->Find("Name"), "a");
    EXPECT_EQ(*t.Find("2")->Find("Index"), "2");
    EXPECT_TRUE(t.issues.empty());
}

TEST_F(D2TableMgrTest, AUtf8ByteOrderMarkIsSkippedAndUtf16TextIsNamed) {
    auto marked = Parse("\xEF\xBB\xBFh\nA\tB\n1\tx\n");
    EXPECT_EQ(marked.columns, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(RowNames(marked), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(marked.issues.empty());

    using namespace std::string_literals;
    for (const std::string& text :
         {"\xFF\xFEh\0\n\0A\0\t\0B\0\n\0"s, "\xFE\xFF\0h\0\n\0A\0\t\0B\n"s}) {
        platform::Log::ClearCaptured();
        auto wide = Parse(text);
        EXPECT_TRUE(wide.empty());
        EXPECT_TRUE(wide.columns.empty());
        ASSERT_EQ(wide.issues.size(), 1u);
        EXPECT_EQ(wide.issues[0].line, 1);
        EXPECT_TRUE(Logged(LogLevel::Error,
                           std::string("ParseTable name:t is UTF-16 text (byte order mark ") +
                               (text[0] == '\xFF' ? "FF FE" : "FE FF") + "); save it as UTF-8"));
    }
}

TEST_F(D2TableMgrTest, WindowsLineEndsParseLikePlainOnes) {
    auto plain = Parse("h\nA\tB\n1\tx\n2\ty\n");
    auto crlf = Parse("h\r\nA\tB\r\n1\tx\r\n2\ty\r\n");
    ASSERT_EQ(RowNames(plain), RowNames(crlf));
    for (const auto& e : plain) EXPECT_EQ(*crlf.Find(e.name)->Find("B"), *e.row.Find("B"));
}

TEST_F(D2TableMgrTest, EmptyPiecesAreDroppedButCarriageReturnLinesKeepTheirNumbers) {
    // "\n\n" drops a piece: the field line is still the second non-empty piece.
    auto dropped = Parse("h\n\nA\tB\n1\tx\n");
    EXPECT_EQ(dropped.columns, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(dropped.size(), 1u);
    // "\r" is a line of its own: it takes number 2, so "A\tB" is line 3 and read as a row
    // before any field line.
    auto kept = Parse("h\n\r\nA\tB\n1\tx\n");
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(Logged(LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: t"));
    // A carriage-return line among the rows is skipped but counts.
    auto counted = Parse("h\nA\tB\n1\tx\n\r\nshort\n");
    EXPECT_TRUE(Logged(LogLevel::Error, "这是一个空行,表:t , 行:5"));
    ASSERT_EQ(counted.issues.size(), 1u);
    EXPECT_EQ(counted.issues[0].line, 5);
}

TEST_F(D2TableMgrTest, ShortRows) {
    auto t = Parse("h\nA\tB\tC\n1\tx\nlonely\n2\tp\tq\tr\textra\n");
    // Two cells: missing cells read "", extra cells are ignored.
    EXPECT_EQ(*t.Find("1")->Find("C"), "");
    EXPECT_EQ(t.Find("2")->size(), 3u);
    EXPECT_EQ(*t.Find("2")->Find("C"), "q");
    // One cell in a three-column table: skipped with the empty-line message.
    EXPECT_EQ(t.Find("lonely"), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "这是一个空行,表:t , 行:4"));
    // A one-column table accepts one-cell rows.
    auto single = Parse("h\nA\n1\n2\n");
    EXPECT_EQ(single.size(), 2u);
}

TEST_F(D2TableMgrTest, RowsKeepFileOrderAndTheUntrimmedFirstCellIsTheName) {
    auto t = Parse("h\nA\tB\n9\ta\n 3\tb\n5\tc\n");
    EXPECT_EQ(RowNames(t), (std::vector<std::string>{"9", " 3", "5"}));
    EXPECT_EQ(*t.Find(" 3")->Find("A"), "3");
}

TEST_F(D2TableMgrTest, SameRowNameTwiceKeepsTheLaterRowInTheFirstPlace) {
    auto t = Parse("h\nA\tB\n1\tfirst\n2\tx\n1\tsecond\n");
    EXPECT_EQ(RowNames(t), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(*t.Find("1")->Find("B"), "second");
    ASSERT_EQ(t.issues.size(), 1u);
    EXPECT_EQ(t.issues[0].line, 5);
}

TEST_F(D2TableMgrTest, AbsentAssetGivesAnEmptyTable) {
    EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).empty());
    EXPECT_TRUE(Parse("").empty());
    EXPECT_TRUE(Parse("only a header").empty());
}

TEST_F(D2TableMgrTest, LaterKeyWinsInTheFirstPlaceAndCountsAreLogged) {
    game::CacheMap<game::RefUnits> units;
    D2TableMgr::LoadByTable(units, Parse("h\nUnitsID\tPart\n7\tK\n1\tM\n07\tB\nx\tQ\n"));
    // "7" and "07" are one key, the later row; "x" is not a number and lands on key 0.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units.KeyAt(0), 7);
    EXPECT_EQ(units.ValueAt(0).Part, "B");
    EXPECT_EQ(units.KeyAt(1), 1);
    EXPECT_EQ(units.KeyAt(2), 0);
    EXPECT_EQ(units.Find(0)->Part, "Q");
    EXPECT_TRUE(Logged(LogLevel::Info, "LoadTable:<units> end !!! cnt:3"));
}

TEST_F(D2TableMgrTest, RecordLineIsTheAcceptedRowCounterFromThree) {
    game::CacheMap<game::RefMap> maps;
    // Row "2" sits on file line 5 (after a skipped short row) but is the second accepted row.
    D2TableMgr::LoadByTable(
        maps,
        Parse("h\nIndex\tMapName\tShowZoo\tFactoryType\n1\ta\ttrue\tCow\nx\n2\tb\tmaybe\t\n"));
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps.Find(2)->line, 4);
    EXPECT_TRUE(Logged(LogLevel::Error, "表\"RefMap\"：第4行第ShowZoo列数据填写错误: maybe"));
    EXPECT_EQ(game::RefBase::lineValue, nullptr);
}

TEST_F(D2TableMgrTest, LoadingTheCacheMapIsUndoneByTheSingletonReset) {
    D2TableMgr::LoadByTable(game::RefUnits::cacheMap, Parse("h\nUnitsID\tPart\n0\tK\n"));
    EXPECT_EQ(game::RefUnits::cacheMap.size(), 1u);
    game::ResetAllSingletons();
    EXPECT_TRUE(game::RefUnits::cacheMap.empty());
}
