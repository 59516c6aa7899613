#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "app/UiDump.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"

namespace {

struct Box {
    double x, y, w, h;
    bool Overlaps(const Box& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

Box BoxOf(const nlohmann::json& rect) {
    return {rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(),
            rect[3].get<double>()};
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The floor panels and the earn labels of the world view against the main screen's columns, at
// the two screen sizes the game is looked at in.
class FloorPanelLayoutTest : public HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        ASSERT_TRUE(host->RunUntilStarted());
        Run("wait 1");
    }
    void Run(const std::string& line) { ASSERT_EQ(console.Execute(*ctx, line), "") << line; }
    // Builds floors 1..count, skipping their build timers with diamonds.
    void BuildFloors(int count) {
        Run("cash 1e9");
        Run("diamonds 100000");
        for (int id = 1; id <= count; ++id) {
            Run(fmt::format("unlock {}", id));
            Run("wait 1");
            if (id >= 3) {
                Run(fmt::format("skip {} diamond", id));
                Run("wait 1");
                Run(fmt::format("unlock {}", id));
                Run("wait 1");
            }
        }
    }
    static constexpr const char* kSizes[][2] = {{"1080", "1920"}, {"540", "960"}};
};

// With tips and chests out in the left column, no floor's earn label is drawn under them: the
// drawn text of every label seen over a few seconds stays clear of every column button.
TEST_F(FloorPanelLayoutTest, EarnLabelsStayClearOfTheLeftColumn) {
    BuildFloors(5);
    Run("wait 400");  // gifts, chests and guides come out
    for (const auto& size : kSizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size[0], size[1]));
        Run(fmt::format("screen {} {}", size[0], size[1]));
        int labels = 0, tips = 0;
        for (int sample = 0; sample < 16; ++sample) {
            Run("wait 0.25");
            std::vector<Box> column;
            const nlohmann::json ui = game::BuildUiDump();
            for (const nlohmann::json& e : ui) {
                const std::string path = e.value("path", "");
                if (path.rfind("MainWindow/Root/Top/LeftPanel/", 0) == 0 &&
                    (EndsWith(path, "/BtnInformation") || EndsWith(path, "/BtnCeo")))
                    column.push_back(BoxOf(e["rect"]));
            }
            tips = std::max(tips, static_cast<int>(column.size()) - 1);
            for (const nlohmann::json& e : ui) {
                const std::string path = e.value("path", "");
                if (path.find("/coinCount(Clone)/Label/") == std::string::npos ||
                    !e.contains("text"))
                    continue;
                auto* rt = platform::RectTransform::Of(game::FindElement(path));
                ASSERT_NE(rt, nullptr) << path;
                const Box box = BoxOf(e["rect"]);
                // The text is centred in its box; the box is drawn at the label's scale.
                const double scale = box.w / rt->sizeDelta().x;
                const double w = platform::Font::Measure(e["text"].get<std::string>(),
                                                         e.value("fontSize", 0), true) *
                                 scale;
                const Box drawn{box.x + (box.w - w) / 2, box.y, w, box.h};
                ++labels;
                for (const Box& b : column) {
                    EXPECT_FALSE(drawn.Overlaps(b))
                        << e["text"] << " at " << drawn.x << "," << drawn.y << " under a column "
                        << "button at " << b.x << "," << b.y;
                }
            }
        }
        EXPECT_GE(tips, 3) << "tips and chests were out";
        EXPECT_GT(labels, 10);
    }
}

// A prestiged floor's medal is drawn inside its panel, at the widest level text.
TEST_F(FloorPanelLayoutTest, ThePrestigeMedalSitsInsideTheFloorPanel) {
    BuildFloors(1);
    Run("cash 1e12");
    Run("upgrade 1 24");
    Run("prestige 1");
    Run("wait 1");
    Run("ad finish");
    Run("wait 2");
    Run("upgrade 1 24");
    Run("wait 2");
    for (const auto& size : kSizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size[0], size[1]));
        Run(fmt::format("screen {} {}", size[0], size[1]));
        Run("wait 0.5");
        // In drawing order a floor's panel comes before its level text and medal.
        Box panel{0, 0, 0, 0};
        int medals = 0;
        for (const nlohmann::json& e : game::BuildUiDump()) {
            const std::string path = e.value("path", "");
            if (EndsWith(path, "/productLineUI/Panel")) panel = BoxOf(e["rect"]);
            if (EndsWith(path, "/productLineUI/level")) {
                EXPECT_EQ(e.value("text", ""), "Lv25");
            }
            if (!EndsWith(path, "/level/IconMedal")) continue;
            ++medals;
            const Box medal = BoxOf(e["rect"]);
            EXPECT_GE(medal.x, panel.x);
            EXPECT_LE(medal.x + medal.w, panel.x + panel.w);
            EXPECT_GE(medal.y, panel.y);
            EXPECT_LE(medal.y + medal.h, panel.y + panel.h);
        }
        EXPECT_EQ(medals, 1);
    }
}

}  // namespace
