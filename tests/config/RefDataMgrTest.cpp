/*
 * Loads configuration tables from tab-separated text in a temporary content folder and checks the
 * static maps they fill, the log lines they leave and the pending counter. The tests write their
 * tables, point the resource root at the folder and only then load, either through Init as a
 * sequence stepped frame by frame or through LoadGeneric in one call. Exact comparison of the Info
 * lines pins the load order.
 */
#include "GameTest.h"
#include "TempContent.h"
#include "config/RefDataMgr.h"
#include "config/RefFloor.h"
#include "config/RefTipNews.h"
#include "config/RefUnits.h"
#include "config/RefWorld.h"
#include "shell/CoDelegator.h"

using platform::LogLevel;

namespace {
// Keeps Info entries only, so the Error lines of absent tables do not disturb the exact comparison
// of the load sequence.
std::vector<std::string> InfoLines() {
    std::vector<std::string> lines;
    for (const auto& l : platform::Log::Captured())
        if (l.level == LogLevel::Info) lines.push_back(l.text);
    return lines;
}
}  // namespace

class RefDataMgrTest : public GameTest {
protected:
    TempContent content;
};

TEST_F(RefDataMgrTest, InitLetsTheLoadingScreenDrawThenLoadsTheSixteenTablesInOneFrame) {
    content.Table("floor",
                  "h\nFloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tProductID\tProductType"
                  "\tTipModel\n"
                  "1\t1\t1\t0\tHamster\t1\tBattery\t1\n2\t1\t2\t5\tHamster\t1\tBattery\t1\n");
    content.Table("units", "h\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n");
    content.Table("tipnews", "h\nIndex\tTitle\tDesc\n1\tHello\tWorld\n");
    platform::Resources::SetRoot(content.path());

    game::SequenceHandle h = game::CoDelegator::StartSequence(game::RefDataMgr::Instance().Init());
    // The first step loads nothing: the frame that opened the loading screen draws it.
    EXPECT_TRUE(game::RefFloor::cacheMap.empty());
    EXPECT_TRUE(game::CoDelegator::Instance().IsRunning(h));
    // The next frame loads every table, in order, and the load is over.
    Frame();
    EXPECT_EQ(game::RefFloor::cacheMap.size(), 2u);
    EXPECT_EQ(game::RefUnits::cacheMap.size(), 3u);
    EXPECT_FALSE(game::CoDelegator::Instance().IsRunning(h));

    // Three of the sixteen tables were written, so floor, units and tipnews report 2, 3 and 1 rows
    // and the other thirteen report 0. An absent table still gets its end line and does not stop
    // the ones after it.
    const std::vector<std::string> expected = {
        "RefDataMgr Init Start!!!",          "LoadTable:<floor> end !!! cnt:2",
        "LoadTable:<product> end !!! cnt:0", "LoadTable:<units> end !!! cnt:3",
        "LoadTable:<world> end !!! cnt:0",   "LoadTable:<map> end !!! cnt:0",
        "LoadTable:<ceo> end !!! cnt:0",     "LoadTable:<ceoskill> end !!! cnt:0",
        "LoadTable:<boost> end !!! cnt:0",   "LoadTable:<shop> end !!! cnt:0",
        "LoadTable:<mission> end !!! cnt:0", "LoadTable:<spin> end !!! cnt:0",
        "LoadTable:<upgrade> end !!! cnt:0", "LoadTable:<achievement> end !!! cnt:0",
        "LoadTable:<tipgift> end !!! cnt:0", "LoadTable:<tipguide> end !!! cnt:0",
        "LoadTable:<tipnews> end !!! cnt:1", "RefDataMgr Init End!!!",
    };
    EXPECT_EQ(InfoLines(), expected);
    EXPECT_TRUE(Logged(LogLevel::Error, "Failed Load_RefData from refdata/product"));
    // The counter must return to zero although tables were missing; a failed load counts as
    // finished too.
    EXPECT_EQ(game::RefDataMgr::pendings, 0);
    EXPECT_EQ(game::RefTipNews::GetRef(1)->Title, "Hello");
    // A missing table leaves its map empty; lookups log and find nothing.
    EXPECT_EQ(game::RefWorld::GetRef(100), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "error RefWorld key:100"));
}

TEST_F(RefDataMgrTest, LoadGenericLoadsWithoutWaiting) {
    content.Table("units", "h\nUnitsID\tPart\n0\tK\n");
    platform::Resources::SetRoot(content.path());
    // The direct call fills the map before it returns, with no frame in between, and logs a start
    // line that Init's sequence does not.
    game::RefDataMgr::Instance().LoadGeneric(game::RefUnits::cacheMap);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"LoadTable:<units> start ...",
                                                     "LoadTable:<units> end !!! cnt:1"}));
    EXPECT_EQ(game::RefDataMgr::pendings, 0);
}
