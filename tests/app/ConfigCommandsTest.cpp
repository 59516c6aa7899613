/*
 * Runs the console's fmt command on a headless host with a small units table, checking both the
 * printed text and the errors for a missing or unreadable number.
 */
#include <sstream>

#include "GameTest.h"
#include "TempContent.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "config/D2TableMgr.h"
#include "config/RefUnits.h"

class ConfigCommandsTest : public GameTest {};

TEST_F(ConfigCommandsTest, FmtPrintsTheBigNumberText) {
    TempContent content;
    game::HostOptions options;
    options.headless = true;
    options.contentDir = content.path();
    options.dataDir = content.path();
    game::GameHost host(options);
    game::D2TableMgr::LoadByTable(
        game::RefUnits::cacheMap,
        game::D2TableMgr::LoadTableByText("units", "h\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n", 2, 3));

    std::ostringstream out;
    game::ConsoleContext ctx{host, out};
    game::Console console;
    EXPECT_EQ(console.Execute(ctx, "fmt 12340"), "");
    EXPECT_EQ(console.Execute(ctx, "fmt 999.6"), "");
    // 12340 is divided by 1000 and takes the first unit, K; 999.6 rounds to 1000 but keeps no
    // unit.
    EXPECT_EQ(out.str(), "12.34K\n1000\n");
    EXPECT_EQ(console.Execute(ctx, "fmt"), "expected: fmt NUMBER");
    EXPECT_EQ(console.Execute(ctx, "fmt lots"), "expected: fmt NUMBER");
}
